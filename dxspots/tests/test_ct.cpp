#include <gtest/gtest.h>

#include "CT.h"
#include "TestData.h"

using namespace zent;

namespace {

TEST(ParseCtyLine, PaddedEntityLineGivesEightTrimmedCells) {
    const auto cells = ParseCtyLine("Sov Mil Order of Malta:   15:  28:  EU:   41.90:   -12.43:    -1.0:  1A:");
    const std::vector<std::string> want{"Sov Mil Order of Malta", "15", "28", "EU", "41.90", "-12.43", "-1.0", "1A"};
    EXPECT_EQ(cells, want);
}

TEST(ParseCtyLine, SeparatorsAndLeftovers) {
    struct Case {
        const char* line;
        std::vector<std::string> cells;
    } cases[] = {
        // A "*" primary prefix: an empty seventh cell and the prefix beyond the eight columns.
        {"Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:",
         {"Sicily", "15", "28", "EU", "37.50", "-14.00", "-1.0", "", "IT9"}},
        {"Agalega & St. Brandon:    39:  53:  AF:  -10.45:   -56.67:    -4.0:  3B6:",
         {"Agalega & St. Brandon", "39", "53", "AF", "-10.45", "-56.67", "-4.0", "3B6"}},
        // Commas and apostrophes belong to the name: the prefix stays in its column.
        {"Juan de Nova, Europa:     39:  53:  AF:  -17.05:   -42.72:    -3.0:  FT/j:",
         {"Juan de Nova, Europa", "39", "53", "AF", "-17.05", "-42.72", "-3.0", "FT/j"}},
        {"Cote d'Ivoire:            35:  46:  AF:    7.58:     5.80:     0.0:  TU:",
         {"Cote d'Ivoire", "35", "46", "AF", "7.58", "5.80", "0.0", "TU"}},
        {"No separator at all", {}},
        {"A:B:trailing text", {"A", "B"}},
        {"", {}},
        {"Caf\xc3\xa9:1:", {"Caf", "1"}},   // non-ASCII bytes separate
        {"A:   :B:", {"A", "", "B"}},          // blanks between separators: an empty cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ParseCtyLine(c.line), c.cells);
    }
}

TEST(CountryTable, KeepsEntityLinesAndFindsByExactName) {
    CountryTable t;
    ASSERT_TRUE(t.load(test::dataPath("cty_fixture.dat")));
    EXPECT_EQ(t.rows().size(), 12u);   // alias lines never become rows
    const int row = t.findEntity("Sov Mil Order of Malta");
    ASSERT_EQ(row, 0);
    EXPECT_EQ(t.cell(row, CountryTable::Prefix), "1A");
    const int us = t.findEntity("United States of America");
    ASSERT_GE(us, 0);
    EXPECT_EQ(t.cell(us, CountryTable::Lon), "91.87");
    EXPECT_EQ(t.cell(us, 42), "");
    EXPECT_EQ(t.findEntity("japan"), -1);   // exact case
    EXPECT_EQ(t.findEntity("Ja"), -1);      // too short to match
    EXPECT_FALSE(t.load("/nonexistent/cty.dat"));
    EXPECT_TRUE(t.rows().empty());
}

TEST(CountryTable, TargetDueEastAtTheEquatorIsNinetyDegrees) {
    // The table's longitude is west positive; the bearing routine takes east positive.
    CountryTable t;
    t.loadText("Eastland:                 01:  01:  AF:    0.00:   -10.00:     0.0:  EE:\n    EE;\n");
    const double lonEast = -std::stod(t.cell(0, CountryTable::Lon));
    const GeodesicResult r = GeodesicInverse(0, 0, std::stod(t.cell(0, CountryTable::Lat)), lonEast);
    EXPECT_NEAR(r.Az12, 90.0, 1e-9);
    EXPECT_NEAR(r.DistKm, 1113.207, 1e-3);
}

}  // namespace
