// The radio's internal TNC: "Packet On" hands the CAT port to the TNC with
// "TC 0;", a terminal shows its text and buttons send it commands; "Packet
// Off" hands the port back with "TC 1;". While the TNC owns the port no
// answer splitter sees its text, so nothing from the air can move the radio.
#include "QORpktMain.h"
#include "QORpktStationTools.h"

#include "AnsiText.h"
#include "Station.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace radio {

namespace {

constexpr const char* kSubRadioOff =
    "The SubRadio MUST be ON to turn the packet on from here and the AI function turned ON";
constexpr const char* kCommandsMissing = "Your Personal Packet commands list is missing.";
constexpr const char* kCommandsFile = "yourcommands.txt";
// Also compared with the caption of Label9 in Button67Click, so this text is state and not only
// display.
constexpr const char* kActive = "Terminal Active";
constexpr const char* kInactive = "Terminal Inactive";

// Terminal commands end with LF CR (in this order).
const QByteArray kLfCr("\n\r");
// Seven bytes: LF CR, the control character 3, the two visible characters "^C", and LF CR again.
// The visible pair is sent in addition to the control character, not in place of it.
const QByteArray kCommandMode = QByteArray("\n\r") + '\x03' + "^C" + "\n\r";
// Kept without a line end because Button212Click sends it with two different endings.
const QByteArray kBeaconOff("BEACON EVERY 0");

// Changes caption and colour together. Button67Click reads the caption to decide which way to
// switch, so change the label through here.
void showActive(zent::Label* label, bool active) {
    label->setCaption(QString::fromLatin1(active ? kActive : kInactive));
    label->setStyleSheet(active ? QStringLiteral("color: green") : QStringLiteral("color: red"));
}

// The parent owns the new button. A null hint leaves it without a tooltip.
zent::Button* button(const char* name, const char* caption, const char* hint, QWidget* parent) {
    auto* b = new zent::Button(QString::fromLatin1(name), QString::fromLatin1(caption), parent);
    if (hint) b->setToolTip(QString::fromLatin1(hint));
    return b;
}

} // namespace

