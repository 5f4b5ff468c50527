// The Remote C tab and the second port's RTS keying, with the simulated radio
// on the CAT port, a recording fake on the second port and a fake launcher;
// and the system-wide hot keys through a fake grab.
#include "Bench.h"
#include "PortSetupDialog.h"

#include <QFile>
#include <QShortcut>
#include <QTest>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;
using Ev = zent::FakeSerialTransport::Event;

namespace {

struct Remote {
    explicit Remote(Link link = Link::Radio) : bench(zent::sim::Model::TS2000, link) {}
    void create() {
        bench.create();
        m().PageControl1->setTabVisible(m().tabSheet(16), true);
        m().show();
        bench.settle();
    }
    TPktForm1& m() { return bench.main(); }
    void engage() {
        m().CheckBox17->setChecked(true);
        bench.dialogs.clear();
    }
    void showTab() {
        m().PageControl1->setActivePage(m().tabSheet(8));
        m().PageControl1->setActivePage(m().tabSheet(16));
    }
    // The second port's RTS changes, in order.
    std::vector<bool> rtsChanges() const {
        std::vector<bool> out;
        for (const Ev& e : bench.keying->events())
            if (e.kind == Ev::Rts) out.push_back(e.on);
        return out;
    }
    Bench bench;
};

// The setup dialog on screen (closed ones wait for deletion).
zent::PortSetupDialog* openDialog(TPktForm1& m) {
    for (auto* d : m.findChildren<zent::PortSetupDialog*>())
        if (d->isVisible()) return d;
    return nullptr;
}

} // namespace

TEST(RemoteTab, RemoteOnOffEnablesTheControls) {
    Remote r;
    r.create();
    for (QWidget* w : std::initializer_list<QWidget*>{r.m().Button227, r.m().Button229, r.m().CheckBox42, r.m().CheckBox43})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(r.m().SButton3->isEnabled());
    r.m().CheckBox17->setChecked(true);
    EXPECT_EQ(r.m().Label130->caption(), "Remote Controls Engaged");
    EXPECT_EQ(r.bench.dialogs.last()->text,
              "By default, the controls on this panel are disabled.  When checked, this control enables the controls.");
    EXPECT_TRUE(r.m().Button227->isEnabled());
    r.m().CheckBox17->setChecked(false);
    EXPECT_EQ(r.m().Label130->caption(), "Remote Controls Dis-engaged");
    EXPECT_FALSE(r.m().SButton3->isEnabled());
}

TEST(RemoteTab, ThePortClosesAndReopensWithTheShortReset) {
    Remote r;
    r.create();
    r.engage();
    r.bench.mark();
    r.m().Button227->click();
    EXPECT_FALSE(r.m().ComPort1->connected());
    EXPECT_EQ(r.m().Label129->caption(), "Radio/PC Talking Disabled");
    EXPECT_TRUE(r.bench.sent().empty());
    r.m().Button227->click();
    EXPECT_TRUE(r.m().ComPort1->connected());
    EXPECT_EQ(r.m().Label129->caption(), "Radio/PC Talking Enabled");
    EXPECT_EQ(r.bench.sent(), (Transcript{"TC 1;", "AI2;", "CM0;", "FA;", "FB;", "FC;", "IF;"}));
    EXPECT_TRUE(r.bench.dialogs.last()->text.startsWith("By default, ZENT provides communication"));
}

TEST(RemoteTab, WithAutoInformationOffOnlyTheMessage) {
    Remote r;
    r.create();
    r.engage();
    r.m().CheckBox13->setChecked(true);
    r.bench.mark();
    r.m().Button227->click();
    EXPECT_TRUE(r.m().ComPort1->connected());
    EXPECT_TRUE(r.bench.sent().empty());
    EXPECT_EQ(r.bench.dialogs.last()->text, "If AI is off, you must turn it on to use this control. ");
    r.m().CheckBox13->setChecked(false);
}

