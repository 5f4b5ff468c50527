// Speech: the voice switch, hints, the Talk to Me tab, the announcements and
// the automatic frequency announcement. Every text any handler speaks goes
// through Say(), which speaks only while speech is on.
#include "QORpktMain.h"

#include "Accessibility.h"

#include "DockableLabel.h"
#include "SapiMarkup.h"
#include "Station.h"
#include "Voice.h"
#include "Windows.h"
#include "shells/Shells.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTextBlock>
#include <QVBoxLayout>

namespace radio {

namespace {

constexpr const char* kMegaHertz = " mega hertz";

// The layout directly holding `w` inside `layout`, searched through nested layouts.
QBoxLayout* layoutHolding(QLayout* layout, QWidget* w) {
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) return qobject_cast<QBoxLayout*>(layout);
        if (QBoxLayout* inner = layoutHolding(item->layout(), w)) return inner;
    }
    return nullptr;
}

// The status tip carries a control's hint to the hint window and the voice;
// one the program set itself (not from the hint) is left alone.
void mirrorHint(QWidget* w) {
    static const char* const kMirrored = "zentHintFromToolTip";
    if (!w->statusTip().isEmpty() && !w->property(kMirrored).toBool()) return;
    if (w->toolTip().isEmpty() && w->statusTip().isEmpty()) return;
    w->setStatusTip(w->toolTip());
    w->setProperty(kMirrored, true);
}

// Hints are the controls' tool tips; the application's hint is the status tip
// of what the mouse is over, or of the control the keyboard has just moved to.
// Once START has installed the main window's hint handler, every change of it
// reaches AppHint; the status bar keeps its panels.
class HintRelay : public QObject {
public:
    HintRelay(TPktForm1* form, std::function<void(const QString&)> onHint)
        : QObject(form), form_(form), onHint_(std::move(onHint)) {
        qApp->installEventFilter(this);
    }
    bool installed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::StatusTip) {
            auto* w = qobject_cast<QWidget*>(watched);
            // The event climbs to the window; act once, there.
            if (!w || !w->isWindow()) return false;
            if (installed) onHint_(static_cast<QStatusTipEvent*>(event)->tip());
            return w == form_;
        }
        if (event->type() == QEvent::FocusIn && installed) {
            auto* w = qobject_cast<QWidget*>(watched);
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // The mouse already gave its hint on the way; a window coming to
            // the front gives none.
            if (w && w->window() == form_ && reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason) {
                const QString hint = w->statusTip().isEmpty() ? w->toolTip() : w->statusTip();
                if (!hint.isEmpty()) onHint_(hint);
            }
        }
        if (event->type() == QEvent::Show && watched == form_) form_->NameControls();
        // A hint set later (the frequency display's, a keyer message's) travels too.
        if (event->type() == QEvent::ToolTipChange) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->window() == form_) mirrorHint(w);
        }
        return false;
    }

private:
    TPktForm1* form_;
    std::function<void(const QString&)> onHint_;
};

} // namespace

QString TPktForm1::SpokenTime(const QTime& time) {
    // The desktop's own time format, without the time zone a voice would read out.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.trimmed());
}

QString TPktForm1::SwrReportText(int reading) {
    if (reading < 8) return QStringLiteral("S.W.R. less than two to one");
    if (reading <= 14) return QStringLiteral("S.W.R. less than three to one");
    if (reading <= 30) return QStringLiteral("S.W.R. is too high");
    return QString();
}

bool TPktForm1::Say(const QString& text) {
    if (!state.SpeechOn || !station_.voice || text.isEmpty()) return false;
    return station_.voice->speak(text);
}

// ---- construction --------------------------------------------------------------

