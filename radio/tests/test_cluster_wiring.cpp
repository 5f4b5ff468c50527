// The DX cluster windows and the station configuration inside ZENT2: created
// with the other windows, tuning the simulated radio from a spot, and the
// configured callsign reaching the main window.
#include "Bench.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace radio::test {
namespace {

using zent::sim::Model;

// A cluster node's spot line for `khz`.
std::string spotLine(const std::string& khz, const std::string& call = "JA1XYZ") {
    std::string s = "DX de W1AW:    ";
    s += std::string(9 - khz.size(), ' ') + khz + "  " + call;
    s.resize(std::max<std::size_t>(s.size(), 75), ' ');
    return s + "1234Z";
}

TEST(ClusterWiring, TheProgramCreatesTheRealClusterWindowsAndJoinsThem) {
    Bench bench;
    bench.setRadioType(0);
    bench.create();
    Windows& w = *bench.windows;
    ASSERT_NE(w.ConfigForm1, nullptr);
    ASSERT_NE(w.DXNMainForm, nullptr);
    ASSERT_NE(w.DisplayWindow, nullptr);
    ASSERT_NE(w.DXCC, nullptr);
    ASSERT_NE(w.Mapform1, nullptr);
    EXPECT_EQ(w.ConfigForm1->windowTitle(), "ZENT II Configure");
    EXPECT_EQ(w.DXNMainForm->Edit15->text(), "JN58") << "the home grid of ZENT.cfg";
    EXPECT_EQ(w.DXNMainForm->edtHOST->text(), "gb7djk.dxcluster.net");
    // The windows keep the table's order.
    auto at = [&](QWidget* x) {
        for (size_t i = 0; i < w.all.size(); ++i)
            if (w.all[i].get() == x) return int(i);
        return -1;
    };
    EXPECT_LT(at(w.ConfigForm1), at(w.DXNMainForm));
    EXPECT_LT(at(w.DXNMainForm), at(w.DXCC));
    EXPECT_LT(at(w.DXCC), at(w.Mapform1));
    EXPECT_LT(at(w.Mapform1), at(w.DisplayWindow));
    EXPECT_TRUE(bench.dialogs.records().empty()) << bench.dialogs.texts().join('|').toStdString();
}

TEST(ClusterWiring, ASpotDoubleClickPutsTheRadioOnTheSpot) {
    Bench bench;
    bench.writeFile(QStringLiteral("ZENT2.cfg"), {QStringLiteral("W1ABC")});  // the login call
    bench.create();
    TDXNMainForm& dx = *bench.windows->DXNMainForm;
    dx.IsCtrlDown = [] { return false; };
    dx.HandleLine(spotLine("14025.0"));
    ASSERT_EQ(dx.ListBox2->count(), 1);
    bench.mark();
    dx.ListBox2->setItemIndex(0);
    dx.ListBox2DblClick();
    bench.settle();
    // The spot sends the frequency; what follows answers the radio's report of it.
    ASSERT_FALSE(bench.sent().empty());
    EXPECT_EQ(bench.sent().front(), "FA00014025000;");
    EXPECT_EQ(bench.radio.state().vfo[0], 14025000);
}

TEST(ClusterWiring, TheRadioTypeLimitsTheTuning) {
    // 1296.1 MHz is in the TS-2000's range and outside the TS-480's.
    struct Case { int type; Transcript sent; };
    for (const Case& c : {Case{0, {"FA01296100000;"}}, Case{4, {}}}) {
        SCOPED_TRACE(c.type);
        Bench bench(c.type == 4 ? Model::TS480 : Model::TS2000);
        bench.setRadioType(c.type);
        bench.create();
        bench.mark();
        bench.windows->DXNMainForm->tuneToSpot(QString::fromStdString(spotLine("1296100.0")));
        bench.settle();
        // Only the spot's own command counts here (the radio's report of it is answered after).
        const Transcript sent = bench.sent();
        EXPECT_EQ(Transcript(sent.begin(), sent.begin() + std::min(sent.size(), c.sent.size())), c.sent);
        EXPECT_EQ(sent.empty(), c.sent.empty());
    }
}

TEST(ClusterWiring, TheConfiguredCallsignReachesTheMainWindow) {
    Bench bench;
    bench.writeFile(QStringLiteral("ZENT2.cfg"), {QStringLiteral("W1ABC")});
    bench.create();
    TPktForm1& m = bench.main();
    EXPECT_EQ(m.Label32->caption(), "W1ABC");
    EXPECT_EQ(m.Label83->caption(), "Welcome W1ABC");
    EXPECT_EQ(m.state.MyCallsign, "W1ABC");
    EXPECT_EQ(bench.windows->ConfigForm1->Edit1->text(), "W1ABC");
    if (auto* cq = m.findChild<zent::Edit*>(QStringLiteral("Edit3"))) {
        EXPECT_EQ(cq->text(), "CQ CQ CQ DE W1ABC");
    }

    // A new callsign saved in the configuration window reaches the main window too.
    bench.windows->ConfigForm1->Edit1->setText(QStringLiteral("K2XYZ"));
    bench.windows->ConfigForm1->Button2Click();
    EXPECT_EQ(m.Label32->caption(), "K2XYZ");
}

TEST(ClusterWiring, TheBandChartChartsTheSpotListAndTunesTheRadio) {
    Bench bench;
    bench.writeFile(QStringLiteral("ZENT2.cfg"), {QStringLiteral("W1ABC")});  // spots need a login call
    bench.create();
    Windows& w = *bench.windows;
    ASSERT_NE(w.FreqChartFm, nullptr);
    EXPECT_EQ(w.FreqChartFm->windowTitle(), "Spotweave Spots");
    w.DXNMainForm->HandleLine(spotLine("14025.0"));
    w.FreqChartFm->Button6Click();
    EXPECT_EQ(w.FreqChartFm->Chart1->scene().points.size(), 1u);
    w.FreqChartFm->SCheckBox1->setChecked(true);
    bench.mark();
    w.FreqChartFm->Chart1ClickAxis(zent::BandChart::Axis::Top, 14.0253846);
    bench.settle();
    // The tuning command; the radio's reports of it may bring follow-up reads.
    ASSERT_FALSE(bench.sent().empty());
    EXPECT_EQ(bench.sent().front(), "FA00014025384;");

    // "Get Freq" reads the main window's operating frequency.
    bench.main().Label11->setCaption(QStringLiteral("14.02538"));
    w.DXNMainForm->Button15->click();
    EXPECT_EQ(w.DXNMainForm->Edit3->text(), "14.02538");
}

TEST(ClusterWiring, TheStationPositionReachesTheMapWindows) {
    Bench bench;
    bench.writeFile(QStringLiteral("Term.cfg"), {QStringLiteral("12.5"), QStringLiteral("-8.25"), QStringLiteral("2")});
    bench.create();
    Windows& w = *bench.windows;
    // The grey line's file fills the configuration's fields at start.
    EXPECT_EQ(w.ConfigForm1->Edit4->text(), "12.5");
    EXPECT_EQ(w.ConfigForm1->Edit5->text(), "-8.25");
    EXPECT_EQ(w.TerminatorForm->SpinEdit2->value(), 2);

    w.ConfigForm1->Edit4->setText(QStringLiteral("45.5"));
    w.ConfigForm1->Edit5->setText(QStringLiteral("-73.6"));
    w.TerminatorForm->SpinEdit2->setValue(-5);
    ASSERT_TRUE(w.ConfigForm1->Button3Click());
    EXPECT_EQ(w.TerminatorForm->Edit4->text(), "45.5");
    EXPECT_EQ(w.TerminatorForm->Edit5->text(), "-73.6");
    EXPECT_EQ(w.DXfunctionsMap->Edit1->text(), "45.5");
    EXPECT_EQ(w.DXfunctionsMap->Edit2->text(), "-73.6");
    EXPECT_EQ(w.CTConvert->Edit11->text(), "45.5");
    EXPECT_EQ(w.CTConvert->Edit22->text(), "-73.6");
    const QPoint marker = zent::markerPosition(45.5, -73.6, w.TerminatorForm->mapPicture().size());
    EXPECT_EQ(w.TerminatorForm->mapPicture().pixel(marker), qRgb(255, 255, 0)) << "the grey line's marker moved";
    EXPECT_EQ(bench.readFile(QStringLiteral("Term.cfg")).value_or(QStringList()),
              (QStringList{"45.5", "-73.6", "-5"})) << "the offset comes from the grey line";
    EXPECT_TRUE(bench.dialogs.records().empty()) << bench.dialogs.texts().join('|').toStdString();
}

} // namespace
} // namespace radio::test
