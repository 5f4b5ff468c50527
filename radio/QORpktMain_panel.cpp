// Front panel of the main window: the selectors, switches, sliders and
// buttons that set the radio as its own knobs would, the keyboard paths to
// them and the "ShortCuts" menu.
#include "QORpktMain.h"

#include "QORpktPanel.h"
#include "Station.h"
#include "Voice.h"
#include "Windows.h"
#include "FreqWindows.h"
#include "shells/Shells.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>

namespace radio {

using namespace panel;

namespace {

// The order is that of the items in RadioGroup2. RadioGroup2Click tests the same positions by
// number (2 for CW, 3 for FM, 5 for FSK) and the MODE submenu uses them as well, so all three must
// change together.
constexpr const char* kModeNames[] = {"USB", "LSB", "CW", "FM", "AM", "FSK"};

QByteArray cmd(const std::string& s) { return QByteArray::fromStdString(s); }

void colour(zent::Label* l, const char* c) { l->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(c))); }

} // namespace

// The window previews every key and watches the mouse on the FREQ buttons and
// the frequency labels.
class TPktForm1::PanelKeyFilter : public QObject {
public:
    // The window is the parent and so deletes the filter with itself. That keeps w_ valid for as
    // long as the filter can be called.
    explicit PanelKeyFilter(TPktForm1* w) : QObject(w), w_(w) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* widget = qobject_cast<QWidget*>(o);
            // An application-wide filter also sees events for other windows and for objects that
            // are not widgets. Both are let through, so the shortcuts act only while the key goes
            // to a widget of this window.
            if (!widget || widget->window() != w_) return false;
            auto* k = static_cast<QKeyEvent*>(e);
            // True swallows the key. Otherwise the focused slider or list would act on it too.
            return w_->FormKeyDown(k->key(), k->modifiers());
        }
        case QEvent::MouseButtonPress:
            // Holding the right button on BitBtn4 or BitBtn3 runs Timer8 or Timer10 until the
            // button is released. The event is still passed on, so the control sees its own mouse
            // presses.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
                if (o == w_->BitBtn4) w_->Timer8->setEnabled(true);
                if (o == w_->BitBtn3) w_->Timer10->setEnabled(true);
            }
            if (auto* b = dynamic_cast<zent::Button*>(o); b && b->window() == w_) {
                // A button without this property gives 0, which stands for "not a filter button".
                // Real filter numbers must therefore not be 0.
                const int n = b->property("filterNumber").toInt();
                if (n) w_->FilterMouseDown(n);
            }
            return false;
        case QEvent::MouseButtonRelease:
            // Release is handled for whichever mouse button it was. The timer stops and the held
            // flag is cleared together, so no repeat state outlives the press.
            if (o == w_->BitBtn4) {
                w_->Timer8->setEnabled(false);
                w_->TuneUpHeld = false;
            }
            if (o == w_->BitBtn3) {
                w_->Timer10->setEnabled(false);
                w_->TuneDownHeld = false;
            }
            return false;
        case QEvent::Enter:
            // The tool tip is filled when the mouse arrives, so it shows the frequency of that
            // moment without having to be updated at every change.
            if (o == w_->Label11) w_->Label11->setToolTip(w_->Label11->caption());
            if (o == w_->Label36) w_->Label36->setToolTip(w_->state.SubRadioFreqText);
            return false;
        default:
            return false;
        }
    }

private:
    TPktForm1* w_;
};

void TPktForm1::bindPanel() {
    // The order matters: controls are built first, then given their start items, then bound to
    // handlers. The shortcuts menu is built before ApplyRadioTypeToPanel can run, because that
    // method looks up the menu's RX DSP actions.
    panelKeys_ = new PanelKeyFilter(this);
    buildPanelControls();
    buildTuningControls();
    buildFilterControls();
    buildDigitalControls();
    buildShortCutsMenu();
    // Start items of the design; set before the handlers are bound, so nothing
    // runs. MODE and RECEIVER show nothing until the radio reports them.
    RadioGroup9->setItemIndex(0);
    RadioGroup10->setItemIndex(0);
    // Item 1 is the SWR meter. As no handler runs here, its scale and the "RM1;" command wait for
    // a later selection.
    RadioGroup6->setItemIndex(1);
    RadioGroup11->setItemIndex(0);
    RadioGroup1->setItemIndex(0);
    bindPanelHandlers();
    // The radio type chosen at creation (or on the start panel) decides which
    // controls may send TS-2000 menu numbers.
    RadioGroup22->OnClick = [this, typeClick = RadioGroup22->OnClick] {
        // The handler that RadioGroup22 already had is wrapped, not replaced. It runs first, so
        // the panel is adjusted after whatever it does about the new type.
        if (typeClick) typeClick();
        ApplyRadioTypeToPanel();
    };
    // One filter on the application sees keys and mouse presses before any control.
    qApp->installEventFilter(panelKeys_);
}