TEST(RemoteTab, TransmitInhibitAndTheSwrAlarmSwitch) {
    Remote r;
    r.create();
    r.engage();
    r.bench.mark();
    r.m().CheckBox43->setChecked(true);
    EXPECT_EQ(r.m().Label128->caption(), "Inhibited");
    EXPECT_EQ(r.bench.dialogs.last()->text,
              "To prevent accidental keying of the transmitter, set TX inhibit ON when idle.");
    r.m().CheckBox43->setChecked(false);
    EXPECT_EQ(r.m().Label128->caption(), "Not Inhibited");
    EXPECT_EQ(r.bench.dialogs.last()->text, "Default mode for TX inhibit, MENU #54.");
    EXPECT_EQ(r.bench.sent(), (Transcript{"EX05400001;", "EX05400000;"}));
    r.m().CheckBox42->setChecked(true);
    EXPECT_EQ(r.m().Label127->caption(), "SWR AUTO Disabled");
    r.m().CheckBox42->setChecked(false);
    EXPECT_EQ(r.m().Label127->caption(), "SWR AUTO");
    // The real box, no stand-in beside the frequency.
    EXPECT_EQ(r.m().findChildren<zent::CheckBox*>(QStringLiteral("CheckBox42")).size(), 1);
    EXPECT_TRUE(!r.m().AnswerPanel || !r.m().AnswerPanel->findChild<QWidget*>(QStringLiteral("CheckBox42")));
}

TEST(RemoteTab, PttIsReleasedOnEveryWayOut) {
    struct Case { const char* way; };
    for (const char* way : {"release", "limit", "close"}) {
        Remote r;
        r.create();
        r.m().PttTimeLimitMs = 30;
        r.bench.mark();
        r.m().Button145->click();
        EXPECT_EQ(r.m().Button145->caption(), "PTT Transmit");
        EXPECT_TRUE(r.m().Transmitting());
        if (std::string(way) == "release") r.m().ReleasePtt();
        // The limit runs on the wall clock: wait for it, however slow the machine.
        else if (std::string(way) == "limit") EXPECT_TRUE(QTest::qWaitFor([&] { return !r.m().Transmitting(); }, 5000));
        else r.m().close();
        const Transcript sent = r.bench.sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), "TX;") << way;
        EXPECT_NE(std::find(sent.begin(), sent.end(), "RX;"), sent.end()) << way;
        EXPECT_EQ(r.m().Button145->caption() == "PTT Receive", std::string(way) != "close") << way;
    }
}

TEST(RemoteTab, SecondPortRtsKeysAndDropsAtTheLimitAndAtClose) {
    Remote r;
    r.create();
    r.m().Button228->click();   // not set up yet: only the message
    EXPECT_TRUE(r.bench.dialogs.last()->text.startsWith("You have not set up a second serial/com port"));
    EXPECT_FALSE(r.bench.keying->isOpen());
    r.m().ComPort2->setPort(QStringLiteral("/dev/ttyUSB5"));
    r.m().CheckBox41->setChecked(true);
    ASSERT_TRUE(r.bench.keying->isOpen());
    EXPECT_EQ(r.bench.keying->settings().device, "/dev/ttyUSB5");
    // Opened with the line down before anything else.
    ASSERT_GE(r.bench.keying->events().size(), 2u);
    EXPECT_EQ(r.bench.keying->events()[0].kind, Ev::Open);
    EXPECT_EQ(r.bench.keying->events()[1].kind, Ev::Rts);
    EXPECT_FALSE(r.bench.keying->events()[1].on);
    r.bench.keying->clearEvents();

    r.m().Button218->click();
    EXPECT_TRUE(r.bench.keying->rts());
    EXPECT_EQ(r.m().Button218->caption(), "RTS OFF");
    EXPECT_EQ(r.m().Panel25->caption(), "RTS on");
    r.m().Button218->click();
    EXPECT_FALSE(r.bench.keying->rts());
    r.m().Button228->click();
    EXPECT_EQ(r.m().Button228->caption(), "Turn ON");
    EXPECT_TRUE(r.bench.keying->rts());
    r.m().Button228->click();
    EXPECT_FALSE(r.bench.keying->rts());
    EXPECT_EQ(r.rtsChanges(), (std::vector<bool>{true, false, true, false}));

    // Left keyed: it ends by itself.
    r.m().PttTimeLimitMs = 30;
    r.m().Button228->click();
    ASSERT_TRUE(r.bench.keying->rts());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !r.bench.keying->rts(); }, 5000));
    EXPECT_EQ(r.m().Button228->caption(), "OFF");

    // Keyed when the option goes: the port closes with the line down.
    r.m().PttTimeLimitMs = 60'000;
    r.m().Button218->click();
    ASSERT_TRUE(r.bench.keying->rts());
    r.m().CheckBox41->setChecked(false);
    EXPECT_FALSE(r.bench.keying->isOpen());
    EXPECT_FALSE(r.bench.keying->rts());
    EXPECT_TRUE(r.m().Button218->isHidden());

    // Keyed when the program closes.
    r.m().CheckBox41->setChecked(true);
    r.m().Button228->click();
    ASSERT_TRUE(r.bench.keying->rts());
    r.m().close();
    EXPECT_FALSE(r.bench.keying->isOpen());
    EXPECT_FALSE(r.bench.keying->rts());
}

