// Compound index files written here, read by an independent reader (Perl
// XBase): every tag lists the same keys and records in the same order.
#include "cdx_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

using namespace zent::dbf;
using namespace dbftest;

namespace {

// Builds seven tags over 3000 seeded random records, then appends 1500 more and edits 800, so the
// tags hold both keys from the first build and keys added by upkeep. The tag listing from the
// engine and the one from the Perl script are then compared as whole text. Both must therefore
// take the tags in the same order and type them alike, N for numbers and C for text. Without the
// Perl module the test is skipped.
TEST(CompoundIndexCrossCheck, PerlXBaseReadsEveryTag) {
    if (std::system("/usr/bin/perl -MXBase::Index -e 1 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Perl XBase (libdbd-xbase-perl) is not installed";
    const std::string dir = TempDir("cdxperl");
    const std::string path = MakeLog(dir, "LOGX");
    IndexedTable t(path, "", true, false);
    std::mt19937 rng(7);
    const char* places[] = {"NEW", "NEW YORK", "NEWARK", "", "ITALY", "ITALY NORTH"};
    auto add = [&](int i) {
        t.BlankRecord();
        // Days run from 1 to 28, so each date exists in any month: the highest draw is 19900101 +
        // 190000 + 1100 + 27 = 20091228.
        t.PutTextByName("DATE", std::to_string(19900101 + (rng() % 20) * 10000 + (rng() % 12) * 100 + rng() % 28));
        t.PutTextByName("TIME", std::to_string(1000 + rng() % 1300));
        t.PutNumberByName("NUMBER", i);
        t.PutTextByName("STATION", "QQ" + std::to_string(rng() % 40) + "ABC");
        // The cast comes before the subtraction, so the values run from -20 to 60 and negative
        // keys are tested too.
        t.PutNumberByName("BAND", static_cast<int>(rng() % 9) * 10 - 20);
        t.PutTextByName("QTH", places[rng() % 6]);
        t.PutTextByName("STATE", std::string(1, static_cast<char>('A' + rng() % 5)));
        t.AppendRecord();
    };
    for (int i = 1; i <= 3000; ++i) add(i);
    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "LOGX", true, false, true, false);
    const std::vector<std::pair<std::string, std::string>> tags = {
        {"DATE", "DTOS(DATE)+TIME"}, {"TIME", "(TIME)"}, {"STATION", "STATION"}, {"STATE", "STATE"},
        {"NUMBER", "NUMBER"},        {"QTH", "QTH"},     {"BAND", "BAND"}};
    for (auto& [n, e] : tags) t.Cdx->AddTag(n, e, "", true, false);
    // Then upkeep: more appends and edits after the build.
    for (int i = 3001; i <= 4500; ++i) add(i);
    for (int i = 0; i < 800; ++i) {
        const int n = static_cast<int>(rng() % 4500) + 1;
        t.GoRecord(n);
        t.PutTextByName("STATION", "QQ" + std::to_string(rng() % 60) + "X");
        t.PutTextByName("QTH", places[rng() % 6]);
        t.PutNumberByName("BAND", static_cast<int>(rng() % 9) * 10 - 20);
        t.WriteRecord(n);
    }
    t.ReleaseAll();
    std::string want;
    for (auto& [n, e] : tags) want += TagListing(t.Cdx->FindTag(n), n == "NUMBER" || n == "BAND" ? 'N' : 'C');
    const std::string got = PerlTagListing(dir + "/LOGX.cdx", "DATE:C TIME:C STATION:C STATE:C NUMBER:N QTH:C BAND:N");
    // Equal listings could both be short; 7 tags of 4500 records must give 31500 lines.
    EXPECT_EQ(std::count(want.begin(), want.end(), '\n'), 7 * 4500);
    EXPECT_EQ(want, got);
}

}  // namespace
