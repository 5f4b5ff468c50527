// The DX cluster window against a fake node on 127.0.0.1: login, the lines
// of the buttons, the node's streams (transcripts, split, over-long, Latin-1),
// drops, refusals, the spot lists, tuning and the DX Spots window.
#include "ClusterFixture.h"
#include "ClusterWindows.h"
#include "TestData.h"

#include <QLineEdit>
#include <QStyle>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zent;
using namespace zent::test;

TEST_F(ClusterWindow, LoginSendsTheCallsignLineAndKeepsAwake) {
    login();
    EXPECT_TRUE(node.received.startsWith("K2XYZ\r\n"));
    EXPECT_TRUE(waitFor([&] { return form().StatusBar1->panelText(0) == QLatin1String("Connected. - 127.0.0.1"); }));
    EXPECT_EQ(main.status, QStringLiteral("Connected. - 127.0.0.1"));
    EXPECT_EQ(keepAwake->events(), QStringList{QStringLiteral("acquire")});
    EXPECT_EQ(form().Label14->caption(), QStringLiteral("type  quit + ENTER or Send button to exit server: "));
    EXPECT_EQ(form().PageControl1->activePageIndex(), 5);
    // A second press keeps the one session.
    form().BitBtn1->click();
    QTest::qWait(50);
    EXPECT_EQ(node.connections, 1);
    EXPECT_EQ(node.lines(), QStringList{QStringLiteral("K2XYZ")});
}

// Without a station callsign the node would get an empty login and the spot
// list would drop every line: the window does not connect, says why (after
// the handler, as a posted box) and opens the station configuration.
TEST_F(ClusterWindow, NoCallsignAsksForItInsteadOfConnecting) {
    main.call = QStringLiteral("  ");
    form().BitBtn1->click();
    EXPECT_EQ(main.configurationOpened, 0) << "opened only once the handler has returned";
    EXPECT_TRUE(dialogs.texts().isEmpty());
    ASSERT_TRUE(waitFor([&] { return main.configurationOpened == 1 && !dialogs.texts().isEmpty(); }));
    EXPECT_EQ(dialogs.texts(), QStringList{TDXNMainForm::noCallsignText()});
    EXPECT_TRUE(dialogs.texts().first().contains(QStringLiteral("Preferences > General Configure")));
    EXPECT_EQ(form().StatusBar1->panelText(0), QStringLiteral("Not connected - no station callsign"));
    EXPECT_EQ(main.status, QStringLiteral("Not connected - no station callsign"));
    QTest::qWait(50);
    EXPECT_EQ(node.connections, 0);
    EXPECT_FALSE(form().connected());
    EXPECT_TRUE(keepAwake->events().isEmpty());
    // With the callsign set the same button logs in.
    main.call = QStringLiteral("K2XYZ");
    login();
    EXPECT_EQ(node.lines(), QStringList{QStringLiteral("K2XYZ")});
}

TEST_F(ClusterWindow, ButtonsSendTheirExactLines) {
    login();
    form().edtMESSAGE->setText(QStringLiteral("sh/dx"));
    form().Button9->click();
    EXPECT_TRUE(form().edtMESSAGE->text().isEmpty());
    form().edtMESSAGE->setText(QStringLiteral("show/wwv"));
    emit form().edtMESSAGE->returnPressed();   // Enter in the box
    form().Button5->click();
    EXPECT_FALSE(keepAwake->held());
    form().Button2->click();
    ASSERT_TRUE(waitFor([&] { return node.hangups == 1; }));
    EXPECT_EQ(node.lines(), (QStringList{"K2XYZ", "sh/dx", "show/wwv", "quit", "bye"}));
    EXPECT_EQ(form().Label14->caption(), QStringLiteral("Type directives here"));
}

TEST_F(ClusterWindow, ExitLogsOffAndDisconnects) {
    login();
    form().Exit2->trigger();
    ASSERT_TRUE(waitFor([&] { return node.hangups == 1; }));
    EXPECT_EQ(node.lines(), (QStringList{"K2XYZ", "quit", "quit"}));
    EXPECT_FALSE(keepAwake->held());
}

