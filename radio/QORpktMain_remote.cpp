// The "Remote C" tab, the second port's RTS keying on "Misc.", the
// "&Preferences" menu and the system-wide hot keys.
#include "QORpktMain.h"

#include "AnsiText.h"
#include "DConfig.h"
#include "PortSetupDialog.h"
#include "PortWindows.h"
#include "Station.h"
#include "Windows.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace radio {

namespace {

// Builds the remote-operation controls, the second port's keying box, the preferences menu and the
// arrow hot keys, and answers their events. bindRemote makes or adopts the widgets and ties each
// to a handler, so it has to run before those handlers can. ComPort1 carries commands to the radio
// and can be closed and reopened here, while ComPort2 is used for its RTS line, keyed from either
// of two buttons. Both buttons share one time limit and one way back to the unkeyed state, through
// setRts and ReleaseRts. The hot keys exist as shortcuts inside the program and, where the station
// offers a grab, system-wide as well; both routes end in WMHotKey.
constexpr const char* kNotFound[3] = {
    "Could not find LogMeIn. If you have the software on this PC, you must provide a path manually in the "
    "OutsidePrograms.txt file.",
    "Could not find Skype. If you have the software on this PC, you must provide a path manually in the "
    "OutsidePrograms.txt file.",
    "Could not find IP Sound. If you have the software on this PC, you must provide a path manually in the "
    "OutsidePrograms.txt file.",
};
constexpr const char* kSamePort =
    "Can not use the same port as the port used to control the radio. Please select another port if possible.";
constexpr const char* kHotKeyFailure[4] = {
    "Unable to assign Ctrl-Up as hotkey.", "Unable to assign Ctrl-Down as hotkey.",
    "Unable to assign Ctrl-Left as hotkey.", "Unable to assign Ctrl-Right as hotkey."};
// Runs parallel to kHotKeyFailure: hot key id 1 to 4 uses entry id - 1 of both arrays, so id 3 is
// Key_Left and its failure text names Ctrl-Left. Reorder one and the other must follow.
constexpr Qt::Key kHotKeys[4] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};

// Compares the device names, not the port objects, so two separately configured ports that name
// the same device count as one.
bool samePort(const zent::ComPort& a, const zent::ComPort& b) { return a.deviceName() == b.deviceName(); }

} // namespace

// ---- building ------------------------------------------------------------------------