TEST(RemoteTab, TheRadiosOwnPortKeptInTheDialogUnchecksTheOption) {
    Remote r;
    r.create();
    ASSERT_EQ(r.m().ComPort2->deviceName(), r.m().ComPort1->deviceName());
    r.bench.dialogs.clear();
    r.m().CheckBox41->setChecked(true);
    EXPECT_EQ(r.bench.dialogs.last()->text, "Can not use the same port as the port used to control the radio. Please "
                                            "select another port if possible.");
    auto* d = openDialog(r.m());
    ASSERT_NE(d, nullptr);
    d->accept();   // the same port kept
    EXPECT_EQ(r.bench.dialogs.last()->text, "A required additional serial port was not found. You have insufficient "
                                            "hardware to use this feature.");
    EXPECT_FALSE(r.m().CheckBox41->checked());
    EXPECT_TRUE(r.m().Button218->isHidden());
    EXPECT_TRUE(r.m().Button219->isHidden());
    EXPECT_FALSE(r.bench.keying->isOpen());

    // Another port chosen: the option stays, the port waits for "Port".
    r.m().CheckBox41->setChecked(true);
    d = openDialog(r.m());
    ASSERT_NE(d, nullptr);
    d->setChosenPort(QStringLiteral("/dev/ttyUSB7"));
    d->accept();
    EXPECT_TRUE(r.m().CheckBox41->checked());
    EXPECT_FALSE(r.bench.keying->isOpen());
    r.m().Button219->click();
    d = openDialog(r.m());
    ASSERT_NE(d, nullptr);
    d->accept();
    EXPECT_TRUE(r.bench.keying->isOpen());
    EXPECT_FALSE(r.bench.keying->rts());
}

TEST(RemoteTab, OutsideProgramsStartThroughTheLauncher) {
    Remote r;
    const QString program = QDir(r.bench.dir.path()).filePath(QStringLiteral("remote-access"));
    r.bench.writeFile(QStringLiteral("remote-access"), {QStringLiteral("#!/bin/sh")});
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    r.bench.writeFile(QStringLiteral("OutsidePrograms.txt"),
                      {program, QDir(r.bench.dir.path()).filePath(QStringLiteral("no-such-voice"))});
    r.create();
    r.showTab();
    EXPECT_EQ(r.m().RemoteAccessProgram, program);
    r.bench.dialogs.clear();
    r.m().SButton3->click();
    ASSERT_EQ(r.bench.launcher.started.size(), 1u);
    EXPECT_EQ(r.bench.launcher.started[0], (zent::LaunchRequest{program, {}, {}}));
    EXPECT_TRUE(r.bench.dialogs.records().empty());
    r.m().SButton4->click();
    EXPECT_EQ(r.bench.dialogs.last()->text, "Could not find Skype. If you have the software on this PC, you must "
                                            "provide a path manually in the OutsidePrograms.txt file.");
    r.m().sButton6->click();
    EXPECT_EQ(r.bench.dialogs.last()->text, "Could not find IP Sound. If you have the software on this PC, you must "
                                            "provide a path manually in the OutsidePrograms.txt file.");
    r.bench.launcher.failStart = true;
    r.m().SButton3->click();
    EXPECT_EQ(r.bench.dialogs.last()->text, "Could not start " + program + ".");
    EXPECT_EQ(r.bench.launcher.started.size(), 1u);
    // A file that cannot run is no program.
    r.bench.launcher.failStart = false;
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner);
    r.m().SButton3->click();
    EXPECT_EQ(r.bench.dialogs.last()->text, "Could not find LogMeIn. If you have the software on this PC, you must "
                                            "provide a path manually in the OutsidePrograms.txt file.");
    EXPECT_EQ(r.bench.launcher.started.size(), 1u);
}

TEST(RemoteTab, NoOutsideProgramsFileMeansNoProgramsAndNoErrorBox) {
    Remote r;
    r.create();
    r.bench.dialogs.clear();
    r.showTab();
    r.showTab();
    EXPECT_TRUE(r.bench.dialogs.records().empty());
    r.m().SButton3->click();
    EXPECT_EQ(r.bench.dialogs.last()->text, "Could not find LogMeIn. If you have the software on this PC, you must "
                                            "provide a path manually in the OutsidePrograms.txt file.");
    EXPECT_TRUE(r.bench.launcher.started.empty());
}