TEST_F(ClusterWindow, RealSessionTranscriptFillsTheViews) {
    login();
    node.send(QByteArray::fromStdString(test::readText(test::dataPath("dxspider_K2XYZ.raw"))));
    ASSERT_TRUE(waitFor([&] { return form().memRcvMessage->lineCount() == 17; }));
    EXPECT_EQ(form().ListBox2->count(), 3);
    EXPECT_EQ(form().Label18->caption(), QStringLiteral("SV1ABC"));
    EXPECT_EQ(form().Label31->caption(), QStringLiteral("144300.0"));
    EXPECT_EQ(form().ListBox2->itemIndex(), 2);   // "Auto Scroll"
    EXPECT_TRUE(form().ListBox2->itemText(0).endsWith(QLatin1String("0158Z")));   // bells trimmed
}

TEST_F(ClusterWindow, SplitOverlongAndLatinOneLines) {
    login();
    node.send("DX de K2XYZ:     14025.0  JA1X");
    QTest::qWait(30);
    node.send("YZ       cq\r\n");
    ASSERT_TRUE(waitFor([&] { return form().ListBox2->count() == 1; }));
    EXPECT_EQ(form().Label18->caption(), QStringLiteral("JA1XYZ"));

    node.send(QByteArray(200'000, 'A'));
    node.send("\r\nTo ALL de G3ABC: caf\xE9 <b>not bold</b>\r\n");
    ASSERT_TRUE(waitFor([&] { return form().memRcvMessage->lineCount() == 3; }));
    const QStringList lines = form().memRcvMessage->lines();
    EXPECT_EQ(lines[1].size(), qsizetype(kMaxLineBytes));
    EXPECT_EQ(lines[2], QStringLiteral("To ALL de G3ABC: caf\u00E9 <b>not bold</b>"));

    node.send("Name: <i>Hiram</i>\r\n");
    ASSERT_TRUE(waitFor([&] { return !form().Label37->caption().isEmpty(); }));
    EXPECT_EQ(form().Label37->caption(), QStringLiteral("<i>Hiram</i>"));
    EXPECT_EQ(form().Label37->textFormat(), Qt::PlainText);
}

TEST_F(ClusterWindow, DropReleasesKeepAwakeAndShowsDisconnected) {
    login();
    node.peer->close();
    ASSERT_TRUE(waitFor([&] { return form().StatusBar1->panelText(0) == QLatin1String("Disconnected. - 127.0.0.1"); }));
    EXPECT_EQ(keepAwake->events(), (QStringList{"acquire", "release"}));
    EXPECT_TRUE(form().BitBtn1->isEnabled());
    EXPECT_TRUE(dialogs.records().empty());
    // The operator enters again and gets a new session.
    form().BitBtn1->click();
    ASSERT_TRUE(waitFor([&] { return node.connections == 2 && node.lines().size() == 2; }));
}

TEST_F(ClusterWindow, RefusedConnectionAsksAndNoLeavesItToTheOperator) {
    writeFile(QStringLiteral("SpiderServer.txt"), {QStringLiteral("127.0.0.1:%1").arg(closedPort())});
    dialogs.answerNext(DialogButton::No);
    form().BitBtn1->click();
    ASSERT_TRUE(waitFor([&] { return dialogs.records().size() == 2; }));
    EXPECT_EQ(dialogs.records()[0].title, QStringLiteral("Host was not found or connection was refused."));
    EXPECT_EQ(dialogs.records()[0].text, QStringLiteral("Redirect to another Host (YES) or try again manually (answer NO)?"));
    EXPECT_EQ(dialogs.records()[1].text,
              QStringLiteral("Select a different Host manually then use Enter Web Cluster button."));
    EXPECT_EQ(form().StatusBar1->panelText(0), QStringLiteral("Disconnected - 127.0.0.1"));
    EXPECT_EQ(main.status, QStringLiteral("Disconnected - 127.0.0.1"));
    EXPECT_TRUE(keepAwake->events().isEmpty());
    EXPECT_TRUE(form().Button5->isEnabled());
}

TEST_F(ClusterWindow, RedirectAfterTheLastHostTakesTheFirst) {
    const quint16 dead = closedPort();
    writeFile(QStringLiteral("SpiderDX.txt"),
              {QStringLiteral("127.0.0.1:%1").arg(node.port()), QStringLiteral("127.0.0.1:%1").arg(dead)});
    writeFile(QStringLiteral("SpiderServer.txt"), {QStringLiteral("127.0.0.1:%1").arg(dead)});
    form().ComboBox6->setItemIndex(1);
    dialogs.answerNext(DialogButton::Yes);
    form().BitBtn1->click();
    ASSERT_TRUE(waitFor([&] { return node.lines().size() == 1; }));
    EXPECT_EQ(form().ComboBox6->itemIndex(), 0);
    EXPECT_EQ(form().edtPORT->text(), QString::number(node.port()));
    EXPECT_EQ(node.lines(), QStringList{QStringLiteral("K2XYZ")});
}

// A listening socket whose queue is full: further connects get no answer.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        for (int i = 0; i < 4; ++i) {
            int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
            fillers_.push_back(c);
        }
    }
    ~SilentPort() {
        for (int c : fillers_) ::close(c);
        ::close(fd_);
    }
    quint16 port() const { return port_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
    std::vector<int> fillers_;
};

