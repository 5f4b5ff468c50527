// The DX dashboard of the main window against a fake cluster node on the
// loopback: connecting, the status label, the spots window, and the menu
// items that open the cluster window and the web map.
#include "Bench.h"
#include "ClusterFixture.h"
#include "DConfig.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

namespace radio::test {
namespace {

// A cluster node's spot line for `khz`.
std::string spotLine(const std::string& khz, const std::string& call = "JA1XYZ") {
    std::string s = "DX de W1AW:    ";
    s += std::string(9 - khz.size(), ' ') + khz + "  " + call;
    s.resize(std::max<std::size_t>(s.size(), 75), ' ');
    return s + "1234Z";
}

class DxPanel : public ::testing::Test {
protected:
    void SetUp() override {
        bench.writeFile("SpiderServer.txt", {QStringLiteral("127.0.0.1:%1").arg(node.port())});
        bench.writeFile("ZENT2.cfg", {"W1ABC"});
        bench.create();
        m().InternetConnected = [this] { return online; };
    }
    TPktForm1& m() { return bench.main(); }
    TDXNMainForm& dx() { return *bench.windows->DXNMainForm; }
    void connect() {
        m().Button247->click();
        ASSERT_TRUE(zent::test::waitFor([&] { return dx().connected(); }));
    }

    Bench bench;
    zent::test::FakeNode node;
    bool online = true;
};

TEST_F(DxPanel, ConnectShowsTheConnectionButtonsAndTheStatus) {
    // Idle: only "DXCluster" of the connection buttons.
    EXPECT_FALSE(m().Button247->isHidden());
    for (QWidget* w : std::initializer_list<QWidget*>{m().Button248, m().Button244, m().Button245, m().Button246,
                                                      m().Button249, m().Label136, m().Button8, m().Button221})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    connect();
    EXPECT_EQ(node.connections, 1);
    EXPECT_TRUE(m().Button247->isHidden());
    for (QWidget* w : std::initializer_list<QWidget*>{m().Button248, m().Button244, m().Button245, m().Button246,
                                                      m().Button249, m().Label136, m().Button8, m().Button221})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(m().Label98->caption().startsWith("Connected.")) << m().Label98->caption().toStdString();
    EXPECT_TRUE(dx().isMinimized());
    // The login went out to the node.
    ASSERT_TRUE(zent::test::waitFor([&] { return !node.lines().isEmpty(); }));
    EXPECT_EQ(node.lines().first(), "W1ABC");

    // While connected the menu's cluster item only says so.
    bench.dialogs.clear();
    m().SpiderWeb1->trigger();
    ASSERT_EQ(bench.dialogs.texts().size(), 1);
    EXPECT_TRUE(bench.dialogs.texts()[0].startsWith("DXCluster is active."));
    QTest::qWait(50);
    EXPECT_EQ(node.connections, 1);

    // "Exit DXCluster" ends the session and goes back to idle.
    m().Button248->click();
    ASSERT_TRUE(zent::test::waitFor([&] { return node.hangups == 1; }));
    EXPECT_FALSE(dx().connected());
    EXPECT_FALSE(m().Button247->isHidden());
    EXPECT_TRUE(m().Button248->isHidden());
    EXPECT_FALSE(m().Panel26->isHidden());
    EXPECT_FALSE(dx().isVisible());
    ASSERT_TRUE(zent::test::waitFor([&] { return m().Label98->caption().startsWith("Disconnected"); }));
}

TEST_F(DxPanel, SpotsWaitForSpotsThenToggleTheWindow) {
    TDisplayWindow& spots = *bench.windows->DisplayWindow;
    m().Button244->click();
    EXPECT_EQ(bench.dialogs.texts(), QStringList{"Wait for the DXCluster to populate the spots then try again."});
    EXPECT_FALSE(spots.isVisible());
    dx().HandleLine(spotLine("14025.0"));
    dx().HandleLine(spotLine("7005.0", "DL1ABC"));
    m().Button244->click();
    EXPECT_TRUE(spots.isVisible());
    EXPECT_EQ(spots.ListBox1->items(), dx().ListBox2->items());
    m().Button244->click();
    EXPECT_FALSE(spots.isVisible());
    EXPECT_EQ(bench.dialogs.texts().size(), 1);
}

TEST_F(DxPanel, AutoUpdateTogglesTheFiveMinuteTimerAndDrawsTheMaps) {
    connect();
    dx().HandleLine(spotLine("14025.0"));
    zent::Timer& timer = *dx().Timer2;
    ASSERT_FALSE(timer.enabled());
    m().Button246->click();
    EXPECT_EQ(m().Button246->caption(), "Auto is ON ");
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 300060);
    // The spots file is written by the automatic update.
    EXPECT_TRUE(bench.fileExists("spots.txt"));
    m().Button246->click();
    EXPECT_EQ(m().Button246->caption(), "Auto is OFF");
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timer.interval(), 300060);
    // "Update" copies the spots into the DX Spots window.
    m().Button245->click();
    EXPECT_EQ(bench.windows->DisplayWindow->ListBox1->items(), dx().ListBox2->items());
}

