/*
 * Builds a window with two halves and handles its controls. The capture half copies the operating
 * settings held by the link into row 1 of StringGrid1; confirming then hands that row, exactly as
 * the grid shows it, to the external memories, so a capture has to come first. The satellite half
 * sends commands and returns at once: the radio's answer comes back as a text change in the hidden
 * Edit3, which is decoded into the status labels and one grid row. Commands to the radio go
 * through send(), and both halves report in the same label, Label22.
 */
#include "CaptureIt.h"

#include "Accessibility.h"
#include "Clock.h"
#include "Dialogs.h"
#include "MemoryChannel.h"
#include "Satellite.h"
#include "ToolLink.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace radiotools {

namespace {

// Item positions in RadioGroup1. Items above kExternal are the internal banks, numbered by
// position minus 2: item 2 is bank 0 and item 4 is bank 2. Inserting an item before them shifts
// every bank number.
constexpr int kView = 0, kExternal = 1;
// The main window's external memories: row 0 holds the headers.
constexpr int kLastExternalMemory = 149;

QLabel* note(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// The row count includes the header row. Eight columns are fixed here, and the loops that copy a
// whole row in Button2Click and Edit3Change count to eight as well, so a new column means changing
// all three.
zent::StringGrid* grid(const char* name, int rows, const QStringList& headers, QWidget* parent) {
    auto* g = new zent::StringGrid(QString::fromLatin1(name), parent);
    g->setColCount(8);
    g->setRowCount(rows);
    g->setFixedCols(0);
    g->setFixedRows(1);
    g->setRowTexts(0, headers);
    return g;
}

} // namespace

// The widget members are bare pointers without a value until the two builders have run, so no
// handler may be called before that.
TCapture::TCapture(ToolLink& link, zent::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(link), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Capture"));
    setWindowTitle(QStringLiteral("Settings Capture / Satellite Facilities"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QAction* close = bar->addAction(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("Close1"));
    QObject::connect(close, &QAction::triggered, this, [this] { Close1Click(); });
    layout->setMenuBar(bar);
    // Made without a parent because area->setWidget() below takes ownership of it.
    auto* body = new QWidget;
    auto* b = new QVBoxLayout(body);
    // Both builders must come before the Button3Click() call at the end: it sends a command, and a
    // closed port is reported through Label22, which buildCapture() creates.
    b->addWidget(buildCapture());
    b->addWidget(buildSatellites(), 1);
    auto* area = new QScrollArea(this);
    area->setWidget(body);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    layout->addWidget(area);
    resize(680, 660);
    // The satellite memory as the radio holds it, read once as the window is made.
    Button3Click();
}

// The handlers are assigned last, so setting the initial choice, limits and texts runs none of
// them.
QWidget* TCapture::buildCapture() {
    auto* top = new QWidget;
    auto* g = new QGridLayout(top);
    g->addWidget(note(QStringLiteral("Please read the HELP first."), top), 0, 0, 1, 3);
    RadioGroup1 = new zent::RadioGroup(QStringLiteral("RadioGroup1"), top);
    RadioGroup1->setCaption(QStringLiteral("Capture to:"));
    RadioGroup1->setItems({QStringLiteral("View"), QStringLiteral("ZENT External Memory"),
                           QStringLiteral("Internal Memory Bank 0"), QStringLiteral("Internal Memory Bank 1"),
                           QStringLiteral("Internal Memory Bank 2")});
    // This choice agrees with the other starting values: the "External Memory" title of GroupBox1
    // and the upper limit of kLastExternalMemory. RadioGroup1Click keeps the limit in step
    // afterwards.
    RadioGroup1->setItemIndex(kExternal);
    g->addWidget(RadioGroup1, 1, 0, 3, 1);
    SpinEdit1 = new zent::SpinEdit(QStringLiteral("SpinEdit1"), top);
    SpinEdit1->setMinValue(0);
    // 0 can be chosen here and is fine for viewing; Button2Click turns it down when the target is
    // the external memories.
    SpinEdit1->setMaxValue(kLastExternalMemory);
    Edit1 = new zent::Edit(QStringLiteral("Edit1"), top);
    Edit1->setText(QStringLiteral("Mem Name"));
    g->addWidget(zent::labelFor(QStringLiteral("Memory"), SpinEdit1, top), 1, 1);
    g->addWidget(SpinEdit1, 1, 2);
    g->addWidget(zent::labelFor(QStringLiteral("Memory Name"), Edit1, top), 2, 1);
    g->addWidget(Edit1, 2, 2);
    Button1 = new zent::Button(QStringLiteral("Button1"), QStringLiteral("CAPTURE SETTINGS"), top);
    Button2 = new zent::Button(QStringLiteral("Button2"), QStringLiteral("Confirm"), top);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    g->addLayout(buttons, 3, 1, 1, 2);
    GroupBox1 = new QGroupBox(QStringLiteral("External Memory"), top);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    StringGrid1 = grid("StringGrid1", 2,
                       {QStringLiteral("Mem#"), QStringLiteral("Name"), QStringLiteral("Freq."), QStringLiteral("Mode"),
                        QStringLiteral("MGain"), QStringLiteral("VOX"), QStringLiteral("Proc."), QStringLiteral("POut")},
                       GroupBox1);
    StringGrid1->setAccessibleName(QStringLiteral("Captured settings"));
    StringGrid1->setMaximumHeight(90);
    (new QVBoxLayout(GroupBox1))->addWidget(StringGrid1);
    g->addWidget(GroupBox1, 4, 0, 1, 3);
    Label22 = new zent::Label(QStringLiteral("Label22"), top);
    Label22->setWordWrap(true);
    g->addWidget(Label22, 5, 0, 1, 3);

    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    return top;
}

QWidget* TCapture::buildSatellites() {
    PageControl1 = new zent::PageControl(QStringLiteral("PageControl1"));
    auto* sats = new zent::TabSheet(QStringLiteral("TabSheet1"), QStringLiteral("Satellites"));
    auto* s = new QGridLayout(sats);
    auto* status = new QGroupBox(QStringLiteral("Satellite status"), sats);
    auto* st = new QVBoxLayout(status);
    // The object names run from Label3 for Status[0] to Label10 for Status[7]. What each label
    // shows is decided only by its position, which has to match the list of texts in Edit3Change.
    for (size_t i = 0; i < Status.size(); ++i) {
        Status[i] = new zent::Label(QStringLiteral("Label%1").arg(3 + int(i)), status);
        st->addWidget(Status[i]);
    }
    Label1 = new zent::Label(QStringLiteral("Label1"), status);
    Label2 = new zent::Label(QStringLiteral("Label2"), status);
    Label11 = new zent::Label(QStringLiteral("Label11"), status);
    Label11->setToolTip(QStringLiteral("Radio Control Code"));
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label11}) st->addWidget(w);
    // Serves as an inlet for data, not for typing: whatever is put into it reaches Edit3Change
    // through OnChange.
    Edit3 = new zent::Edit(QStringLiteral("Edit3"), status);
    Edit3->hide();
    s->addWidget(status, 0, 0, 2, 1);

    GroupBox2 = new QGroupBox(QStringLiteral("Satellite Memory"), sats);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* m = new QGridLayout(GroupBox2);
    SpinEdit2 = new zent::SpinEdit(QStringLiteral("SpinEdit2"), GroupBox2);
    SpinEdit2->setMinValue(0);
    SpinEdit2->setMaxValue(9);
    // Starts at "0", the lowest channel, because SpinEdit2Change fills it only once the spin box
    // changes. Button4Click takes the channel from this caption, not from the spin box.
    Label19 = new zent::Label(QStringLiteral("Label19"), QStringLiteral("0"), GroupBox2);
    Edit6 = new zent::Edit(QStringLiteral("Edit6"), GroupBox2);
    Edit6->setText(QStringLiteral("Sat Name"));
    m->addWidget(zent::labelFor(QStringLiteral("Channel"), SpinEdit2, GroupBox2), 0, 0);
    m->addWidget(SpinEdit2, 0, 1);
    m->addWidget(Label19, 0, 2);
    m->addWidget(zent::labelFor(QStringLiteral("Satellite name"), Edit6, GroupBox2), 1, 0);
    m->addWidget(Edit6, 1, 1, 1, 2);
    // Reads the GroupBox2 member when called, so the group box has to exist before the first check
    // box is made.
    auto box = [this](const char* name, const char* caption) {
        return new zent::CheckBox(QString::fromLatin1(name), QString::fromLatin1(caption), GroupBox2);
    };
    CheckBox1 = box("CheckBox1", "Sat Mode ON");
    CheckBox2 = box("CheckBox2", "Main Transceiver is Uplink");
    CheckBox3 = box("CheckBox3", "CTRL is on main transceiver");
    CheckBox4 = box("CheckBox4", "Trace ON");
    CheckBox5 = box("CheckBox5", "Trace Rev.  ON");
    CheckBox6 = box("CheckBox6", "VFO Mode");
    // The six check boxes take rows 2 to 7, which leaves r at 8 for the two buttons below them.
    // Another check box in the list moves the buttons down by itself.
    int r = 2;
    for (zent::CheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6}) m->addWidget(c, r++, 0, 1, 3);
    Button3 = new zent::Button(QStringLiteral("Button3"), QStringLiteral("Read"), GroupBox2);
    Button3->setToolTip(QStringLiteral("Read the satellite memory"));
    Button4 = new zent::Button(QStringLiteral("Button4"), QStringLiteral("SET"), GroupBox2);
    Button4->setToolTip(QStringLiteral("Change the satellite memory according to these parameters-->"));
    m->addWidget(Button3, r, 0);
    m->addWidget(Button4, r, 1);
    s->addWidget(GroupBox2, 0, 1);