TEST_F(ClusterWindow, NodeThatNeverAnswersTimesOutIntoTheQuestion) {
    SilentPort silent;
    writeFile(QStringLiteral("SpiderServer.txt"), {QStringLiteral("127.0.0.1:%1").arg(silent.port())});
    form().connectTimeoutMs = 300;
    dialogs.answerNext(DialogButton::No);
    form().BitBtn1->click();
    ASSERT_TRUE(waitFor([&] { return dialogs.records().size() == 2; }));
    EXPECT_EQ(dialogs.records()[0].title, QStringLiteral("Host was not found or connection was refused."));
    EXPECT_EQ(form().StatusBar1->panelText(0), QStringLiteral("Disconnected - 127.0.0.1"));
    EXPECT_FALSE(form().connected());
    EXPECT_TRUE(keepAwake->events().isEmpty());
}

TEST_F(ClusterWindow, MissingListFilesAreToldAndCreationGoesOn) {
    for (const char* f : {"SpiderDX.txt", "SpiderFilters.txt", "SDXcommands.txt", "SpiderServer.txt"})
        QFile::remove(folder() + QLatin1String(f));
    form();
    EXPECT_EQ(dialogs.texts(), (QStringList{"SpiderDX file is missing.", "SpiderFilters file is missing.",
                                            "SDXCommands file is missing.", "SpiderServer file is missing."}));
    form().edtHOST->setText(QStringLiteral("node.example"));
    form().FormClose();
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("SpiderServer.txt")));
}

TEST_F(ClusterWindow, HostChoiceAndServerFile) {
    EXPECT_EQ(form().Edit15->text(), QStringLiteral("FN31"));
    EXPECT_EQ(form().edtHOST->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(form().ComboBox6->count(), 3);
    form().ComboBox6->setItemIndex(2);
    form().ComboBox6Change();
    EXPECT_EQ(form().edtHOST->text(), QStringLiteral("gb7mbc.spoo.org"));
    // The host box shows a whole node name, also in a window of laptop size.
    form().resize(1366, 700);
    form().show();
    QCoreApplication::processEvents();
    EXPECT_GE(form().edtHOST->width(), form().edtHOST->fontMetrics().horizontalAdvance(form().edtHOST->text()));
    EXPECT_EQ(form().edtPORT->text(), QStringLiteral("8000"));
    // So does the port box a whole port number, frame and margins aside.
    {
        QLineEdit* port = form().edtPORT;
        const int frame = port->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, port);
        const QMargins m = port->textMargins();
        EXPECT_GE(port->width() - 2 * frame - m.left() - m.right() - 4,
                  port->fontMetrics().horizontalAdvance(QStringLiteral("65535")));
    }
    form().FormClose();
    EXPECT_EQ(readAnsiLines(folder() + QStringLiteral("SpiderServer.txt")).value(),
              QStringList{QStringLiteral("gb7mbc.spoo.org:8000")});
    form().edtPORT->setText(QStringLiteral("23"));
    EXPECT_EQ(form().Label13->caption(), QStringLiteral("AR-Cluster Port"));
    form().CheckBox10->setChecked(true);
    EXPECT_FALSE(form().CheckBox11->checked());
    EXPECT_EQ(form().ComboBox7->count(), 2);
    form().ComboBox7->setItemIndex(0);
    form().ComboBox7Change();
    EXPECT_EQ(form().edtHOST->text(), QStringLiteral("dxc.nc7j.com"));
    EXPECT_EQ(form().edtPORT->text(), QStringLiteral("23"));
}

