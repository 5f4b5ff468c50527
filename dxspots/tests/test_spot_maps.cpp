// The Maps grid builder, the drawing plan and the bearing texts of the
// cluster window's spot maps, without windows.
#include "TestData.h"
#include "countries.h"
#include "qorTelnetLines.h"
#include "qorTelnetMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

namespace zent {
namespace {

using test::ctyEntity;
using test::mapSpot;

// Longitudes count west as positive in this text. The last two entities are unusable on purpose:
// one latitude is a word, and one longitude is beyond 180. Calls beginning with ZZ and ZY
// therefore find a country but no position.
Countries fixtureCountries() {
    Countries c;
    c.setCtyText(ctyEntity("United States of America", "37.60", "91.87") + "    K,N,W;\n" +
                 ctyEntity("Fed. Rep. of Germany", "51.00", "-10.00") + "    DA,DL;\n" +
                 ctyEntity("Hawaii", "21.12", "157.48") + "    KH6,KH7;\n" +
                 ctyEntity("Broken", "north", "91.87") + "    ZZ;\n" +
                 ctyEntity("Off the earth", "37.60", "1891.87") + "    ZY;\n");
    return c;
}

TEST(SpotMapsCut, TakesTheColumnsOfASpotLine) {
    const SpotLineFields f = CutSpotLine(mapSpot("W1AW", "14025.0", "DL1ABC", "CW 599 FN31<ES>JO01", "FN31"));
    EXPECT_EQ(f.spotter, "W1AW");
    EXPECT_EQ(f.freq, "14025.0");
    EXPECT_EQ(f.dx, "DL1ABC");
    EXPECT_EQ(f.comment, "CW 599 FN31<ES>JO01");
    EXPECT_EQ(f.time, "1234");
    EXPECT_EQ(f.locator, "FN31");
    // A line that is no spot gives empty fields, not an error.
    EXPECT_EQ(CutSpotLine("garbage").spotter, "");
}

TEST(SpotMapsCut, PortablePrefixRewrite) {
    // The rewrite puts a foreign prefix in front, where the country lookup reads it. A call that
    // meets none of the conditions comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"W1ABC/KH6X", "KH6X/W1ABC"},   // a prefix of its own goes first
        {"W1ABC/P", "W1ABC/P"},         // three characters or fewer
        {"W1ABC/QRPP", "W1ABC/QRPP"},   // QRP is not a prefix
        {"W1ABC/4KH6", "W1ABC/4KH6"},   // begins with a digit
        {"W1ABC/KH6X/P", "W1ABC/KH6X/P"},
        {"KH6/W1ABC", "KH6/W1ABC"},     // the "/" stands too early
        {"DL1ABC", "DL1ABC"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(PortablePrefixRewrite(in), out) << in;
}

TEST(SpotMapsCut, ParseItKeepsSquareTokensWhole) {
    // The words must stand between separators, and blanks and ";" both serve. CW and ES are
    // dropped because they do not have the form of a square.
    EXPECT_EQ(ParseIt(";CW FN31 ES JO01;"), (std::vector<std::string>{"FN31", "JO01"}));
    // A token needs capitals, and field letters from A to R: 18 fields of 20 degrees make up 360.
    // So AR12 passes, while AS12, ZZ99 and jo01 do not. The tail of FN31PR/P stays on.
    EXPECT_EQ(ParseIt(";FN31PR/P jo01 AR12 AS12 ZZ99;"), (std::vector<std::string>{"FN31PR/P", "AR12"}));
    EXPECT_EQ(ParseIt(";FN31"), std::vector<std::string>{});   // no separator after it
}

TEST(SpotMapsCut, SquareChoiceTable) {
    // Two squares normally mean spotter first, DX second. Without brackets, a locator equal to the
    // second one swaps them. A single square belongs to the DX if there is no locator; with one,
    // the spotter gets the locator and the DX stays empty. Up to four squares the first two count;
    // five give none.
    struct Case {
        const char* comment;
        const char* locator;
        const char* s;
        const char* d;
    } cases[] = {
        {"FN31<ES>JO01", "FN31", "FN31", "JO01"},
        {"FN31<ES>JO01", "", "FN31", "JO01"},
        {"JO01 FN31", "FN31", "FN31", "JO01"},       // the locator names the spotter's square
        {"JO01 FN31 <>", "FN31", "JO01", "FN31"},    // brackets keep the written order
        {"JO01 EM12", "FN31", "JO01", "EM12"},
        {"JO01", "", "", "JO01"},
        {"JO01", "FN31", "FN31", ""},
        {"CW 599", "FN31", "FN31", ""},
        {"FN31 FN32 FN33 FN34 FN35", "", "", ""},
        {"FN31 FN32 FN33 FN34", "", "FN31", "FN32"},
    };
    for (const Case& c : cases) {
        const SquareChoice q = ChooseSquares(c.comment, c.locator);
        EXPECT_EQ(q.spotter, c.s) << c.comment << " / " << c.locator;
        EXPECT_EQ(q.dx, c.d) << c.comment << " / " << c.locator;
    }
}

TEST(SpotMapsCut, BandFilterComparesFrequencyRanges) {
    // Both ends of a band belong to it: item 9 takes 28000.0 and 29700.0, but not 29700.1. Item 0
    // takes any text, even one that is no number, while a band item refuses what it cannot read,
    // such as the letter O in "14O25.0".
    struct Case {
        int item;
        const char* khz;
        bool takes;
    } cases[] = {
        {0, "14025.0", true},   {0, "nonsense", true},
        {9, "28025.0", true},   {9, "28000.0", true},  {9, "29700.0", true}, {9, "29700.1", false},
        {9, "14025.0", false},  {9, "14028.0", false},  // contains "28" but is 20 m
        {1, "1800.0", true},    {1, "2000.0", true},   {1, "3510.0", false},  // contains "1" but is 80 m
        {5, "14000.0", true},   {5, "13999.9", false}, {11, "144300.0", true}, {11, "14430.0", false},
        {5, "", false},         {5, "14O25.0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MapBandFilterPasses(c.item, c.khz), c.takes) << c.item << " " << c.khz;
}

class MapsBuild : public ::testing::Test {
protected:
    // Builds with the fixture's countries. Without options no band is filtered out and distances
    // are in miles.
    std::vector<MapsRow> build(const std::vector<std::string>& lines, MapsBuildOptions o = {}) {
        return BuildMapsRows(lines, countries, o);
    }
    Countries countries = fixtureCountries();
};

TEST_F(MapsBuild, SquaresFromTheCommentPlaceBothStations) {
    // With brackets in the comment the result must be the same whether or not the locator column
    // is filled.
    for (const char* locator : {"FN31", ""}) {
        const auto rows = build({mapSpot("W1AW", "14025.0", "DL1ABC", "CW FN31<ES>JO01", locator)});
        ASSERT_EQ(rows.size(), 1u) << locator;
        const MapsRow& r = rows[0];
        EXPECT_EQ(r.spotterSquare, "FN31");
        EXPECT_EQ(r.dxSquare, "JO01");
        // A square stands for its centre, so FN31 covers 41 to 42 N and 74 to 72 W and gives 41.5,
        // -73. From here on east is positive.
        EXPECT_DOUBLE_EQ(r.spotterLat, 41.5);
        EXPECT_DOUBLE_EQ(r.spotterLon, -73.0);
        EXPECT_DOUBLE_EQ(r.dxLat, 51.5);
        EXPECT_DOUBLE_EQ(r.dxLon, 1.0);
        EXPECT_EQ(r.country, "Fed. Rep. of Germany");
        EXPECT_EQ(r.distance, SphericalDistance(true, 41.5, -73.0, 51.5, 1.0));
    }
}

TEST_F(MapsBuild, OneSquareNamesTheDxButKeepsItsCountryPosition) {
    const auto rows = build({mapSpot("W1AW", "14025.0", "DL1ABC", "JO01")});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].spotterSquare, "");
    EXPECT_EQ(rows[0].dxSquare, "JO01");
    // The centre of JO01 would be 51.5, 1. The row keeps Germany's 51, 10 instead, because one
    // square alone fills the column without moving the station.
    EXPECT_DOUBLE_EQ(rows[0].dxLat, 51.0);
    EXPECT_DOUBLE_EQ(rows[0].dxLon, 10.0);   // east positive
    EXPECT_DOUBLE_EQ(rows[0].spotterLat, 37.6);
    EXPECT_DOUBLE_EQ(rows[0].spotterLon, -91.87);
}

TEST_F(MapsBuild, FiveSquaresGiveNoSquares) {
    const auto rows = build({mapSpot("W1AW", "14025.0", "DL1ABC", "FN31 FN32 FN33 FN34 FN35")});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].spotterSquare, "");
    EXPECT_EQ(rows[0].dxSquare, "");
    // With no square chosen, the position falls back to the country's.
    EXPECT_DOUBLE_EQ(rows[0].dxLat, 51.0);
}

TEST_F(MapsBuild, LongSquareTokenIsKeptWhole) {
    const auto rows = build({mapSpot("W1AW", "14025.0", "DL1ABC", "FN31PR/P JO01")});
    // The token is good enough for the square column, so the row is kept even though no position
    // can be worked out from it.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].spotterSquare, "FN31PR/P");
    EXPECT_EQ(rows[0].dxSquare, "JO01");
    // Not a square the arithmetic reads: that station stands at 0, 0.
    EXPECT_DOUBLE_EQ(rows[0].spotterLat, 0.0);
    EXPECT_DOUBLE_EQ(rows[0].spotterLon, 0.0);
}

TEST_F(MapsBuild, PortableCallsAreLookedUpByTheirPrefix) {
    const auto rows = build({mapSpot("W1AW", "14025.0", "DL1ABC/KH6X", "")});
    ASSERT_EQ(rows.size(), 1u);
    // The row carries the rewritten call, so the country is found from KH6 and not from DL. The
    // text's 157.48 W turns into -157.48.
    EXPECT_EQ(rows[0].dx, "KH6X/DL1ABC");
    EXPECT_EQ(rows[0].country, "Hawaii");
    EXPECT_DOUBLE_EQ(rows[0].dxLat, 21.12);
    EXPECT_DOUBLE_EQ(rows[0].dxLon, -157.48);
}

TEST_F(MapsBuild, SkipsEqualCallsUnknownCountriesAndUnreadablePositions) {
    // Each line fails for its own reason, and the unusable country is tried on the DX side as well
    // as the spotter's. The squares in the first line do not save it, as equal calls are skipped
    // all the same.
    const auto rows = build({
        mapSpot("DL1ABC", "14025.0", "DL1ABC", "FN31 JO01"),
        mapSpot("W1AW", "14025.0", "XX9ABC", ""),
        mapSpot("XX9ABC", "14025.0", "DL1ABC", ""),
        mapSpot("W1AW", "14025.0", "ZZ1ABC", ""),   // its country has no latitude
        mapSpot("ZY1ABC", "14025.0", "W1AW", ""),   // its country lies off the earth
        "not a spot at all",
        "",
    });
    EXPECT_TRUE(rows.empty());
}

TEST_F(MapsBuild, NewestFirstWithBandFilterAndUnits) {
    MapsBuildOptions o;
    o.bandItem = 9;
    o.km = true;
    const auto rows = build({mapSpot("W1AW", "28025.0", "DL1AAA", ""), mapSpot("W1AW", "14028.0", "DL1BBB", ""),
                             mapSpot("W1AW", "28500.0", "DL1CCC", "")},
                            o);
    // The 14028.0 spot falls out by its range, and the other two come back in reverse order of the
    // list.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].dx, "DL1CCC");
    EXPECT_EQ(rows[1].dx, "DL1AAA");
    // The first argument asks for miles, the opposite sense of the km option, so km = true pairs
    // with false here.
    EXPECT_EQ(rows[0].distance, SphericalDistance(false, 37.6, -91.87, 51.0, 10.0));
    EXPECT_EQ(MapsDropDownText(rows[0]), "* DL1CCC > Fed. Rep. of Germany  1234   28500.0");
}

// The spot lines of the recorded node sessions, as the spot list holds them.
std::vector<std::string> recordedSpotLines() {
    std::vector<std::string> out;
    for (const char* name : {"dxspider_K2XYZ.raw", "dxspider_K2XYZ_2.raw", "dxspider_recv.raw"}) {
        // A new splitter for each recording, so an unfinished last line of one file cannot join
        // the first line of the next.
        LineSplitter sp;
        for (const std::string& l : sp.feed(test::readText(test::dataPath(name)))) {
            const LineOutcome o = classifyLine(l, 0, ClassifierInputs{});
            // Keeps the line as the classifier returns it, not the raw text, since that is what
            // the grid builder receives.
            if (o.dxLine) out.push_back(o.line);
        }
    }
    return out;
}

TEST(SpotMapsFromTheNode, RecordedSessionsAndTheirCorruptionsMapSafely) {
    Countries countries;
    // The added entities give the recorded SV, LU and ZS calls a country; a call without one would
    // be skipped and missing from the set.
    countries.setCtyText(test::readText(test::dataPath("cty_fixture.dat")) +
                         ctyEntity("Greece", "39.78", "-21.78") + "    SV;\n" +
                         ctyEntity("Argentina", "-34.80", "65.92") + "    LU;\n" +
                         ctyEntity("South Africa", "-29.07", "-22.63") + "    ZS;\n");
    const std::vector<std::string> recorded = recordedSpotLines();
    std::set<std::string> calls;
    for (const MapsRow& r : BuildMapsRows(recorded, countries, {})) calls.insert(r.dx);
    // A set, because the same station may be spotted more than once in the recordings.
    EXPECT_EQ(calls, (std::set<std::string>{"JA1XYZ", "SV1ABC", "LU1ABC", "ZS6ABC"}));
    MapsBuildOptions tenMetres;
    tenMetres.bandItem = 9;
    const auto ten = BuildMapsRows(recorded, countries, tenMetres);
    ASSERT_EQ(ten.size(), 1u);
    EXPECT_EQ(ten[0].dx, "LU1ABC");

    // A broken or hostile node: bytes overwritten, lines cut short or run
    // long, squares of every kind in the comment and locator columns.
    std::mt19937 rng(4711);
    std::vector<std::string> lines;
    for (int round = 0; round < 400; ++round) {
        // A copy, so the damage does not add up over the rounds. The recorded lines must not be
        // empty, as their size is the divisor in the cases that follow.
        std::string l = recorded[rng() % recorded.size()];
        switch (rng() % 4) {
        case 0: for (int m = 1 + int(rng() % 4); m > 0; --m) l[rng() % l.size()] = char(rng() % 256); break;
        // The new length is always shorter than the old one and can be 0, so empty lines get
        // tested too.
        case 1: l.resize(rng() % l.size()); break;
        case 2: while (l.size() < 300) l += char(rng() % 256); break;
        default: {
            const std::string squares[] = {"FN31", "JO01AB/P", "RR99XX", "AA00", "FN31<>JO01", "<", ">", ":::"};
            // Padded so that both replacements stay inside the string, as replace throws when it
            // starts past the end. The locator ends at 76 + 4 = 80, and the comment part at no
            // more than 39 + 29 + 8 = 76.
            l.resize(std::max<std::size_t>(l.size(), 80), ' ');
            // At most four characters go into the locator column. A shorter one such as "<" pulls
            // the line in by 3, to no less than 77, which still leaves room for the next
            // replacement.
            l.replace(76, 4, squares[rng() % 8].substr(0, 4));
            l.replace(39 + rng() % 30, 8, squares[rng() % 8]);
        }
        }
        lines.push_back(l);
    }
    // Two usual frames and two degenerate ones, with no pixels or no degrees to divide by.
    // Planning has to give usable numbers for all four.
    const MapFrame frames[] = {MapFrame::of(MapBounds{}, PixelRect{0, 1000, 0, 500}), MapFrame::of(MapBounds{137.908, 26.774, -2.89, 55.245}, PixelRect{0, 900, 0, 471}),
                               MapFrame::of(MapBounds{}, PixelRect{}),   // no picture yet
                               MapFrame::of(MapBounds{10, 10, 5, 5}, PixelRect{0, 100, 0, 100})};   // no extent
    for (int band = 0; band < kMapBandItems; ++band) {
        MapsBuildOptions o;
        o.bandItem = band;
        // Not const, because PlanSpotMap writes to the rows: it turns zero coordinates into 0.1.
        // The later frames therefore see the adjusted values.
        std::vector<MapsRow> rows = BuildMapsRows(lines, countries, o);
        for (const MapsRow& r : rows) {
            EXPECT_LE(std::fabs(r.spotterLat), 90);
            EXPECT_LE(std::fabs(r.dxLon), 180);
        }
        for (const MapFrame& f : frames) {
            const MapPlan plan = PlanSpotMap(rows, f, f.XRight, true);
            // One class for each row, even if nothing is drawn for it, so that the two lists can
            // be read by the same index.
            EXPECT_EQ(plan.trackClass.size(), rows.size());
            for (const MapMark& m : plan.marks)
                EXPECT_TRUE(std::abs(m.x1) < 100000 && std::abs(m.y1) < 100000 && std::abs(m.x2) < 100000)
                    << m.x1 << "," << m.y1;
            // The plain plan has to keep the same one-to-one match with the rows.
            EXPECT_EQ(PlanPlainDots(rows, f).trackClass.size(), rows.size());
        }
    }
}

TEST(SpotMapsNumbers, PositionsAreShownWithPoint) {
    EXPECT_EQ(MapsNumberText(41.5), "41.5");
    EXPECT_EQ(MapsNumberText(-91.87), "-91.87");
    // Long fractions are rounded, here to 41.7292, and no trailing zeros are added: 41.5 stays
    // "41.5" and zero is just "0".
    EXPECT_EQ(MapsNumberText(41.72916793823242), "41.7292");
    EXPECT_EQ(MapsNumberText(0.0), "0");
}

// ---- Drawing plan ------------------------------------------------------------

MapsRow row(const std::string& s, const std::string& sq, double sLat, double sLon, const std::string& d,
            const std::string& dq, double dLat, double dLon) {
    // Fills only what the plans and bearing texts are tested with; country, frequency, time and
    // distance keep their defaults.
    MapsRow r;
    r.spotter = s;
    r.spotterSquare = sq;
    r.spotterLat = sLat;
    r.spotterLon = sLon;
    r.dx = d;
    r.dxSquare = dq;
    r.dxLat = dLat;
    r.dxLon = dLon;
    return r;
}

// The whole world on 1000 x 500 pixels, so a pixel is 0.36 degrees both ways.
const MapFrame kWorld = MapFrame::of(MapBounds{}, PixelRect{0, 1000, 0, 500});

// Picks one kind of mark and keeps the plan's order, which the tests rely on: the spotter's dot
// and label come before those of the DX.
std::vector<MapMark> marksOf(const MapPlan& p, MapMark::Kind k) {
    std::vector<MapMark> out;
    for (const MapMark& m : p.marks)
        if (m.kind == k) out.push_back(m);
    return out;
}

TEST(SpotMapPlan, TrackClassesAndColours) {
    // The class follows from which squares are known: 1 both, 2 the spotter's alone, 3 neither, 4
    // the DX's alone. A label is white when its station has a square and yellow when not. The
    // track is sky blue for both, yellow for one and red for none.
    struct Case {
        const char* sq;
        const char* dq;
        int trackClass;
        std::uint32_t track;
        std::uint32_t spotterLabel, dxLabel;
    } cases[] = {
        {"FN31", "JO01", 1, kMapSkyBlue, kMapWhite, kMapWhite},
        {"FN31", "", 2, kMapYellow, kMapWhite, kMapYellow},
        {"", "", 3, kMapRed, kMapYellow, kMapYellow},
        {"", "JO01", 4, kMapYellow, kMapYellow, kMapWhite},
    };
    for (const Case& c : cases) {
        for (bool all : {true, false}) {
            SCOPED_TRACE(std::string(c.sq) + "/" + c.dq + (all ? " all" : " grid only"));
            // Built afresh for each run, because PlanSpotMap takes the rows by reference and may
            // change them.
            std::vector<MapsRow> rows{row("W1AW", c.sq, 41.5, -73.0, "DL1ABC", c.dq, 51.5, 1.0)};
            const MapPlan plan = PlanSpotMap(rows, kWorld, 1000, all);
            ASSERT_EQ(plan.trackClass, std::vector<int>{c.trackClass});
            const auto dots = marksOf(plan, MapMark::Dot);
            ASSERT_GE(dots.size(), 2u);
            // 41.5 N 73 W and 51.5 N 1 E on a 1000 x 500 world picture.
            EXPECT_EQ(dots[0].colour, kMapYellow);
            // (180 - 73) / 0.36 = 297.2 gives 297, and (90 - 41.5) / 0.36 = 134.7 gives 135. For
            // the DX, 181 / 0.36 = 502.8 gives 503.
            EXPECT_EQ(dots[0].x1, 297);
            EXPECT_EQ(dots[0].y1, 135);
            EXPECT_EQ(dots[1].colour, kMapRed);
            EXPECT_EQ(dots[1].x1, 503);
            EXPECT_EQ(dots[1].y1, 107);
            const auto labels = marksOf(plan, MapMark::Label);
            ASSERT_EQ(labels.size(), 2u);
            EXPECT_EQ(labels[0].text, " W1AW ");
            EXPECT_EQ(labels[0].colour, c.spotterLabel);
            EXPECT_EQ(labels[1].text, " DL1ABC ");
            EXPECT_EQ(labels[1].colour, c.dxLabel);
            const auto lines = marksOf(plan, MapMark::Line);
            // With grid spots only, the tracks of classes 1 to 3 are left out, but class 4 is
            // still drawn.
            const bool drawn = all || c.trackClass == 4;
            // A track is made of ten short pieces, since the path between two stations is curved
            // on the map.
            EXPECT_EQ(lines.size(), drawn ? 10u : 0u);
            for (const MapMark& l : lines) EXPECT_EQ(l.colour, c.track);
            if (drawn) {
                // The pieces run from the spotter to the DX, so the first begins and the last ends
                // exactly on a dot.
                EXPECT_EQ(lines.front().x1, 297);
                EXPECT_EQ(lines.back().x2, 503);
            }
        }
    }
}

TEST(SpotMapPlan, TrackOverTheMapEdgeIsNotDrawnAcrossThePicture) {
    // Fiji to Samoa: the short way crosses 180 degrees.
    std::vector<MapsRow> rows{row("3D2AB", "", -17.7, 178.0, "5W1XY", "", -13.8, -172.0)};
    const MapPlan plan = PlanSpotMap(rows, kWorld, 1000, true);
    ASSERT_EQ(plan.trackClass, std::vector<int>{3});
    const auto lines = marksOf(plan, MapMark::Line);
    EXPECT_GT(lines.size(), 0u);
    EXPECT_LT(lines.size(), 10u);   // the step over the edge is a move
    // A joined-up track would need a stroke across nearly the whole width, from x = 994 for 178 E
    // to x = 22 for 172 W. No piece may be longer than half the picture.
    for (const MapMark& l : lines) EXPECT_LT(std::abs(l.x2 - l.x1), 501);
}

TEST(SpotMapPlan, RowsWithoutTrack) {
    std::vector<MapsRow> rows{
        row("W1AW", "", 41.5, -73.0, "W1AW", "", 51.5, 1.0),     // equal calls
        row("W1AW", "", 41.5, -73.0, "DL1ABC", "", 41.5, -73.0), // equal positions
        row("", "", 41.5, -73.0, "DL1ABC", "", 51.5, 1.0),       // no spotter
    };
    const MapPlan plan = PlanSpotMap(rows, kWorld, 1000, true);
    // Class 0 stands for no track. The stations themselves are still marked, two dots for each of
    // the three rows.
    EXPECT_EQ(plan.trackClass, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(marksOf(plan, MapMark::Line).empty());
    EXPECT_EQ(marksOf(plan, MapMark::Dot).size(), 6u);
}

TEST(SpotMapPlan, ZeroPositionsBecomeOneTenth) {
    std::vector<MapsRow> rows{row("W1AW", "", 0.0, -73.0, "DL1ABC", "", 51.5, 0.0)};
    // The result is not needed; the test is about what the call does to the rows passed in. Just
    // the coordinate that is zero changes, to 0.1.
    PlanSpotMap(rows, kWorld, 1000, true);
    EXPECT_DOUBLE_EQ(rows[0].spotterLat, 0.1);
    EXPECT_DOUBLE_EQ(rows[0].dxLon, 0.1);
}

TEST(SpotMapPlan, PlainDotsAndSmallMapSkipRowsWithoutSpotterSquare) {
    // The first row has a spotter square and no DX square, which is enough for both plans. The
    // second has no spotter square and must vanish from both.
    const std::vector<MapsRow> rows{row("W1AW", "FN31", 41.5, -73.0, "DL1ABC", "", 51.5, 1.0),
                                    row("K1XX", "", 41.5, -73.0, "DL1XX", "", 51.5, 1.0)};
    const MapPlan plain = PlanPlainDots(rows, kWorld);
    const auto dots = marksOf(plain, MapMark::Dot);
    ASSERT_EQ(dots.size(), 2u);
    // The colours are the reverse of PlanSpotMap: here the spotter is red and the DX yellow.
    EXPECT_EQ(dots[0].colour, kMapRed);
    EXPECT_EQ(dots[1].colour, kMapYellow);
    EXPECT_EQ(marksOf(plain, MapMark::Label).size(), 2u);
    const MapPlan small = PlanSmallMap(rows, MapFrame::of(MapBounds{}, PixelRect{0, 360, 0, 180}));
    // Two marks in all, so the small map has dots but no labels.
    ASSERT_EQ(small.marks.size(), 2u);
    // One pixel is one degree here: 180 - 73 = 107. For the latitude, 90 - 41.5 = 48.5 is an exact
    // half and comes out as 48, not 49.
    EXPECT_EQ(small.marks[0].x1, 107);
    EXPECT_EQ(small.marks[0].y1, 48);
}

// ---- Bearing texts -----------------------------------------------------------

TEST(SpotMapBearing, TextsAgainstGeodesicReference) {
    // GeodSolve on Clarke 1866: 51.5 1 -> 40 -75: 288.984535656 deg, 5775.309778 km;
    // 40 0 -> 50 10: 31.904862250 deg, 1360.000913 km.
    const MapsRow r = row("W1AW", "", 40, -75, "DL1ABC", "", 50, 10);
    BearingTexts km = MapsBearingTexts(51.5, 1, r, true);
    // The degree sign is written as its two UTF-8 bytes, so the text has to be read as UTF-8, as
    // the window test does. The blank after it also ends the hex escape, which would otherwise
    // swallow the digits of the distance.
    EXPECT_EQ(km.spotter, "To W1AW: 289.0\xC2\xB0  5775.3 km.");
    BearingTexts mi = MapsBearingTexts(51.5, 1, r, false);
    EXPECT_EQ(mi.spotter, "To W1AW: 289.0\xC2\xB0  3588.8 mi.");   // 5775.309778 x 0.6214
    km = MapsBearingTexts(40, 0, r, true);
    // The DX text ends in two points for kilometres but in one for miles; the window test expects
    // the same endings.
    EXPECT_EQ(km.dx, "To DL1ABC: 31.9\xC2\xB0  1360.0 km..");
    mi = MapsBearingTexts(40, 0, r, false);
    EXPECT_EQ(mi.dx, "To DL1ABC: 31.9\xC2\xB0  845.1 mi.");
    // A longitude of exactly 0 counts as no position, even with a good latitude, so the text says
    // unknown instead of giving a bearing.
    const MapsRow noPos = row("W1AW", "", 40, -75, "DL1ABC", "", 50, 0);
    EXPECT_EQ(MapsBearingTexts(40, 0, noPos, true).dx, "To DL1ABC: unknown");
}

}  // namespace
}  // namespace zent