// Builds both tabs, then hides them, hooks the port and connects the handlers. Memo1, Memo2,
// Memo4, Button5, Button6, Button212, Button224, RadioGroup4, CheckBox38, ComTerminal1, Packet1
// and ComPort1 are used without being created here, so they must exist before the call.
void TPktForm1::bindTnc() {
    // ---- "Int. TNC" ----
    zent::TabSheet* tnc = tabSheet(2);
    auto* support = new QGroupBox(QStringLiteral("Internal TNC Support Material"), tnc);
    support->setObjectName(QStringLiteral("TncSupport"));
    tnc->layout()->addWidget(support);
    auto* sg = new QGridLayout(support);
    Memo4->setToolTip(QStringLiteral("Edit this and save.  Load to the TNC from the Terminal Tab"));
    Memo4->setAccessibleName(QStringLiteral("Your TNC commands"));
    Memo1->setAccessibleName(QStringLiteral("Default Commands"));
    Memo2->setAccessibleName(QStringLiteral("Typical DXCluster Node Commands"));
    // The two reference lists cannot be edited; Memo4 is the one that is saved and loaded.
    Memo1->setReadOnly(true);
    Memo2->setReadOnly(true);
    Button10 = button("Button10", "Save TNC", nullptr, support);
    Button68 = button("Button68", "Reload TNC", "Load basic TNC defaults", support);
    Button5->setToolTip(QStringLiteral("Disables radio function while on"));
    // Button5 and Button6 take turns: Button5Click enables Button6 and disables Button5, and
    // leaveTnc swaps them back.
    Button6->setEnabled(false);
    RadioGroup5 = new zent::RadioGroup(QStringLiteral("RadioGroup5"), support);
    RadioGroup5->setCaption(QStringLiteral("Baud"));
    RadioGroup5->setItems({QStringLiteral("9600"), QStringLiteral("1200")});
    // Selects "1200". The group gets its OnClick further down, so building the tab sends no baud
    // command to the radio.
    RadioGroup5->setItemIndex(1);
    RadioGroup4->setParent(support);
    RadioGroup4->setItemIndex(1);  // "SUB", as the start-up burst selects it
    sg->addWidget(Memo4, 0, 0, 1, 2);
    sg->addWidget(Memo1, 0, 2);
    sg->addWidget(Memo2, 0, 3);
    sg->addWidget(Button10, 1, 0);
    sg->addWidget(Button68, 1, 1);
    sg->addWidget(Button5, 2, 0);
    sg->addWidget(Button6, 2, 1);
    sg->addWidget(RadioGroup4, 3, 0);
    sg->addWidget(RadioGroup5, 3, 1);
    sg->addWidget(new zent::Label(QStringLiteral("TncSubRadioNote"), QStringLiteral("SubRadio MUST be ON"), support), 2, 2);
    sg->addWidget(new zent::Label(QStringLiteral("TncAprsNote"), QStringLiteral("APRS Commands Disabled -- use ZENTAPRS"),
                                  support), 3, 2);
    sg->addWidget(Button224, 2, 3);

    // ---- "Terminal" ----
    zent::TabSheet* term = tabSheet(1);
    auto* panel = new QGroupBox(QStringLiteral("Packet Terminal"), term);
    panel->setObjectName(QStringLiteral("PacketTerminal"));
    term->layout()->addWidget(panel);
    auto* tg = new QGridLayout(panel);
    ComTerminal1->setParent(panel);
    ComTerminal1->setAccessibleName(QStringLiteral("Packet terminal"));
    Label9 = new zent::Label(QStringLiteral("Label9"), panel);
    showActive(Label9, true);
    Button13 = button("Button13", "COMMAND", "Leave Converse Mode", panel);
    Button14 = button("Button14", "CONVERSE", "Enter Converse Mode", panel);
    Button15 = button("Button15", "DISPLAY", "Current status of all commands", panel);
    Button16 = button("Button16", "RESTART", "TNC reboot", panel);
    Button69 = button("Button69", "RESET", "Resets Kenwood defaults for ALL TNC commands.", panel);
    Button17 = button("Button17", "CONNECT to", "Connect request.  Call1 (VIA call2,...call9)", panel);
    Edit2 = new zent::Edit(QStringLiteral("Edit2"), panel);
    Edit2->setToolTip(QStringLiteral("Must use hyphen (-) on keyboard for entries like  RS0ISS-4"));
    Edit1 = new zent::Edit(QStringLiteral("Edit1"), panel);
    Edit1->setAccessibleName(QStringLiteral("Packet text to send"));
    Button7 = button("Button7", "^Send Packet", "Send packet in Converse mode", panel);
    Button72 = button("Button72", "Clear", nullptr, panel);
    // Two buttons here carry the caption "Clear", so each gets its own accessible name to tell
    // them apart.
    Button72->setAccessibleName(QStringLiteral("Clear the packet text"));
    Button19 = button("Button19", "Clear", "Clear the terminal.", panel);
    Button19->setAccessibleName(QStringLiteral("Clear the terminal"));
    Button9 = button("Button9", "Load Cmd", "Load modified TNC commands (see Support Tab)", panel);
    Button212->setParent(panel);
    Button212->setToolTip(QStringLiteral("BEACON EVERY 0"));
    Button67 = button("Button67", "Shut Terminal", nullptr, panel);
    CheckBox38->setParent(panel);
    Button28 = button("Button28", "SpotDX?", nullptr, panel);
    GroupBox1 = new QGroupBox(QStringLiteral("DX Spot"), panel);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* spot = new QHBoxLayout(GroupBox1);
    Edit6 = new zent::Edit(QStringLiteral("Edit6"), GroupBox1);
    Edit6->setText(QStringLiteral("CALL"));
    Edit6->setAccessibleName(QStringLiteral("DX Spot callsign"));
    Button29 = button("Button29", "Capture Freq.", nullptr, GroupBox1);
    Label17 = new zent::Label(QStringLiteral("Label17"), GroupBox1);
    Label17->setAccessibleName(QStringLiteral("Captured frequency"));
    Button27 = button("Button27", "Add It", nullptr, GroupBox1);
    Button52 = button("Button52", "Cancel", nullptr, GroupBox1);
    Button52->setAccessibleName(QStringLiteral("Cancel the DX Spot"));
    // The list type is written out because the elements have different widget types, from which a
    // plain braced list cannot find a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit6, Button29, Label17, Button27, Button52}) spot->addWidget(w);
    // Stays hidden until Button28 is pressed; adding or cancelling a spot hides it again.
    GroupBox1->hide();
    tg->addWidget(Label9, 0, 0);
    tg->addWidget(new zent::Label(QStringLiteral("TerminalCommandModeNote"), QStringLiteral("Ctrl+C to restore Command mode"), panel), 0, 1, 1, 3);
    tg->addWidget(ComTerminal1, 1, 0, 1, 6);
    tg->addWidget(new zent::Label(QStringLiteral("TerminalCtrlShiftCNote"),
                                  QStringLiteral("<- type Ctrl + Shift + C while in the terminal window or use the button"),
                                  panel), 2, 1, 1, 5);
    int col = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Button13, Button14, Button15, Button16, Button69, Button19})
        tg->addWidget(w, 3, col++);
    tg->addWidget(Button17, 4, 0);
    tg->addWidget(Edit2, 4, 1, 1, 2);
    tg->addWidget(Edit1, 5, 0, 1, 3);
    tg->addWidget(Button7, 5, 3);
    tg->addWidget(Button72, 5, 4);
    // Starts the next row at the first column again; the counter was left at 6 by the row above.
    col = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Button9, Button212, Button67, CheckBox38, Button28})
        tg->addWidget(w, 6, col++);
    tg->addWidget(GroupBox1, 7, 0, 1, 6);

    // Lets the Tab key leave the text boxes. Otherwise it would be typed into the editor and
    // keyboard users could not move on.
    for (zent::Memo* m : {Memo4, Memo1, Memo2}) m->setTabChangesFocus(true);
    // The tab order is set by these lists, not by the grid positions. A widget added to either tab
    // needs a place in its list as well.
    chainTabOrder({Memo4, Memo1, Memo2, Button10, Button68, Button5, Button6, Button224, RadioGroup4, RadioGroup5});
    chainTabOrder({ComTerminal1, Button13, Button14, Button15, Button16, Button69, Button19, Button17, Edit2, Edit1, Button7,
                   Button72, Button9, Button212, Button67, CheckBox38, Button28, Edit6, Button29, Button27, Button52});

    // Both tabs wait for "Packet" and "Packet On".
    for (int n : {1, 2}) {
        // Packet1Click opens tab 2 and Button5Click opens tab 1; leaveTnc closes both again.
        tabSheet(n)->setEnabled(false);
        PageControl1->setTabVisible(tabSheet(n), false);
    }

    // Whoever writes "TC 0;" hands the port to the TNC, and "TC 1;" (packet
    // off, the shut-down, START, the display resets) hands it back.
    ComPort1->onWritten = [this](const QByteArray& bytes) {
        // The later command in the bytes wins. "TC 1;TC 0;" gives off 0 and on 5, so the TNC gets
        // the port; "TC 1;" alone gives on -1 and off 0, so it is handed back. Other writes give
        // -1 twice and change nothing. Each chunk is searched by itself, so a TC command must be
        // written in one piece.
        const qsizetype on = bytes.lastIndexOf("TC 0;"), off = bytes.lastIndexOf("TC 1;");
        if (on >= 0 || off >= 0) setTncOwnsPort(on > off);
    };

    // Handlers.
    Packet1->setToolTip(QStringLiteral("Packet  (AI function must be ON)"));
    QObject::connect(Packet1, &QAction::triggered, this, [this] { Packet1Click(); });
    Packet1->setEnabled(true);
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button212->OnClick = [this] { Button212Click(); };
    Button67->OnClick = [this] { Button67Click(); };
    // Each handler captures its own copy of the pointer b, so the five buttons can share
    // TncCommandClick and still be told apart.
    for (zent::Button* b : {Button13, Button14, Button15, Button16, Button69})
        b->OnClick = [this, b] { TncCommandClick(b); };
    Button17->OnClick = [this] { Button17Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button72->OnClick = [this] { Edit1->setText(QString()); };
    Button19->OnClick = [this] { ComTerminal1->clearScreen(); };
    Button9->OnClick = [this] { Button9Click(); };
    Button10->OnClick = [this] { Button10Click(); };
    Button68->OnClick = [this] { Button68Click(); };
    RadioGroup4->OnClick = [this] { RadioGroup4Click(); };
    RadioGroup5->OnClick = [this] { RadioGroup5Click(); };
    Button28->OnClick = [this] { GroupBox1->show(); };
    Button29->OnClick = [this] { Button29Click(); };
    Button27->OnClick = [this] { Button27Click(); };
    Button52->OnClick = [this] { Button52Click(); };
    // The character is passed by reference, so changing it here changes what is entered.
    Edit2->OnKeyPress = [](QChar& key) { key = key.toUpper(); };
    Edit6->OnKeyPress = [](QChar& key) { key = key.toUpper(); };
    Fonts1 = nullptr;
    for (QMenu* m : menuBar()->findChildren<QMenu*>())
        if (m->menuAction() && m->title() == QLatin1String("Packet")) {
            Fonts1 = m->addAction(QStringLiteral("Terminal Fonts"));
            break;
        }
    if (!Fonts1) Fonts1 = menuBar()->addAction(QStringLiteral("Terminal Fonts"));
    Fonts1->setObjectName(QStringLiteral("Fonts1"));
    QObject::connect(Fonts1, &QAction::triggered, this, [this] { Fonts1Click(); });
}