TEST_F(ClusterWindow, DoubleClickTunesAndCtrlDeletes) {
    feed(spot("14025.0"));
    feed(spot("1296100.0", "DL0ABC"));
    form().ListBox2->setItemIndex(0);
    form().ListBox2DblClick();
    form().ListBox2->setItemIndex(1);
    form().ListBox2DblClick();
    EXPECT_EQ(main.written, (QStringList{"FA00014025000;", "FA01296100000;"}));
    EXPECT_EQ(clock.pauses(), (std::vector<int>{10, 10}));

    form().IsCtrlDown = [] { return true; };
    form().ListBox2->setItemIndex(0);
    form().ListBox2DblClick();
    EXPECT_EQ(form().ListBox2->count(), 1);
    EXPECT_EQ(main.written.size(), 2);

    form().Edit10->setText(QStringLiteral("JA1XYZ"));
    feed(spot("7003.5"));
    form().ListBox5->setItemIndex(0);
    form().ListBox5DblClick();
    EXPECT_EQ(main.written.last(), QStringLiteral("FA00007003500;"));
}

TEST_F(ClusterWindow, ClickTakesTheDxCall) {
    feed(spot("14025.0", "VP8/G3ABC"));
    feed("To ALL de G3ABC: hello");
    form().ListBox2->setItemIndex(0);
    form().ListBox2Click();
    EXPECT_EQ(form().LastDxCall, QStringLiteral("VP8/G3ABC"));
    EXPECT_EQ(form().Label18->caption(), QStringLiteral("VP8/G3ABC"));
}

TEST_F(ClusterWindow, BandCombosSetTheWindowIndependently) {
    form().ComboBox2->setItemIndex(5);   // "20"
    emit form().ComboBox2->activated(5);
    form().ComboBox8->setItemIndex(7);   // "15"
    emit form().ComboBox8->activated(7);
    EXPECT_EQ(form().BandLowHz, 14'000'000);
    EXPECT_EQ(form().BandHighHz, 21'450'000);
    EXPECT_EQ(form().Label32->caption(), QStringLiteral("14"));
    EXPECT_EQ(form().Label33->caption(), QStringLiteral("21.45"));
    form().CheckBox4->setChecked(true);
    EXPECT_EQ(form().CheckBox4->text(), QStringLiteral("Filter On"));
    for (const char* k : {"7003.5", "14025.0", "21074.0", "21450.1"}) feed(spot(k));
    EXPECT_EQ(form().ListBox2->count(), 2);
    form().CheckBox4->setChecked(false);
    EXPECT_EQ(form().BandLowHz, kDefaultBandLowHz);
    EXPECT_EQ(form().Label33->caption(), QStringLiteral("1300"));
    EXPECT_EQ(form().CheckBox4->text(), QStringLiteral("Filtered?"));
}

TEST_F(ClusterWindow, WithoutFilterTheEdgesStillDropNonSpotLines) {
    form().ComboBox2->setItemIndex(11);
    emit form().ComboBox2->activated(11);
    form().ComboBox8->setItemIndex(11);
    emit form().ComboBox8->activated(11);
    feed(spot("14025.0"));
    feed("To ALL de G3ABC: hello");
    EXPECT_EQ(form().ListBox2->count(), 1);
}

TEST_F(ClusterWindow, AlertsPlayTheirSounds) {
    form().Edit10->setText(QStringLiteral("JA1XYZ"));
    form().CheckBox5->setChecked(true);
    form().SCheckBox9->setChecked(false);
    feed(spot("14025.0"));
    EXPECT_EQ(sounds.played(), (QStringList{"chord.wav", "chimes.wav"}));
    EXPECT_EQ(form().ListBox5->count(), 1);
    EXPECT_EQ(form().ListBox2->itemIndex(), 0);
}

