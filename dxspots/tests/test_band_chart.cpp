// The band chart over the cluster window's spot list and a small country
// file: band entries, points, the empty-band text, axis clicks and tuning,
// the options and menus.
#include "ClusterFixture.h"
#include "FreChart.h"
#include "TestData.h"
#include "UCTYSupport.h"

#include <QDir>
#include <QMenuBar>

using namespace zent;
using namespace zent::test;

namespace {

// Adds a chart window and a country file to the cluster window fixture. Tests feed spot lines into
// form(), refresh the chart and then read its scene, its list box or the commands recorded in
// main.
class BandChartWindow : public ClusterWindow {
protected:
    BandChartWindow() {
        // The subfolder has to exist first, because QFile::copy does not create it. Both steps
        // come before the first chart(), which is when the country file is wanted.
        QDir(folder()).mkpath(QStringLiteral("Data"));
        QFile::copy(QString::fromStdString(dataPath("cty_fixture.dat")), folder() + QStringLiteral("Data/cty.dat"));
    }
    TFreqChartFm& chart() {
        if (!chart_) {
            chart_ = std::make_unique<TFreqChartFm>(TFreqChartFm::Services{main, dialogs, clock, cty}, folder());
            // Also makes the cluster window if no test step has done so yet; the spots fed to it
            // are the ones charted here.
            chart_->setClusterWindow(&form());
        }
        return *chart_;
    }
    std::vector<std::pair<double, std::string>> points() {
        std::vector<std::pair<double, std::string>> out;
        // Keeps the scene's own order, so a comparison checks the sorting as well as the values.
        for (const ChartPoint& p : chart().Chart1->scene().points) out.emplace_back(p.xMHz, p.label);
        return out;
    }

    CtySupport cty;
    // Destroyed before cty and before the base fixture's form_, so the chart goes first and the
    // windows and data it was given outlive it.
    std::unique_ptr<TFreqChartFm> chart_;
};

}  // namespace

TEST_F(BandChartWindow, CreationLoadsTheCountryFileAndShowsTwentyMeters) {
    chart();
    // A count above zero shows that creating the chart loaded the file, as the test itself never
    // loads cty.
    EXPECT_GT(cty.CtySupportLineCount(), 0);
    EXPECT_EQ(chart().windowTitle(), QStringLiteral("Spotweave Spots"));
    EXPECT_EQ(chart().RadioGroup1->itemIndex(), 4);
    EXPECT_EQ(chart().Chart1->scene().title, QStringLiteral("20 Meters"));
    EXPECT_DOUBLE_EQ(chart().Chart1->scene().minMHz, 14.0);
    EXPECT_DOUBLE_EQ(chart().Chart1->scene().maxMHz, 14.35);
    // Created hidden: no text about an empty band yet.
    EXPECT_TRUE(chart().Label4->caption().isEmpty());
}

TEST_F(BandChartWindow, EntriesAndPointsOfTheChosenBand) {
    for (auto [khz, call] : {std::pair{"14025.0", "JA1XYZ"}, std::pair{"7012.5", "DL1ABC"},
                             std::pair{"14195.5", "VK6ABC"}, std::pair{"14074.0", "ZZ9ZZZ"},
                             std::pair{"18100.0", "UA0ABC"}, std::pair{"1830.0", "W1XX"}})
        feed(spot(khz, call));
    chart().Button6Click();
    // The list keeps the order of arrival: 14195.5 was fed before 14074.0 and stays ahead of it. A
    // call without a known country is kept, with nothing after the two blanks.
    EXPECT_EQ(chart().ListBox1->items(), (QStringList{"14025.0 *JA1XYZ  Japan", "14195.5 *VK6ABC  Australia",
                                                      "14074.0 *ZZ9ZZZ  "}));
    // The points, unlike the list, run by rising frequency, so 14.074 comes before 14.1955. The
    // kHz texts have become MHz.
    EXPECT_EQ(points(), (std::vector<std::pair<double, std::string>>{
                            {14.025, "JA1XYZ"}, {14.074, "ZZ9ZZZ"}, {14.1955, "VK6ABC"}}));

    // 160 m: the 17 m spot enters by its first characters but lies off the axis.
    chart().BandItems[0]->trigger();
    EXPECT_EQ(chart().ListBox1->items(),
              (QStringList{"18100.0 *UA0ABC  Asiatic Russia", "1830.0 *W1XX  United States of America"}));
    EXPECT_EQ(chart().Chart1->scene().title, QStringLiteral("160 Meters"));
    // The last point is the highest one, here 18.1 MHz from "18100.0", beyond the right end of the
    // 160 m axis.
    EXPECT_GT(chart().Chart1->scene().points.back().xMHz, chart().Chart1->scene().maxMHz);

    // Refreshing again shows each spot once.
    chart().Button6Click();
    chart().Refresh1->trigger();
    // Two spots stay two points after two more refreshes; a refresh that added to the old points
    // would give six.
    EXPECT_EQ(chart().Chart1->scene().points.size(), 2u);
}