// ---- the port ----------------------------------------------------------------------

void TPktForm1::setTncOwnsPort(bool tnc) {
    // Makes repeated commands harmless: leaveTnc writes "TC 1;" twice and the second one ends
    // here.
    if (tnc == tncOwnsPort_) return;
    tncOwnsPort_ = tnc;
    // Splitters another part of the window has switched off stay off.
    for (zent::DataPacket* p : ComPort1->packets().packets()) {
        // Remembers just the splitters it switches off itself. With A on, B off and C on, A and C
        // are stored and later enabled again, while B stays off as it was.
        if (tnc && p->isEnabled()) {
            p->setEnabled(false);
            tncSwitchedOff_.push_back(p);
        }
    }
    if (!tnc) {
        for (zent::DataPacket* p : tncSwitchedOff_) p->setEnabled(true);
        // Emptied so that the next takeover starts a new list and does not enable splitters from
        // the previous one.
        tncSwitchedOff_.clear();
    }
}

void TPktForm1::tncWrite(const QByteArray& bytes) { sendQuiet(bytes); }

// ---- packet on and off ---------------------------------------------------------------

void TPktForm1::Packet1Click() {
    // Makes the support tab available but moves to tab 10. The terminal tab stays hidden until
    // Button5Click.
    tabSheet(2)->setEnabled(true);
    PageControl1->setTabVisible(tabSheet(2), true);
    PageControl1->setActivePage(tabSheet(10));
}