void TPktForm1::buildPanelControls() {
    // New controls go where Label11 lives. The layout of that widget must be a QVBoxLayout,
    // because it is cast below without a check.
    QWidget* body = Label11->parentWidget();
    auto* row = new QHBoxLayout;
    SCheckbox1 = new zent::CheckBox(QStringLiteral("SCheckbox1"), QStringLiteral("Digital"), body);
    SCheckBox2 = new zent::CheckBox(QStringLiteral("SCheckBox2"), QStringLiteral("Noise Blanker"), body);
    SCheckBox3 = new zent::CheckBox(QStringLiteral("SCheckBox3"), QStringLiteral("VOX On"), body);
    sCheckBox4 = new zent::CheckBox(QStringLiteral("sCheckBox4"), QStringLiteral("ATT"), body);
    SCheckBox5 = new zent::CheckBox(QStringLiteral("SCheckBox5"), QStringLiteral("PreAmp"), body);
    CheckBox10 = new zent::CheckBox(QStringLiteral("CheckBox10"), QStringLiteral("Speech Processor "), body);
    Button111 = new zent::Button(QStringLiteral("Button111"), QStringLiteral("S"), body);
    SpeedButton1 = new zent::Button(QStringLiteral("SpeedButton1"), QStringLiteral("&Xmit Carrier"), body);
    for (QWidget* w : std::initializer_list<QWidget*>{SCheckbox1, SCheckBox2, SCheckBox3, sCheckBox4, SCheckBox5, CheckBox10,
                                                      Button111, SpeedButton1})
        row->addWidget(w);

    // setRange can move a slider by itself: with a minimum of 1, a position of 0 becomes 1. The
    // sliders are built before bindPanelHandlers, so such a move sends no command.
    auto slider = [body](const QString& name, int min, int max, const QString& hint) {
        auto* t = new zent::TrackBar(name, body);
        t->setOrientation(Qt::Horizontal);
        t->setRange(min, max);
        t->setToolTip(hint);
        return t;
    };
    TrackBar2 = slider(QStringLiteral("TrackBar2"), 0, 100, QStringLiteral("Mike Gain"));
    TrackBar8 = slider(QStringLiteral("TrackBar8"), 1, 255, QStringLiteral("R.F. Gain"));
    TrackBar3 = slider(QStringLiteral("TrackBar3"), 1, 125, QStringLiteral("Audio Gain"));
    TrackBar5 = slider(QStringLiteral("TrackBar5"), 0, 2, QStringLiteral("Beat Canceller"));
    TrackBar6 = slider(QStringLiteral("TrackBar6"), 400, 1000, QStringLiteral("IF Shift - 800 is radio default"));
    TrackBar6->setTickInterval(50);
    TrackBar6->setPosition(800);
    TrackBar4->setToolTip(QStringLiteral("Power Settings for Control Radio"));
    Label48 = new zent::Label(QStringLiteral("Label48"), QStringLiteral("Mike Gain"), body);
    Label65 = new zent::Label(QStringLiteral("Label65"), body);
    Label65->hide();
    ListBox2 = new zent::ListBox(QStringLiteral("ListBox2"), body);
    // The position in the list is the level itself: ListBox2Click builds the command from the
    // index, not from the text. "OFF" must stay at 0 and the rest in order.
    ListBox2->setItems({"OFF", "001", "002", "003", "004", "005", "006", "007", "008", "009"});
    ListBox2->setMaximumHeight(60);
    ListBox2->setAccessibleName(QStringLiteral("Transmit monitor level"));
    auto* sliders = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label48, TrackBar2, TrackBar8, TrackBar3, TrackBar5, ListBox2, Label65})
        sliders->addWidget(w);
    auto* v = static_cast<QVBoxLayout*>(body->layout());
    // Inserting at count() - 1 places a row before the last item of the layout, which stays at the
    // bottom. The count is taken anew each time, so the sliders land below the switches.
    v->insertLayout(v->count() - 1, row);
    v->insertLayout(v->count() - 1, sliders);
    // Adding the slider to another tab's layout also moves it to that tab's widget, although it
    // was created on the main body.
    tabSheet(5)->layout()->addWidget(TrackBar6);

    RadioGroup12 = new zent::RadioGroup(QStringLiteral("RadioGroup12"), body);
    RadioGroup12->setCaption(QStringLiteral("Monitor RS232 Traffic"));
    RadioGroup12->setItems({QStringLiteral("Off"), QStringLiteral("On")});
    tabSheet(16)->layout()->addWidget(RadioGroup12);

    GroupBox4 = new QGroupBox(QStringLiteral("Channel"), body);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    // Shown by RadioGroup8Click when memory is selected and hidden again on return to VFO A or B.
    GroupBox4->hide();
    v->insertWidget(v->count() - 1, GroupBox4);
}