void TPktForm1::bindSpeech() {
    // The switches beside the speech box.
    QBoxLayout* row = layoutHolding(SCheckbox6->parentWidget()->layout(), SCheckbox6);
    SCheckBox7 = new zent::CheckBox(QStringLiteral("SCheckBox7"), QStringLiteral("Hin&Ts"), SCheckbox6->parentWidget());
    SCheckBox7->setToolTip(QStringLiteral("Hints On / Off"));
    SCheckBox7->OnClick = [this] { sCheckBox7Click(); };
    BitBtn15 = new zent::Button(QStringLiteral("BitBtn15"), SCheckbox6->parentWidget());
    BitBtn15->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    BitBtn15->setToolTip(QStringLiteral("F2 Key - truncate audio stream"));
    BitBtn15->OnClick = [this] { BitBtn15Click(); };
    BitBtn15->hide();
    if (row) {
        const int at = row->indexOf(SCheckbox6) + 1;
        row->insertWidget(at, SCheckBox7);
        row->insertWidget(at + 1, BitBtn15);
    }

    // The Talk to Me tab.
    zent::TabSheet* talk = tabSheet(9);
    auto* talkLayout = qobject_cast<QBoxLayout*>(talk->layout());
    Label59->setParent(talk);
    Label59->setToolTip(QStringLiteral("Drag frequency display wherever you want it."));
    Label59->setStyleSheet(QStringLiteral("font-size: 28pt; font-weight: bold"));
    talkLayout->insertWidget(0, Label59);
    Label59->show();
    Label59Dock = new DockableLabel(Label59, this);
    Label59Dock->OnEndDock = [this] { Label59EndDock(); };
    Button180 = new zent::Button(QStringLiteral("Button180"), QStringLiteral("Return Display"), talk);
    Button180->OnClick = [this] { Button180Click(); };
    Button180->hide();
    talkLayout->insertWidget(1, Button180);

    Button112 = new zent::Button(QStringLiteral("Button112"), QStringLiteral("READ IT"), talk);
    Button112->OnClick = [this] { Button112Click(); };
    talkLayout->addWidget(Button112);

    GroupBox7 = new QGroupBox(QStringLiteral("Announce the ..."), talk);
    GroupBox7->setObjectName(QStringLiteral("GroupBox7"));
    new QHBoxLayout(GroupBox7);
    auto button = [this](const char* name, const char* caption, void (TPktForm1::*handler)()) {
        auto* b = new zent::Button(QString::fromLatin1(name), QString::fromLatin1(caption), GroupBox7);
        b->OnClick = [this, handler] { (this->*handler)(); };
        GroupBox7->layout()->addWidget(b);
        return b;
    };
    Button113 = button("Button113", "&TIME", &TPktForm1::Button113Click);
    Button119 = button("Button119", "&FREQUENCY", &TPktForm1::Button119Click);
    Button120 = button("Button120", "&MODE", &TPktForm1::Button120Click);
    Button122 = button("Button122", "S.&W.R.", &TPktForm1::Button122Click);
    Button125 = button("Button125", "SUB FREQ", &TPktForm1::Button125Click);
    GroupBox7->hide();
    talkLayout->addWidget(GroupBox7);

    auto* rate = new QHBoxLayout;
    Label61 = new zent::Label(QStringLiteral("Label61"), QStringLiteral("Speech Rate"), talk);
    Label61->hide();
    TrackBar7 = new zent::TrackBar(QStringLiteral("TrackBar7"), talk);
    TrackBar7->setOrientation(Qt::Horizontal);
    TrackBar7->setRange(zent::kMinSpeechRate, zent::kMaxSpeechRate);
    TrackBar7->setToolTip(QStringLiteral("Speech Rate"));
    TrackBar7->OnChange = [this] { TrackBar7Change(); };
    TrackBar7->hide();
    Label61->setBuddy(TrackBar7);
    rate->addWidget(Label61);
    rate->addWidget(TrackBar7);
    talkLayout->addLayout(rate);

    // Instructions read aloud line by line, and the operating hints.
    Memo3->setToolTip(QStringLiteral("Double-click each line to read aloud if SPEECH is on."));
    Memo3->OnDblClick = [this] { Memo3DblClick(); };
    Button208 = new zent::Button(QStringLiteral("Button208"), QStringLiteral("Show Hints"), tabSheet(10));
    Button208->setToolTip(QStringLiteral("ZENT operating hints"));
    Button208->OnClick = [this] { Button208Click(); };
    tabSheet(10)->layout()->addWidget(Button208);

    // The automatic frequency announcement.
    Edit13 = new zent::Edit(QStringLiteral("Edit13"), this);
    Edit13->hide();
    Edit13->OnChange = [this] { Edit13Change(); };
    Timer5 = new zent::Timer(QStringLiteral("Timer5"), this);
    Timer5->setInterval(2000);
    Timer5->setEnabled(false);
    Timer5->OnTimer = [this] { Timer5Timer(); };

    // Menu items.
    auto item = [this](QMenu* menu, const char* name, const char* caption, void (TPktForm1::*handler)(),
                       const char* keys = nullptr) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (keys) {
            a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
            a->setShortcutContext(Qt::ApplicationShortcut);
        }
        QObject::connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    // Every letter of "Speech" already opens something (SPEECH, Exit, Beat
    // Cancel, Programs, Help), and the menu bar leaves few free: Alt+L.
    QMenu* speech = menuBar()->addMenu(QStringLiteral("Speech Too&ls"));
    speech->setObjectName(QStringLiteral("Speech1"));
    // Captioned by its hint: a stray letter says nothing to a screen-reader user.
    SPEECH1 = item(speech, "SPEECH1", "Toggle Speech", &TPktForm1::SPEECH1Click);
    SPEECH1->setToolTip(QStringLiteral("Toggle Speech"));
    VocalizeHints1 = item(speech, "VocalizeHints1", "&Vocalize Hints", &TPktForm1::VocalizeHints1Click);
    speech->addSeparator();
    Frequency1 = item(speech, "Frequency1", "&Frequency", &TPktForm1::Frequency1Click);
    AnnounceFr1 = item(speech, "AnnounceFr1", "Announce Frequency", &TPktForm1::AnnounceFr1Click, "Ctrl+F");
    AnnounceMODE1 = item(speech, "AnnounceMODE1", "Announce MODE", &TPktForm1::AnnounceMODE1Click, "Ctrl+M");
    AnnounceTime1 = item(speech, "AnnounceTime1", "Announce Time", &TPktForm1::AnnounceTime1Click, "Ctrl+T");
    AnnounceSmeter1 = item(speech, "AnnounceSmeter1", "Announce S meter", &TPktForm1::AnnounceSmeter1Click, "F10");
    AbortSpeech1 = item(speech, "AbortSpeech1", "Abort Speech", &TPktForm1::AbortSpeech1Click, "F3");
    TalktoMe1->setToolTip(QStringLiteral("Start with vocal features"));
    QObject::connect(TalktoMe1, &QAction::triggered, this, [this] { TalktoMe1Click(); });
    QObject::connect(SubRadioFrequency1, &QAction::triggered, this, [this] { SubRadioFrequency1Click(); });

    hintRelay_ = new HintRelay(this, [this](const QString& hint) { AppHint(hint); });
    NameControls();
}