void TPktForm1::Button5Click() {
    // Without the sub receiver the TNC cannot start; polling goes on as it was.
    if (RadioGroup10->itemIndex() != 1) {
        // Returns before anything has been changed, so tncOwnsPort_ keeps its value.
        // Button212Click depends on that to see whether the TNC was reached.
        station_.dialogs.showMessage(QString::fromLatin1(kSubRadioOff));
        return;
    }
    // Timer1 must stop before the handover, or its CAT reads would go to the TNC as text.
    Timer1->setEnabled(false);
    tabSheet(1)->setEnabled(true);
    PageControl1->setTabVisible(tabSheet(1), true);
    // These controls are locked while packet is on; leaveTnc enables them again. A control added
    // here must be added there too.
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup2, RadioGroup8, Button38, Button39, BitBtn5, tabSheet(5),
                                                      tabSheet(4), tabSheet(3)})
        w->setEnabled(false);
    Button6->setEnabled(true);
    Button5->setEnabled(false);
    ComTerminal1->setEnabled(true);
    showActive(Label9, true);
    PageControl1->setActivePage(tabSheet(1));
    // Holds back the reads of PollRadio, which runs on a timer of its own and is not stopped by
    // Timer1 above.
    CheckBox38->setChecked(true);
    ComTerminal1->clearScreen();
    // Comes last, once polling is quiet and the terminal is cleared and enabled. The write itself
    // triggers the onWritten hook, which switches the answer splitters off.
    sendQuiet("TC 0;");
}