void TPktForm1::bindRemote() {
    // The menu.
    QMenu* prefs = menuBar()->addMenu(QStringLiteral("&Preferences"));
    prefs->setObjectName(QStringLiteral("Preferences1"));
    // Makes one menu entry and binds it to a member function. The action is returned so that it
    // can be kept in its field.
    auto item = [this, prefs](const char* name, const char* caption, const char* hint, void (TPktForm1::*handler)()) {
        QAction* a = prefs->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        // Tests the first character, so a hint must point to a string, even an empty one, and
        // never be null. Without a hint the action keeps the tool tip Qt derives from its caption.
        if (*hint) a->setToolTip(QString::fromLatin1(hint));
        QObject::connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    SerialPorts1 = item("SerialPorts1", "Serial Port / Baud", "Serial Port and Baud", &TPktForm1::SerialPorts1Click);
    ForceaPort1 = item("ForceaPort1", "Force a Port ", "", &TPktForm1::ForceaPort1Click);
    ChangeRadioBaud1 = item("ChangeRadioBaud1", "Change TS-B2000 Radio Baud", "", &TPktForm1::ChangeRadioBaud1Click);
    Configure1 = item("Configure1", "&General Configure", "General configure", &TPktForm1::Configure1Click);

    // The Remote C tab.
    zent::TabSheet* remote = tabSheet(16);
    auto* body = new QWidget(remote);
    body->setObjectName(QStringLiteral("RemoteBody"));
    auto* grid = new QGridLayout(body);
    // The three helpers below create their widget as a child of body. Those meant for a group box
    // are moved there later by inPanel.
    auto button = [body](const char* name, const char* caption, const char* hint) {
        auto* b = new zent::Button(QString::fromLatin1(name), QString::fromLatin1(caption), body);
        if (*hint) b->setToolTip(QString::fromLatin1(hint));
        return b;
    };
    auto label = [body](const char* name, const char* caption) {
        return new zent::Label(QString::fromLatin1(name), QString::fromLatin1(caption), body);
    };
    auto check = [body](const char* name, const char* caption, const char* hint) {
        auto* c = new zent::CheckBox(QString::fromLatin1(name), QString::fromLatin1(caption), body);
        c->setToolTip(QString::fromLatin1(hint));
        return c;
    };
    Memo13->setParent(body);
    Memo13->setReadOnly(true);
    Memo13->setAccessibleName(QStringLiteral("Data stream"));
    CheckBox44->setParent(body);
    CheckBox44->setToolTip(QStringLiteral("Check to stream data, uncheck off"));
    CheckBox44->OnClick = [this] { CheckBox44Click(); };
    Button233 = button("Button233", "Clear", "Clear the data stream information");
    // The caption alone does not say what gets cleared, so a screen reader is given a fuller name.
    // The same is done for the other buttons with terse captions.
    Button233->setAccessibleName(QStringLiteral("Clear the data stream"));
    Button233->OnClick = [this] { Button233Click(); };
    Button234 = button("Button234", "Save", "Save as datastream.txt");
    Button234->setAccessibleName(QStringLiteral("Save the data stream"));
    Button234->OnClick = [this] { Button234Click(); };
    Slabel3 = label("Slabel3", "Stream Data allows users to monitor the commands issued and the responses returned by "
                               "the radio. Do NOT leave it engaged.");
    Slabel3->setWordWrap(true);
    Button145->setParent(body);
    Button145->setToolTip(QStringLiteral("Push to talk button. To use PTT with the ACC2, use the Second Com Port RTS "
                                         "button below instead."));
    Button145->OnClick = [this] { Button145Click(); };
    Label131 = label("Label131", " Second Com Port RTS");
    Button228 = button("Button228", "OFF",
                       "Toggle second COM Switch RTS. Use for ACC2 PTT etc. Configure settings on Misc. Panel.");
    // The caption changes between keyed and unkeyed, but this name stays fixed, so the button can
    // still be recognised by a screen reader in both states.
    Button228->setAccessibleName(QStringLiteral("Second Com Port RTS"));
    Label131->setBuddy(Button228);
    Button228->OnClick = [this] { Button228Click(); };

    RemotePanel = new QGroupBox(QStringLiteral("Remote Station Experimental Controls"), body);
    RemotePanel->setObjectName(QStringLiteral("RemotePanel"));
    auto* rg = new QGridLayout(RemotePanel);
    // Reparents a widget from body to a group box and hands it back, so the call can sit directly
    // inside addWidget.
    auto inPanel = [](QWidget* w, QWidget* panel) {
        w->setParent(panel);
        return w;
    };
    CheckBox17 = check("CheckBox17", "Remote ON/OFF", "Checked is ON and enables the ZENT Remote Control Tools");
    Label130 = label("Label130", "Remote Controls Dis-engaged");
    CheckBox43 = check("CheckBox43", "TX Inhibit", "Toggle Menu# 54.");
    Label128 = label("Label128", "Not Inhibited");
    CheckBox42 = check("CheckBox42", "Disable Auto High SWR", "In Auto Mode, announces when SWR is greater than 2:1");
    Label127 = label("Label127", "SWR AUTO");
    Button227 = button("Button227", "Toggle PC/radio Communication",
                       "Shuts down serial communication with the radio temporarily.");
    Label129 = label("Label129", "Radio/PC Talking");
    Button229 = button("Button229", "Toggle RTS/ AI On-Off",
                       "To toggle Auto Information in the radio off for users who use USB gadgets that use the radio's "
                       "RTS line ");
    // Each pair is one row: the control in column 0 and its status label in column 1. A null label
    // leaves column 1 empty, as in the fifth row, where Button229 has no status to show.
    const std::pair<QWidget*, QWidget*> rows[] = {
        {CheckBox17, Label130}, {CheckBox43, Label128}, {CheckBox42, Label127}, {Button227, Label129}, {Button229, nullptr}};
    int r = 0;
    for (const auto& [control, status] : rows) {
        rg->addWidget(inPanel(control, RemotePanel), r, 0);
        if (status) rg->addWidget(inPanel(status, RemotePanel), r, 1);
        ++r;
    }
    CheckBox17->OnClick = [this] { CheckBox17Click(); };
    CheckBox43->OnClick = [this] { CheckBox43Click(); };
    CheckBox42->OnClick = [this] { CheckBox42Click(); };
    Button227->OnClick = [this] { Button227Click(); };
    Button229->OnClick = [this] { Button229Click(); };
    // These four act on the radio link or its monitoring, so they stay disabled until
    // CheckBox17Click enables them.
    for (QWidget* w : std::initializer_list<QWidget*>{Button227, Button229, CheckBox42, CheckBox43}) w->setEnabled(false);

    Panel31 = new QGroupBox(QStringLiteral("External Software"), body);
    Panel31->setObjectName(QStringLiteral("Panel31"));
    auto* pg = new QVBoxLayout(Panel31);
    SButton3 = button("SButton3", "Load LogMeIn", "");
    SButton4 = button("SButton4", "Load Skype", "");
    sButton6 = button("sButton6", "Load IP-Sound", "");
    // This index ties three orders together: the buttons here, the lines of outsideprograms.txt
    // and the texts in kNotFound. SButton4 gets 1, which leads to VoiceChatProgram, read from the
    // second line, and to the Skype message. A new program has to take the same place in all of
    // them.
    int which = 0;
    for (zent::Button* b : {SButton3, SButton4, sButton6}) {
        pg->addWidget(inPanel(b, Panel31));
        // which is captured by value, so each button keeps its own number although the loop goes
        // on counting.
        b->OnClick = [this, which] { RemoteProgramClick(which); };
        ++which;
    }
    auto* help = label("Label132", "Consult the Help file for Remote Control to set up external software tools");
    help->setWordWrap(true);
    pg->addWidget(inPanel(help, Panel31));

    // Reading order: the stream, then keying, then the remote controls.
    grid->addWidget(CheckBox44, 0, 0);
    grid->addWidget(Button233, 0, 1);
    grid->addWidget(Button234, 0, 2);
    grid->addWidget(Memo13, 1, 0, 1, 3);
    grid->addWidget(Slabel3, 2, 0, 1, 3);
    grid->addWidget(Button145, 3, 0);
    grid->addWidget(Label131, 3, 1);
    grid->addWidget(Button228, 3, 2);
    grid->addWidget(RemotePanel, 0, 3, 3, 1);
    grid->addWidget(Panel31, 3, 3, 2, 1);
    // Memo13, CheckBox44 and Button145 now belong to body's grid. The sheet's own layout lets go
    // of them and manages body as a single item, so no widget is placed by two layouts.
    remote->layout()->removeWidget(Memo13);
    remote->layout()->removeWidget(CheckBox44);
    remote->layout()->removeWidget(Button145);
    remote->layout()->addWidget(body);
    // Keyboard order follows the reading order above. The calls form a chain in which the second
    // widget of one is the first of the next, so a new control is added by splitting a pair into
    // two calls, not by appending one at the end.
    QWidget::setTabOrder(CheckBox44, Button233);
    QWidget::setTabOrder(Button233, Button234);
    QWidget::setTabOrder(Button234, Memo13);
    QWidget::setTabOrder(Memo13, Button145);
    QWidget::setTabOrder(Button145, Button228);
    QWidget::setTabOrder(Button228, CheckBox17);
    QWidget::setTabOrder(CheckBox17, CheckBox43);
    QWidget::setTabOrder(CheckBox43, CheckBox42);
    QWidget::setTabOrder(CheckBox42, Button227);
    QWidget::setTabOrder(Button227, Button229);
    QWidget::setTabOrder(Button229, SButton3);
    QWidget::setTabOrder(SButton3, SButton4);
    QWidget::setTabOrder(SButton4, sButton6);
    // Compares the page itself, not its index, so the position of the tab does not matter. The
    // isVisible test keeps page changes made before the window is shown from reading the file.
    QObject::connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (isVisible() && PageControl1->currentWidget() == tabSheet(16)) TabSheet16Show();
    });

    // The second port on "Misc.".
    zent::TabSheet* misc = tabSheet(8);
    auto* second = new QGroupBox(QStringLiteral("Second serial port"), misc);
    second->setObjectName(QStringLiteral("SecondPortBox"));
    auto* sg = new QHBoxLayout(second);
    CheckBox41 = new zent::CheckBox(QStringLiteral("CheckBox41"), QStringLiteral("Key RTS Line/ACC2 PTT"), second);
    CheckBox41->setToolTip(QStringLiteral(
        "Enable option to key the RTS line to switch \"things\" on/off.  Use for PTT on the ACC2."));
    CheckBox41->OnClick = [this] { CheckBox41Click(); };
    Button218 = new zent::Button(QStringLiteral("Button218"), QStringLiteral("Key RTS"), second);
    Button218->setToolTip(QStringLiteral("To toggle RTS for PTT on acc2"));
    Button218->setAccessibleName(QStringLiteral("Key RTS on the second port"));
    Button218->OnClick = [this] { Button218Click(); };
    Button219 = new zent::Button(QStringLiteral("Button219"), QStringLiteral("Port"), second);
    Button219->setToolTip(QStringLiteral("Cannot be same port as for main program"));
    Button219->setAccessibleName(QStringLiteral("Second port setup"));
    Button219->OnClick = [this] { Button219Click(); };
    Panel25 = new zent::Label(QStringLiteral("Panel25"), QStringLiteral("RTS off"), second);
    Panel25->setAutoFillBackground(true);
    Panel25->setStyleSheet(QStringLiteral("background: green; color: white"));
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox41, Button218, Button219, Panel25}) sg->addWidget(w);
    // The controls stay hidden until CheckBox41 is ticked. Button228Click also relies on this: it
    // takes a hidden Button218 to mean that no second port has been set up.
    for (QWidget* w : std::initializer_list<QWidget*>{Button218, Button219, Panel25}) w->hide();
    misc->layout()->addWidget(second);

    // Limits how long RTS can stay keyed. It is single-shot, started by setRts and stopped on
    // release; if it runs out, ReleaseRts drops the line as a click would.
    RtsLimitTimer = new QTimer(this);
    RtsLimitTimer->setObjectName(QStringLiteral("RtsLimitTimer"));
    RtsLimitTimer->setSingleShot(true);
    QObject::connect(RtsLimitTimer, &QTimer::timeout, this, [this] { ReleaseRts(); });
}