void TPktForm1::bindPanelHandlers() {
    RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
    RadioGroup8->OnClick = [this] { RadioGroup8Click(); };
    RadioGroup9->OnClick = [this] { RadioGroup9Click(); };
    RadioGroup10->OnClick = [this] { RadioGroup10Click(); };
    RadioGroup6->OnClick = [this] { RadioGroup6Click(); };
    RadioGroup11->OnClick = [this] { RadioGroup11Click(); };
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    SCheckbox1->OnClick = [this] { SCheckbox1Click(); };
    SCheckBox2->OnClick = [this] { SCheckBox2Click(); };
    SCheckBox3->OnClick = [this] { SCheckBox3Click(); };
    sCheckBox4->OnClick = [this] { sCheckBox4Click(); };
    SCheckBox5->OnClick = [this] { SCheckBox5Click(); };
    CheckBox10->OnClick = [this] { CheckBox10Click(); };
    CheckBox16->OnClick = [this] { CheckBox16Click(); };
    TrackBar2->OnChange = [this] { TrackBar2Change(); };
    TrackBar8->OnChange = [this] { TrackBar8Change(); };
    TrackBar3->OnChange = [this] { TrackBar3Change(); };
    TrackBar4->OnChange = [this] { TrackBar4Change(); };
    // TrackBar4 has a second handler for leaving it: the power goes to the radio while the slider
    // moves, and the status bar is updated when it loses the focus.
    TrackBar4->OnExit = [this] { TrackBar4Exit(); };
    TrackBar6->OnChange = [this] { TrackBar6Change(); };
    TrackBar5->OnChange = [this] { TrackBar5Change(); };
    ListBox2->OnClick = [this] { ListBox2Click(); };
    Button111->OnClick = [this] { Button111Click(); };
    Button135->OnClick = [this] { Button135Click(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    Button107->OnClick = [this] { Button107Click(); };
    Button108->OnClick = [this] { Button108Click(); };
    Button109->OnClick = [this] { Button109Click(); };
    Button38->OnClick = [this] { Button38Click(); };
    Button39->OnClick = [this] { Button39Click(); };
    Button144->OnClick = [this] { Button144Click(); };
    Button12->OnClick = [this] { Button12Click(); };
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    BitBtn2->OnClick = [this] { BitBtn2Click(); };
    BitBtn3->OnClick = [this] { BitBtn3Click(); };
    BitBtn4->OnClick = [this] { BitBtn4Click(); };
    BitBtn10->OnClick = [this] { BitBtn10Click(); };
    BitBtn11->OnClick = [this] { BitBtn11Click(); };
    Timer8->OnTimer = [this] { Timer8Timer(); };
    Timer10->OnTimer = [this] { Timer10Timer(); };
    Button132->OnClick = [this] { Button132Click(); };
    Edit11->OnChange = [this] { Edit11Change(); };
    ComboBox3->OnChange = [this] { ComboBox3Change(); };
    // Both DSP boxes share one handler, so it has to deal with a change in either of them.
    ComboBox4->OnChange = [this] { ComboBox3Change(); };
    ComboBox3->OnClick = [this] { ComboBox3->setToolTip(QStringLiteral("RX D.S.P. ") + ComboBox3->text()); };
    ComboBox4->OnClick = [this] { ComboBox4->setToolTip(QStringLiteral("TX D.S.P. ") + ComboBox4->text()); };
    ComboBox5->OnChange = [this] { ComboBox5Change(); };
    CheckBox30->OnClick = [this] { CheckBox30Click(); };
    RadioGroup16->OnClick = [this] { RadioGroup16Click(); };
    // Button179 opens and closes the group on alternate clicks; no command is sent here.
    Button179->OnClick = [this] { RadioGroup16->setVisible(!RadioGroup16->isVisible()); };
    Button196->OnClick = [this] { Button196Click(); };
    Button197->OnClick = [this] { Button197Click(); };
    RadioGroup15->OnClick = [this] { RadioGroup15Click(); };
    TrackBar14->OnChange = [this] { TrackBar14Change(); };
    RadioGroup17->OnClick = [this] { RadioGroup17Click(); };
    CheckBox37->OnClick = [this] { CheckBox37Click(); };
    Button140->OnClick = [this] { Button140Click(); };
    Button139->OnClick = [this] { Button139Click(); };
    Button149->OnClick = [this] { LevelButtonClick(149); };
    Button150->OnClick = [this] { LevelButtonClick(150); };
    Button220->OnClick = [this] { LevelButtonClick(220); };
    Button151->OnClick = [this] { DefaultsClick(); };
    Button147->OnClick = [this] { DefaultsClick(); };
    // Choosing a level in one of these boxes sends nothing from here. The message reminds the user
    // that the button named in it has to be clicked as well.
    const struct { zent::ComboBox* box; const char* reminder; } levels[] = {
        {ComboBox7, "Remember to click the AF Input button next."},
        {ComboBox8, "Remember to click the MAIN Output button next."},
        {ComboBox13, "Remember to click the SUB Output button next."},
    };
    // The text is copied into the handler, because the table and its loop variable are gone by the
    // time a box changes.
    for (const auto& l : levels)
        l.box->OnChange = [this, text = QString::fromLatin1(l.reminder)] { station_.dialogs.showMessage(text); };
}

// ---- sending ---------------------------------------------------------------------

bool TPktForm1::send(const QByteArray& command) {
    // Shows an error dialog when the write fails and returns false, so a caller can break off its
    // sequence. True means that the port took the bytes, not that the radio obeyed.
    if (ComPort1->writeStr(command)) return true;
    station_.dialogs.error({}, ComPort1->errorString().isEmpty() ? QStringLiteral("Write error on the serial port.")
                                                                : ComPort1->errorString());
    return false;
}

// For writes whose failure should neither stop the caller nor open a dialog. The caller learns
// nothing of a failure, so labels and speech that follow such a call change either way.
void TPktForm1::sendQuiet(const QByteArray& command) { (void)ComPort1->writeStr(command); }

void TPktForm1::pausePanel(int ms) { station_.clock.pause(ms); }

// The abort button is looked up by name at each call, because the speech controls need not be
// there. The pending events are then processed, so that the stop can take effect before the caller
// announces something new.
void TPktForm1::cutSpeechShort() {
    // The speech controls' abort button when they are there, else the voice itself.
    if (auto* abort = findChild<zent::Button*>(QStringLiteral("BitBtn15"))) abort->click();
    else if (station_.voice) station_.voice->cancelAll();
    station_.clock.processMessages();
}

void TPktForm1::selectNext(zent::RadioGroup* group) {
    // Changing the index runs the group's own handler, so a shortcut sends the same commands and
    // speaks the same words as a click on the group.
    group->setItemIndex(NextItem(group->itemIndex(), group->count()));
}

void TPktForm1::setCuts(int low, int high) {
    // Labels and state are written together, the state from the label, so the two cannot show
    // different cuts.
    Label88->setCaption(QString::number(low));
    state.FilterLowText = Label88->caption();
    Label89->setCaption(QString::number(high));
    state.FilterHighText = Label89->caption();
}

// ---- selectors ---------------------------------------------------------------------

void TPktForm1::modeTail() {
    // Without a value these commands are questions: the radio is asked for its high cut, low cut
    // and filter width, so that the display follows what the new mode really uses. No answer is
    // waited for here.
    for (const char* c : {"SH;", "SL;", "FW;"}) sendQuiet(c);
}

void TPktForm1::RadioGroup2Click() {
    const int i = RadioGroup2->itemIndex();
    // -1 means no mode is selected. The limit of 5 also protects the lookup in kModeNames.
    if (i < 0 || i > 5) return;
    RadioGroup2->setToolTip(QString::fromLatin1(kModeNames[i]));
    // The noise blanker switch is greyed out in FM, which is item 3.
    SCheckBox2->setEnabled(i != 3);
    struct Phone { const char* md; const char* digit; const char* speech; };
    // Indexed by the item of RadioGroup2, whose order is not the radio's numbering: item 0 (USB)
    // is "MD2;" and item 1 (LSB) is "MD1;". The empty third entry keeps the place of CW. CW and
    // FSK return before the table is used, so index 5 never reaches it.
    static const Phone phone[] = {{"MD2;", "2", "Upper side band"}, {"MD1;", "1", "Lower Side Band"}, {},
                                  {"MD4;", "4", "F.M."},            {"MD5;", "5", "A.M."}};
    // The steps sit in a lambda called on the spot, so that the first failed write leaves the
    // whole sequence with false. The error has been shown by send by then, and modeTail is not
    // run, which avoids further writes to a port that has just failed.
    const bool ok = [&] {
        if (i == 2) {
            // Menu 12 is the TS-2000's; the TS-480/590 numbers its menu differently.
            if (!isTs480() && !send("EX01200000;")) return false;
            if (!send("MD3;")) return false;
            // Stored after the mode command has been written, so a failed write does not leave a
            // mode in the state that was never sent.
            state.ModeDigit = QStringLiteral("3");
            if (!send("PC;")) return false;
            pausePanel(50);
            // CW starts with a width of 500 around the position of TrackBar6. The labels are
            // filled with computed cuts at once, and the width text "0500" matches the "FW0500;"
            // that follows; the answers to modeTail's questions may correct them.
            const Cuts c = CentredCuts(TrackBar6->position(), 500);
            setCuts(c.low, c.high);
            state.FilterWidthText = QStringLiteral("0500");
            if (!send("FW0500;") || !send("SH;")) return false;
            pausePanel(150);
            Say(QStringLiteral("CW"));
            return true;
        }
        if (i == 5) {
            if (!send("MD6;")) return false;
            state.ModeDigit = QStringLiteral("6");
            if (!send("PC;")) return false;
            pausePanel(150);
            if (!send("FW;")) return false;
            Say(QStringLiteral("FSK"));
            QStringList items;
            // The frequencies are stored as whole and fraction and joined with the local decimal
            // separator, or with a point when none is known.
            const QString sep = state.LocaleDecimalSep.isEmpty() ? QStringLiteral(".") : state.LocaleDecimalSep;
            for (const FskFrequency& f : kFskFrequencies)
                items << QString::fromLatin1(f.whole) + sep + QString::fromLatin1(f.fraction);
            // Entering FSK replaces the items of RadioGroup15, so code that reads its index must
            // know which list is loaded.
            RadioGroup15->setItems({});
            RadioGroup15->setCaption(QStringLiteral("FSK Frequencies"));
            RadioGroup15->setItems(items);
            return true;
        }
        const Phone& p = phone[i];
        if (!send(p.md)) return false;
        state.ModeDigit = QString::fromLatin1(p.digit);
        if (!send("PC;")) return false;
        pausePanel(50);
        if (!send("SH;")) return false;
        pausePanel(150);
        if (!send("SL;")) return false;
        pausePanel(150);
        if (!send("FW;")) return false;
        Say(QString::fromLatin1(p.speech));
        return true;
    }();
    if (ok) modeTail();
}

void TPktForm1::RadioGroup8Click() {
    switch (RadioGroup8->itemIndex()) {
    case 0:
    case 1: {
        // Items 0 and 1 differ only in letters and labels, so one branch serves both. "FR0;" or
        // "FR1;" selects the receiving VFO, then "FA;" or "FB;" asks for its frequency. If either
        // write fails, the labels keep their old colours.
        const bool a = RadioGroup8->itemIndex() == 0;
        if (!send(a ? "FR0;" : "FR1;") || !send(a ? "FA;" : "FB;")) return;
        colour(a ? Label14 : Label15, "green");
        colour(a ? Label15 : Label14, "navy");
        Say(a ? QStringLiteral("VFO A") : QStringLiteral("VFO B"));
        Button144->setCaption(QStringLiteral("CALL"));
        GroupBox4->hide();
        break;
    }
    case 2:
        // Memory is refused while P.C.T. or a capture is running; nothing is sent in that case.
        if (state.PctOn || state.CaptureActive) {
            station_.dialogs.showMessage(QStringLiteral("Please turn P.C.T. OFF first."));
            return;
        }
        Button144->setCaption(QStringLiteral("CALL"));
        Say(QStringLiteral("Internal Memory"));
        // The three writes stop at the first failure, so the channel box appears only when
        // receive, transmit and channel commands have all been written.
        if (!send("FR2;") || !send("FT2;") || !send("MC;")) return;
        GroupBox4->show();
        break;
    default:
        break;
    }
}

void TPktForm1::RadioGroup9Click() {
    // Cuts off an announcement still being spoken, so that the new one is not held up when the
    // user switches quickly.
    cutSpeechShort();
    // The sub receiver can take control only when it is switched on in RadioGroup10 and P.C.T. is
    // off.
    const bool subAllowed = RadioGroup10->itemIndex() == 1 && !state.PctOn;
    if (RadioGroup9->itemIndex() == 1 && subAllowed) {
        Label37->setCaption(QStringLiteral("|------------Sub RX VFO-----------|"));
        sendQuiet("DC11;");
        sendQuiet("FC;");
        pausePanel(10);
        RadioGroup9->setToolTip(QStringLiteral("Control with Sub Radio"));
        Say(QStringLiteral("Sub is control radio"));
    } else if (RadioGroup9->itemIndex() == 1) {
        // Goes back to Main when Sub is refused. The change of index runs this handler again from
        // the inside, so "DC00;", the label and the announcement for Main come from that inner
        // call, before the message below is shown.
        RadioGroup9->setItemIndex(0);
        if (RadioGroup10->itemIndex() == 1 && state.PctOn)
            station_.dialogs.showMessage(QStringLiteral("PCT must be turned off please."));
    } else if (RadioGroup9->itemIndex() == 0) {
        Label37->setCaption(QStringLiteral("|--------------Main VFO--------------|"));
        sendQuiet("DC00;");
        // Asks for the frequency of the VFO in use, so that the display matches Main again. In
        // memory mode neither question is sent.
        if (RadioGroup8->itemIndex() == 0) sendQuiet("FA;");
        if (RadioGroup8->itemIndex() == 1) sendQuiet("FB;");
        RadioGroup9->setToolTip(QStringLiteral("Control with Main V.F.O."));
        Say(QStringLiteral("Main is control radio"));
    }
    // Asks for the power setting after a change in any direction, since control may have passed to
    // the other transceiver section.
    sendQuiet("PC;");
}

void TPktForm1::RadioGroup10Click() {
    if (RadioGroup10->itemIndex() == 0) {
        // Control has to return to Main before the sub receiver goes off. If Sub was in control,
        // this runs RadioGroup9Click, which sends the commands for Main first.
        RadioGroup9->setItemIndex(0);
        sendQuiet("SB0;");
        sendQuiet("SB0;");
        pausePanel(10);
        for (QWidget* w : std::initializer_list<QWidget*>{Label36, Label58, ProgressBar4}) w->hide();
        // Sets a start string that meter answers do not begin with, so sub meter readings are no
        // longer picked up. Switching on restores "SM1".
        CSm1Packet.setStartString("xxxx");
        if (windows_.zentControl2) windows_.zentControl2->CheckBox4->setChecked(false);
        Say(QStringLiteral("Sub Radio is off"));
    } else if (RadioGroup10->itemIndex() == 1 && !isTs480()) {
        sendQuiet("SB1;");
        sendQuiet("SB1;");
        pausePanel(10);
        for (QWidget* w : std::initializer_list<QWidget*>{Label36, Label58, ProgressBar4}) w->show();
        // The labels and the meter bar are visible again by now, so readings that arrive from here
        // on have somewhere to show.
        CSm1Packet.setStartString("SM1");
        if (windows_.zentControl2) windows_.zentControl2->CheckBox4->setChecked(true);
        Say(QStringLiteral("Sub Radio is on"));
    }
}

void TPktForm1::RadioGroup6Click() {
    // Both scale labels carry the same text. Label79 is the one that pttToggle shows while
    // transmitting.
    auto captions = [this](const char* text) {
        Label31->setCaption(QString::fromLatin1(text));
        Label79->setCaption(Label31->caption());
    };
    switch (RadioGroup6->itemIndex()) {
    case 0:
        ProgressBar2->hide();
        ProgressBar2->setValue(0);
        ProgressBar3->setValue(0);
        captions("");
        Say(QStringLiteral("Meter is off"));
        break;
    case 1: {
        QString f = Label11->caption();
        if (!state.LocaleDecimalSep.isEmpty()) f.replace(state.LocaleDecimalSep, QStringLiteral("."));
        bool number = false;
        const double mhz = f.toDouble(&number);
        // From 54 MHz up, a note is shown and the meter command is not sent: 144.2 stops here,
        // 50.1 goes on. A caption that is not a number also goes on, as if below the limit.
        if (number && mhz >= 54) {
            captions("SWR does not read in VHF           ");
            break;
        }
        captions("SWR     1...1.5...2.....3           ");
        ProgressBar2->show();
        sendQuiet("RM1;");
        Say(QStringLiteral("<SPELL> SWR </SPELL>"));
        break;
    }
    case 2:
        captions("COMP    .........10.........20dB   ");
        ProgressBar2->show();
        sendQuiet("RM2;");
        Say(QStringLiteral("COMP"));
        break;
    case 3:
        captions("ALC       -------- -------- --------        ");
        ProgressBar2->show();
        sendQuiet("RM3;");
        Say(QStringLiteral("<SPELL> ALC </SPELL>"));
        break;
    default:
        break;
    }
}

void TPktForm1::RadioGroup11Click() {
    static const char* const commands[] = {"NR0;", "NR1;", "NR2;"};
    static const char* const speech[] = {"noise reduction off", "noise reduction one on", "noise reduction two on"};
    const int i = RadioGroup11->itemIndex();
    // Item, command digit and spoken text share one index. The range is tested first, so -1 never
    // reaches the tables, and nothing is announced when the write fails.
    if (i < 0 || i > 2 || !send(commands[i])) return;
    Say(QString::fromLatin1(speech[i]));
}

// ---- switches ---------------------------------------------------------------------

void TPktForm1::SCheckbox1Click() {
    // Asks the radio for its status and lets waiting events run before the frequency window
    // appears or goes. The window follows the check box and is optional.
    sendQuiet("IF;");
    station_.clock.processMessages();
    if (QWidget* w = windows_.FreqSpinForm) w->setVisible(SCheckbox1->checked());
}

void TPktForm1::SCheckBox2Click() {
    const bool on = SCheckBox2->checked();
    // The announcement depends on the write, so the user does not hear of a change that never left
    // the program. CheckBox10Click and CheckBox16Click work the same way.
    if (send(on ? "NB1;" : "NB0;")) Say(on ? QStringLiteral("Noise blanker on") : QStringLiteral("Noise blanker off"));
}

void TPktForm1::SCheckBox3Click() {
    const bool on = SCheckBox3->checked();
    // Written quietly, so state.VoxText and the announcement follow the check box even when the
    // port takes nothing. This differs from the noise blanker switch.
    sendQuiet(on ? "VX1;" : "VX0;");
    state.VoxText = on ? QStringLiteral("ON") : QStringLiteral("OFF");
    Say(on ? QStringLiteral("V.O.X.  on") : QStringLiteral("V.O.X.  off"));
}

void TPktForm1::sCheckBox4Click() {
    const bool on = sCheckBox4->checked();
    sendQuiet(on ? "RA10;" : "RA00;");
    Say(on ? QStringLiteral("attenuator on") : QStringLiteral("attenuator off"));
}

void TPktForm1::SCheckBox5Click() {
    const bool on = SCheckBox5->checked();
    sendQuiet(on ? "PA1;" : "PA0;");
    sendQuiet(on ? "PA1;" : "PA0;");
    Say(on ? QStringLiteral("pre amp on") : QStringLiteral("pre amp off"));
}

void TPktForm1::CheckBox10Click() {
    const bool on = CheckBox10->checked();
    if (send(on ? "PR1;" : "PR0;"))
        Say(on ? QStringLiteral("speech processor on") : QStringLiteral("speach processor off"));
}

void TPktForm1::CheckBox16Click() {
    const bool on = CheckBox16->checked();
    if (send(on ? "BC1;" : "BC0;")) Say(on ? QStringLiteral("Beat Canceller on") : QStringLiteral("Beat Canceller off"));
}

// ---- sliders and lists -------------------------------------------------------------

void TPktForm1::TrackBar2Change() {
    const QString v = QString::number(TrackBar2->position());
    // The value is padded to three characters, as the command has a fixed length: position 50 goes
    // out as "MG050;".
    sendQuiet(cmd("MG" + Pad(TrackBar2->position(), 3) + ";"));
    Label48->setCaption(QStringLiteral("Mike Gain - ") + v);
    TrackBar2->setToolTip(Label48->caption());
}

void TPktForm1::TrackBar8Change() {
    const std::string v = Pad(TrackBar8->position(), 3);
    sendQuiet(cmd("RG" + v + ";"));
    TrackBar8->setToolTip(QStringLiteral("RF Gain ") + QString::fromStdString(v));
}

void TPktForm1::TrackBar3Change() {
    const bool sub = RadioGroup9->itemIndex() == 1;
    const std::string v = Pad(TrackBar3->position(), 3);
    // The digit after "AG" names the receiver, 0 for Main and 1 for Sub, taken from the control
    // radio. With Sub in control, position 60 gives "AG1060;".
    const QByteArray c = cmd(std::string("AG") + (sub ? "1" : "0") + v + ";");
    sendQuiet(c);
    sendQuiet(c);
    TrackBar3->setToolTip(QStringLiteral("AF Gain ") + QString::fromStdString(v) +
                          (sub ? QStringLiteral(" SubRadio") : QStringLiteral(" Main Radio")));
}

void TPktForm1::TrackBar4Change() {
    // Switches the traffic monitor off before a power command is sent; moving the slider sends one
    // at each change.
    RadioGroup12->setItemIndex(0);
    const QString v = QString::fromStdString(Pad(TrackBar4->position(), 3));
    // Label65 is hidden and merely keeps the last value, which TrackBar4Exit reads for the status
    // bar when the slider loses the focus.
    Label65->setCaption(v);
    Label50->setCaption(v);
    TrackBar4->setToolTip(Label50->caption() + QStringLiteral(" watts"));
    send(QByteArray("PC") + v.toLatin1() + ";");
}

void TPktForm1::TrackBar4Exit() {
    StatusBar1->setPanelText(7, Label65->caption() + QStringLiteral(" watt"));
    TrackBar4->setToolTip(Label50->caption() + QStringLiteral(" watts"));
    Label50->setCaption(Label65->caption());
}

void TPktForm1::TrackBar6Change() {
    // The IF shift applies to CW alone, item 2 of RadioGroup2. In other modes the slider moves
    // without sending anything.
    if (RadioGroup2->itemIndex() != 2) return;
    const QByteArray c = cmd(IfShiftCommand(TrackBar6->position()));
    sendQuiet(c);
    sendQuiet(c);
    Label60->setCaption(QString::number(IfShiftStep(TrackBar6->position())) + QStringLiteral(" IF SHIFT"));
}

void TPktForm1::TrackBar5Change() {
    // The question goes first and doubles as a test of the port: if it cannot be written, the
    // setting is not attempted and one error dialog is shown instead of two.
    if (!send("BC;")) return;
    // With item 2 of RadioGroup1 selected, positions 1 and 2 are both refused and the slider falls
    // back to 0.
    const bool large = RadioGroup1->itemIndex() == 2;
    const int p = TrackBar5->position();
    if (!large && p == 2) {
        send("BC2;");
    } else if (!large && p == 1) {
        send("BC1;");
    } else {
        // Moving the slider back from 1 or 2 runs this handler again, which sends "BC;" and "BC0;"
        // by itself before the "BC0;" below. At 0 already, there is no inner call.
        TrackBar5->setPosition(0);
        send("BC0;");
    }
}

void TPktForm1::ListBox2Click() {
    const int i = ListBox2->itemIndex();
    // Index 0 ("OFF") gives "ML000;" and index 9 gives "ML009;". The range test drops -1, which
    // would make a malformed command.
    if (i >= 0 && i <= 9) sendQuiet(cmd("ML00" + std::to_string(i) + ";"));
}

// ---- buttons ------------------------------------------------------------------------

void TPktForm1::Button111Click() {
    // The caption is the switch's memory: capital "S" means that meter readings are picked up,
    // small "s" that they are not. The comparison is case-sensitive and has to stay so.
    if (Button111->caption() == QLatin1String("S")) {
        CSm0Packet.setStartString("xxx");
        Button111->setCaption(QStringLiteral("s"));
        // With the answers no longer matched, the bar would stay at its last reading, so it is set
        // to zero.
        ProgressBar1->setValue(0);
    } else {
        CSm0Packet.setStartString("SM0");
        Button111->setCaption(QStringLiteral("S"));
    }
    station_.clock.processMessages();
}

// The caption of the button tells whether it is keyed, so the text must not be changed elsewhere
// without sending the matching command. With quiet set, failures open no dialog and keying goes
// ahead whatever the write gave; otherwise a failed "TX;" leaves everything showing receive.
void TPktForm1::pttToggle(zent::Button* button, bool quiet) {
    if (button->caption() != QLatin1String(kPttTransmit)) {
        if (quiet) sendQuiet("TX;");
        else if (!send("TX;")) return;
        if (!quiet) pausePanel(10);
        // Created at the first keying and reused after that, with the window as owner. Calling
        // start on a running timer begins the count again, so a new transmission gets the full
        // PttTimeLimitMs even if the count of the previous one has not run out.
        if (!PttLimitTimer) {
            PttLimitTimer = new QTimer(this);
            PttLimitTimer->setSingleShot(true);
            connect(PttLimitTimer, &QTimer::timeout, this, [this] { ReleasePtt(); });
        }
        PttLimitTimer->start(PttTimeLimitMs);
        button->setCaption(QString::fromLatin1(kPttTransmit));
        Label70->setStyleSheet(QStringLiteral("background: red"));
        Label62->hide();
        ProgressBar3->show();
        Label79->show();
    } else {
        // Shown as receiving whatever the write gave: a port that cannot take
        // "RX;" is closed, and a closing port releases the line of the radio.
        const bool sent = quiet ? (sendQuiet("RX;"), false) : send("RX;");
        // The quiet path makes "sent" false on purpose, so it has no pause. The display goes back
        // to receive in any case.
        if (sent) pausePanel(10);
        button->setCaption(QStringLiteral("PTT Receive"));
        Label70->setStyleSheet(QStringLiteral("background: green"));
        Label62->show();
        ProgressBar3->hide();
        Label79->hide();
    }
}

void TPktForm1::Button135Click() { pttToggle(Button135); }

void TPktForm1::Button139Click() { pttToggle(Button139); }

void TPktForm1::ReleasePtt() {
    // Ends a transmission from whichever of the three PTT buttons began it; the time limit set in
    // pttToggle leads here as well.
    if (PttLimitTimer) PttLimitTimer->stop();
    bool keyed = false;
    for (zent::Button* b : {Button135, Button139, Button145})
        if (b->caption() == QLatin1String(kPttTransmit)) {
            keyed = true;
            // All captions are reset before the command goes out, so a second call finds nothing
            // keyed and sends no second "RX;".
            b->setCaption(QStringLiteral("PTT Receive"));
        }
    // The normal release in pttToggle does not stop the timer. When it runs out later with nothing
    // keyed, the call ends here without touching radio or display.
    if (!keyed) return;
    // Written quietly, because this can run from the timer and a dialog would hold up the return
    // of the display to receive.
    sendQuiet("RX;");
    Label70->setStyleSheet(QStringLiteral("background: green"));
    Label62->show();
    ProgressBar3->hide();
    Label79->hide();
}

void TPktForm1::SpeedButton1Click() {
    // The present mode is kept so that it can be restored. The change to CW runs RadioGroup2Click
    // with its writes and pauses, so the carrier begins only after these; if CW is already
    // selected, nothing is sent for the mode.
    const int mode = RadioGroup2->itemIndex();
    RadioGroup2->setItemIndex(2);
    if (!send("TX;")) {
        // No carrier was started, so the mode is put back and the method ends without "RX;".
        RadioGroup2->setItemIndex(mode);
        return;
    }
    pausePanel(10);
    // Length of the carrier, one second on top of the short wait after the command.
    pausePanel(1000);
    // The carrier ends whatever happens to the other steps.
    send("RX;");
    // Setting the old item runs the mode handler again and so sends that mode to the radio. If no
    // mode was selected before, the index is -1 and the handler returns at once.
    RadioGroup2->setItemIndex(mode);
}

void TPktForm1::TuneAntenna() {
    // Tuning belongs to the other window, and its button is clicked so that its own handler does
    // the work. Without that window the shortcut does nothing.
    if (windows_.zentControl2) windows_.zentControl2->Button10->click();
}

void TPktForm1::StopTune() {
    if (windows_.zentControl2) windows_.zentControl2->Button3->click();
}

// ---- keyboard ------------------------------------------------------------------------

void TPktForm1::WMHotKey(int id) {
    // The numbers must match those under which the hot keys are registered. They lead to the same
    // four buttons as the Ctrl+arrow keys in FormKeyDown.
    switch (id) {
    case 1: BitBtn1->click(); break;
    case 2: BitBtn2->click(); break;
    case 3: BitBtn3->click(); break;
    case 4: BitBtn4->click(); break;
    default: break;
    }
}

bool TPktForm1::FormKeyDown(int key, Qt::KeyboardModifiers mods) {
    // F2 counts only without Ctrl, Alt or Shift. Ctrl+F2 in particular belongs to an entry of the
    // ShortCuts menu and must not be swallowed here.
    if (key == Qt::Key_F2 && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        cutSpeechShort();
        return true;
    }
    // The arrows need Ctrl; without it they stay with the focused control. Shift or Alt held in
    // addition makes no difference, so Ctrl+Shift+Up still clicks BitBtn1.
    if (!(mods & Qt::ControlModifier)) return false;
    switch (key) {
    case Qt::Key_Down: BitBtn2->click(); return true;
    case Qt::Key_Up: BitBtn1->click(); return true;
    case Qt::Key_Left: BitBtn3->click(); return true;
    case Qt::Key_Right: BitBtn4->click(); return true;
    default: return false;
    }
}

// ---- the "ShortCuts" menu ---------------------------------------------------------------

void TPktForm1::buildShortCutsMenu() {
    // The spoken announcements of this menu (frequency, mode, time, S meter,
    // abort) are the speech controls' own items.
    QMenu* menu = menuBar()->addMenu(QStringLiteral("ShortCuts"));
    menu->setObjectName(QStringLiteral("ShortCuts1"));
    auto item = [this](QMenu* m, const char* name, const char* caption, const char* keys, std::function<void()> handler) {
        QAction* a = m->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        // Entries in submenus pass an empty string and get no shortcut.
        if (keys && *keys) a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        if (handler) QObject::connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
        else a->setEnabled(false); // not built yet: disabled rather than silent
        // Filed under its object name, so that other methods can reach the entry later. Names must
        // be unique, as a second entry of the same name would take the place of the first.
        PanelActions[a->objectName()] = a;
        return a;
    };
    // These helpers return handlers that hold the control pointer by value, since the helper's own
    // parameters are gone when an entry is chosen. They change the control, not the radio: the
    // control's handler then sends the command, so menu and panel cannot drift apart.
    auto select = [](zent::RadioGroup* g, int i) { return [g, i] { g->setItemIndex(i); }; };
    auto toggle = [](zent::CheckBox* b) { return [b] { b->setChecked(!b->checked()); }; };
    auto next = [this](zent::RadioGroup* g) { return [this, g] { selectNext(g); }; };

    item(menu, "BANDUp1", "BAND Up", "Ctrl+U", [this] { BitBtn1->click(); });
    item(menu, "BANDDOWN1", "BAND DOWN", "Ctrl+D", [this] { BitBtn2->click(); });
    item(menu, "IncreaseFrequency1", "Increase Frequency", "Ctrl+Alt+I", [this] { BitBtn4->click(); });
    item(menu, "DecreaseFrequency1", "Decrease Frequency", "Ctrl+Alt+D", [this] { BitBtn3->click(); });
    item(menu, "INPUTFrequency1", "INPUT Frequency", "Alt+F", [this] {
        if (TFreqForm* w = windows_.FreqForm) {
            w->show();
            w->activateWindow();
            w->Edit1->setFocus(Qt::ShortcutFocusReason);
        }
    });
    item(menu, "ChangeMODE1", "Change MODE", "Ctrl+Alt+M", next(RadioGroup2));
    item(menu, "uneAntenna1", "Tune Antenna", "Ctrl+Alt+A", [this] { TuneAntenna(); });
    item(menu, "StopTune1", "Stop Tune", "Ctrl+Alt+O", [this] { StopTune(); });
    item(menu, "wpmUp1", "wpm Up", "Ctrl+F2", {});
    item(menu, "wpmDown1", "wpm Down", "Ctrl+F3", {});
    item(menu, "Exchange", "Exchange ", "Ctrl+F4", {});
    for (int i = 1; i <= 6; ++i) {
        // The final "1" belongs to the object name, so i = 1 gives "MSG11" with the caption "MSG
        // 1" and Ctrl+F5, and i = 6 ends at Ctrl+F10. The strings are named variables so that
        // their text outlives the call to item.
        const std::string name = "MSG" + std::to_string(i) + "1", caption = "MSG " + std::to_string(i),
                          keys = "Ctrl+F" + std::to_string(4 + i);
        item(menu, name.c_str(), caption.c_str(), keys.c_str(), {});
    }
    item(menu, "TypeAhead1", "Type Ahead", "Ctrl+F11", {});
    // Clicks the button instead of sending "TX;" itself, so the shortcut keys and releases in turn
    // and the time limit applies to it too.
    item(menu, "PTT1", "PTT", "Ctrl+F12", [this] { Button139->click(); });
    item(menu, "ShortcutInstructions1", "Shortcut Instructions", "F9", [this] {
        // "READ IT" of the Talk to Me tab reads the instructions aloud;
        // without speech they are shown instead, so F9 always gives them.
        if (!state.SpeechOn) {
            station_.dialogs.information(QStringLiteral("Shortcut Instructions"), Memo8->text());
            return;
        }
        if (auto* readIt = findChild<zent::Button*>(QStringLiteral("Button112"))) readIt->click();
    });
    item(menu, "oggleNoiseReduction1", "Toggle Noise Reduction", "Ctrl+Alt+N", next(RadioGroup11));
    item(menu, "oggleReceiver1", "Toggle Receiver", "Ctrl+Alt+R", next(RadioGroup8));
    item(menu, "oggleControlRadio1", "Toggle Control Radio", "Ctrl+Alt+C", next(RadioGroup9));
    item(menu, "oggleSubRadio1", "Toggle SubRadio", "Ctrl+Alt+S", next(RadioGroup10));
    item(menu, "oggleMeter1", "Toggle Meter", "Ctrl+Alt+G", next(RadioGroup6));
    item(menu, "oggleVOX1", "Toggle VOX", "Ctrl+Alt+V", toggle(SCheckBox3));
    item(menu, "oggleFrequencyChange1", "Toggle Frequency Change", "Ctrl+Alt+Z", next(RadioGroup1));
    item(menu, "IncrementChannelNumber1", "Increment Channel Number", "Ctrl+Q", {});
    item(menu, "DecrementChannelNumber1", "Decrement Channel Number", "Ctrl+R", {});
    item(menu, "ParlanceLogger1", "Parlance Logger", "Ctrl+A", {});
    item(menu, "CALLButton1", "CALL Button", "", [this] { CALLButton1Click(); });
    menu->addSeparator();

    QMenu* modes = menu->addMenu(QStringLiteral("MODE"));
    const char* modeItems[] = {"USB1", "LSB1", "CW1", "FM1", "AM1", "FSK1"};
    // Names, captions and RadioGroup2 items share the index i, so the three lists must keep the
    // same order.
    for (int i = 0; i < 6; ++i) item(modes, modeItems[i], kModeNames[i], "", select(RadioGroup2, i));
    QMenu* receiver = menu->addMenu(QStringLiteral("RECEIVER"));
    item(receiver, "VFOA1", "VFO A", "", select(RadioGroup8, 0));
    item(receiver, "VFOB1", "VFO B", "", select(RadioGroup8, 1));
    item(receiver, "Memory1", "Memory", "", select(RadioGroup8, 2));
    QMenu* nr = menu->addMenu(QStringLiteral("Noise Reduction"));
    item(nr, "OFF1", "NR Off", "", select(RadioGroup11, 0));
    item(nr, "NR11", "NR 1 On", "", select(RadioGroup11, 1));
    item(nr, "NR21", "NR 2 On", "", select(RadioGroup11, 2));
    QMenu* control = menu->addMenu(QStringLiteral("Control Radio"));
    item(control, "MAIN1", "MAIN", "", select(RadioGroup9, 0));
    // SUB1, ON1 and OFF2 live in the "Command & Control" menu.
    QObject::connect(SUB1, &QAction::triggered, this, select(RadioGroup9, 1));
    // These two actions must already exist when this menu is built. They switch the sub receiver
    // through RadioGroup10, item 1 for on and item 0 for off.
    QObject::connect(ON1, &QAction::triggered, this, select(RadioGroup10, 1));
    QObject::connect(OFF2, &QAction::triggered, this, select(RadioGroup10, 0));
    QMenu* switches = menu->addMenu(QStringLiteral("Switches"));
    item(switches, "NoiseBlanker1", "Noise Blanker", "", toggle(SCheckBox2));
    item(switches, "PreAmp1", "PreAmp", "", toggle(SCheckBox5));
    item(switches, "SpeechProcessor1", "Speech Processor", "", toggle(CheckBox10));
    item(switches, "ATT1", "ATT", "", toggle(sCheckBox4));
    item(switches, "VOX1", "VOX", "", toggle(SCheckBox3));

    // Filter menus: each item clicks its button.
    QMenu* cw = menu->addMenu(QStringLiteral("CW Filters"));
    // The width at position i belongs to the button numbered 41 + i, so position 3 clicks button
    // 44. Reordering the widths without the buttons would make an entry set another filter than it
    // names. Captions are padded to four places, which lines up the figures.
    for (size_t i = 0; i < kCwWidths.size(); ++i)
        item(cw, QStringLiteral("CWFilter%1").arg(kCwWidths[i]).toLatin1().constData(),
             QStringLiteral("%1 Hz").arg(kCwWidths[i], 4).toLatin1().constData(), "",
             [this, i] { filterButton(41 + int(i))->click(); });
    QMenu* low = menu->addMenu(QStringLiteral("Low Filters"));
    // Low cuts start at button 74. The first two are padded to four places and the others printed
    // as they are.
    for (size_t i = 0; i < kPhoneLowCuts.size(); ++i)
        item(low, QStringLiteral("LowFilter%1").arg(kPhoneLowCuts[i]).toLatin1().constData(),
             QStringLiteral("%1 Hz").arg(kPhoneLowCuts[i], i < 2 ? 4 : 0).toLatin1().constData(), "",
             [this, i] { filterButton(74 + int(i))->click(); });
    QMenu* high = menu->addMenu(QStringLiteral("High Filters"));
    // High cuts start at button 88 and follow the same rule of position and number.
    for (size_t i = 0; i < kPhoneHighCuts.size(); ++i)
        item(high, QStringLiteral("HighFilter%1").arg(kPhoneHighCuts[i]).toLatin1().constData(),
             QStringLiteral("%1 Hz").arg(kPhoneHighCuts[i]).toLatin1().constData(), "",
             [this, i] { filterButton(88 + int(i))->click(); });
    QMenu* rtty = menu->addMenu(QStringLiteral("RTTY Filters"));
    // RTTY widths start at button 152; here too the order of the table must be that of the
    // buttons.
    for (size_t i = 0; i < kFskWidths.size(); ++i)
        item(rtty, QStringLiteral("RttyFilter%1").arg(kFskWidths[i]).toLatin1().constData(),
             QStringLiteral("%1 Hz").arg(kFskWidths[i], 4).toLatin1().constData(), "",
             [this, i] { filterButton(152 + int(i))->click(); });
    QMenu* dsp = menu->addMenu(QStringLiteral("RX DSP"));
    dsp->setObjectName(QStringLiteral("RXDSP1"));
    // RxDsp1Click runs just before the submenu opens, so it can bring the entries up to date each
    // time.
    QObject::connect(dsp, &QMenu::aboutToShow, this, [this] { RxDsp1Click(); });
    // The position becomes both the number in the object name, RxDsp0 to RxDsp5, and the argument
    // of RxDspItem. ApplyRadioTypeToPanel finds the entries by these names.
    const char* dspItems[] = {"OFF", "High Boost", "Freq Pass", "Bass Boost", "Conventional", "User"};
    for (int i = 0; i < 6; ++i)
        item(dsp, QStringLiteral("RxDsp%1").arg(i).toLatin1().constData(), dspItems[i], "", [this, i] { RxDspItem(i); });
}

void TPktForm1::ApplyRadioTypeToPanel() {
    // These send TS-2000 menu numbers, which mean other settings on the TS-480/590.
    const bool on = RadioGroup22->itemIndex() != 4 && !isTs480();
    // Disabling is enough to hold back the user, but handlers still run when code changes one of
    // these controls.
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox7, ComboBox8, ComboBox13, Button149, Button150, Button220,
                                                      Button151, Button147, CheckBox30, Button179, RadioGroup16, Button196,
                                                      Button197, TrackBar14, RadioGroup17, CheckBox37, ComboBox5})
        w->setEnabled(on);
    // The six entries must have been made by buildShortCutsMenu before this is called, since the
    // result of the lookup is used without a test.
    for (int i = 0; i < 6; ++i) panelAction(QStringLiteral("RxDsp%1").arg(i))->setEnabled(on);
}

} // namespace radio
