// START, remote start, the display and short resets, and polling.
#include "QORpktMain.h"

#include "Station.h"
#include "Windows.h"
#include "shells/Shells.h"

#include <QAction>
#include <QMenu>
#include <QCoreApplication>
#include <QTime>

namespace radio {

namespace {

// Goes into status panel 6 during step 4.3 of the full burst. The Ignore start does not set it.
constexpr const char* kWebPageText = " Visit the station suite's web page for news and help ";
// Put on Panel27 by showPleaseWait just before the window closes, on both the Ok and the Cancel
// way out of START.
constexpr const char* kPleaseWait = "Please wait while software saves settings and turns off";
constexpr const char* kCancelText =
    "The software will now turn off--correct the problem and please restart ZENT and try again.";
constexpr const char* kOkText =
    "The software will now turn off--if you made the correct port change, all will be fine the next time you open "
    "ZENT II.";
constexpr const char* kIgnoreText =
    "You may not have the TS-2000 connected or power supply turned on.  Turn on the radio manually.  ZENT will "
    "attempt to start; but it is probable some functions will NOT WORK. Best to start over.";
// START1Click can show this at two points: after the wake-up write failed, and when the port is
// still closed at the end.
constexpr const char* kRemoteFailure =
    "Serial Port is not connected properly. Either connect serial cable or go to Preferences and select the COM port "
    "you are using, set baud on both radio and in ZENT to 57600.  Restart ZENT.";

// A write the burst cannot go on without.
struct WriteFailed {};

// START opens the operating menus. Their items are enabled by the code that
// answers them as the window is built; an item whose window is not there yet
// stays disabled, since enabled and silent would leave a screen-reader user
// guessing. A whole menu opens when any of its items answers.
void openMenusThatAnswer(std::initializer_list<QAction*> items) {
    // An action without a submenu is skipped and keeps its state. For the others the result is set
    // both ways: a menu holding a separator and two disabled items ends with answered false and is
    // disabled, even if it was open before.
    for (QAction* a : items) {
        const QMenu* m = a->menu();
        if (!m) continue;
        bool answered = false;
        for (const QAction* c : m->actions()) answered = answered || (!c->isSeparator() && c->isEnabled());
        a->setEnabled(answered);
    }
}

} // namespace

const char* const TPktForm1::kAliveText =
    "You may be here if:\n\r1) The software is not set to the correct Com Port**This is common among first time "
    "users**\rThe default is /dev/ttyS0 (COM1); a USB cable is usually /dev/ttyUSB0 or /dev/ttyACM0\rPress OK button to set a "
    "new port. \r\n\r\n2) No PC to radio serial cable is connected or wrong cable type is used\r3) The power supply "
    "to the radio is turned off\r4) Radio baud rate (MENU #56) not set to 57600\r\n\r\n5)No TS-2000 "
    "connected\r\n\r\n6)TS-2000 power supply is turned off\r\n\r\nTo correct problems #2, 3 or 4 press "
    "Cancel\r\n\r\nRead the GETTING STARTED message on the start screen before you press the START button and ensure "
    "the radio is set-up properly or click Help button below. Ignore button may allow a start, some functions may "
    "not work\r\n\r\nFix the problem and restart the software.";

// Picks one of two ways to keep the display current: with AutoInfoOn the radio is told "AI2;",
// otherwise Timer1 starts asking for values. The AutoInfoOn branch does not stop a Timer1 that is
// already running, so a caller that needs it off must do that itself.
void TPktForm1::AutoInfoStep() {
    if (state.AutoInfoOn) writeIgnored("AI2;");
    else Timer1->setEnabled(true);
}

// The messages are processed here because the callers go straight on to close(). Without that the
// panel would have no chance to be painted.
void TPktForm1::showPleaseWait() {
    Panel27Text->setCaption(QString::fromLatin1(kPleaseWait));
    Panel27->show();
    Panel27->raise();
    station_.clock.processMessages();
}

// Runs the numbered start steps in order. A radio that has not answered leads to the dialog first,
// a radio that has answered gets the full burst, and a start after Ignore skips the burst. The
// return statements on the way matter: they keep the start panel from being hidden in step 5.
void TPktForm1::sButton1Click() {
    // After a lost link the port is closed: START opens it again the way the
    // remote start does (which then comes back here), as the loss message says.
    if (linkLost_ && !ComPort1->connected()) {
        // START1Click clicks sButton1 only after it has seen the port connected, so the second
        // pass fails the test above and goes on. A port that stays closed ends in its message and
        // not in a loop.
        START1Click();
        return;
    }
    zent::Clock& clock = station_.clock;
    // Turns a false result from write into a WriteFailed, which is caught at the end of step 4.
    // Call it only inside that try block; anywhere else the exception would leave the click
    // handler.
    auto must = [this](const char* text) {
        if (!write(text)) throw WriteFailed{};
    };
    // 1.-2.
    SnowTimer->setEnabled(false);
    SnowI->clear();
    repaint();
    AutoInfoStep();

    // 3. Did the radio ever answer?
    if (!state.RadioAnswered) {
        // Help shows the operating hints and asks again.
        zent::DialogButton answer = zent::DialogButton::Help;
        // Help is the one answer that repeats the question, and the hint box is shown before each
        // repeat. After 20 Help answers the loop ends with answer still Help, which falls into the
        // default case below and closes the window like Cancel.
        for (int asked = 0; answer == zent::DialogButton::Help && asked < 20; ++asked) {
            if (asked > 0 && windows_.OperatingHintBox) windows_.OperatingHintBox->show();
            answer = station_.dialogs.ask(zent::DialogKind::Error, {}, QString::fromLatin1(kAliveText),
                                          {zent::DialogButton::Ok, zent::DialogButton::Cancel, zent::DialogButton::Ignore,
                                           zent::DialogButton::Help});
        }
        // Ignore is the one case that breaks out and goes on with the start. Ok and the default
        // case both return, so steps 4 and 5 do not run for them.
        switch (answer) {
        case zent::DialogButton::Ignore:
            // Keeps step 4 from running even if RadioAnswered becomes true while the dialogs are
            // open or messages are processed.
            state.StartIgnored = true;
            station_.dialogs.information({}, QString::fromLatin1(kIgnoreText));
            Panel1->hide();
            Panel27->show();
            // Lets Panel27 appear before the writes below. Step 5 hides it again.
            station_.clock.processMessages();
            repaint();
            ComPort1->setFlowControl(zent::FlowControl::Hardware);
            writeIgnored("TC 1;");
            AutoInfoStep();
            openMenusThatAnswer({MoreFeatures1, CommandControl1, CustomDSP1, Packet1, CSVfiles1, Accessories1});
            PageControl1->setTabVisible(tabSheet(16), true);
            writeIgnored("CM0;");
            state.PctOn = false;
            // A short set of reads in place of the burst. Failures are ignored because this path
            // was chosen with the radio known to be silent.
            for (const char* c : {"FA;", "FB;", "FC;", "IF;"}) writeIgnored(c);
            break;
        case zent::DialogButton::Ok: {
            ComPort1->setFlowControl(zent::FlowControl::Hardware);
            // The port setup dialog; the window closes (storing the choice) once it is done.
            SetupPort(*ComPort1, [this] {
                // Port and speed are shown with a space around each part: port "/dev/ttyUSB0" and
                // baud text "57600" give " /dev/ttyUSB0 57600 ". This has to stay in the callback,
                // since the choice is not final until the setup is done.
                StatusBar1->setPanelText(4, QLatin1Char(' ') + ComPort1->port() + QLatin1Char(' ') +
                                                ComPort1->baudRateText() + QLatin1Char(' '));
                station_.dialogs.information({}, QString::fromLatin1(kOkText));
                showPleaseWait();
                close();
            });
            // Returns without waiting for the callback's work to be repeated here: closing the
            // window belongs to the callback alone, and the start panel stays up until then.
            return;
        }
        default: // Cancel, or the box closed
            station_.dialogs.information({}, QString::fromLatin1(kCancelText));
            showPleaseWait();
            close();
            return;
        }
    }

    // 4. The full burst.
    if (state.RadioAnswered && !state.StartIgnored) {
        // The window is disabled while the burst runs and comes back whatever happens.
        struct Reenable {
            // The guard is declared outside the try block, so on a failed write it runs after the
            // error message has been shown and the handler returns. On success the window has
            // already been enabled in step 4.6, and setting it again changes nothing.
            QWidget* w;
            ~Reenable() { w->setEnabled(true); }
        } reenable{this};
        try {
            // RadioType 4 changes the burst in several places: the EX046 and EX018 settings are
            // left out, "FC;" becomes a required write, and the other EX commands use different
            // numbers.
            const bool ts480 = state.RadioType == 4;
            // 4.1
            ComPort1->setFlowControl(ComPort1->flowControl() == zent::FlowControl::Hardware ? zent::FlowControl::None
                                                                                           : zent::FlowControl::Hardware);
            // Both terminals are switched off before the first write of the burst.
            ComTerminal1->setEnabled(false);
            ComTerminal2->setEnabled(false);
            Label82->show();
            Label84->hide();
            sButton1->setCaption(QStringLiteral("wait"));
            // 4.2
            bool powered = write("PS1;") && write("PS1;");
            Button136->setEnabled(false);
            Button134->setEnabled(true);
            setEnabled(false);
            repaint();
            // The result of the two "PS1;" writes is acted on only here, after the buttons and the
            // window have been updated. The second write is skipped if the first one fails.
            if (!powered) throw WriteFailed{};
            // 4.3
            Memo10->hide();
            InstallAppHint();
            openMenusThatAnswer({MoreFeatures1, CustomDSP1, Packet1, CSVfiles1, Accessories1});
            PageControl1->setTabVisible(tabSheet(16), true);
            StatusBar1->setPanelText(6, QString::fromLatin1(kWebPageText));
            PageControl1->setActivePage(tabSheet(10));
            repaint();
            // 4.4 (failures ignored)
            ComPort1->setFlowControl(zent::FlowControl::Hardware);
            // Opens the port if it is not connected yet. Nothing is checked here; the first write
            // that can stop the burst after this point is "KS;" in step 4.7.
            if (!ComPort1->connected()) ComPort1->open();
            writeIgnored("TC 1;");
            writeIgnored("CM0;");
            // Cleared together with "CM0;" wherever this file sends it, so that the flag and the
            // radio's setting are changed in the same place.
            state.PctOn = false;
            for (const char* c : {"FC;", "FC;", "FB;", "FB;", "FA;", "FA;", "MC;"}) writeIgnored(c);
            state.VoxText = QStringLiteral("OFF");
            writeIgnored("VX0;");
            // 4.5
            if (windows_.zentControl) windows_.zentControl->Button6Click();
            clock.pause(170);
            repaint();
            // Set back to 0 before Button2 is clicked, so that whatever the click starts finds the
            // first index.
            state.MemoryChannelIndex = 0;
            Button2->click();
            clock.pause(20);
            // 4.6
            ComTerminal1->setEnabled(false);
            ComTerminal1->clearScreen();
            // The window takes input again from here on, while the rest of the burst is still
            // being written.
            setEnabled(true);
            // 4.7
            must("KS;");
            must("KS;");
            clock.pause(20);
            RadioGroup4->setItemIndex(1);
            // The same command RadioGroup4Click sends for index 1, but written with must, so a
            // failure here stops the start.
            if (!ts480) {
                must("EX04600001;");
                must("EX04600001;");
            }
            clock.pause(120);
            // 4.8
            AutoInfoStep();
            clock.pause(20);
            must("FA;");
            must("FB;");
            // Only required for RadioType 4. For the other types "FC;" was sent in step 4.4, where
            // a failure is ignored.
            if (ts480) must("FC;");
            must("IF;");
            RadioGroup9->setItemIndex(0);
            clock.pause(10);
            // 4.9
            RadioGroup4->setItemIndex(1);
            must("PC;");
            must("PC;");
            clock.pause(10);
            must("NB;");
            must("NB;");
            // 4.10
            const char* const exTs2000[] = {"EX03900000;", "EX03900000;", "EX04000001;", "EX04000001;", "EX03800000;", "EX03800000;"};
            const char* const exTs480[] = {"EX04200000;", "EX04200000;", "EX04300001;", "EX04300001;", "EX04100000;", "EX04100000;"};
            // Both tables make the same three settings, each written twice with the values 0, 1
            // and 0. Only the numbers differ: 039, 040 and 038 in one, 042, 043 and 041 in the
            // other. A change to one table needs its counterpart in the other.
            for (const char* c : ts480 ? exTs480 : exTs2000) must(c);
            clock.pause(100);
            // The caption of Label82 serves as a progress bar: dots are added as the steps
            // complete.
            Label82->setCaption(Label82->caption() + QStringLiteral(".."));
            // 4.11
            must("SH;");
            clock.processMessages();
            must("SH;");
            must("SL;");
            clock.processMessages();
            must("SL;");
            must("FW;");
            clock.pause(10);
            must("MD;");
            clock.pause(10);
            must("MD;");
            must("NT0;");
            clock.pause(10);
            must("BC0;");
            clock.pause(10);
            CheckBox16->setChecked(false);
            must("RA00;");
            must("RA00;");
            clock.pause(10);
            // 4.12
            if (!ts480 && !write("EX01800000;")) must("EX01800000;");
            CheckBox19->setChecked(false);
            must("AN;");
            must("AN;");
            // 4.13
            if (RadioGroup22->itemIndex() != 1) Button121->click();
            // 4.14
            for (const char* c : {"PC;", "PC;", "NR0;", "NR0;", "NB;", "NB;", "DC;", "DC;", "PA;", "PA;", "VX;", "VX;",
                                  "SB;", "SB;", "PR;", "PR;", "RM1;", "RM1;"})
                must(c);
            RadioGroup11->setItemIndex(0);
            Label82->setCaption(Label82->caption() + QStringLiteral("...."));
            repaint();
            // 4.15
            TitleMenuGrid();
            // 4.16
            Label82->setCaption(Label82->caption() + QStringLiteral(".."));
            clock.pause(1000);
            clock.processMessages();
            Timer9->setEnabled(true);
            BitBtn13->click();
            must("SH;");
            must("SL;");
            must("FW;");
            // 4.17
            static constexpr const char* kModeText[] = {"USB , ", "LSB , ", "CW , ", "FM , ", "AM , ", "FSK , "};
            // The item order of RadioGroup2 must match kModeText, and the mode tests elsewhere in
            // this file rely on the same numbers. Index 1 with filter texts "300" and "2600" gives
            // "LSB , 300 , 2600 , " followed by the caption of Label50. With nothing selected the
            // index is -1 and item 2 is left alone.
            const int mode = RadioGroup2->itemIndex();
            if (mode >= 0 && mode < 6)
                setItem2(QString::fromLatin1(kModeText[mode]) + state.FilterLowText + QStringLiteral(" , ") +
                         state.FilterHighText + QStringLiteral(" , ") + Label50->caption());
            // 4.18
            try {
                // These have seven digits after EX where the settings above have eight: without
                // the value digit they ask for a setting and do not change it.
                static constexpr const char* kDspTs480[] = {"EX0180000;", "EX0180000;", "EX0190000;", "EX0190000;"};
                static constexpr const char* kDspTs2000[] = {"EX0200000;", "EX0200000;", "EX0210000;", "EX0210000;"};
                for (const char* c : ts480 ? kDspTs480 : kDspTs2000) must(c);
                Label75->setCaption(QStringLiteral("DSP RX= ") + ComboBox3->text());
                Label93->setCaption(QStringLiteral("DSP TX= ") + ComboBox4->text());
                must("MC;");
                must(ts480 ? "EX0190000;" : "EX0210000;");
            } catch (const WriteFailed&) {
                // Adds the same dots as the normal path below, then passes the exception on with a
                // bare throw so that the outer handler reports it.
                Label82->setCaption(Label82->caption() + QStringLiteral(".."));
                throw;
            }
            Label82->setCaption(Label82->caption() + QStringLiteral(".."));
        } catch (const WriteFailed&) {
            // The port's own error text is preferred; the fixed sentence is for a failure that
            // left no text.
            station_.dialogs.error({}, ComPort1->errorString().isEmpty() ? QStringLiteral("Write error on the serial port.")
                                                                        : ComPort1->errorString());
            return; // the start panel stays
        }
    }

    // 5.
    CSm0Packet.setStartString("SM0");
    // Reached after a complete burst or an ignored start. The Ok, Cancel and failed write paths
    // have returned before this.
    Panel1->hide();
    Panel27->hide();
    repaint();
}

// Opens the port afresh, sends the power-on command and then continues through the START button.
// sButton1Click also comes here when the link was lost and the port is closed.
void TPktForm1::START1Click() {
    Panel1->show();
    Panel1->raise();
    // Starts as true so that a port that will not open gives one message, the last one below, and
    // not two. It turns false only when the port opened but the write failed.
    bool ok = true;
    ComPort1->close();
    station_.clock.pause(30);
    ComPort1->open();
    if (ComPort1->connected()) {
        // With hardware flow control, bytes wait until the other end signals that it is ready. The
        // wake-up is therefore sent with flow control off, and it is set to hardware again further
        // down.
        ComPort1->setFlowControl(zent::FlowControl::None);
        // A semicolon ends a command, so the leading ones close off anything half received before
        // "PS1;" arrives.
        ok = write(";;;;PS1;");
    }
    if (!ok) station_.dialogs.information({}, QString::fromLatin1(kRemoteFailure));
    ComPort1->setFlowControl(zent::FlowControl::Hardware);
    // Gives the radio time after "PS1;" before the start sequence begins to write to it.
    station_.clock.pause(1000);
    if (ComPort1->connected())
        sButton1->click();
    else
        station_.dialogs.information({}, QString::fromLatin1(kRemoteFailure));
}

void TPktForm1::START2Click() { sButton1->click(); }

namespace {
// Eight reads, each listed twice. Both users run the table twice, which makes 32 writes with each
// command sent four times.
constexpr const char* kResetReads[] = {"PC;", "PC;", "NR0;", "NR0;", "NB;", "NB;", "DC;", "DC;",
                                       "PA;", "PA;", "VX;", "VX;", "SB;", "SB;", "PR;", "PR;"};
}

// The part both display resets share: auto-information, the frequency and
// filter reads for the current mode, and the captured frequencies shown again.
void TPktForm1::ResetDisplayReads() {
    AutoInfoStep();
    writeIgnored("CM0;");
    state.PctOn = false;
    for (const char* c : {"FB;", "FA;", "FC;"}) writeIgnored(c);
    // Numbers follow kModeText: USB, LSB and FM (0, 1, 3) read "SH;" and "SL;", CW and FSK (2, 5)
    // read "FW;". AM (4) and no selection (-1) read no filter value.
    const int mode = RadioGroup2->itemIndex();
    if (mode == 0 || mode == 1 || mode == 3) {
        writeIgnored("SH;");
        writeIgnored("SL;");
    } else if (mode == 2 || mode == 5) {
        writeIgnored("FW;");
    }
    writeIgnored("IF;");
    // Taken from the texts kept in state, not from the reads just sent.
    Label11->setCaption(state.CapturedFreqText);
    Label36->setCaption(state.SubRadioFreqText);
}

// The reset that ignores write failures throughout. "TC 1;" goes first so that the port is back
// with the radio side, and its answer splitters are on, before the reads ask for answers.
void TPktForm1::Button146Click() {
    writeIgnored("TC 1;");
    ResetDisplayReads();
    for (int twice = 0; twice < 2; ++twice)
        for (const char* c : kResetReads) writeIgnored(c);
    CSm0Packet.setStartString("SM0");
}

// Does the same shared reads as Button146Click, but checks the writes of the table and does not
// set the start string of CSm0Packet.
void TPktForm1::BitBtn13Click() {
    writeIgnored("TC 1;");
    station_.clock.pause(20);
    ResetDisplayReads();
    for (int twice = 0; twice < 2; ++twice)
        for (const char* c : kResetReads)
            if (!write(c)) {
                // Stops at the first failure, so a dead port gives one dialog and not up to 32. It
                // is reported here and not thrown, so code that clicks the button is not told.
                station_.dialogs.error({}, QStringLiteral("Write error on the serial port."));
                return;
            }
}

// The smallest of the resets: it asks for the frequencies and "IF;" again but reads no filter
// values and does not run the kResetReads table.
void TPktForm1::ResetPCFreqReadout1Click() {
    writeIgnored("TC 1;");
    station_.clock.pause(20);
    AutoInfoStep();
    writeIgnored("CM0;");
    state.PctOn = false;
    for (const char* c : {"FA;", "FB;", "FC;", "IF;"}) writeIgnored(c);
}

// ---- polling ---------------------------------------------------------------------

void TPktForm1::Timer1Timer() {
    NotePoll();
    // Read once, so that one tick works with one mode throughout. In mode 0 a tick sends FA, FB,
    // FC, IF and SM0; mode 2 adds FW, IS and KS. With no mode selected "IF;" is left out.
    const int mode = RadioGroup2->itemIndex();
    for (const char* c : {"FA;", "FB;", "FC;"}) writeIgnored(c);
    if (mode == 2) writeIgnored("FW;");
    if (mode >= 0 && mode <= 5) writeIgnored("IF;");
    if (mode == 2) {
        writeIgnored("IS;");
        writeIgnored("KS;");
    }
    writeIgnored("SM0;");
}

// One polling stream, however often "ON" is pressed; it ends with StopPolling.
void TPktForm1::Button11Click() {
    // Must be cleared before the timer runs, because PollRadio switches the timer off on the first
    // tick that finds it set.
    state.StopPolling = false;
    PollTimer->setEnabled(true);
}

void TPktForm1::PollRadio() {
    // Stopping takes effect at the next tick: whoever wants polling to end sets the flag, and the
    // timer is switched off here.
    if (state.StopPolling) {
        PollTimer->setEnabled(false);
        return;
    }
    // Done before the test below, so the time keeps moving while polling is held back or the port
    // is closed.
    Label81->setCaption(station_.now().time().toString(QStringLiteral(" hh:mm")));
    // Button5Click checks CheckBox38 when packet is turned on and leaveTnc clears it, so these
    // reads stay off the port while the TNC has it. The timer keeps running and polling resumes by
    // itself.
    if (CheckBox38->checked() || !ComPort1->connected()) return;
    NotePoll();
    writeIgnored("IF;");
    station_.clock.pause(20);
    // Read after the pause, so a mode changed in the meantime decides which filter values are
    // asked for.
    const int mode = RadioGroup2->itemIndex();
    if (mode == 0 || mode == 1 || mode == 3) {
        writeIgnored("SH;");
        station_.clock.pause(50);
        writeIgnored("SL;");
    } else if (mode == 2 || mode == 5) {
        writeIgnored("FW;");
    }
}

} // namespace radio