    auto* vfos = new QGroupBox(QStringLiteral("VFO frequencies"), sats);
    auto* v = new QGridLayout(vfos);
    Edit4 = new zent::Edit(QStringLiteral("Edit4"), vfos);
    Edit4->setToolTip(QStringLiteral("A VFO frequency"));
    Edit4->setText(QStringLiteral("435.900"));
    Button5 = new zent::Button(QStringLiteral("Button5"), QStringLiteral("VFO A"), vfos);
    Button5->setToolTip(QStringLiteral("Set VFO A to this frequency:"));
    Edit5 = new zent::Edit(QStringLiteral("Edit5"), vfos);
    Edit5->setToolTip(QStringLiteral("B VFO Frequency"));
    Edit5->setText(QStringLiteral("145.900"));
    Button6 = new zent::Button(QStringLiteral("Button6"), QStringLiteral("VFO B "), vfos);
    Button6->setToolTip(QStringLiteral("Set VFO B to this frequency:"));
    Button7 = new zent::Button(QStringLiteral("Button7"), QStringLiteral("Toggle REVERSE"), vfos);
    Button7->setToolTip(QStringLiteral("TF-Set ON"));
    v->addWidget(Edit4, 0, 0);
    v->addWidget(Button5, 0, 1);
    v->addWidget(Edit5, 1, 0);
    v->addWidget(Button6, 1, 1);
    v->addWidget(Button7, 2, 0, 1, 2);
    s->addWidget(vfos, 1, 1);
    PageControl1->addSheet(sats);