void TPktForm1::InstallAppHint() { static_cast<HintRelay*>(hintRelay_)->installed = true; }

// Every control a screen reader may land on is named by its caption, else by
// its hint, else by its group (the shared rules), and hints travel as status
// tips, so the hint window and the voice get them.
void TPktForm1::NameControls() {
    for (QWidget* w : findChildren<QWidget*>()) mirrorHint(w);
    for (QAction* a : findChildren<QAction*>()) {
        const QString tip = a->toolTip();
        if (a->statusTip().isEmpty() && !tip.isEmpty() && tip != zent::withoutAccelerator(a->text())) a->setStatusTip(tip);
    }
    zent::nameWindowControls(this);
}

// ---- the switches ----------------------------------------------------------------

void TPktForm1::SCheckbox6Click() {
    const std::initializer_list<QWidget*> controls = {GroupBox7, BitBtn15, TrackBar7, Label61};
    if (SCheckbox6->checked()) {
        zent::Voice* voice = station_.voice;
        if (!voice || !voice->isAvailable()) {
            speechUnavailable();
            return;
        }
        state.SpeechOn = true;
        for (QWidget* w : controls) w->show();
        Say(QStringLiteral("Speech capabilities active."));
    } else {
        state.SpeechOn = false;
        for (QWidget* w : controls) w->hide();
    }
}

// No voice: SPEECH is unticked for this run. Switched on from the settings at
// start, the setting is kept and the start stays quiet (the status bar says
// why); ticked by the operator, the reason is said in words once a run.
void TPktForm1::speechUnavailable() {
    QString reason = station_.voiceProblem;
    const QString api = QString::fromLatin1(zent::kCouldNotCreateVoice);
    if (reason.startsWith(api)) reason = reason.mid(api.size()).trimmed();
    if (reason.startsWith(QLatin1Char('(')) && reason.endsWith(QLatin1Char(')'))) reason = reason.mid(1, reason.size() - 2);
    const QString text = reason.isEmpty() ? QStringLiteral("Speech is not available: no speech program answered.")
                                          : QStringLiteral("Speech is not available: %1.").arg(reason);
    if (speechFromSettings_) {
        speechWantedButUnavailable_ = true;
        StatusBar1->setPanelText(0, text);
    } else if (!speechProblemSaid_) {
        speechProblemSaid_ = true;
        station_.dialogs.showMessage(text + QStringLiteral(" SPEECH stays off."));
    }
    SCheckbox6->setChecked(false);
}

void TPktForm1::sCheckBox7Click() {
    if (THintBox* box = windows_.HintBox) box->setHintsOn(SCheckBox7->checked());
}

void TPktForm1::AppHint(const QString& hint) {
    if (!SCheckBox7->checked()) return;
    if (windows_.HintBox) windows_.HintBox->setHint(hint);
    if (SCheckbox6->checked() && !hint.isEmpty()) Say(hint);
}

void TPktForm1::SPEECH1Click() { SCheckbox6->setChecked(!SCheckbox6->checked()); }

void TPktForm1::VocalizeHints1Click() { SCheckBox7->setChecked(!SCheckBox7->checked()); }