TEST_F(BandChartWindow, AnEmptyBandSaysSoWhileShown) {
    feed(spot("14025.0", "JA1XYZ"));
    // The chart has to be visible here, since the text about an empty band is not set while it is
    // hidden.
    chart().show();
    chart().BandItems[10]->trigger();   // 2 m
    EXPECT_EQ(chart().Label4->caption(), QStringLiteral("No spots posted for this band yet."));
    EXPECT_DOUBLE_EQ(chart().Chart1->scene().minMHz, 144.0);
    // Back on 20 m, where the 14025.0 spot lies, the text has to disappear again.
    chart().BandItems[4]->trigger();
    EXPECT_TRUE(chart().Label4->caption().isEmpty());
}

TEST_F(BandChartWindow, TopAxisClickSetsTheTitleAndTunesOnlyWithVfoA) {
    chart().BandItems[2]->trigger();   // 40 m
    chart().Chart1ClickAxis(BandChart::Axis::Top, 7.0125);
    // The title rounds to three decimals, so 7.0125 reads 7.013; the tuning command further down
    // keeps the full value.
    EXPECT_EQ(chart().Chart1->scene().title, QStringLiteral("< 40 Mmeters  7.013 MHz"));
    EXPECT_TRUE(main.written.isEmpty());

    chart().WritetoVFOA1->trigger();   // the menu twin of "VFO A"
    EXPECT_TRUE(chart().SCheckBox1->checked());
    chart().Chart1ClickAxis(BandChart::Axis::Top, 7.0125);
    // The frequency goes out in Hz, padded to eleven digits: 7.0125 MHz is 7012500, sent as
    // 00007012500. The list has one entry, so the earlier click without VFO A sent nothing.
    EXPECT_EQ(main.written, QStringList{QStringLiteral("FA00007012500;")});
    EXPECT_EQ(clock.pauses(), std::vector<int>{10});
    // The bottom axis tunes as well and leaves the title alone.
    chart().Chart1ClickAxis(BandChart::Axis::Bottom, 7.2);
    EXPECT_EQ(main.written.last(), QStringLiteral("FA00007200000;"));
    EXPECT_EQ(chart().Chart1->scene().title, QStringLiteral("< 40 Mmeters  7.013 MHz"));

    // The check box and its menu twin stay alike.
    chart().SCheckBox1->setChecked(false);
    EXPECT_FALSE(chart().WritetoVFOA1->isChecked());
}

TEST_F(BandChartWindow, MouseOnTheAxesAndKeysReachTheHandlers) {
    feed(spot("14025.0", "JA1XYZ"));
    feed(spot("14195.5", "VK6ABC"));
    chart().SCheckBox1->setChecked(true);
    // A fixed size and a shown window give the chart a real layout; pixelFor and the axis
    // rectangles used for the clicks depend on it.
    chart().resize(900, 420);
    chart().show();
    chart().Button6Click();
    QTest::qWait(20);
    BandChart* c = chart().Chart1;
    const int x = c->pixelFor(14.1);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(x, c->topAxisRect().center().y()));
    // Just the beginning is compared, because a click lands on a whole pixel and reads back a
    // frequency slightly off 14.1.
    EXPECT_TRUE(c->scene().title.startsWith(QStringLiteral(" <20 Mmeters  14.1")));
    ASSERT_EQ(main.written.size(), 1);
    EXPECT_TRUE(main.written[0].startsWith(QStringLiteral("FA00014")));
    QTest::mouseClick(c, Qt::LeftButton, {}, c->plotRect().center());   // inside the plot: nothing
    EXPECT_EQ(main.written.size(), 1);

    QTest::keyClick(c, Qt::Key_Right);
    QTest::keyClick(c, Qt::Key_Right);
    // The first Right selects the lowest spot, 14.025, and the second moves on to 14.1955.
    EXPECT_TRUE(c->accessibleDescription().startsWith(QStringLiteral("VK6ABC at 14.1955")));
    QTest::keyClick(c, Qt::Key_Return);
    // Return tunes to the selected spot itself, so the value is exact here, unlike after the mouse
    // click: 14.1955 MHz is 14195500 Hz.
    EXPECT_EQ(main.written.last(), QStringLiteral("FA00014195500;"));
}

TEST_F(BandChartWindow, LegendLabelsAndTheClusterWindowMenu) {
    feed(spot("14025.0", "JA1XYZ"));
    chart().Button6Click();
    EXPECT_FALSE(chart().Chart1->scene().legendVisible);
    chart().SCheckBox2->setChecked(true);
    EXPECT_TRUE(chart().Chart1->scene().legendVisible);
    chart().Chart1ClickLegend(0);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Clicked Spot: 0"));

    EXPECT_FALSE(chart().Chart1->scene().verticalLabels);
    chart().ChangeOrientation1->trigger();
    // The menu item works through the check box, so both the box and the scene have to change.
    EXPECT_TRUE(chart().Scheckbox3->checked());
    EXPECT_TRUE(chart().Chart1->scene().verticalLabels);

    form().show();
    chart().Minimize1->trigger();
    // The item acts on the cluster window and not on the chart, which is why form() is shown
    // first.
    EXPECT_TRUE(form().isMinimized());
    chart().ShowMain1->trigger();
    EXPECT_FALSE(form().isMinimized());
    EXPECT_TRUE(form().isVisible());

    chart().show();
    chart().Exit1->trigger();
    EXPECT_FALSE(chart().isVisible());
    chart().Help1->trigger();
    EXPECT_TRUE(dialogs.texts().last().startsWith(QStringLiteral("*  To see more spots, widen window by dragging\n")));
}