// Turns packet on if needed and then tells the TNC to stop its beacon. It also serves as the first
// step of leaving, from leaveTnc and Button67Click.
void TPktForm1::Button212Click() {
    Button5Click();
    // The beacon lines are TNC commands: never sent to the CAT side.
    if (!tncOwnsPort_) return;
    tncWrite(kBeaconOff + kLfCr);
    tncWrite(kBeaconOff + kLfCr);
    // The last copy ends with a semicolon and not with LF CR like the two before it.
    tncWrite(kBeaconOff + ';');
    ComTerminal1->setFocus();
}

void TPktForm1::Button6Click() { leaveTnc(false); }

// Shared way out of packet mode. With shutDown set, AutoInfoStep runs here and the final Timer1
// line is skipped; otherwise only Timer1 is set, according to AutoInfoOn.
void TPktForm1::leaveTnc(bool shutDown) {
    // Must be first. The beacon command has to go out while the TNC still owns the port, and the
    // click runs Button5Click, which locks the controls that the lines below unlock.
    Button212->click();
    Button6->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup2, RadioGroup4, RadioGroup8, Button38, Button39, BitBtn5,
                                                      tabSheet(5), tabSheet(4), tabSheet(3)})
        w->setEnabled(true);
    Button5->setEnabled(true);
    // The first copy already gives the port back through the onWritten hook; the second finds
    // nothing left to change there.
    sendQuiet("TC 1;");
    station_.clock.pause(30);
    sendQuiet("TC 1;");
    station_.clock.pause(30);
    if (shutDown) {
        AutoInfoStep();
        station_.clock.pause(30);
    }
    // Lets PollRadio send its reads again, now that the port is back with the radio.
    CheckBox38->setChecked(false);
    // The literal is split on purpose: C is a hexadecimal digit, so "\x03C" would be read as the
    // single character 0x3C and not as control character 3 followed by C.
    sendQuiet(QByteArray("\x03" "C") + kLfCr);
    for (int n : {2, 1}) {
        tabSheet(n)->setEnabled(false);
        PageControl1->setTabVisible(tabSheet(n), false);
    }
    // Polling by Timer1 resumes only if the radio does not report by itself.
    if (!shutDown) Timer1->setEnabled(!state.AutoInfoOn);
}

// A toggle between detached and attached. Detaching stops the beacon first; attaching goes through
// Button6Click, which leaves packet mode.
void TPktForm1::Button67Click() {
    if (ComTerminal1->comPort()) Button212Click();
    if (Label9->caption() == QLatin1String(kActive)) {
        // From here the command handlers that test comPort() return without sending, until the
        // terminal is attached again.
        ComTerminal1->setComPort(nullptr);
        showActive(Label9, false);
    } else {
        // The terminal gets a plain pointer; ComPort1 keeps ownership of the port.
        ComTerminal1->setComPort(ComPort1.get());
        Button6Click();
        showActive(Label9, true);
    }
}

// ---- TNC commands ----------------------------------------------------------------------

void TPktForm1::TncCommandClick(zent::Button* b) {
    // DISPLAY is sent even when the terminal is detached; the other commands need it attached.
    const bool display = b == Button15;
    if (!ComTerminal1->comPort() && !display) return;
    // Except for Button13 the caption itself is the command: "RESTART" goes out as RESTART with LF
    // CR. Changing or translating a caption would change what the TNC receives.
    if (b == Button13) tncWrite(kCommandMode);
    else tncWrite(b->caption().toLatin1() + kLfCr);
    ComTerminal1->setFocus();
}

void TPktForm1::Button17Click() {
    if (!ComTerminal1->comPort()) return;
    // The connect request is a command, so the TNC is taken out of converse mode first. "RS0ISS-4"
    // in Edit2 then goes out as "C RS0ISS-4" with LF CR.
    tncWrite(kCommandMode);
    tncWrite("C " + Edit2->text().trimmed().toLatin1() + kLfCr);
    station_.clock.pause(20);
    Edit1->setFocus();
}

void TPktForm1::Button7Click() {
    if (!ComTerminal1->comPort()) return;
    // The line end in front closes whatever was already typed in the terminal, so the packet text
    // starts on a line of its own. The text is sent as Latin-1, so characters outside that set do
    // not survive.
    tncWrite(kLfCr + Edit1->text().toLatin1() + kLfCr);
    Edit1->setText(QString());
    ComTerminal1->setFocus();
}

