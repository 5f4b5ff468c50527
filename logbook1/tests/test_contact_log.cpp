// Logging a contact into the log, the entity prefixes and the callbook
// record slicer: the parts of contact entry that need no window.
#include "CallbookCd.h"
#include "LicenceCallbook.h"
#include "ContactLog.h"
#include "EntityPrefixes.h"
#include "LogFolder.h"
#include "LogSchema.h"
#include "LogTable.h"

#include "PrefixTree.h"
#include "dbf_fixture.h"
#include "log_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <cstdio>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace zent::dbf;
using namespace zent::log1;
using namespace log1test;

namespace {

// The included file must expand to a string literal, so the case table is compiled into the test
// and needs no file at run time.
constexpr char kCases[] =
#include "PrefixCases.inc"
    ;

// Every name the prefix tree can give, read from its own case table.
std::set<std::string> EntityNames() {
    // Many calls of the table lead to the same entity; the set keeps each name once, so its size
    // counts entities and not calls.
    std::set<std::string> names;
    std::istringstream in(kCases);
    std::string line;
    while (std::getline(in, line)) {
        const auto bar1 = line.find('|');
        if (bar1 == std::string::npos) continue;
        const auto bar2 = line.find('|', bar1 + 1);
        // Only the call before the first bar is taken from the table. The name comes from asking
        // the tree itself, so the test covers what the program will really be given.
        const std::string call = line.substr(0, bar1);
        const std::string name(qordx::entityOf(call, qordx::Tree::Current));
        // An empty name or a single blank is an answer without an entity and would have no prefix
        // to look up.
        if (!name.empty() && name != " ") names.insert(name);
    }
    return names;
}

// A contact that LogContact accepts as it stands: band and both reports are whole numbers written
// as text. Tests change one field of it, so a refusal can only come from that field.
ContactEntry Entry(const std::string& call) {
    ContactEntry e;
    e.Call = call;
    e.Band = "20";
    e.Sent = "59";
    e.Rcvd = "57";
    e.Mode = "USB";
    e.Freq = "14.205";
    e.Qth = "Canada";
    e.Prefix = "VE";
    e.CqZone = "05";
    e.ItuZone = "09";
    e.Operator = "N0CALL";
    e.Power = "100";
    return e;
}

class ContactLogTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the folder is there before the
    // data set opens a file in it and outlives the data set. It is named after the running test.
    LogFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    TZedirizDataSet dbf1;
    // Works on dbf1, so a test drives the log through this object and reads the outcome from the
    // data set.
    LogTable log{dbf1};

    // Writes the file first and then opens it. With 0 the log is open but has no contacts. Tests
    // that expect the next serial number rely on the generated numbers ending at the contact
    // count.
    void Load(int contacts) {
        logtest::WriteGeneratedLog("mylog.dbf", contacts);
        log.LoadDefault("mylog.dbf");
    }
    int Count() { return dbf1.RecordCount(); }
};

}  // namespace

TEST(EntityPrefixes, EveryNameOfThePrefixLibraryHasAPrefix) {
    const auto names = EntityNames();
    // Were the table read wrongly, the set would be almost empty and the loop below would pass
    // without checking anything.
    ASSERT_GT(names.size(), 300u);
    for (const std::string& n : names) {
        const PrefixLookup p = LookupEntityPrefix(n);
        EXPECT_FALSE(p.Prefix.empty()) << n;
        EXPECT_EQ("    " + p.Prefix, p.Panel) << n;
        // Ten characters less the four leading blanks leave six for the longest prefix.
        EXPECT_LE(p.Panel.size(), 10u) << n;
    }
}

// The lookup ignores letter case and a blank at the end, as "canada " shows, and several names may
// share one prefix. An unknown, empty or blank name gives an empty prefix rather than an error.
TEST(EntityPrefixes, LookupTable) {
    struct Case {
        const char* qth;
        const char* prefix;
    } cases[] = {
        {"Canada", "VE"},        {"canada ", "VE"},        {"Afghanistan", "YA"},  // the first entry takes part
        {"Glorioso I.", "FR/G"}, {"Tromelin I.", "FR/T"}, {"Bear I.", "JW/B"},
        {"Germany", "DL"},       {"Fed Rep. of Germany", "DL"}, {"Turkey", "TA"}, {"Turkey (Europe)", "TA1"},
        {"Atlantis", ""},        {"", ""},                 {" ", ""},
    };
    for (const Case& c : cases) {
        const PrefixLookup p = LookupEntityPrefix(c.qth);
        EXPECT_EQ(c.prefix, p.Prefix) << c.qth;
        // Without a prefix the panel text is wholly empty, not four blanks: "Canada" gives "
        // VE", "Atlantis" gives "".
        EXPECT_EQ(*c.prefix ? std::string("    ") + c.prefix : std::string(), p.Panel) << c.qth;
    }
}