// ---- preferences ----------------------------------------------------------------------

void TPktForm1::SetupPort(zent::ComPort& port, std::function<void()> then) {
    // The dialog's yes-or-no answer is dropped and then runs either way. Callers therefore look at
    // the port itself to learn what was chosen, and must cope with a port that has not changed.
    zent::PortSetupDialog::ask(port, this, [then = std::move(then)](bool) {
        if (then) then();
    });
}

void TPktForm1::SerialPorts1Click() {
    // The panel is rewritten from the port's present settings whatever the dialog's outcome. With
    // port text COM3 and baud text 9600 it reads " COM3 9600 ", padded by one space at each end.
    SetupPort(*ComPort1, [this] {
        StatusBar1->setPanelText(4, QLatin1Char(' ') + ComPort1->port() + QLatin1Char(' ') + ComPort1->baudRateText() +
                                        QLatin1Char(' '));
    });
}

void TPktForm1::ForceaPort1Click() {
    if (windows_.ForcePorts) windows_.ForcePorts->show();
}

void TPktForm1::ChangeRadioBaud1Click() {
    if (windows_.RadioBaud2) windows_.RadioBaud2->show();
}

void TPktForm1::Configure1Click() {
    if (QWidget* w = windows_.ConfigForm1) {
        // show alone does not bring an already open window out from behind others, so raise
        // follows it.
        w->show();
        w->raise();
    }
}