    auto* memories = new zent::TabSheet(QStringLiteral("TabSheet2"), QStringLiteral("Satellite Memories"));
    auto* mm = new QVBoxLayout(memories);
    // Eleven rows are the header and channels 0 to 9; channel n is kept in row n + 1.
    StringGrid2 = grid("StringGrid2", 11,
                       {QStringLiteral("MEM #"), QStringLiteral("NAME"), QStringLiteral("CTRL"), QStringLiteral("UPLINK"),
                        QStringLiteral("DOWNLINK"), QStringLiteral("TRACE"), QStringLiteral("RTRACE"), QStringLiteral("M CH")},
                       memories);
    StringGrid2->setAccessibleName(QStringLiteral("Satellite memories"));
    mm->addWidget(StringGrid2);
    mm->addWidget(note(QStringLiteral("Change the memories using the MULTI//CH ; press the  READ button for each "
                                      "channel and they will appear in the above spreadsheet"),
                       memories));
    PageControl1->addSheet(memories);

    auto* other = new zent::TabSheet(QStringLiteral("TabSheet3"), QStringLiteral("Other"));
    (new QVBoxLayout(other))
        ->addWidget(note(QStringLiteral("Planned: automatic doppler correction of the up- and downlink frequencies."), other));
    PageControl1->addSheet(other);
    PageControl1->setActivePage(sats);

