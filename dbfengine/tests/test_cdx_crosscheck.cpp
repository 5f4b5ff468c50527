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

std::string RunReader(const std::string& cdx, const std::string& tags) {
    const std::string cmd =
        "/usr/bin/perl " + std::string(ZENT_DBF_TESTSCRIPTS) + "/read_cdx_tags.pl '" + cdx + "' " + tags + " 2>&1";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

std::string Listing(ZDobjIndexTag* tag, char type) {
    std::ostringstream o;
    for (int32_t r = tag->TagMove(-3); r != 0; r = tag->TagMove(-1)) {
        std::string key;
        if (type == 'N') {
            char b[64];
            const std::string img(reinterpret_cast<const char*>(tag->CurrentEntry.Data()), 8);
            uint64_t bits = 0;
            for (char c : img) bits = (bits << 8) | static_cast<uint8_t>(c);
            bits = (bits >> 63) ? (bits & ~(uint64_t(1) << 63)) : ~bits;
            double v;
            std::memcpy(&v, &bits, 8);
            std::snprintf(b, sizeof b, "%.4f", v);
            key = b;
        } else {
            key = tag->CurrentEntry.AsString();
        }
        o << tag->TagName << "|" << key << "|" << r << "\n";
    }
    return o.str();
}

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
        t.PutTextByName("DATE", std::to_string(19900101 + (rng() % 20) * 10000 + (rng() % 12) * 100 + rng() % 28));
        t.PutTextByName("TIME", std::to_string(1000 + rng() % 1300));
        t.PutNumberByName("NUMBER", i);
        t.PutTextByName("STATION", "QQ" + std::to_string(rng() % 40) + "ABC");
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
    for (auto& [n, e] : tags) want += Listing(t.Cdx->FindTag(n), n == "NUMBER" || n == "BAND" ? 'N' : 'C');
    const std::string got = RunReader(dir + "/LOGX.cdx", "DATE:C TIME:C STATION:C STATE:C NUMBER:N QTH:C BAND:N");
    EXPECT_EQ(std::count(want.begin(), want.end(), '\n'), 7 * 4500);
    EXPECT_EQ(want, got);
}

}  // namespace
