// The cluster window's command texts, forecast summaries, listing tuning and
// the band chart's entries, points and axis tuning.
#include "FreChartBands.h"
#include "TestData.h"
#include "qorTelnetCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace zent;
using namespace zent::test;

TEST(FixedFilters, EachRowSendsItsModesCommand) {
    struct Case { int row; const char* spider; const char* ar; };
    for (const Case& c : {Case{0, "clear/spots all", "set/nofilter"},
                          Case{1, "reject/spots not on hf", "set/filter dxbm/reject vhf,uhf,mw"},
                          Case{4, "acc/spots on hf/ssb", "set/filter hf/ssb"},
                          Case{9, "acc/spots freq 14000/14350", "set/filter dxbm/pass 20-cw,20-rtty,20-ssb"},
                          Case{17, "acc/spots freq 1240000/1300000", "set/filter dxbm/pass,uhf,mw"},
                          // No row selected, or a row the list does not have.
                          Case{-1, "clear/spots all", "set/filter dxbm/off"},
                          Case{18, "clear/spots all", "set/filter dxbm/off"}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(fixedFilterCommand(c.row, false), c.spider);
        EXPECT_EQ(fixedFilterCommand(c.row, true), c.ar);
    }
    EXPECT_STREQ(kFixedFilters[17].item, "1.2 Ghz");
}

TEST(ForecastSummary, TheDataRowAfterTheHeaderInItsColumns) {
    struct Case {
        const char* name;
        std::string l0, l1, l2, l3;
        ForecastKind kind;
        std::optional<std::string> summary;
    };
    const std::string wwv = "SF- 150 A Index- 10 K Index-   2  No Storms -> No Storms" + std::string(16, ' ');
    const Case cases[] = {
        {"header second", "show/wwv", kWwvHeader, kWwvRow, "", ForecastKind::Wwv, wwv},
        {"header third", "show/wwv 5", "", kWwvHeader, kWwvRow, ForecastKind::Wwv, wwv},
        {"no data row yet", "show/wwv", kWwvHeader, "", "", ForecastKind::Wwv, std::nullopt},
        {"wcy columns, no blank before Aurora", "show/wcy", kWcyHeader, kWcyRow, "", ForecastKind::Wcy,
         "SF- 148 A-  8 K-  2 EK-   3 R- 95 SA- qui GMF-  actAurora-    no"},
        {"short row gives short fields", "show/wwv", kWwvHeader, "17-Dec-2026   18   15", "", ForecastKind::Wwv,
         "SF- 15 A Index- K Index- "},
        {"older lines first", "show/muf W", kWwvHeader, kWwvRow, "", ForecastKind::Wwv, std::nullopt},
        {"no header", "show/wwv", "", "", kWwvRow, ForecastKind::Wwv, std::nullopt},
        {"nothing asked", "show/wwv", kWwvHeader, kWwvRow, "", ForecastKind::None, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(forecastSummary(c.l0, c.l1, c.l2, c.l3, c.kind), c.summary);
    }
}

TEST(ListingTuning, TheFirstWordInKhzBecomesTheCommand) {
    struct Case { const char* line; std::optional<std::string> cmd; };
    for (const Case& c : {Case{"50313.0 ZS6ABC      17-Dec-2026 0159Z FT8   <K2XYZ>", "FA00050313000;"},
                          Case{"  14025.0  JA1XYZ  17-Dec-2026", "FA00014025000;"},
                          Case{"1830.5 K1ABC", "FA00001830500;"},
                          Case{"144300.0 SV1ABC", "FA00144300000;"},
                          Case{"Date        Hour   SFI", std::nullopt},
                          Case{"14,025.0 JA1XYZ", std::nullopt},
                          Case{"", std::nullopt},
                          // Above the radio's range nothing is sent, not a command without its prefix.
                          Case{"440100.0 DL0ABC", "FA00440100000;"},
                          Case{"5760100.0 DL0ABC", std::nullopt}}) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ListingFrequencyToFA(c.line), c.cmd);
    }
    EXPECT_EQ(ListingFrequencyToFA("144300.0 SV1ABC", kTs480CatRange), std::nullopt);
}

TEST(PostingFrequency, AtMostFiveDecimals) {
    struct Case { const char* caption; const char* text; };
    for (const Case& c : {Case{"14.19500", "14.19500"}, Case{"1296.1234567", "1296.12345"}, Case{"7.1", "7.1"},
                          Case{"144", "144"}, Case{"1296123", "12961"}, Case{"", ""}}) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(postingFrequencyText(c.caption), c.text);
    }
}


TEST(BandChartEntries, RulesEntriesAndPoints) {
    const std::map<std::string, std::string> names{{"JA1XYZ", "Japan"}, {"K1ABC", "United States"}};
    auto countryOf = [&](const std::string& call) {
        auto it = names.find(call);
        return it == names.end() ? std::string() : it->second;
    };
    const std::vector<std::string> lines{spot("14025.0", "JA1XYZ"), spot("7003.5", "K1ABC"),
                                         spot("14195.5", "ZZ9ZZZ"), spot("18100.0", "K1ABC"),
                                         spot("1830.0", "K1ABC"),   spot("14xyz", "K1ABC"),
                                         "To ALL de G3ABC: 14025 up"};

    const auto twenty = bandEntries(lines, 4, countryOf);
    ASSERT_EQ(twenty.size(), 3u);
    EXPECT_EQ(twenty[0].text(), "14025.0 *JA1XYZ  Japan");
    EXPECT_EQ(twenty[1].text(), "14195.5 *ZZ9ZZZ  ");   // unknown country
    EXPECT_EQ(twenty[2].khz, "14xyz");
    // The entry that is no number gives no point; the others go on.
    const auto points = chartPoints(twenty);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0].xMHz, 14.025);
    EXPECT_EQ(points[0].label, "JA1XYZ");
    EXPECT_DOUBLE_EQ(points[1].xMHz, 14.1955);

    // 160 m takes the 17 m spot by its first characters: a point off the axis.
    const auto top = bandEntries(lines, 0, countryOf);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].text(), "18100.0 *K1ABC  United States");
    EXPECT_GT(chartPoints(top)[0].xMHz, kChartBands[0].maxMHz);

    EXPECT_TRUE(bandEntries(lines, 11, countryOf).empty());
    EXPECT_TRUE(bandEntries({}, 4, countryOf).empty());
}

TEST(BandChartTuning, AxisValueToCommand) {
    struct Case { double mhz; std::optional<std::string> cmd; };
    for (const Case& c : {Case{7.0125, "FA00007012500;"}, Case{14.0253846, "FA00014025384;"},
                          Case{144.3, "FA00144300000;"}, Case{0.475, "FA00000475000;"},
                          Case{1.8, "FA00001800000;"}, Case{-1.0, std::nullopt}, Case{1300.5, std::nullopt},
                          Case{std::nan(""), std::nullopt}}) {
        SCOPED_TRACE(c.mhz);
        EXPECT_EQ(ChartFrequencyToFA(c.mhz), c.cmd);
    }
    EXPECT_EQ(ChartFrequencyToFA(144.3, kTs480CatRange), std::nullopt);
}