// ---- Remote C --------------------------------------------------------------------------

void TPktForm1::TabSheet16Show() {
    // A missing file or missing lines mean empty paths: the buttons then say
    // the program could not be found.
    QStringList lines;
    // Read again each time the tab is selected, so an edited file takes effect on returning to the
    // tab, without a restart.
    if (const auto read = zent::readAnsiLines(station_.file(QStringLiteral("outsideprograms.txt")), 64 * 1024)) lines = *read;
    // Lines count by position, blank ones included, and are trimmed of surrounding spaces. A file
    // of two lines leaves IpSoundProgram empty, because index 2 is past the end.
    auto line = [&lines](int i) { return i < lines.size() ? lines[i].trimmed() : QString(); };
    RemoteAccessProgram = line(0);
    VoiceChatProgram = line(1);
    IpSoundProgram = line(2);
}

void TPktForm1::RemoteProgramClick(int which) {
    // which must be 0, 1 or 2: anything above 1 picks the third path here, but the same number
    // also indexes the three entries of kNotFound below.
    const QString path = which == 0 ? RemoteAccessProgram : which == 1 ? VoiceChatProgram : IpSoundProgram;
    switch (station_.launch().launch({path, {}, {}})) {
    case zent::LaunchResult::Started: return;
    case zent::LaunchResult::Failed:
        // Failed is kept apart from the default case because a start was tried: the message names
        // the path itself instead of telling the operator to supply one.
        station_.dialogs.error({}, QStringLiteral("Could not start %1.").arg(path));
        return;
    default: // no such program, or not one that can run
        station_.dialogs.error({}, QString::fromLatin1(kNotFound[which]));
        return;
    }
}

