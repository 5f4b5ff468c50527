// The plot panel: property fix-ups, grid intervals, points and the rendered picture.
#include "Plotpanel.h"

#include <gtest/gtest.h>

#include <QApplication>

using namespace zent;

namespace {

QApplication* app() {
    static int argc = 1;
    static char name[] = "test_plot_panel";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return &a;
}

class PlotPanel : public ::testing::Test {
protected:
    void SetUp() override {
        owner = std::make_unique<QWidget>();
        panel = std::make_unique<TPlotPanel>(owner.get());
    }
    // 100 by 100 pixels for 0..100 on both axes, the grid out of sight.
    void oneUnitPerPixel() {
        panel->resize(100, 100);
        panel->setGridColor(Qt::white);
        panel->setXMin(0);
        panel->setXMax(100);
        panel->setYMin(0);
        panel->setYMax(100);
    }
    bool black(int x, int y) const { return panel->PlotBMP().pixel(x, y) == qRgb(0, 0, 0); }
    QApplication* a = app();
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<TPlotPanel> panel;
};

}  // namespace

TEST_F(PlotPanel, IsMadeWithoutAnyPictureFileAtItsDefaults) {
    EXPECT_EQ(panel->size(), QSize(300, 200));
    EXPECT_EQ(panel->parentWidget(), owner.get());
    EXPECT_EQ(panel->PlotBMP().size(), QSize(300, 200));
    EXPECT_EQ(panel->XMin(), 0);
    EXPECT_EQ(panel->XMax(), 10);
    EXPECT_EQ(panel->YMin(), -1);
    EXPECT_EQ(panel->YMax(), 1);
    EXPECT_EQ(panel->PlotMode(), TPlotPanel::pmLine);
}

TEST_F(PlotPanel, RangeWritesKeepMinBelowMax) {
    struct Case {
        const char* what;
        std::function<void(TPlotPanel&)> write;
        double xmin, xmax, ymin, ymax;
    } cases[] = {
        {"XMin above XMax", [](TPlotPanel& p) { p.setXMax(3); p.setXMin(5); }, 5, 6, -1, 1},
        {"XMax below XMin", [](TPlotPanel& p) { p.setXMin(5); p.setXMax(2); }, 1, 2, -1, 1},
        {"XMin equal to XMax", [](TPlotPanel& p) { p.setXMin(10); }, 10, 11, -1, 1},
        {"YMin above YMax", [](TPlotPanel& p) { p.setYMin(4); }, 0, 10, 4, 5},
        {"YMax below YMin", [](TPlotPanel& p) { p.setYMax(-3); }, 0, 10, -4, -3},
        {"a valid range is kept", [](TPlotPanel& p) { p.setXMin(-180); p.setXMax(180); }, -180, 180, -1, 1},
    };
    for (const auto& c : cases) {
        TPlotPanel p(owner.get());
        c.write(p);
        EXPECT_EQ(p.XMin(), c.xmin) << c.what;
        EXPECT_EQ(p.XMax(), c.xmax) << c.what;
        EXPECT_EQ(p.YMin(), c.ymin) << c.what;
        EXPECT_EQ(p.YMax(), c.ymax) << c.what;
    }
}

TEST_F(PlotPanel, GridIntervalIsNeverZeroAndLinesStayEightPixelsApart) {
    panel->setXInterval(0);
    EXPECT_EQ(panel->XInterval(), 1);
    panel->setYInterval(0);
    EXPECT_EQ(panel->YInterval(), 1);

    panel->setXMax(1000);   // 1000 units over 300 pixels at a step of 1
    EXPECT_DOUBLE_EQ(panel->XInterval(), 1000.0 * 8 / 300);
    panel->setYMax(9);      // 10 units over 200 pixels: the step of 1 fits
    EXPECT_EQ(panel->YInterval(), 1);
}

TEST_F(PlotPanel, LinearGridLinesLieOnTheIntervalValues) {
    panel->resize(200, 100);
    panel->setXMin(0);
    panel->setXMax(20);
    panel->setXInterval(5);   // 10 pixels per unit: lines at x 0, 50, 100, 150
    panel->setYMin(0);
    panel->setYMax(10);
    panel->setYInterval(5);
    for (int x : {50, 100, 150}) EXPECT_TRUE(black(x, 30)) << x;
    for (int x : {25, 75, 120}) EXPECT_FALSE(black(x, 30)) << x;
    EXPECT_TRUE(black(30, 100 - 50)) << "y = 5";
    EXPECT_FALSE(black(30, 100 - 70)) << "y = 7";
}

TEST_F(PlotPanel, LogarithmicAxisValues) {
    panel->resize(401, 101);
    panel->setXScaleLog(true);
    panel->setXMin(1);
    panel->setXMax(100);
    // Two decades over 401 pixels: 1, 2 ... 9, 10, 20 ... 100.
    const double perDecade = 401 / 2.0;
    for (double v : {2.0, 5.0, 10.0, 30.0}) {
        const int x = int(std::nearbyint(std::log10(v) * perDecade));
        EXPECT_TRUE(black(x, 30)) << v;
    }
    EXPECT_FALSE(black(int(std::log10(1.5) * perDecade), 30)) << "no line at 1.5";
    // A narrow range gets finer steps: 10 .. 12 draws at 10.5, 11, 11.5.
    panel->setXMin(10);
    panel->setXMax(12);
    const double q = 401 / (std::log10(12.0) - 1);
    for (double v : {10.5, 11.0, 11.5}) EXPECT_TRUE(black(int(std::nearbyint((std::log10(v) - 1) * q)), 30)) << v;
    // A logarithmic axis takes no value at or below zero.
    panel->setXMin(-5);
    EXPECT_EQ(panel->XMin(), 0.1);
}