TEST_F(DxPanel, DashboardAndWindowStateToggles) {
    m().Button242->click();
    EXPECT_TRUE(m().Panel26->isHidden());
    EXPECT_TRUE(m().Button8->isHidden());
    m().Button242->click();
    EXPECT_FALSE(m().Panel26->isHidden());
    EXPECT_FALSE(m().Button8->isHidden());

    dx().show();
    m().Button221->click();
    EXPECT_TRUE(dx().windowState() & Qt::WindowMinimized);
    m().Button221->click();
    EXPECT_EQ(dx().windowState() & Qt::WindowMinimized, 0);

    m().Button8->click();
    EXPECT_TRUE(bench.windows->FreqChartFm->isVisible());
}

TEST_F(DxPanel, MenuItemsOpenTheClusterWindowAndTheWebMap) {
    // Nothing while the start panel shows.
    m().PSK1->trigger();
    m().DXSpots1->trigger();
    EXPECT_FALSE(dx().isVisible());
    m().Panel1->hide();
    m().PSK1->trigger();
    EXPECT_TRUE(dx().isVisible());
    EXPECT_TRUE(bench.dialogs.texts().isEmpty());
    m().PSK1->trigger();
    EXPECT_EQ(bench.dialogs.texts(), QStringList{"Spotweave is already running"});

    bench.dialogs.clear();
    online = false;
    m().DXGoogleMaps1->trigger();
    m().SpiderWeb1->trigger();
    EXPECT_EQ(bench.dialogs.texts().size(), 2);
    EXPECT_TRUE(bench.dialogs.texts()[0].startsWith("Your PC needs to be actively connected to the Internet"));
    EXPECT_FALSE(bench.windows->DXfunctionsMap->isVisible());
    EXPECT_EQ(node.connections, 0);

    // (The web map itself is not shown here: it would start the web engine.)
    online = true;
    m().DXSpots1->trigger();
    ASSERT_TRUE(zent::test::waitFor([&] { return node.connections == 1; }));
    EXPECT_TRUE(bench.windows->FreqChartFm->isVisible());
}

// A minimized cluster window is running but out of sight: its menu items
// bring it back (restored and in front) instead of doing nothing.
TEST_F(DxPanel, MenuItemsBringBackAMinimizedClusterWindow) {
    m().Panel1->hide();
    dx().show();
    dx().setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(dx().isMinimized());
    m().PSK1->trigger();
    EXPECT_FALSE(dx().isMinimized());
    EXPECT_TRUE(dx().isVisible());
    EXPECT_TRUE(bench.dialogs.texts().isEmpty()) << "not 'already running' for a window out of sight";

    dx().setWindowState(Qt::WindowMinimized);
    m().SpiderWeb1->trigger();
    EXPECT_FALSE(dx().isMinimized());
    ASSERT_TRUE(zent::test::waitFor([&] { return dx().connected(); }));
}

// Connecting without a callsign: no session, the reason, and the station
// configuration opened for it (the window of Preferences > General Configure).
TEST_F(DxPanel, ConnectWithoutACallsignOpensTheStationConfiguration) {
    m().Label32->setCaption(QString());
    bench.dialogs.clear();
    m().Button247->click();
    ASSERT_TRUE(zent::test::waitFor([&] { return bench.windows->ConfigForm1->isVisible(); }));
    ASSERT_TRUE(zent::test::waitFor([&] { return !bench.dialogs.texts().isEmpty(); }));
    EXPECT_EQ(bench.dialogs.texts(), QStringList{TDXNMainForm::noCallsignText()});
    EXPECT_EQ(m().Label98->caption(), "Not connected - no station callsign");
    QTest::qWait(50);
    EXPECT_EQ(node.connections, 0);
}

} // namespace
} // namespace radio::test
