#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "PskDisplay.h"
#include "TSMeterX.h"
#include "TPskModemX.h"

using namespace zent;

namespace {

QApplication* app() {
    static int argc = 1;
    static char name[] = "test_psk_ui";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics (the test's mouse device) outlive it otherwise.
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

QVector<float> lineWithPeakAt(double hz) {
    QVector<float> v(512, -80.f);
    const int b = int(hz / (8000.0 / 1024) + 0.5);
    // A PSK31 idle: two lines 31 Hz apart around the carrier.
    v[b - 2] = v[b + 2] = -20.f;
    v[b - 1] = v[b + 1] = v[b] = -40.f;
    return v;
}

// A display on its modem, 481 pixels for 300-2700 Hz.
class PskDisplayTest : public ::testing::Test {
protected:
    PskDisplayTest() {
        d.setModem(&modem);
        d.resize(481, 100);
        modem.SetDisplayRange(300, 2700);
    }
    QApplication* application = app();  // before any widget
    TPskModemX modem;
    PskDisplay d;
};

}  // namespace

TEST_F(PskDisplayTest, ClickTunesTheChannelsAcrossTheDisplayRange) {
    QSignalSpy left(&modem, &TPskModemX::OnLButtonDown), right(&modem, &TPskModemX::OnRButtonDown);
    QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(240, 50));   // middle: 1500 Hz
    QTest::mouseClick(&d, Qt::RightButton, {}, QPoint(0, 50));    // left edge: 300 Hz
    QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(480, 50));   // right edge: 2700 Hz
    ASSERT_EQ(left.size(), 2);
    ASSERT_EQ(right.size(), 1);
    EXPECT_EQ(left[0][0].toInt(), 1500);
    EXPECT_EQ(left[1][0].toInt(), 2700);
    EXPECT_EQ(right[0][0].toInt(), 300);
    // Round trip of the mapping.
    EXPECT_NEAR(PskDisplay::pixelToHz(PskDisplay::hzToPixel(1234, 481, 300, 2700), 481, 300, 2700), 1234, 1e-9);
}

TEST_F(PskDisplayTest, ClickSnapsOntoANearbySignal) {
    d.addLine(lineWithPeakAt(1000));
    QSignalSpy left(&modem, &TPskModemX::OnLButtonDown);
    const int x = int(PskDisplay::hzToPixel(1012, 481, 300, 2700) + 0.5);
    QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(x, 50));
    ASSERT_EQ(left.size(), 1);
    EXPECT_NEAR(left[0][0].toInt(), 1000, 4);
    // Snapping off, or nothing that stands out: the click is taken as it is.
    modem.setChannelSnapRange(0, 0);
    QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(x, 50));
    EXPECT_NEAR(left[1][0].toInt(), 1012, 3);
    modem.setChannelSnapRange(0, 45);
    modem.displayClicked(2000, true, lineWithPeakAt(1000));
    EXPECT_EQ(left[2][0].toInt(), 2000);
}

TEST_F(PskDisplayTest, EveryModeDrawsWithAPalette) {
    d.resize(300, 80);
    for (int i = 0; i < 40; ++i) d.addLine(lineWithPeakAt(1000 + i));
    for (int mode : {0, 1, 2, 3}) {
        modem.setDisplayMode(mode);
        const QImage img = d.grab().toImage();
        EXPECT_EQ(img.width(), 300) << mode;
    }
    modem.setDisplayMode(7);  // not a mode: unchanged
    EXPECT_EQ(modem.DisplayMode(), 3);
}

TEST(TSMeterX, ClickSetsTheThresholdAndReportsIt) {
    app();
    TSMeterX m;
    m.resize(20, 101);
    QSignalSpy set(&m, &TSMeterX::OnSThreshSet), change(&m, &TSMeterX::OnSThreshChange);
    m.setSLevel(50);  // above the default 25: exceeded
    ASSERT_EQ(change.size(), 1);
    EXPECT_TRUE(change[0][1].toBool());
    QTest::mouseClick(&m, Qt::LeftButton, {}, QPoint(10, 25));  // 75 % up the bar
    ASSERT_EQ(set.size(), 1);
    EXPECT_EQ(set[0][0].toInt(), 75);
    EXPECT_EQ(m.SThreshold(), 75);
    ASSERT_EQ(change.size(), 2);
    EXPECT_FALSE(change[1][1].toBool());
    // The signal display ignores clicks.
    m.setMeterStyle(2);
    m.LoadChannelData(80u | (64u << 8) | (1u << 16));
    QTest::mouseClick(&m, Qt::LeftButton, {}, QPoint(10, 90));
    EXPECT_EQ(set.size(), 1);
    EXPECT_FALSE(m.grab().isNull());
}