void TPktForm1::CheckBox17Click() {
    const bool on = CheckBox17->checked();
    Label130->setCaption(on ? QStringLiteral("Remote Controls Engaged") : QStringLiteral("Remote Controls Dis-engaged"));
    station_.dialogs.information({}, on ? QStringLiteral("By default, the controls on this panel are disabled.  When "
                                                         "checked, this control enables the controls.")
                                        : QStringLiteral("By un-checking the box the controls on this panel are disabled."));
    for (QWidget* w : std::initializer_list<QWidget*>{Button227, Button229, CheckBox42, CheckBox43, SButton3, SButton4,
                                                      sButton6})
        w->setEnabled(on);
}

void TPktForm1::Button227Click() {
    // Checked before the port is touched, so a refused click changes neither the connection nor
    // the caption.
    if (CheckBox13->checked()) {
        station_.dialogs.information({}, QStringLiteral("If AI is off, you must turn it on to use this control. "));
        return;
    }
    // The toggle's state is the port's own connection, not the label's text, so the click does the
    // right thing even if the port was opened or closed from somewhere else.
    if (ComPort1->connected()) {
        // The transmitter is never left keyed by a port that closes.
        ReleasePtt();
        ComPort1->close();
        Label129->setCaption(QStringLiteral("Radio/PC Talking Disabled"));
        station_.dialogs.information({}, QStringLiteral(
            "By default, ZENT provides communication between the software and TS2000. This control disabled "
            "communications. ZENT will NOT control the radio until the button is toggled again. Using almost any "
            "other controls will trigger a WriteFile error message."));
        return;
    }
    // If the port does not open, the label and the state flags stay as they were and the next
    // click tries again.
    if (!ComPort1->open()) return;
    Label129->setCaption(QStringLiteral("Radio/PC Talking Enabled"));
    station_.dialogs.information({}, QStringLiteral(
        "By default, ZENT provides communication between the software and TS2000.  This control enabled "
        "communications and ZENT will control the radio."));
    // From here on the radio is brought back into step after the gap. The command goes first and
    // is followed by a pause before AutoInfoStep and the remaining writes, so this order should be
    // kept.
    writeIgnored("TC 1;");
    station_.clock.pause(20);
    AutoInfoStep();
    writeIgnored("CM0;");
    setTncOwnsPort(false);
    state.PctOn = false;
    // The operator may have tuned at the radio's front panel while the port was closed. These
    // queries ask for the VFO and sub-receiver frequencies and the general status again, so the
    // display need not keep the values from before the gap.
    for (const char* c : {"FA;", "FB;", "FC;", "IF;"}) writeIgnored(c);
}

void TPktForm1::Button229Click() { ToggleRTSUse1Click(); }

void TPktForm1::CheckBox42Click() {
    // Changes wording only: nothing is sent to the radio and no flag is set here. The tick on
    // CheckBox42 is itself the record of the choice.
    if (CheckBox42->checked()) {
        Label127->setCaption(QStringLiteral("SWR AUTO Disabled"));
        station_.dialogs.information({}, QStringLiteral(
            "By default, ZENT provides an alarm when SWR is greater than 2:1.  When checked, this control disables "
            "SWR monitoring and display."));
    } else {
        Label127->setCaption(QStringLiteral("SWR AUTO"));
        station_.dialogs.information({}, QStringLiteral(
            "By default, ZENT provides an alarm when SWR is greater than 2:1.  When unchecked, this control enables "
            "SWR monitoring."));
    }
}

