// Tables and memos we write are read by two independent xBase readers
// (dbfread, Perl XBase) with the same values, and tables written by
// python-dbf are read by us.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "dbf_fixture.h"
#include "zd6_dbf.h"

using namespace zent::dbf;

namespace {
// Turns tables into text lines, one for each record, and compares them with kExpected. writeOurs
// stores three records in each of three memo formats, and scripts run through popen print those
// tables from the other readers; in the reverse direction a script writes the tables and readOurs
// prints them. The scripts and readOurs must agree on the line format: the deletion flag, then
// each field after a bar. Lines are sorted before comparison, so record order is not tested. A
// test whose outside library is not installed is skipped.
const std::string kScripts = ZENT_DBF_TESTSCRIPTS;

// Collects standard output until the command closes it, then takes the exit status from pclose;
// only status 0 counts as success. Error text is discarded, and on failure out may hold partial
// output.
bool run(const std::string& cmd, std::string& out) {
    out.clear();
    FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    return ::pclose(p) == 0;
}

bool have(const std::string& probe) {
    std::string out;
    return run(probe, out);
}

// Sorting puts live records first, since a blank (0x20) comes before an asterisk (0x2A), and this
// is how kExpected is arranged.
std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) v.push_back(l);
    std::sort(v.begin(), v.end());
    return v;
}

// Takes off the blanks that pad a value to its field width; a blank date becomes an empty string.
std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The same canonical lines from our own reader.
std::string readOurs(const std::string& file) {
    ZDO_dBaseFld t(file, "", false, false);
    std::string out;
    for (int r = 1; r <= t.RecordCount; ++r) {
        t.GoRecord(r);
        out += t.IsDeleted() ? "*" : " ";
        for (int n = 1; n <= t.FieldCount; ++n) {
            out += "|";
            switch (t.FieldType(n)) {
            case 'N':
            case 'F': {
                char b[64];
                // Two decimals whatever the stored form: 12.5 prints as 12.50 and 0 as 0.00.
                std::snprintf(b, sizeof b, "%.2f", t.NumberByNumber(n));
                out += b;
                break;
            }
            case 'D': out += rtrim(t.TextByNumber(n)); break;
            case 'L': out += t.LogicalByNumber(n) ? "T" : "F"; break;
            // Memo text is not trimmed, so stray padding after it would show as a difference.
            case 'M': out += t.MemoTextByNumber(n); break;
            default: out += rtrim(t.TextByNumber(n));
            }
        }
        out += "\n";
    }
    return out;
}

const std::vector<std::string> kExpected = {
    " |DL2XYZ \xE9|-3.25||F|" + std::string(1500, 'x'),
    " |K1ABC|12.50|20240305|T|first memo",
    "*|GONE|0.00|19991231|T|",
};

struct Kind {
    uint8_t version;
    const char* memoExt;
    std::string memo;
};

// Table and memo file are both put on disk before the table is opened. The table object is gone
// when the function returns, so the readers start only after it has finished with the files.
void writeOurs(const std::string& dir, const std::string& stem, const Kind& k) {
    dbftest::WriteFile(dir + "/" + stem + ".dbf",
                       dbftest::MakeTable(k.version, {{"NAME", 'C', 12},
                                                      {"AMOUNT", 'N', 8, 2},
                                                      {"DAY", 'D', 8},
                                                      {"OK", 'L', 1},
                                                      {"NOTE", 'M', 10}}));
    dbftest::WriteFile(dir + "/" + stem + k.memoExt, k.memo);
    ZDO_dBaseFld t(dir + "/" + stem + ".dbf", "", true, false);
    struct Row {
        const char *name, *amount, *day, *ok;
        std::string note;
    } rows[] = {{"K1ABC", "12.5", "20240305", "T", "first memo"},
                {"DL2XYZ \xE9", "-3.25", "", "F", std::string(1500, 'x')},
                {"GONE", "0", "19991231", "T", ""}};
    for (auto& r : rows) {
        t.BlankRecord();
        t.PutValueByName("NAME", r.name);
        t.PutValueByName("AMOUNT", r.amount);
        t.PutTextByName("DAY", r.day);
        t.PutValueByName("OK", r.ok);
        t.PutValueByName("NOTE", r.note);
        t.AppendRecord();
    }
    t.MarkDeleted();  // the last one
    // A rewritten memo that no longer fits moves; the readers must follow.
    t.GoRecord(1);
    t.PutValueByName("NOTE", std::string(700, 'y'));
    t.WriteRecord(1);
    t.PutValueByName("NOTE", "first memo");
    t.WriteRecord(1);
}

std::vector<Kind> kinds() {
    return {{0x83, ".dbt", dbftest::EmptyDbt3()},
            {0x8B, ".dbt", dbftest::EmptyDbt4("T")},
            {0xF5, ".fpt", dbftest::EmptyFpt(64)}};
}
}  // namespace

TEST(CrossCheck, OurTablesReadByDbfread) {
    if (!have("/usr/bin/python3 -c 'import dbfread'")) GTEST_SKIP() << "python3-dbfread is not installed";
    std::string dir = dbftest::TempDir("xdbfread");
    for (auto& k : kinds()) {
        // The version byte is promoted to a number, so 0x83 gives the stem "t131", and each kind
        // gets its own files.
        std::string stem = "t" + std::to_string(k.version);
        writeOurs(dir, stem, k);
        // Our own reader goes first: if it already disagrees, the difference does not come from
        // the outside reader.
        EXPECT_EQ(sortedLines(readOurs(dir + "/" + stem + ".dbf")), kExpected);
        std::string out;
        ASSERT_TRUE(run("/usr/bin/python3 " + kScripts + "/read_dbfread.py " + dir + "/" + stem + ".dbf", out))
            << int(k.version);
        EXPECT_EQ(sortedLines(out), kExpected) << "version " << int(k.version);
    }
}

TEST(CrossCheck, OurTablesReadByPerlXBase) {
    if (!have("perl -MXBase -e 1")) GTEST_SKIP() << "libdbd-xbase-perl is not installed";
    std::string dir = dbftest::TempDir("xperl");
    for (auto& k : kinds()) {
        std::string stem = "t" + std::to_string(k.version);
        writeOurs(dir, stem, k);
        std::string out;
        ASSERT_TRUE(run("perl " + kScripts + "/read_xbase.pl " + dir + "/" + stem + ".dbf", out)) << int(k.version);
        EXPECT_EQ(sortedLines(out), kExpected) << "version " << int(k.version);
    }
}

TEST(CrossCheck, TablesWrittenByPythonDbfReadByUs) {
    if (!have("/usr/bin/python3 -c 'import dbf'")) GTEST_SKIP() << "python3-dbf is not installed";
    std::string dir = dbftest::TempDir("xpydbf");
    for (const char* kind : {"db3", "fp", "vfp"}) {
        std::string file = dir + "/p_" + kind + ".dbf";
        std::string out;
        // The script must write the same three records as writeOurs, since readOurs is held
        // against the same expected lines.
        ASSERT_TRUE(run("/usr/bin/python3 " + kScripts + "/write_pydbf.py " + file + " " + kind, out)) << kind;
        EXPECT_EQ(sortedLines(readOurs(file)), kExpected) << kind;
    }
}