TEST_F(ClusterWindow, DxSpotsWindowFollowsTheSpotList) {
    form().DXClusterWindow1->trigger();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Wait for the DXCluster to populate the spots then try again."));
    feed(spot("14025.0"));
    form().DXClusterWindow1->trigger();
    EXPECT_TRUE(form().CheckBox8->checked());
    EXPECT_TRUE(display.isVisible());
    feed(spot("7003.5"));
    EXPECT_EQ(display.ListBox1->count(), 2);
    EXPECT_EQ(display.ListBox1->itemIndex(), 1);
    display.ListBox1DblClick();
    EXPECT_EQ(main.written, QStringList{QStringLiteral("FA00007003500;")});
    display.Exit1Click();
    EXPECT_FALSE(form().CheckBox8->checked());
    EXPECT_FALSE(display.isVisible());
    display.ClearALLMainDXCluster1->trigger();
    EXPECT_EQ(form().ListBox2->count(), 0);
}

TEST_F(ClusterWindow, SpotRateOverTheMeasuredMinute) {
    for (int i = 0; i < 3; ++i) feed(spot("14025.0"));
    form().startSpotRate();
    EXPECT_EQ(form().Label4->caption(), QStringLiteral("Calculating"));
    EXPECT_TRUE(form().Timer3->enabled());
    for (int i = 0; i < 12; ++i) feed(spot("7003.5"));
    clock.advance(60'000);
    form().Timer3->trigger();
    EXPECT_EQ(form().Label4->caption(), QStringLiteral("Spots -15 Rate:12 per minute"));
    EXPECT_FALSE(form().Timer3->enabled());
}

TEST_F(ClusterWindow, OtherWindowsMayComeLater) {
    form().setDisplayWindow(nullptr);
    feed(spot("14025.0"));
    form().CheckBox8->setChecked(true);
    form().DXClusterWindow1->trigger();
    EXPECT_EQ(form().ListBox2->count(), 1);
    form().setDisplayWindow(&display);
    feed(spot("7003.5"));
    EXPECT_EQ(display.ListBox1->count(), 2);
}

TEST_F(ClusterWindow, SpotListIsBounded) {
    for (int i = 0; i < TDXNMainForm::kMaxListLines + 10; ++i) feed(spot("14025.0"));
    EXPECT_EQ(form().ListBox2->count(), TDXNMainForm::kMaxListLines);
}

TEST_F(ClusterWindow, KeepAwakeUnavailableIsToldOnce) {
    keepAwake->setFailing(true, QStringLiteral("no system bus"));
    login();
    EXPECT_EQ(form().StatusBar1->panelText(1), QStringLiteral("Keep-awake not available: no system bus"));
    form().StatusBar1->setPanelText(1, {});
    form().Button5->click();
    form().edtMESSAGE->setText(form().stationCall());
    critical.setIsCritical(true);
    EXPECT_TRUE(form().StatusBar1->panelText(1).isEmpty());
    EXPECT_TRUE(dialogs.records().empty());
}

TEST_F(ClusterWindow, WindowsMadeTogetherShareTheConfiguredCallsign) {
    writeFile(QStringLiteral("ZENT2.cfg"), {QStringLiteral("N1ABC")});
    struct LogBackend : KeepAwakeBackend {
        QStringList* log;
        explicit LogBackend(QStringList* l) : log(l) {}
        bool acquire(QString*) override { *log << QStringLiteral("acquire"); return true; }
        void release() override { *log << QStringLiteral("release"); }
    };
    QStringList log;
    auto ka = std::make_unique<LogBackend>(&log);
    {
        ClusterWindows windows(main, dialogs, clock, dir.path(), nullptr, nullptr, std::move(ka),
                               std::make_unique<RecordingAlerts>());
        EXPECT_EQ(main.call, QStringLiteral("N1ABC"));
        EXPECT_EQ(windows.DXNMainForm.Label30->caption(), QStringLiteral("N1ABC"));
        windows.DXNMainForm.BitBtn1->click();
        ASSERT_TRUE(waitFor([&] { return node.lines().size() == 1; }));
        EXPECT_EQ(node.lines(), QStringList{QStringLiteral("N1ABC")});
        EXPECT_EQ(log, QStringList{QStringLiteral("acquire")});
    }
    // Ending the program while logged in withdraws the request.
    EXPECT_EQ(log, (QStringList{"acquire", "release"}));
}