void TPktForm1::CheckBox43Click() {
    if (CheckBox43->checked()) {
        CheckBox43->setStyleSheet(QStringLiteral("color: red"));
        Label128->setCaption(QStringLiteral("Inhibited"));
        // The digits begin with the menu number, 054, and end with the value: 1 inhibits, 0 in the
        // other branch allows transmitting. The command goes out before the message appears, so
        // the inhibit does not wait for the operator to answer it.
        writeIgnored("EX05400001;");
        station_.dialogs.information({}, QStringLiteral(
            "To prevent accidental keying of the transmitter, set TX inhibit ON when idle."));
    } else {
        CheckBox43->setStyleSheet(QString());
        Label128->setCaption(QStringLiteral("Not Inhibited"));
        writeIgnored("EX05400000;");
        station_.dialogs.information({}, QStringLiteral("Default mode for TX inhibit, MENU #54."));
    }
}

// Unticking leaves the text already in Memo13, so it can still be saved; Button233Click is what
// empties it.
void TPktForm1::CheckBox44Click() { ComTerminal2->setEnabled(CheckBox44->checked()); }

void TPktForm1::Button233Click() { Memo13->clear(); }

void TPktForm1::Button234Click() {
    // In the station folder, whatever folder the program was started from.
    QString error;
    // A successful save is silent. On failure the dialog shows the reason that writeAnsiLines put
    // into error.
    if (!zent::writeAnsiLines(station_.file(QStringLiteral("datastream.txt")), Memo13->lines(), &error))
        station_.dialogs.error({}, error);
}

void TPktForm1::Button145Click() { pttToggle(Button145, true); }

// ---- the second port's RTS ----------------------------------------------------------------

void TPktForm1::setRts(bool on) {
    (void)ComPort2->setRts(on);
    // Starting a running timer restarts it, so the limit counts from the latest keying. The
    // captions are not touched here; the click handlers set them.
    if (on) RtsLimitTimer->start(PttTimeLimitMs);
    else RtsLimitTimer->stop();
}

// The common way back to unkeyed for both buttons, the time limit and the unticking of CheckBox41.
// It resets both buttons and the panel whichever of them keyed the line, so the screen cannot go
// on showing a keyed state. Calling it when nothing is keyed does no harm.
void TPktForm1::ReleaseRts() {
    if (RtsLimitTimer) RtsLimitTimer->stop();
    (void)ComPort2->setRts(false);
    Button218->setCaption(QStringLiteral("Key RTS"));
    Panel25->setCaption(QStringLiteral("RTS off"));
    Panel25->setStyleSheet(QStringLiteral("background: green; color: white"));
    Button228->setCaption(QStringLiteral("OFF"));
}

void TPktForm1::Button228Click() {
    // isHidden is true only if the button itself was hidden. isVisible would also be false
    // whenever the "Misc." tab is not the current one, which is the case while this button is
    // being clicked on its own tab.
    if (Button218->isHidden()) {
        station_.dialogs.information({}, QStringLiteral(
            "You have not set up a second serial/com port to handle switching. The RTS pin of this control can toggle "
            "pin13 on the ACC2 socket for PTT when used with a small isolating relay."));
        return;
    }
    // The caption holds the state: "OFF" means not keyed, and anything else leads to a release. A
    // new wording has to be changed here, in ReleaseRts and where the button is built.
    // Button218Click works the same way with "Key RTS".
    if (Button228->caption() == QLatin1String("OFF")) {
        Button228->setCaption(QStringLiteral("Turn ON"));
        setRts(true);
    } else {
        ReleaseRts();
    }
}

void TPktForm1::Button218Click() {
    if (Button218->caption() == QLatin1String("Key RTS")) {
        Button218->setCaption(QStringLiteral("RTS OFF"));
        setRts(true);
        Panel25->setCaption(QStringLiteral("RTS on"));
        Panel25->setStyleSheet(QStringLiteral("background: red; color: white"));
    } else {
        ReleaseRts();
    }
}