// ---- command lists -------------------------------------------------------------------

void TPktForm1::Button9Click() {
    // Cleared before the file is read, so edits not yet saved with Button10 are lost, and the box
    // stays empty if the file cannot be read.
    Memo4->clear();
    PageControl1->setActivePage(tabSheet(1));
    const QString path = station_.file(QString::fromLatin1(kCommandsFile));
    // A file that is absent and one that cannot be read both end as an empty result and get the
    // same message.
    const auto lines = QFileInfo::exists(path) ? zent::readAnsiLines(path) : std::nullopt;
    if (!lines) {
        station_.dialogs.error({}, QStringLiteral("File not found: %1").arg(path));
        return;
    }
    // The editor shows what went to the TNC.
    Memo4->setLines(*lines);
    for (const QString& line : *lines) {
        // These lines end with CR LF, the reverse of kLfCr used for the typed commands. The loop
        // runs over the lines read from the file, so typing in Memo4 meanwhile does not change
        // what is sent.
        tncWrite(line.toLatin1() + "\r\n");
        station_.clock.pause(20);
        if (ComTerminal1->comPort()) ComTerminal1->setFocus();
    }
}

// Writes the same file that Button9Click and Button68Click read. The error text is filled in by
// the writer and shown only when it reports failure.
void TPktForm1::Button10Click() {
    QString error;
    if (!zent::writeAnsiLines(station_.file(QString::fromLatin1(kCommandsFile)), Memo4->lines(), &error))
        station_.dialogs.error({}, error);
}

// Reloads the editor from the file without sending anything to the TNC. As in Button9Click, the
// box is cleared first and stays empty if there is nothing to read.
void TPktForm1::Button68Click() {
    Memo4->clear();
    const QString path = station_.file(QString::fromLatin1(kCommandsFile));
    const auto lines = QFileInfo::exists(path) ? zent::readAnsiLines(path) : std::nullopt;
    if (lines) Memo4->setLines(*lines);
    else station_.dialogs.showMessage(QString::fromLatin1(kCommandsMissing));
}

// ---- TNC settings --------------------------------------------------------------------

void TPktForm1::RadioGroup4Click() {
    const int i = RadioGroup4->itemIndex();
    // The index is negative when nothing is selected, and then there is no value to send.
    if (i < 0) return;
    const QByteArray cmd = i == 0 ? "EX04600000;" : "EX04600001;";
    // The command is repeated only if the first send succeeded.
    if (send(cmd)) send(cmd);
}

void TPktForm1::RadioGroup5Click() {
    const int i = RadioGroup5->itemIndex();
    if (i < 0) return;
    // The value runs against the index: item 0, "9600", sends the final digit 1, and item 1,
    // "1200", sends 0. Reordering the items in bindTnc would need a change here.
    const QByteArray cmd = i == 0 ? "EX04700001;" : "EX04700000;";
    // sendQuiet is the second try, used only when the direct write fails.
    if (!ComPort1->writeStr(cmd)) sendQuiet(cmd);
}

// ---- DX spot composer ----------------------------------------------------------------

void TPktForm1::Button29Click() {
    // Takes a copy of the frequency shown now, so tuning on afterwards does not alter the spot
    // being composed.
    Label17->setCaption(Label11->caption());
    Edit7->setText(Label11->caption());  // publishes item 1
}

void TPktForm1::Button27Click() {
    const auto line = tools::SpotComposerLine(Label17->caption().trimmed().toStdString(), Edit6->text().toStdString());
    // Without a usable line the composer stays open and Edit1 is untouched.
    if (!line) return;
    // Only fills the packet text; the spot is not sent until Button7 is pressed.
    Edit1->setText(QString::fromStdString(*line));
    GroupBox1->hide();
}

void TPktForm1::Button52Click() {
    // Clears the whole packet text, including anything typed there by hand.
    Edit1->setText(QString());
    GroupBox1->hide();
}

void TPktForm1::Fonts1Click() {
    // An empty result leaves the present font in place. 6 and 36 are the limits passed for the
    // choice.
    if (const auto font = station_.dialogs.chooseFont(QStringLiteral("Terminal Fonts"), ComTerminal1->font(), 6, 36)) ComTerminal1->setFont(*font);
}

} // namespace radio