void TPktForm1::TalktoMe1Click() {
    SCheckBox7->setChecked(true);
    SCheckbox6->setChecked(true);
    if (!Panel1->isHidden()) sButton1->click();
}

// ---- announcements ---------------------------------------------------------------

void TPktForm1::Button113Click() { Say(SpokenTime(station_.now().time())); }
void TPktForm1::AnnounceTime1Click() { Button113Click(); }

void TPktForm1::Button119Click() {
    if (!Label11->caption().isEmpty()) Say(Label11->caption() + QLatin1String(kMegaHertz));
}
void TPktForm1::AnnounceFr1Click() { Button119Click(); }

void TPktForm1::Button120Click() {
    static const char* const kModes[] = {"upper sideband", "lower sideband", "cw", "fm", "am", "f.s.k."};
    const int i = RadioGroup2->itemIndex();
    if (i >= 0 && i < 6) Say(QString::fromLatin1(kModes[i]));
}
void TPktForm1::AnnounceMODE1Click() { Button120Click(); }

void TPktForm1::Button125Click() {
    if (!state.SubRadioFreqText.isEmpty()) Say(state.SubRadioFreqText + QLatin1String(kMegaHertz));
}

void TPktForm1::Frequency1Click() {
    if (!state.SpeechOn) return;
    Say(Label11->caption() + QLatin1String(kMegaHertz) + QLatin1Char(' '));
    static const char* const kReceivers[] = {"VFO A", "VFO B", "Memory"};
    const int i = RadioGroup8->itemIndex();
    if (i >= 0 && i < 3) Say(QString::fromLatin1(kReceivers[i]));
}

void TPktForm1::SubRadioFrequency1Click() {
    if (!state.SpeechOn) return;
    Say(state.SubRadioFreqText + QLatin1String(kMegaHertz) + QLatin1Char(' '));
    if (RadioGroup10->itemIndex() == 0) Say(QStringLiteral("sub radio is currently turned off"));
}

void TPktForm1::AnnounceSmeter1Click() { Say(QStringLiteral("Signal is ") + Label62->caption()); }

void TPktForm1::Button112Click() {
    // The operator's own file: spoken as written, never read as markup.
    if (!Memo8->text().isEmpty()) Say(zent::escapeOutside(Memo8->text()));
}

void TPktForm1::Memo3DblClick() {
    if (!state.SpeechOn) return;
    const QTextBlock block = Memo3->textCursor().block();
    if (!block.isValid()) return;
    const QString line = block.text().trimmed();
    const QString next = block.next().isValid() ? block.next().text().trimmed() : QString();
    if (line.isEmpty()) return;
    if (line.endsWith(QLatin1Char('.'))) Say(zent::escapeOutside(line));
    // A heading without a period introduces the line below it.
    else if (!next.isEmpty()) Say(zent::escapeOutside(next) + QLatin1Char('.'));
}

void TPktForm1::Button122Click() {
    if (state.RadioType >= 4) return;
    for (const char* c : {"RM1;", "RM1;", "RM;", "RM1;"}) writeIgnored(c);
    // The reading is the last one the meter answers brought; this "RM;" answers later.
    Say(SwrReportText(state.SwrReading));
    writeIgnored("RM3;");
}

// ---- automatic frequency announcement ------------------------------------------

void TPktForm1::Edit13Change() {
    // Switching on a running timer does not restart it: one announcement,
    // two seconds after the first change since the last one.
    if (state.SpeechOn) Timer5->setEnabled(true);
}

void TPktForm1::Timer5Timer() {
    Say(Label11->caption() + QStringLiteral(" mega hertz. "));
    Timer5->setEnabled(false);
}

// ---- abort and rate --------------------------------------------------------------

void TPktForm1::BitBtn15Click() {
    if (state.SpeechOn && station_.voice) station_.voice->cancelAll();
    station_.clock.processMessages();
}

void TPktForm1::AbortSpeech1Click() {
    if (station_.voice) station_.voice->cancelAll();
    station_.clock.processMessages();
}

void TPktForm1::TrackBar7Change() {
    BitBtn15Click();
    if (station_.voice) station_.voice->setRate(TrackBar7->position());
}

// ---- the dockable frequency display and the hint windows -------------------------

void TPktForm1::Label59EndDock() { Button180->show(); }

void TPktForm1::Button180Click() {
    Label59Dock->dockInto(qobject_cast<QBoxLayout*>(tabSheet(9)->layout()), 0);
    Label59->show();
    Button180->hide();
}

void TPktForm1::Button208Click() {
    if (QWidget* box = windows_.OperatingHintBox) box->setVisible(box->isHidden());
}

} // namespace radio
