// Keys and filters evaluated against a real table file's records. Built
// when the table units are in the tree.
#if __has_include("zd6_dbf.h") && __has_include("dbf_fixture.h")

#include "dbf_fixture.h"
#include "zd6_dbf.h"
#include "zdExpTableLink.h"

#include <gtest/gtest.h>

using namespace zent::dbf;

namespace {

// One link over the table serves all three expressions. They are built once and evaluated again
// after each GoRecord, so their results must follow the record the table stands on.
TEST(ExprOnTable, KeysAndFiltersFollowTheRecords) {
    const std::string dir = dbftest::TempDir("expr");
    const std::string path = dir + "/LOGBOOK.DBF";
    // Each record string is laid out by the field widths, 10 + 5 + 8 + 4 = 27 characters, without
    // the delete mark.
    dbftest::WriteFile(path, dbftest::MakeTable(0x03,
                                                {{"STATION", 'C', 10}, {"BAND", 'N', 5}, {"DATE", 'D', 8},
                                                 {"TIME", 'C', 4}},
                                                {std::string("QQ1XYZ/P  ") + "   20" + "19800101" + "1234",
                                                 std::string("QQ2AB     ") + "   40" + "19991231" + "2359",
                                                 std::string("QQ1       ") + "   20" + "        " + "0000"}));
    ZDO_dBaseFld table(path, "", false, true);
    auto link = MakeTableLink(table.FieldAccess());

    TzdExpHandler key(link.get(), "DTOS(DATE)+TIME", table.AliasName);
    EXPECT_EQ("DATE;TIME;", key.FieldList(17));
    TzdExpHandler filter(link.get(), "LOGBOOK->STATION = 'QQ1*' .AND. BAND = 20", "LOGBOOK");
    // The expression text is a normal form: the alias and the blanks around operators are gone,
    // and the quotes have become double ones.
    EXPECT_EQ("STATION=\"QQ1*\".AND.BAND=20", filter.ExpressionText());

    // The third date is blank and DTOS turns it into eight spaces, so the key keeps its 12
    // characters.
    const char* keys[] = {"198001011234", "199912312359", "        0000"};
    // Record 2 fails on both STATION and BAND. The pattern QQ1* takes the bare QQ1 of record 3 as
    // well as QQ1XYZ/P.
    const bool passes[] = {true, false, true};
    for (int rec = 1; rec <= 3; ++rec) {
        SCOPED_TRACE(rec);
        table.GoRecord(rec);
        TzdVariant v;
        key.EvaluateTo(v);
        EXPECT_EQ(keys[rec - 1], v.AsString());
        TzdExpValue pass;
        filter.Evaluate(pass);
        EXPECT_EQ(TzdExpValue(passes[rec - 1]), pass);
    }
    // The table still stands on record 3 after the loop, the one with the blank date. TYPE gets
    // its field name in lower case.
    TzdExpHandler recno(link.get(), "RECNO() = 3 .AND. TYPE('band') = 'N' .AND. EMPTY(DATE)");
    TzdExpValue v;
    recno.Evaluate(v);
    EXPECT_EQ(TzdExpValue(true), v);
}

}  // namespace

#endif