TEST(RemoteTab, TheDataStreamIsShownClearedAndSavedInTheStationFolder) {
    Remote r;
    r.create();
    r.m().CheckBox44->setChecked(true);
    EXPECT_TRUE(r.m().ComTerminal2->isEnabled());
    ASSERT_TRUE(r.bench.radio.frontPanel("FA00007074000;", r.bench.clock.nowMs()));
    for (int i = 0; i < 5; ++i) r.bench.settle();
    ASSERT_GT(r.m().Memo13->lineCount(), 0);
    r.m().Button234->click();
    const auto saved = r.bench.readFile(QStringLiteral("datastream.txt"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, r.m().Memo13->lines());
    r.m().Button233->click();
    EXPECT_TRUE(r.m().Memo13->text().isEmpty());
    r.m().CheckBox44->setChecked(false);
    EXPECT_FALSE(r.m().ComTerminal2->isEnabled());
}

// ---- system-wide hot keys ------------------------------------------------------------

TEST(HotKeys, EachGrabbedKeyReachesItsTuningHandler) {
    Remote r;
    zent::FakeHotKeyGrab* fake = nullptr;
    r.bench.station.hotKeyGrab = [&fake] {
        auto g = std::make_unique<zent::FakeHotKeyGrab>();
        fake = g.get();
        return g;
    };
    r.create();
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->grabbedCount(), 4);
    r.m().hide();   // no window of the program has the keyboard
    struct Case { int id; const char* command; };
    for (const Case& c : {Case{1, "BU;"}, Case{2, "BD;"}, Case{3, "DN01;"}, Case{4, "UP01;"}}) {
        r.bench.mark();
        ASSERT_TRUE(fake->press(c.id));
        const Transcript sent = r.bench.sent();
        ASSERT_FALSE(sent.empty()) << c.id;
        EXPECT_EQ(sent.front(), c.command) << c.id;
    }
    r.m().close();
    EXPECT_EQ(r.m().findChild<QShortcut*>(QStringLiteral("HotKey1")), nullptr);
}

TEST(HotKeys, AKeyHeldElsewhereSaysSoOnceAndKeepsTheShortcut) {
    Remote r;
    r.bench.station.hotKeyGrab = [] {
        auto g = std::make_unique<zent::FakeHotKeyGrab>();
        g->held = {Qt::Key_Left};
        return g;
    };
    r.create();
    int told = 0;
    for (const QString& t : r.bench.dialogs.texts()) told += t == "Unable to assign Ctrl-Left as hotkey.";
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(r.bench.dialogs.texts().contains("Unable to assign Ctrl-Right as hotkey."));
    auto* shortcut = r.m().findChild<QShortcut*>(QStringLiteral("HotKey3"));
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->key(), QKeySequence(Qt::CTRL | Qt::Key_Left));
    r.bench.mark();
    emit shortcut->activated();
    ASSERT_FALSE(r.bench.sent().empty());
    EXPECT_EQ(r.bench.sent().front(), "DN01;");
}

// Another program holds the keys, and the operator's session ends while the
// first of the four messages is up: no further message, and the start ends
// there, before the port is opened (no power-on burst reaches the radio).
TEST(HotKeys, AnEndingWhileAHotKeyMessageIsUpEndsTheStartAtOnce) {
    Remote r;
    r.bench.station.hotKeyGrab = [] {
        auto g = std::make_unique<zent::FakeHotKeyGrab>();
        g->held = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
        return g;
    };
    // The signal comes while the Ctrl-Up message waits for the operator.
    r.bench.station.endRequested = [&r] {
        return r.bench.dialogs.texts().contains("Unable to assign Ctrl-Up as hotkey.");
    };
    r.bench.create();
    EXPECT_EQ(r.bench.dialogs.texts(), QStringList{"Unable to assign Ctrl-Up as hotkey."});
    EXPECT_TRUE(r.bench.sent().empty()) << r.bench.sent().front();
    EXPECT_FALSE(r.m().ComPort1->connected());
    EXPECT_EQ(r.m().sButton1->caption(), "Wait");
}

TEST(HotKeys, WithoutAGlobalGrabTheStatusBarSaysSo) {
    Remote r;
    r.bench.station.hotKeyGrab = [] { return std::unique_ptr<zent::HotKeyGrab>(); };
    r.create();
    EXPECT_EQ(r.m().StatusBar1->currentMessage(), "The Ctrl+arrow hot keys act only while a ZENT2 window has focus.");
    EXPECT_NE(r.m().findChild<QShortcut*>(QStringLiteral("HotKey4")), nullptr);
}