void TPktForm1::CheckBox41Click() {
    const std::initializer_list<QWidget*> controls = {Button218, Button219, Panel25};
    if (!CheckBox41->checked()) {
        for (QWidget* w : controls) w->hide();
        // RTS is dropped before the port closes, while the line can still be driven, and the time
        // limit is stopped with it.
        ReleaseRts();
        ComPort2->close();
        return;
    }
    for (QWidget* w : controls) w->show();
    // The second port is opened only if it is not the radio's device. Otherwise the operator is
    // told why and asked for another port first.
    if (!samePort(*ComPort1, *ComPort2)) {
        (void)ComPort2->open();
        return;
    }
    station_.dialogs.information({}, QString::fromLatin1(kSamePort));
    SetupPort(*ComPort2, [this] {
        if (!samePort(*ComPort1, *ComPort2)) return; // closed until "Port" is used
        // The list is built afresh instead of capturing controls: copying an initializer_list does
        // not copy its elements, so a captured one would dangle if the dialog answered after this
        // method had returned.
        for (QWidget* w : std::initializer_list<QWidget*>{Button218, Button219, Panel25}) w->hide();
        station_.dialogs.information({}, QStringLiteral("A required additional serial port was not found. You have "
                                                        "insufficient hardware to use this feature."));
        CheckBox41->setChecked(false);
    });
}

void TPktForm1::Button219Click() {
    SetupPort(*ComPort2, [this] {
        QString why;
        // The order matters: with the same device chosen, no attempt is made to open it. A port
        // that is already connected is left alone, so open runs only for a different, closed port.
        if (samePort(*ComPort1, *ComPort2)) why = QString::fromLatin1(kSamePort);
        else if (!ComPort2->connected() && !ComPort2->open()) why = ComPort2->errorString();
        // An empty reason stands for success, and nothing is shown.
        if (why.isEmpty()) return;
        station_.dialogs.error({}, QStringLiteral("Could not connect to the serial port.") + QLatin1Char('\n') + why);
    });
}

// ---- system-wide hot keys -------------------------------------------------------------------

void TPktForm1::RegisterHotKeys() {
    // Makes repeated calls harmless. Two shortcuts on the same keys would be ambiguous to Qt,
    // which then no longer emits activated for them.
    ReleaseHotKeys();
    // The program's own shortcuts: Ctrl and the arrows in every window of it.
    for (int id = 1; id <= 4; ++id) {
        auto* s = new QShortcut(QKeySequence(Qt::CTRL | kHotKeys[id - 1]), this);
        // ReleaseHotKeys finds the shortcuts by this name, HotKey1 to HotKey4, so the two patterns
        // must match.
        s->setObjectName(QStringLiteral("HotKey%1").arg(id));
        s->setContext(Qt::ApplicationShortcut);
        QObject::connect(s, &QShortcut::activated, this, [this, id] { WMHotKey(id); });
    }
    // The station may offer no grab at all, or one that returns null. In both cases the shortcuts
    // made above keep working and the operator is told of the narrower reach.
    hotKeys_ = station_.hotKeyGrab ? station_.hotKeyGrab() : nullptr;
    if (!hotKeys_) {
        StatusBar1->showMessage(QStringLiteral("The Ctrl+arrow hot keys act only while a ZENT2 window has focus."), 30000);
        return;
    }
    // Set before the first grab, so a key pressed right after it is taken already has a handler.
    hotKeys_->onPressed = [this](int id) { WMHotKey(id); };
    // One refused key does not stop the others, and each refusal has its own message. The grab
    // stands first in the condition and is tried for all four ids; EndRequested only holds back
    // the message.
    for (int id = 1; id <= 4; ++id)
        if (hotKeys_->grab(id, kHotKeys[id - 1], Qt::ControlModifier) != zent::HotKeyGrab::Result::Grabbed &&
            !EndRequested())  // an ending while one of these is up: no next one
            station_.dialogs.information({}, QString::fromLatin1(kHotKeyFailure[id - 1]));
}

void TPktForm1::ReleaseHotKeys() {
    // Dropping the grab object comes first, then the program's own shortcuts. findChild returns
    // null for a name that does not exist, and deleting null does nothing, so this can run before
    // any registration or twice in a row.
    hotKeys_.reset();
    for (int id = 1; id <= 4; ++id) delete findChild<QShortcut*>(QStringLiteral("HotKey%1").arg(id));
}

} // namespace radio