namespace {
// A record of the callbook's layout: code 1, then field k ended by code k + 1.
std::string Record(const std::vector<std::string>& fields) {
    std::string r(1, '\x01');
    // Field 1 has index 0 and ends with code 2, so the closing code is the index plus two. {"NEW",
    // "TWO"} becomes 01 NEW 02 TWO 03, nine bytes.
    for (std::size_t k = 0; k < fields.size(); ++k) r += fields[k] + char(k + 2);
    return r;
}
std::vector<std::string> Fields() {
    std::vector<std::string> f;
    // Every field gets its own text, so a slice taken from the wrong position shows. Each is
    // longer than one character, because the slicer treats a one-character field 5 or 6
    // differently.
    for (int k = 1; k <= 17; ++k) f.push_back("F" + std::to_string(k) + "x");
    return f;
}
}  // namespace

// Each row changes one thing in a full record and keeps the other expected texts the same, which
// shows that a short or empty field does not shift those after it.
TEST(CallbookSlicer, WellFormedRecordsGiveTheirFieldsByPosition) {
    struct Case {
        const char* what;
        std::vector<std::string> fields;
        CallbookFields want;
    };
    std::vector<std::string> full = Fields();
    full[9] = "97.50";   // longitude, field 10
    full[10] = "35.25";  // latitude, field 11
    std::vector<std::string> shortCounty = full;
    shortCounty[4] = "A";  // field 5 of one character: no county
    std::vector<std::string> shortField6 = full;
    shortField6[5] = "B";  // field 6 of one character: no Label13
    std::vector<std::string> empties = full;
    empties[0] = "";
    empties[9] = "";
    // The first text of each expected result stands for the whole record's text. It is left empty
    // and not compared here; the test of bad records looks at it.
    const Case cases[] = {
        {"every field", full,
         {"", "F1x", "F2x", "F6x", "F5x", "F13x County", "F16xF17x", "97.50", "35.25"}},
        {"one-character field 5", shortCounty, {"", "F1x", "F2x", "F6x", "A", "", "F16xF17x", "97.50", "35.25"}},
        {"one-character field 6", shortField6, {"", "F1x", "F2x", "B", "F5x", "F13x County", "", "97.50", "35.25"}},
        {"empty fields 1 and 10", empties, {"", "", "F2x", "F6x", "F5x", "F13x County", "F16xF17x", "", "35.25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<char, kCallbookRecordSize> buf{};
        const std::string r = Record(c.fields);
        // Strictly less, so that at least one zero of the cleared buffer is left behind the record
        // to end it.
        ASSERT_LT(r.size(), buf.size());
        std::copy(r.begin(), r.end(), buf.begin());
        const CallbookFields f = SliceCallbookRecord(buf.data(), buf.size());
        EXPECT_EQ(c.want.Label7, f.Label7);
        EXPECT_EQ(c.want.Label8, f.Label8);
        EXPECT_EQ(c.want.Label10, f.Label10);
        EXPECT_EQ(c.want.Label11, f.Label11);
        EXPECT_EQ(c.want.Label12, f.Label12);
        EXPECT_EQ(c.want.Label13, f.Label13);
        EXPECT_EQ(c.want.Label14, f.Label14);
        EXPECT_EQ(c.want.Label15, f.Label15);
    }
}

TEST(CallbookSlicer, BadRecordsNeverReadPastTheirEnd) {
    // Missing codes: no field ends, so nothing is cut out.
    {
        const std::string r = "\x01" "JUST TEXT";
        // The size counts the string's own closing zero, so the slicer meets that zero and does
        // not run into the end of the buffer.
        const CallbookFields f = SliceCallbookRecord(r.c_str(), r.size() + 1);
        EXPECT_EQ("JUST TEXT", f.Text);
        EXPECT_EQ("", f.Label7);
        EXPECT_EQ("", f.Label14);
        EXPECT_EQ("", f.Label12);
    }
    // Bytes after the zero are an earlier record's: they are not seen.
    {
        std::array<char, kCallbookRecordSize> buf{};
        const std::string old = Record(Fields());
        std::copy(old.begin(), old.end(), buf.begin());
        const std::string now = Record({"NEW", "TWO"});
        std::copy(now.begin(), now.end(), buf.begin());
        // The short record fills bytes 0 to 8, so this zero falls on byte 9, over the first letter
        // of the old third field. The old fields and codes behind it stay in the buffer and would
        // fill the later labels if the slicer went on.
        buf[now.size()] = '\0';
        const CallbookFields f = SliceCallbookRecord(buf.data(), buf.size());
        // The codes are dropped from the text and the fields are joined without a separator.
        EXPECT_EQ("NEWTWO", f.Text);
        EXPECT_EQ("NEW", f.Label7);
        EXPECT_EQ("", f.Label14);
        EXPECT_EQ("", f.Label13);
    }
    // No zero at all within 300 bytes: the buffer's own end stops it.
    {
        std::vector<char> buf(400, 'A');
        buf[0] = '\x01';
        buf[5] = '\x02';
        buf[350] = '\x03';  // beyond the record's 301 bytes
        const CallbookFields f = SliceCallbookRecord(buf.data(), buf.size());
        // Of the 301 bytes looked at, the codes at 0 and 5 are left out, which gives 299. Field 1
        // is bytes 1 to 4, and field 2 stays empty because its closing code at byte 350 is out of
        // reach.
        EXPECT_EQ(299u, f.Text.size());
        EXPECT_EQ("AAAA", f.Label7);
        EXPECT_EQ("", f.Label8);
    }
    // A null buffer gives empty fields even with a size that is not zero.
    EXPECT_EQ("", SliceCallbookRecord(nullptr, 301).Text);
}

TEST(CallbookUnavailable, EveryCallFailsWithoutTheFolder) {
    LicenceCallbook cd;
    EXPECT_EQ(kLicenceCallbookVersion, cd.GetVersionNr());
    int16_t error = 0;
    // Starts at a value other than 0, so the check below proves that the failing call wrote it.
    uint16_t mismatch = 7;
    cd.CheckDatabaseFormat(error, mismatch, "/nonexistent/callbook");
    EXPECT_EQ(kLicenceNoFolder, error);
    EXPECT_EQ(0, mismatch);
    std::array<char, kCallbookRecordSize> buf{};
    // Put back to 0, or the code left by the format check would pass for this call's own failure.
    error = 0;
    cd.GetCallInfo(error, buf, "QQ1X", "/nonexistent/callbook");
    EXPECT_EQ(kLicenceNoFolder, error);
    EXPECT_EQ('\0', buf[0]);
}

// A refused text gives no number at all, which a caller can tell from a real 0. Blanks and a plus
// sign around the digits are accepted; a blank inside them, a decimal point or an exponent is not.
// The last text is all digits but too large for 64 bits.
TEST(ContactEntryTexts, WholeNumbersAndModes) {
    EXPECT_EQ(59, WholeNumber(" 59 "));
    EXPECT_EQ(599, WholeNumber("+599"));
    for (const char* bad : {"", "  ", "5x9", "5 9", "59.0", "1e2", "-", "99999999999999999999"})
        EXPECT_FALSE(WholeNumber(bad)) << bad;
    EXPECT_EQ("PSK", LoggedMode("USB", true));
    EXPECT_EQ("LSB", LoggedMode("LSB", true));
    EXPECT_EQ("USB", LoggedMode("USB", false));
}

TEST_F(ContactLogTest, SerialNumberIsTheHighestOfTheWholeLog) {
    Load(30);
    // A call filter and another order leave only earlier, lower numbers in view.
    FilterToCall(log, "QQ1XA", true);
    // If the filter were not on, the highest number would be in view anyway and the test would
    // prove nothing.
    ASSERT_TRUE(dbf1.Filtered());
    log.SortBy("STATION");
    // Set again after the change of order, so that the log is both filtered and out of date order
    // when the contact comes in.
    FilterToCall(log, "QQ1XA", true);
    const LogItOutcome first = LogContact(log, Entry("QQ1XAA"), {2024, 5, 6}, "07:08");
    ASSERT_TRUE(first.Logged) << first.Refusal;
    EXPECT_EQ(31, first.Number);
    // A partial filter that the next call itself matches. The number still goes on from the
    // contact just appended, 31 to 32.
    FilterToCall(log, "ZZ9", false);
    const LogItOutcome second = LogContact(log, Entry("ZZ9ZZ"), {2024, 5, 6}, "07:09");
    EXPECT_EQ(32, second.Number);
    // The log ends unfiltered in date order on the new contact.
    EXPECT_FALSE(dbf1.Filtered());
    EXPECT_EQ("DATE", dbf1.IndexName());
    EXPECT_EQ("ZZ9ZZ", dbf1.FieldText(kStationField));
    EXPECT_EQ(32, Count());
}

// Each refusal must come before anything is appended, so the count stays at the three contacts
// loaded.
TEST_F(ContactLogTest, RefusedContactsAppendNothing) {
    Load(3);
    struct Case {
        const char* what;
        std::function<void(ContactEntry&)> change;
        const char* says;
    } cases[] = {
        {"empty call", [](ContactEntry& e) { e.Call.clear(); }, "Please enter callsign!"},
        {"band not a number", [](ContactEntry& e) { e.Band = "2O"; }, "band is not a whole number"},
        {"sent not a number", [](ContactEntry& e) { e.Sent = "5x9"; }, "sent report is not a whole number"},
        {"received empty", [](ContactEntry& e) { e.Rcvd = ""; }, "received report is not a whole number"},
    };
    for (const Case& c : cases) {
        // A new entry for each case, so that one case's bad field does not carry over into the
        // next.
        ContactEntry e = Entry("QQ7AB");
        c.change(e);
        const LogItOutcome out = LogContact(log, e, {2024, 1, 1}, "00:00");
        EXPECT_FALSE(out.Logged) << c.what;
        EXPECT_NE(out.Refusal.find(c.says), std::string::npos) << c.what << ": " << out.Refusal;
        EXPECT_EQ(3, Count()) << c.what;
    }
    // Comes last, since the log is not opened again. A closed log is refused with a text like the
    // other cases.
    dbf1.Close();
    const LogItOutcome closed = LogContact(log, Entry("QQ7AB"), {2024, 1, 1}, "00:00");
    EXPECT_FALSE(closed.Logged);
    EXPECT_NE(closed.Refusal.find("No log is open"), std::string::npos);
}

TEST_F(ContactLogTest, LogLockedByAnotherProgramIsRefusedAndLeftAsItWas) {
    Load(3);
    const std::string before = dbftest::ReadFile(folder.path("mylog.dbf"));
    // Another program holds a write lock over the whole log file.
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    // A record lock of this kind belongs to a process and does not conflict with requests of the
    // same process, so the holder has to be a real second process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const int fd = ::open(folder.path("mylog.dbf").c_str(), O_RDWR);
        // Start and length stay 0, and a length of 0 means up to the end of the file however far
        // it grows, so appended bytes are covered too.
        struct flock fl{};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        // Does not wait for the lock. A failure to open or to lock goes to the parent as '0'
        // through the pipe.
        const bool locked = fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0;
        const char c = locked ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    // Blocks until the child has tried its lock, so the contact below cannot come too early. This
    // side's write end is already closed, so a child that dies without a word gives 0 bytes here
    // instead of a hang.
    ASSERT_EQ(1, ::read(ready[0], &c, 1));
    ::close(ready[0]);
    ASSERT_EQ('1', c);
    const LogItOutcome out = LogContact(log, Entry("QQ7AB"), {2024, 1, 1}, "00:00");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been ended and waited for before these checks, whatever their result.
    EXPECT_FALSE(out.Logged);
    EXPECT_NE(out.Refusal.find("not logged"), std::string::npos) << out.Refusal;
    EXPECT_EQ(before, dbftest::ReadFile(folder.path("mylog.dbf")));
}

TEST_F(ContactLogTest, LoggedContactsReadBackByAnotherReader) {
    // A successful import prints nothing, so any output is taken as the module missing and the
    // test is skipped.
    if (Shell("/usr/bin/python3 -c 'import dbfread'") != "") GTEST_SKIP() << "python3-dbfread is not installed";
    log.Create("fresh.dbf", [](const std::string&) { return true; });
    log.LoadDefault("fresh.dbf");
    // Typed in lower case; the log holds the call in upper case, while the name below keeps its
    // own case.
    ContactEntry e = Entry("qq1xyz");
    e.Freq = "1296.100";  // wider than the old field
    e.Band = "0";
    e.Mode = LoggedMode("USB", true);
    e.Name = "Ann";
    e.State = "TX";
    e.Grid = "EM12";
    ASSERT_TRUE(LogContact(log, e, {2014, 3, 15}, "02:30").Logged);
    ASSERT_TRUE(LogContact(log, Entry("QQ2AB"), {2014, 3, 15}, "02:31").Logged);
    // Closed before the other program opens the file, so that it reads a finished table.
    dbf1.Close();
    const std::string got = Shell(
        "/usr/bin/python3 -c \"import sys; from dbfread import DBF; "
        "[print(r['DATE'].isoformat(), r['TIME'], int(r['NUMBER']), r['STATION'], int(r['NRSENT']), "
        "int(r['NRRCVD']), int(r['BAND']), r['MODE'], r['FREQ'], r['SPARE1'], r['STATE'], r['GRIDSQR'], "
        "r['PREFIX'], r['CQZONE'], r['OPERATR'], r['TXPWR'], sep='|') for r in DBF(sys.argv[1])]\" " +
        folder.path("fresh.dbf"));
    // Numbers in a new log start at 1. The second contact has no name, state or grid, which leaves
    // the three empty columns between its frequency and its prefix.
    EXPECT_EQ(
        "2014-03-15|02:30|1|QQ1XYZ|59|57|0|PSK|1296.100|Ann|TX|EM12|VE|05|N0CALL|100\n"
        "2014-03-15|02:31|2|QQ2AB|59|57|20|USB|14.205||||VE|05|N0CALL|100\n",
        got);
}

TEST_F(ContactLogTest, DuplicateIsAContactOfTheTypedCallOnTheBand) {
    Load(0);
    // The call with a quote checks that the filter built from it still matches that call and
    // nothing else.
    for (const auto& [call, band] : std::vector<std::pair<std::string, int64_t>>{{"QQ1XA", 20}, {"QQ1XB", 40}, {"QQ2O'K", 20}}) {
        ContactEntry e = Entry(call);
        e.Band = std::to_string(band);
        ASSERT_TRUE(LogContact(log, e, {2024, 1, 1}, "00:00").Logged);
    }
    struct Case {
        const char* call;
        int64_t band;
        bool exact;
        bool duplicate;
    } cases[] = {
        {"QQ1X", 20, true, false},   {"QQ1X", 20, false, true}, {"QQ1XA", 20, true, true}, {"QQ1XA", 40, true, false},
        {"QQ1XB", 40, false, true},  {"QQ2O'K", 20, true, true}, {"QQ2O'", 40, true, false},
        {"QQ9", 20, true, false},    {"", 20, true, false},
    };
    for (const Case& c : cases) {
        // The filter goes first, as the duplicate check answers from the contacts in view. For
        // QQ1X on 20, the exact filter shows none, while the partial one shows QQ1XA on 20 and
        // QQ1XB on 40, and the first of these makes it a duplicate.
        FilterToCall(log, c.call, c.exact);
        EXPECT_EQ(c.duplicate, IsDuplicate(dbf1, c.call, c.band)) << c.call << " " << c.band;
    }
}

namespace {

// A contact together with its record number. These numbers start at 1, so the contact of record n
// stands at index n - 1 of the model.
struct Held : logtest::Contact {
    int32_t Record;
};

// What the filtered view must show: the records of the call (or, not
// exact, of every call beginning with it) that are not deleted, in the
// order's keys with equal keys by record number.
std::vector<int32_t> Expected(const std::vector<Held>& all, const std::set<int32_t>& deleted, const std::string& call,
                              bool exact, const std::string& order) {
    std::vector<Held> in;
    for (const Held& h : all)
        if (!deleted.count(h.Record) && (exact ? h.Station == call : h.Station.compare(0, call.size(), call) == 0))
            in.push_back(h);
    // The list comes in by record number and the sort is stable, so equal keys keep that order
    // without being compared by it.
    std::stable_sort(in.begin(), in.end(), [&](const Held& a, const Held& b) {
        // Both texts have a fixed width, so joined they sort as one moment: "2024010503:00" comes
        // before "2024010504:00".
        if (order == "DATE") return a.Date + a.Time < b.Date + b.Time;
        if (order == "STATION") return a.Station < b.Station;
        if (order == "BAND") return a.Band < b.Band;
        return a.Number < b.Number;
    });
    std::vector<int32_t> out;
    for (const Held& h : in) out.push_back(h.Record);
    return out;
}

std::vector<int32_t> Forward(TZedirizDataSet& ds) {
    std::vector<int32_t> out;
    // The empty check stands beside the end check so that a filter without a match gives an empty
    // list.
    for (ds.First(); !ds.Eof() && !ds.IsEmpty(); ds.Next()) out.push_back(ds.RecNo());
    return out;
}

std::vector<int32_t> Backward(TZedirizDataSet& ds) {
    std::vector<int32_t> out;
    for (ds.Last(); !ds.Bof() && !ds.IsEmpty(); ds.Prior()) out.push_back(ds.RecNo());
    // Turned round, so that both directions are compared with one expected list.
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

// The call filter shows the call's contacts in the order chosen, whether the
// view is walked from member to member (a call worked a few times) or along
// the whole order (a call worked often); equal keys stand by record number;
// deleted contacts and edits that move a contact are followed.
TEST_F(ContactLogTest, CallFilterWalksItsContactsInTheChosenOrder) {
    logtest::CreateLog("mylog.dbf");
    std::vector<Held> all;
    {
        // In a scope of its own, so this data set is gone before the log table opens the same
        // file.
        TZedirizDataSet w;
        w.SetTableName("mylog.dbf");
        w.Open();
        // A fixed seed gives the same contacts on every run, so a failure can be repeated.
        std::mt19937 r(58);
        for (int32_t i = 1; i <= 3000; ++i) {
            Held h;
            h.Record = i;
            char buf[16];
            // Few dates and times: many contacts share their date order key.
            std::snprintf(buf, sizeof buf, "202401%02d", 1 + int(r() % 20));
            h.Date = buf;
            std::snprintf(buf, sizeof buf, "%02d:00", int(r() % 6));
            h.Time = buf;
            // About one contact in eight, some 375, goes to QQ1BIG. The rest spread over QQ0A to
            // QQ39A with about 65 each, which gives both a call worked often and calls worked a
            // few times.
            h.Station = r() % 8 == 0 ? std::string("QQ1BIG") : "QQ" + std::to_string(r() % 40) + "A";
            h.Band = static_cast<double>(std::vector<int>{10, 20, 40, 80}[r() % 4]);
            h.Number = static_cast<double>(r() % 500);
            logtest::AddContact(w, h);
            all.push_back(h);
        }
    }
    log.LoadDefault("mylog.dbf");
    std::set<int32_t> deleted;
    // QQ1 takes in QQ1BIG, QQ1A and QQ10A to QQ19A. QQ99A matches nothing because the numbers stop
    // at 39, and neither does QQ7 as an exact call, since those calls end in A.
    const std::pair<const char*, bool> filters[] = {{"QQ7A", true},  {"QQ1BIG", true}, {"QQ1", false},
                                                   {"QQ39A", false}, {"QQ99A", true},  {"QQ7", true}};
    // Compares each order and filter with the model, walking both ways. It reads the model as it
    // stands at the call, so the same check serves before and after the edits.
    auto check = [&](const char* when) {
        for (const char* order : {"DATE", "STATION", "BAND", "NUMBER"}) {
            ASSERT_TRUE(log.SortBy(order));
            for (const auto& [call, exact] : filters) {
                SCOPED_TRACE(std::string(when) + " " + order + " " + call + (exact ? " exact" : " partial"));
                FilterToCall(log, call, exact);
                const std::vector<int32_t> want = Expected(all, deleted, call, exact, order);
                EXPECT_EQ(want, Forward(dbf1));
                EXPECT_EQ(want, Backward(dbf1));
                // The duplicate check answers from the same contacts.
                bool dup = false;
                for (int32_t rec : want) dup = dup || all[std::size_t(rec - 1)].Band == 40;
                EXPECT_EQ(dup, IsDuplicate(dbf1, call, 40));
            }
        }
    };
    check("as loaded");
    // Delete some of a call's contacts and move others in date order, with
    // the call filter on, as the editing grid does.
    ASSERT_TRUE(log.SortBy("DATE"));
    FilterToCall(log, "QQ7A", true);
    // Taken before the first edit, because each delete or new date changes the view that a walk
    // would follow.
    std::vector<int32_t> shown = Forward(dbf1);
    ASSERT_GE(shown.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        // Goes by record number, which stays the same when the contact moves in the order. The
        // first, third and fifth contacts are moved, the others deleted.
        dbf1.SetRecNo(shown[k]);
        if (k % 2) {
            dbf1.Delete();
            deleted.insert(shown[k]);
        } else {
            dbf1.Edit();
            // Earlier than every generated date, so the contact has to move to the front of the
            // date order.
            dbf1.SetFieldValue("DATE", std::string("20231231"));
            dbf1.Post();
            // The model follows each change, or the second check would compare with the old
            // contacts.
            all[std::size_t(shown[k] - 1)].Date = "20231231";
        }
    }
    check("after edits");
}