TEST_F(PlotPanel, MarkTexts) {
    struct Case { double v; int exp; const char* text; } cases[] = {
        {0, 1, "0"}, {1.5, 1, "1.5"}, {-0.25, 2, "-0.25"}, {999.994, 1, "999.99"}, {12.0, 2, "12"},
        {1000, 1, "1e3"}, {123456, 2, "1.23e05"}, {-25000, 1, "-2.5e4"},
    };
    for (const auto& c : cases) EXPECT_EQ(TPlotPanel::formatMark(c.v, c.exp), QString::fromLatin1(c.text)) << c.v;
}

TEST_F(PlotPanel, AddedLinePointsAreDrawnAndClippedToThePicture) {
    oneUnitPerPixel();
    panel->setPlotPen(QPen(Qt::red, 1));
    panel->AddXY(-50, 50);    // outside the range: the line is cut at the edge
    panel->AddXY(50, 50);
    panel->AddXY(50, 90);
    EXPECT_EQ(panel->pointCount(0), 3);
    EXPECT_TRUE(black(10, 100 - 50)) << "a red line is black in the two-colour plot";
    EXPECT_TRUE(black(50, 100 - 70));
    EXPECT_FALSE(black(70, 100 - 30));
    // The screen follows unless frozen.
    EXPECT_EQ(panel->screenImage(), panel->PlotBMP());
    panel->Freeze(true);
    panel->AddXY(90, 10);   // a line from (50, 90) to (90, 10)
    EXPECT_EQ(panel->screenImage().pixel(70, 50), qRgb(255, 255, 255)) << "held while frozen";
    panel->Freeze(false);
    EXPECT_EQ(panel->screenImage().pixel(70, 50), qRgb(0, 0, 0));
    EXPECT_EQ(panel->screenImage(), panel->PlotBMP());
    // Hidden points are kept; shown again they are drawn again.
    panel->HideLayer(0);
    EXPECT_FALSE(black(50, 100 - 70));
    panel->UnHideLayer(0);
    EXPECT_TRUE(black(50, 100 - 70));
    panel->ClearData();
    EXPECT_EQ(panel->pointCount(0), 0);
    EXPECT_FALSE(black(50, 100 - 70));
}

TEST_F(PlotPanel, LayerOptionsAndModes) {
    oneUnitPerPixel();
    panel->LayerOptions(11, TPlotPanel::pmBar, 3);   // layer 11 is layer 3
    EXPECT_TRUE(panel->LayerOption());
    panel->AddXY(30, 60, Qt::blue, 3);
    EXPECT_TRUE(black(30, 100 - 10)) << "a bar from 0 up to the point";
    EXPECT_TRUE(black(31, 100 - 40)) << "three pixels wide";
    panel->LayerOptions(2, TPlotPanel::pmDot, 9);
    panel->AddXY(70, 70, Qt::green, 2);
    EXPECT_TRUE(black(73, 100 - 70)) << "a dot nine pixels across";
    EXPECT_FALSE(black(70, 100 - 20)) << "no bar under a dot";
    // The two-argument form goes back to the panel's own mode and pen.
    panel->AddXY(10, 10);
    EXPECT_FALSE(panel->LayerOption());
    EXPECT_EQ(panel->pointCount(0), 1);
}

TEST_F(PlotPanel, AutoScaleFitsTheLayer) {
    panel->AddXY(5, 2, Qt::black, 1);
    panel->AutoScale(1);   // one point: nothing changes
    EXPECT_EQ(panel->XMin(), 0);
    EXPECT_EQ(panel->XMax(), 10);
    panel->AddXY(-40, 250, Qt::black, 1);
    panel->AddXY(60, 7, Qt::black, 1);
    panel->AutoScale(1);
    EXPECT_EQ(panel->XMin(), -40);
    EXPECT_EQ(panel->XMax(), 60);
    EXPECT_EQ(panel->YMin(), 2);
    EXPECT_EQ(panel->YMax(), 250);
    EXPECT_EQ(panel->XInterval(), 10);   // a range of 100
    EXPECT_DOUBLE_EQ(panel->YInterval(), 30);   // a range of 248
    panel->AutoScale(8);                 // refused, nothing changes
    EXPECT_EQ(panel->XMin(), -40);
}

TEST_F(PlotPanel, ScreenToValueRoundTrip) {
    panel->resize(361, 183);
    panel->setXMin(-180);
    panel->setXMax(180);
    panel->setYMin(-91);
    panel->setYMax(91);
    double wx = 0, wy = 0;
    ASSERT_TRUE(panel->ConvertS2W(0, 183, wx, wy));
    EXPECT_NEAR(wx, -180, 1e-9);
    EXPECT_NEAR(wy, -91, 1e-9);
    panel->ConvertS2W(361, 0, wx, wy);
    EXPECT_NEAR(wx, 180, 1e-9);
    EXPECT_NEAR(wy, 91, 1e-9);
    ASSERT_TRUE(panel->ConvertS2W(180, 91, wx, wy));
    EXPECT_NEAR(wx, 180 * 360.0 / 361 - 180, 1e-9);
    EXPECT_FALSE(panel->ConvertS2W(400, 10, wx, wy)) << "beyond the right edge";
    panel->setYScaleLog(true);
    panel->setYMin(1);
    panel->setYMax(1000);
    ASSERT_TRUE(panel->ConvertS2W(0, 183 - 61, wx, wy));
    EXPECT_NEAR(wy, 10, 1e-9);
}