    // Assigned after the default texts and limits are in place, so that building the page neither
    // decodes an answer nor sends anything.
    Edit3->OnChange = [this] { Edit3Change(); };
    SpinEdit2->OnChange = [this] { SpinEdit2Change(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    // Both VFO buttons share sendVfo and differ only in the command prefix and the field they
    // read.
    Button5->OnClick = [this] { sendVfo("FA", Edit4); };
    Button6->OnClick = [this] { sendVfo("FB", Edit5); };
    Button7->OnClick = [this] { send("TS1;"); };
    return PageControl1;
}

// True means the link took the command, not that the radio acted on it. A failure is reported
// here, so callers just stop. Success leaves an earlier message standing; callers that want it
// gone call say() with an empty string.
bool TCapture::send(const std::string& cmd) {
    if (link_.writeStr(QByteArray::fromStdString(cmd))) return true;
    say(QStringLiteral("The radio's port is closed: nothing sent."));
    return false;
}

// Each message replaces the one before it, whichever half of the window wrote it; an empty string
// clears the line.
void TCapture::say(const QString& why) { Label22->setCaption(why); }

// ---- capture ------------------------------------------------------------------------

void TCapture::RadioGroup1Click() {
    const int target = RadioGroup1->itemIndex();
    // A negative index, meaning no choice, matches neither branch and leaves the limit as it was.
    if (target == kView || target == kExternal) {
        // Needed when coming back from an internal bank, whose choice had lowered the limit to 99.
        SpinEdit1->setMaxValue(kLastExternalMemory);
    } else if (target > kExternal) {
        SpinEdit1->setMaxValue(99);
        // Only a notice: the bank stays chosen, and both capture buttons still have a branch for
        // it.
        dialogs_.information({}, QStringLiteral("Not possible to write to internal memories with this version of ZENT."));
    }
}

// Fills the grid row from values the link already holds; no command is sent for it. Nothing is
// stored until Button2Click.
void TCapture::Button1Click() {
    static const char* const kModes[] = {"USB", "LSB", "CW", "FM", "AM", "RTTY"};
    const int mode = link_.modeSelector();
    // Has to come before the row is filled, because the row reads the text back through
    // currentModeText(). Selector 2 gives "CW"; a position outside 0-5 gives an empty text instead
    // of reading past the table.
    link_.setCurrentModeText(mode >= 0 && mode < 6 ? QString::fromLatin1(kModes[mode]) : QString());
    const int target = RadioGroup1->itemIndex();
    // Two digits are a minimum width, not a limit: 7 becomes "07" and 149 stays "149".
    const QString number = QStringLiteral("%1").arg(SpinEdit1->value(), 2, 10, QLatin1Char('0'));
    if (target == kView || target == kExternal) {
        GroupBox1->setTitle(target == kView ? QStringLiteral("View") : QStringLiteral("External Memory"));
        StringGrid1->setRowTexts(1, {number, Edit1->text(), link_.operatingFrequency(), link_.currentModeText(),
                                     link_.micGainText(), link_.voxText(), link_.processorText(), link_.powerText()});
    } else if (target > kExternal) {
        // The third item, index 2, is bank 0.
        const int bank = target - 2;
        GroupBox1->setTitle(QStringLiteral("Internal Memory Bank %1").arg(bank));
        StringGrid1->setCells(1, 1, QString());
        StringGrid1->setCells(2, 1, QString::number(bank));
        StringGrid1->setCells(3, 1, QString::number(SpinEdit1->value()));
        StringGrid1->setCells(4, 1, link_.operatingFrequency());
        StringGrid1->setCells(5, 1, link_.currentModeText());
    }
}

// Acts on the target and number chosen at the moment of this click. With "View" chosen neither
// branch applies and nothing happens.
void TCapture::Button2Click() {
    const int target = RadioGroup1->itemIndex();
    const int number = SpinEdit1->value();
    if (target == kExternal) {
        // Row 0 of the external memories is their header.
        if (number < 1) {
            say(QStringLiteral("Memory 0 is the header of the external memories: choose 1-%1.").arg(kLastExternalMemory));
            return;
        }
        QStringList row;
        // Takes the cells as they stand in the grid, so the memory receives what the operator sees
        // and not fresh values from the link.
        for (int c = 0; c < 8; ++c) row << StringGrid1->cells(c, 1);
        link_.setExternalMemoryRow(number, row);
        // Removes an earlier refusal, such as the one about memory 0, now that the row is stored.
        say(QString());
    } else if (target > kExternal) {
        const int bank = target - 2;
        const std::string request = MemoryReadRequest(bank, number);
        // An empty request means there is nothing to ask for, and it is tested first so that it
        // never reaches send(). A closed port has already been reported by send().
        if (request.empty() || !send(request)) return;
        // Started only once the request has gone out. This method then returns, and the outcome
        // comes later through one of the two functions; bank and number are captured by value
        // because these locals no longer exist by then.
        wait_.start(
            link_, bank, number,
            [this](const QString& answer) {
                // Both replies end in a message: no command that changes an internal memory is
                // sent from here.
                if (dialogs_.yesNo({}, QString::fromStdString(ChangeContentsQuestion(answer.toStdString()))))
                    dialogs_.information(
                        {}, QStringLiteral("Not possible to write to internal memories with this version of ZENT."));
                else
                    dialogs_.information({}, QStringLiteral("Aborting memory save."));
            },
            [this, bank, number] {
                // The number is padded as in the captured row, so memory 7 of bank 1 reads "memory
                // 07 of bank 1".
                say(QStringLiteral("The radio did not report memory %1 of bank %2.")
                        .arg(number, 2, 10, QLatin1Char('0'))
                        .arg(bank));
            });
    }
}

// ---- satellites -----------------------------------------------------------------------

void TCapture::Button3Click() {
    // Also runs at the end of the constructor, so making the window includes this pause.
    link_.clock().pause(20);
    // The second request goes out only if the first was accepted. The answer is not awaited here;
    // it is handled in Edit3Change once it is put into Edit3.
    if (send("SA;")) send("SA;");
}

// Decodes one satellite answer. If it cannot be parsed, the reason is shown and the status labels
// and the grid keep what the last good answer gave them.
void TCapture::Edit3Change() {
    std::string why;
    const auto sat = ParseSatelliteAnswer(Edit3->text().toStdString(), &why);
    if (!sat) {
        // Both texts go into one arg() call, which replaces the markers in a single pass, so a
        // "%2" inside the answer itself is shown and not filled in.
        say(QStringLiteral("Satellite answer \"%1\" not understood: %2.").arg(Edit3->text(), QString::fromStdString(why)));
        return;
    }
    const SatelliteTexts t = SatelliteStatusTexts(*sat);
    // Must stay in the order of the Status labels and hold as many entries: the loop below pairs
    // them by position alone. The pointers refer to t and are valid only within this call.
    const std::string* texts[] = {&t.mode, &t.channel, &t.uplink, &t.ctrl, &t.trace, &t.traceReverse, &t.memVfo, &t.name};
    for (size_t i = 0; i < Status.size(); ++i) Status[i]->setCaption(QString::fromStdString(*texts[i]));
    // The VFO frequencies are those the link holds at this moment. The row is a snapshot: later
    // tuning does not alter it until another answer for the same channel arrives.
    const SatelliteRow row =
        SatelliteGridRow(*sat, link_.vfoAFrequency().toStdString(), link_.vfoBFrequency().toStdString());
    // Row 0 is the header, so channel 4 goes to row 5. The other channels' rows are left alone,
    // which is how the table fills up one answer at a time.
    for (int c = 0; c < 8; ++c) StringGrid2->setCells(c, sat->channel + 1, QString::fromStdString(row.cells[c]));
}

// Collects the controls into one state, then sends two commands: the settings first and the
// satellite name after them.
void TCapture::Button4Click() {
    SatelliteState s;
    s.satMode = CheckBox1->checked();
    s.channel = Label19->caption().toInt();
    // This box, the CTRL box and the VFO box are worded the opposite way to their fields, hence
    // the negations: with "Main Transceiver is Uplink" ticked, uplinkSub is false.
    s.uplinkSub = !CheckBox2->checked();
    s.ctrlSub = !CheckBox3->checked();
    s.trace = CheckBox4->checked();
    s.traceReverse = CheckBox5->checked();
    s.memoryMode = !CheckBox6->checked();
    std::string why;
    // The name is checked before anything goes out, so a name that cannot be sent leaves the
    // radio's settings untouched too.
    const auto name = SatelliteNameCommand(s.channel, Edit6->text().toStdString(), &why);
    if (!name) {
        say(QStringLiteral("Nothing sent: %1.").arg(QString::fromStdString(why)));
        return;
    }
    // Follows the "Sat Mode ON" box; both ways of closing the window switch it off again.
    link_.setCaptureActive(s.satMode);
    // Kept without the closing ";" because the same text is shown in Label11; the terminator is
    // added only for sending.
    const std::string set = SatelliteSetText(s);
    if (!send(set + ";")) return;
    // Reached only after a successful send, so a command refused by the closed port does not
    // replace the one shown.
    Label11->setCaption(QString::fromStdString(set));
    link_.clock().pause(20);
    send(*name);
    say(QString());
}

void TCapture::SpinEdit2Change() {
    const int channel = SpinEdit2->value();
    // Outside 0-9 the caption keeps the last valid channel, and that is the one Button4Click would
    // use.
    if (channel < 0 || channel > 9) return;
    Label19->setCaption(QString::number(channel));
    GroupBox2->setTitle(QStringLiteral("Set Satellite Memory %1").arg(channel));
}

// Turns a frequency typed in MHz into a command made of the prefix, the converted field and ";".
// Text that cannot be converted, or that the conversion refuses for the link's range, is reported
// and nothing is sent.
void TCapture::sendVfo(const char* command, zent::Edit* frequency) {
    // Trimmed before use, so " 145.900 " is treated, and quoted in a message, as "145.900".
    const QString text = frequency->text().trimmed();
    const FreqField f = FreqFieldFromMhz(text.toStdString(), link_.catRange());
    if (!f.ok()) {
        say(QStringLiteral("Nothing sent: \"%1\" %2.").arg(text, QString::fromStdString(f.error)));
        return;
    }
    // Clears the line only on success; otherwise it would wipe the closed-port message that send()
    // has just written.
    if (send(command + f.field + ";")) say(QString());
}

// hide() raises no close event, so capture has to be switched off here as well as in closeEvent.
// The window object stays alive with its grids and fields intact.
void TCapture::Close1Click() {
    hide();
    link_.setCaptureActive(false);
}

// Covers closing by the window frame, which does not pass through Close1Click.
void TCapture::closeEvent(QCloseEvent* e) {
    link_.setCaptureActive(false);
    QWidget::closeEvent(e);
}

} // namespace radiotools
