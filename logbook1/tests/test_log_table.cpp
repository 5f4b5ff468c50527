// The log table: new logs, loading with the index build, order, filters,
// pack and reindex, the worked list, and what bad files do. Two xBase
// readers written apart from the engine read what a load leaves behind.
#include "ContactLog.h"
#include "LogFilters.h"
#include "LogIndexStamp.h"
#include "LogFolder.h"
#include "LogSchema.h"
#include "LogTable.h"

#include "cdx_fixture.h"
#include "dbf_fixture.h"
#include "log_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace zent::dbf;
using namespace zent::log1;
using namespace log1test;

namespace {

std::string Station(TZedirizDataSet& ds) { return ds.FieldText(kStationField); }

// Reads two bytes, low byte first, which is how a table header stores its lengths: 0x61 0x01 gives
// 0x0161, or 353. The cast to uint8_t comes before the widening because a plain char may be
// signed, and a byte of 0x80 or more would then fill the upper bits. The caller must make sure
// that at + 1 lies inside the string.
size_t Le16At(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | (static_cast<size_t>(static_cast<uint8_t>(s[at + 1])) << 8);
}

// Collects one field from the first record to the last, in the dataset's current order and under
// its current filter, so the same call can check a tag, a filter or a plain count. It moves the
// dataset off the record it stood on; a test of the current record has to come before it.
std::vector<std::string> Walk(TZedirizDataSet& ds, const char* field = "STATION") {
    std::vector<std::string> out;
    const int f = ds.FieldIndex(field);
    for (ds.First(); !ds.Eof() && !ds.IsEmpty(); ds.Next()) out.push_back(ds.FieldText(f));
    return out;
}

// A log of `n` generated contacts in the current folder, written straight
// into the file, with no index.
void MakeLog(const std::string& name, int n) { logtest::WriteGeneratedLog(name, n); }

// Enters a contact through the dataset itself, unlike the generated logs, which are written
// straight into the file. With the default date and time the contacts tie in date order, so a test
// about that order passes its own dates.
void AddCall(TZedirizDataSet& ds, const std::string& call, double band, const std::string& date = "20240101",
             const std::string& time = "12:00") {
    ds.Append();
    ds.SetFieldValue("DATE", date);
    ds.SetFieldValue("TIME", time);
    ds.SetFieldValue("STATION", call);
    ds.SetFieldValue("BAND", band);
    ds.Post();
}

// Gives each test a folder named after the test and an unopened dataset with a log table on it.
// The order of the members matters: the log is built on dbf1, so dbf1 must come before it and
// outlive it, and the folder comes first so that it goes last, after the dataset in it is gone.
class LogTableTest : public ::testing::Test {
protected:
    LogFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    TZedirizDataSet dbf1;
    LogTable log{dbf1};
};

TEST_F(LogTableTest, NewLogHasTheContactSchemaAndReadsInDbfread) {
    // The import prints nothing when it succeeds, so any output at all means that the reader
    // cannot be used and the test is skipped.
    if (Shell("/usr/bin/python3 -c 'import dbfread'") != "") GTEST_SKIP() << "python3-dbfread is not installed";
    ASSERT_TRUE(log.Create("test.dbf", nullptr));
    EXPECT_TRUE(dbf1.Active());
    EXPECT_TRUE(dbf1.IsSequenced());
    EXPECT_EQ("test.dbf", log.LoadedName());
    EXPECT_EQ("test", log.CurrentLogBase());
    // The dataset is closed before the other reader starts, so that reader judges only what is on
    // disk.
    dbf1.Close();
    // The script prints the version byte and the record count, then one line a field as
    // name;type;length;decimals. That is the form of LogFieldLines, so the expected text can be
    // put together from the schema. "0x3 0" stands for version byte 3 and no records.
    const std::string fields = Shell("/usr/bin/python3 -c \"import sys; from dbfread import DBF; t = DBF(sys.argv[1]); "
                                   "print(hex(t.header.dbversion), len(t)); "
                                   "[print('%s;%s;%d;%d' % (f.name, f.type, f.length, f.decimal_count)) "
                                   "for f in t.fields]\" test.dbf");
    std::string want = "0x3 0\n";
    for (const auto& l : LogFieldLines()) want += l + "\n";
    EXPECT_EQ(want, fields);
}

TEST_F(LogTableTest, NewLogOverAnExistingOneAsksAndKeepsItOnNo) {
    MakeLog("KEEP.DBF", 3);
    std::vector<std::string> asked;
    // Another letter case names the same log: asked about, and kept.
    EXPECT_FALSE(log.Create("keep.dbf", [&](const std::string& q) {
        asked.push_back(q);
        return false;
    }));
    EXPECT_EQ(std::vector<std::string>{"Table exists.  Do you want to overwrite?"}, asked);
    EXPECT_FALSE(dbf1.Active());
    EXPECT_EQ(std::vector<std::string>{"KEEP.DBF"}, folder.files());
    // On yes the log is emptied in place under the name it has on disk: the list of files still
    // shows KEEP.DBF alone, with no keep.dbf beside it.
    ASSERT_TRUE(log.Create("keep.dbf", [](const std::string&) { return true; }));
    EXPECT_TRUE(dbf1.IsEmpty());
    EXPECT_EQ(std::vector<std::string>{"KEEP.DBF"}, folder.files());
}

TEST_F(LogTableTest, LoadBuildsSevenTagsThatPerlXBaseReadsAlike) {
    MakeLog("mylog.dbf", 300);
    ASSERT_EQ(LogTable::LoadResult::Loaded, log.LoadPicked(folder.path("mylog.dbf")));
    EXPECT_EQ("mylog.dbf", log.LoadedName());
    EXPECT_EQ("mylog", log.CurrentLogBase());
    EXPECT_EQ((std::vector<std::string>{"MYLOG.cdx", "MYLOG.ver", "mylog.dbf"}), folder.files());
    ASSERT_EQ(7, dbf1.IndexTagCount());
    std::map<std::string, std::string> want, got;
    // Maps from tag name to key expression make the comparison independent of the order in which
    // the tags stand in the index file. Tag numbers start at 1, hence the loop from 1 to 7.
    for (const auto& t : LogTags()) want[t.Name] = t.Key;
    for (int i = 1; i <= 7; ++i) got[dbf1.IndexTagName(i)] = dbf1.IndexTagExpression(i);
    EXPECT_EQ(want, got);
    // Standing on the newest contact in date order.
    EXPECT_EQ("DATE", dbf1.IndexName());
    std::string newest;
    // Dates are written as yyyymmdd, so date and time joined as text compare in time order, and
    // the greatest string belongs to the newest contact.
    for (int i = 1; i <= 300; ++i) {
        const auto c = logtest::Generated(i);
        newest = std::max(newest, c.Date + c.Time);
    }
    // The dataset hands DATE back as a date value, not as text. It is printed as eight digits
    // again, 5 January 2024 as 20240105, to match the generated string.
    const auto d = std::get<TDateValue>(dbf1.FieldValue("DATE"));
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d", d.Year, d.Month, d.Day);
    EXPECT_EQ(newest, stamp + dbf1.FieldText(dbf1.FieldIndex("TIME")));

    if (std::system("/usr/bin/perl -MXBase::Index -e 1 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Perl XBase (libdbd-xbase-perl) is not installed";
    std::string ours, specs;
    for (int i = 1; i <= 7; ++i) {
        const std::string name = dbf1.IndexTagName(i);
        // Both listings have to know how a tag's keys are stored: NUMBER and BAND hold numbers,
        // the other tags text. The same letter goes to our own listing and, as in " BAND:N", to
        // the Perl reader, so a difference between the two comes from the index and not from the
        // decoding.
        const char type = name == "NUMBER" || name == "BAND" ? 'N' : 'C';
        ours += dbftest::TagListing(dbf1.TableHandler()->TagByNumber(i), type);
        specs += " " + name + ":" + type;
    }
    EXPECT_EQ(ours, dbftest::PerlTagListing(folder.path("MYLOG.cdx"), specs));
}

TEST_F(LogTableTest, IndexFileOfAnyLetterCaseIsTheOneUsed) {
    MakeLog("Field.dbf", 20);
    {
        // An index file with an extension in capitals and only one of the seven tags. The load has
        // to find it whatever its letter case and complete it, not start a second one in its own
        // spelling. The block ends before the load so that this dataset no longer holds the log.
        TZedirizDataSet other;
        other.SetTableName("Field.dbf");
        other.Open();
        other.CreateIndexTag("field.CDX", "STATION", "STATION", "", 1, 0);
    }
    log.LoadDefault("Field.dbf");
    EXPECT_EQ((std::vector<std::string>{"Field.dbf", "field.CDX", "field.ver"}), folder.files());
    EXPECT_EQ(7, dbf1.IndexTagCount());
    EXPECT_TRUE(log.SortBy("STATION"));
    EXPECT_EQ((std::vector<std::string>{"Field.dbf", "field.CDX", "field.ver"}), folder.files());
}

TEST_F(LogTableTest, IndexFileKeepsItsSizeFromLoadToLoad) {
    for (int contacts : {41, 3000}) {
        SCOPED_TRACE(contacts);
        const std::string name = "grow" + std::to_string(contacts) + ".dbf";
        MakeLog(name, contacts);
        log.LoadDefault(name);
        const std::string cdx = log.IndexFile();
        // The size after the first load is the measure. Pages left behind by a repeated build
        // would add up over the nine further loads and show as growth.
        const auto first = std::filesystem::file_size(cdx);
        for (int i = 0; i < 9; ++i) log.LoadDefault(name);
        EXPECT_EQ(first, std::filesystem::file_size(cdx));
        EXPECT_EQ(7, dbf1.IndexTagCount());
        EXPECT_EQ(static_cast<size_t>(contacts), Walk(dbf1).size());
    }
    // An index file that lacks tags gets them, and leaves no old pages.
    MakeLog("part.dbf", 200);
    log.LoadDefault("part.dbf");
    const auto whole = std::filesystem::file_size(log.IndexFile());
    dbf1.Close();
    std::filesystem::remove(log.IndexFile());
    {
        // A single tag, its key written as UPPER(STATION). The load after it must end at the very
        // size of an index built from nothing, which shows that the partial file's pages were not
        // kept beside the new ones.
        TZedirizDataSet other;
        other.SetTableName("part.dbf");
        other.Open();
        other.CreateIndexTag("PART.cdx", "STATION", "UPPER(STATION)", "", 1, 0);
    }
    log.LoadDefault("part.dbf");
    EXPECT_EQ(whole, std::filesystem::file_size(log.IndexFile()));
    EXPECT_EQ(7, dbf1.IndexTagCount());
    // While another program holds the log its tags are used as they are.
    TZedirizDataSet other;
    other.SetTableName("part.dbf");
    other.Open();
    log.LoadDefault("part.dbf");
    EXPECT_EQ(whole, std::filesystem::file_size(log.IndexFile()));
    EXPECT_EQ(7, dbf1.IndexTagCount());
    EXPECT_EQ(200u, Walk(dbf1).size());
}

TEST_F(LogTableTest, LogCutShortIsNamedAndLeftAsItIsUnlessTheOperatorSaysYes) {
    MakeLog("short.dbf", 50);
    const std::string whole = dbftest::ReadFile("short.dbf");
    // Bytes 8 and 10 of a table header give the length of the header and of one record. Only the
    // tail of the file is cut off below; the header still counts 50 contacts, and that
    // disagreement is what the load has to notice.
    const size_t header = Le16At(whole, 8), record = Le16At(whole, 10);
    const size_t cut = header + 40 * record + record / 2;  // 40 whole records and part of one
    dbftest::WriteFile("short.dbf", whole.substr(0, cut));
    const std::string cutImage = dbftest::ReadFile("short.dbf");
    const struct {
        const char* what;
        std::optional<bool> answer;  // none: no one to ask
    } refusals[] = {{"no one asked", std::nullopt}, {"operator says no", false}};
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> asked;
        // Stays an empty function when the case has no answer, which is how a caller says that
        // there is no one to ask. The load must then refuse just as it does on a no.
        LogTable::Confirm confirm;
        if (c.answer) confirm = [&](const std::string& q) {
            asked.push_back(q);
            return *c.answer;
        };
        try {
            log.LoadDefault("short.dbf", confirm);
            ADD_FAILURE() << "loaded";
        } catch (const EZedirizError& e) {
            EXPECT_NE(std::string(e.what()).find("holds 40 contacts, but its header counts 50"), std::string::npos)
                << e.what();
        }
        if (c.answer) {
            ASSERT_EQ(1u, asked.size());
            EXPECT_EQ(LogTable::ShortLogQuestion("short.dbf", 40, 50), asked[0]);
        }
        // A refusal leaves no trace: the dataset is closed, the table has the same bytes, and no
        // index file was begun.
        EXPECT_FALSE(dbf1.Active());
        EXPECT_EQ(cutImage, dbftest::ReadFile("short.dbf"));
        EXPECT_FALSE(std::filesystem::exists("SHORT.cdx"));
    }
    // Yes: the contacts that are there are used.
    log.LoadDefault("short.dbf", [](const std::string&) { return true; });
    EXPECT_EQ(40u, Walk(dbf1).size());
    // A whole log is not asked about.
    MakeLog("whole.dbf", 5);
    // The callback throws a type the load has no reason to raise itself, so a needless question
    // ends the test instead of passing as an answer.
    log.LoadDefault("whole.dbf", [](const std::string&) -> bool { throw std::logic_error("asked"); });
    EXPECT_EQ(5u, Walk(dbf1).size());
}

TEST_F(LogTableTest, RefusedNamesLeaveTheLogClosed) {
    MakeLog("mylog.dbf", 5);
    MakeLog("Dummy.dbf", 5);
    log.LoadDefault("mylog.dbf");
    // The last two names have no file in the folder, yet the result is Refused and not the error a
    // missing file gives, so the name is judged before anything is opened. The check on the first
    // name minds letter case: dummy.dbf is refused, while Dummy.dbf loads further down.
    for (const char* refused : {"dummy.dbf", "STATES.DBF", "DXCC.DBF"}) {
        EXPECT_EQ(LogTable::LoadResult::Refused, log.LoadPicked(folder.path(refused))) << refused;
        EXPECT_FALSE(dbf1.Active());
        EXPECT_EQ("mylog.dbf", log.LoadedName());  // the previous log's names stay
    }
    EXPECT_EQ(LogTable::LoadResult::Loaded, log.LoadPicked(folder.path("Dummy.dbf")));
    EXPECT_EQ("Dummy", log.CurrentLogBase());
}

TEST_F(LogTableTest, SortNeedsTheIndexFileAndOrdersByTheTag) {
    ASSERT_TRUE(log.Create("test.dbf", nullptr));
    AddCall(dbf1, "QQ2B", 40, "20240102");
    AddCall(dbf1, "QQ1A", 20, "20240103");
    AddCall(dbf1, "QQ3C", 160, "20240101");
    EXPECT_FALSE(log.SortBy("BAND"));  // a new log has no index until it is loaded
    EXPECT_TRUE(dbf1.IsSequenced());

    log.LoadDefault("test.dbf");
    // The load leaves the log in date order, so the contacts come out by their dates, 1, 2 and 3
    // January, and not in the order they were entered.
    EXPECT_EQ((std::vector<std::string>{"QQ3C", "QQ2B", "QQ1A"}), Walk(dbf1));
    struct Case {
        const char* tag;
        std::vector<std::string> calls;
    } cases[] = {{"BAND", {"QQ1A", "QQ2B", "QQ3C"}},
                 {"STATION", {"QQ1A", "QQ2B", "QQ3C"}},
                 {"DATE", {"QQ3C", "QQ2B", "QQ1A"}}};
    // The bands 20, 40 and 160 show that BAND sorts by number: as text, "160" would come before
    // "20" and QQ3C would lead. The current record is compared before the walk, because the walk
    // moves away from where SortBy left the dataset.
    for (const auto& c : cases) {
        ASSERT_TRUE(log.SortBy(c.tag));
        EXPECT_EQ(c.calls.back(), Station(dbf1)) << c.tag << ": ends on the last record";
        EXPECT_EQ(c.calls, Walk(dbf1)) << c.tag;
    }
    // The two failures differ: without an index file SortBy returns false and the order stays as
    // it was, but with one an unknown tag throws.
    EXPECT_THROW(log.SortBy("NOSUCH"), EZedirizError);
}

TEST_F(LogTableTest, FiltersByBandCallAndWorkedList) {
    ASSERT_TRUE(log.Create("f.dbf", nullptr));
    for (auto [call, band] : std::vector<std::pair<const char*, double>>{
             {"QQ1XA", 20}, {"QQ1XB", 40}, {"QQ1YA", 20}, {"QQ2AB", 20}, {"QQ3O'X", 20}, {"QQ3[X]", 80}, {"qq1xa", 20}})
        AddCall(dbf1, call, band);
    log.LoadDefault("f.dbf");

    // An empty filter means that nothing is to be filtered, which is what BandFilter gives for
    // "NONE"; the loop then calls FilterOff. The calls are compared as sets, since only membership
    // counts here. The lower-case qq1xa is there to show that the call filters mind letter case.
    struct Case {
        const char* name;
        std::optional<std::string> filter;
        std::set<std::string> calls;
    } cases[] = {
        {"band 20", BandFilter("20"), {"QQ1XA", "QQ1YA", "QQ2AB", "QQ3O'X", "qq1xa"}},
        {"band NONE", BandFilter("NONE"), {"QQ1XA", "QQ1XB", "QQ1YA", "QQ2AB", "QQ3O'X", "QQ3[X]", "qq1xa"}},
        {"find QQ1X", FindCallFilter("QQ1X"), {"QQ1XA", "QQ1XB"}},
        {"navigator find QQ1X", NavigatorFindFilter("QQ1X"), {"QQ1XA", "QQ1XB", "QQ1YA"}},
        {"find with a quote", FindCallFilter("QQ3O'"), {"QQ3O'X"}},
        {"find with brackets", FindCallFilter("QQ3[X]"), {"QQ3[X]"}},
        {"worked entry", WorkedCallFilter("QQ3O'X"), {"QQ3O'X"}},
        {"typed text is one literal", FindCallFilter("X' .OR. 'A'='A"), {}},
    };
    for (const auto& c : cases) {
        if (c.filter)
            log.FilterOn(*c.filter);
        else
            log.FilterOff();
        const auto walked = Walk(dbf1);
        EXPECT_EQ(c.calls, std::set<std::string>(walked.begin(), walked.end())) << c.name;
    }
    // The closing star makes the comparison a match on the beginning of the call. The navigator's
    // find drops the last character typed, so QQ1X becomes QQ1* and also finds QQ1YA.
    EXPECT_EQ("STATION = 'QQ1X*'", *FindCallFilter("QQ1X"));
    EXPECT_EQ("STATION = 'QQ1*'", *NavigatorFindFilter("QQ1X"));
    EXPECT_EQ("BAND =20", *BandFilter("20"));
    EXPECT_FALSE(FindCallFilter(""));
    EXPECT_FALSE(NavigatorFindFilter(""));
    // A band goes into the expression as a bare number, with no quotes around it to contain other
    // text, so anything more than a number has to be turned down.
    EXPECT_THROW(BandFilter("20 .OR. .T."), EZedirizExpression);

    // The worked list under the band filter: 20 m calls, each once without
    // regard to case, sorted.
    log.FilterOn(*BandFilter("20"));
    // Five contacts pass the band filter, but QQ1XA and qq1xa count as one call, which leaves
    // four. QQ1XB on 40 and QQ3[X] on 80 are kept out by the filter.
    EXPECT_EQ((std::vector<std::string>{"QQ1XA", "QQ1YA", "QQ2AB", "QQ3O'X"}), log.StationsWorked());
    EXPECT_EQ("QQ1XA", Station(dbf1)) << "ends on the first record";

    // The filter belongs to the dataset: it stays on for the next log.
    MakeLog("other.dbf", 40);
    log.LoadDefault("other.dbf");
    for (const auto& s : Walk(dbf1, "BAND")) EXPECT_EQ("20.0000", s);
}

TEST_F(LogTableTest, PackKeepsEveryUndeletedRecordAndTheDateOrder) {
    MakeLog("p.dbf", 200);
    log.LoadDefault("p.dbf");
    std::multiset<std::string> kept;
    std::vector<std::string> order;
    dbf1.First();
    // Deletes every third record visited. Delete already leaves the dataset on the following
    // record, so there is no Next after it; one more step would pass over a record without
    // counting it. Of 200 contacts, i = 0, 3, ... 198 are deleted, 67 in all, and 133 are kept.
    for (int i = 0; !dbf1.Eof(); ++i) {
        if (i % 3 == 0) {
            dbf1.Delete();
            continue;
        }
        kept.insert(Station(dbf1));
        dbf1.Next();
    }
    // Taken before the pack, when the deleted records are already out of the walk, so the same
    // list must come back after the pack and again after the reindex.
    order = Walk(dbf1, "DATE");
    log.Pack();
    // RecordCount is the number of records in the table itself, so it drops to the kept ones only
    // if the deleted records were really removed and not just hidden.
    EXPECT_EQ(static_cast<int32_t>(kept.size()), dbf1.TableHandler()->RecordCount);
    const auto calls = Walk(dbf1);
    EXPECT_EQ(kept, std::multiset<std::string>(calls.begin(), calls.end()));
    EXPECT_EQ(order, Walk(dbf1, "DATE"));
    EXPECT_EQ("DATE", dbf1.IndexName());
    // Packing opens the log exclusively; it has to be handed back shared, or other programs would
    // stay locked out.
    EXPECT_FALSE(dbf1.Exclusive);
    log.ReIndex();
    EXPECT_EQ(order, Walk(dbf1, "DATE"));
}

TEST_F(LogTableTest, LogHeldByAnotherProgramIsNamedAndOpenedSharedAgain) {
    MakeLog("held.dbf", 10);
    log.LoadDefault("held.dbf");
    TZedirizDataSet other;  // another program's table object on the same file
    other.SetTableName(folder.path("held.dbf"));
    other.Open();
    const std::string before = dbftest::ReadFile(folder.path("held.dbf"));
    // Pack and ReIndex both need the log to themselves, so both must fail while the other dataset
    // has it open. After each failure the log has to be open and shared again with its ten
    // contacts, or the operator would be left without a log.
    for (auto op : {&LogTable::Pack, &LogTable::ReIndex}) {
        try {
            (log.*op)();
            ADD_FAILURE() << "exclusive opening succeeded while the log is held";
        } catch (const EZedirizError& e) {
            EXPECT_NE(std::string(e.what()).find("held.dbf is open in another program"), std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(dbf1.Active());
        EXPECT_FALSE(dbf1.Exclusive);
        EXPECT_EQ(10u, Walk(dbf1).size());
    }
    EXPECT_EQ(before, dbftest::ReadFile(folder.path("held.dbf")));
}

TEST_F(LogTableTest, BadFilesGiveTheEngineMessageAndStayAsTheyWere) {
    dbftest::WriteFile("notes.dbf", "This is a text file, not a table.\r\n");
    MakeLog("good.dbf", 10);
    log.LoadDefault("good.dbf");
    const std::string cdx = dbftest::ReadFile("GOOD.cdx");
    std::string damaged = cdx;
    // Overwrites the first 512 bytes, where the index file's own header lies, and leaves the rest
    // and the length alone. The dataset is closed before the damaged image is written.
    for (size_t i = 0; i < 512 && i < damaged.size(); ++i) damaged[i] = '\xFF';
    dbf1.Close();
    dbftest::WriteFile("GOOD.cdx", damaged);
    const std::string table = dbftest::ReadFile("good.dbf");

    struct Case {
        const char* name;
        std::function<void()> load;
    } cases[] = {
        {"not a table", [&] { log.LoadPicked(folder.path("notes.dbf")); }},
        {"missing", [&] { log.LoadPicked(folder.path("gone.dbf")); }},
        {"damaged index", [&] { log.LoadDefault("good.dbf"); }},
    };
    for (const auto& c : cases) {
        try {
            c.load();
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const EZedirizError& e) {
            EXPECT_STRNE("", e.what()) << c.name;
        }
    }
    EXPECT_EQ("This is a text file, not a table.\r\n", dbftest::ReadFile("notes.dbf"));
    EXPECT_EQ(table, dbftest::ReadFile("good.dbf"));
    // The damaged index is reported and left byte for byte as it was; the load does not quietly
    // replace it.
    EXPECT_EQ(damaged, dbftest::ReadFile("GOOD.cdx"));
}

TEST_F(LogTableTest, PackKilledMidwayLeavesEveryCommittedRecord) {
    MakeLog("k.dbf", 20000);
    log.LoadDefault("k.dbf");
    std::multiset<std::string> kept;
    int n = 0;
    for (dbf1.First(); !dbf1.Eof(); ++n) {
        // Marks every other record among the first 2000 visited, so 1000 are deleted and 19000
        // kept. The gaps lie early in date order, and the pack has a long table to work through
        // when it is killed.
        if (n % 2 == 0 && n < 2000) {
            dbf1.Delete();
            continue;
        }
        kept.insert(Station(dbf1));
        dbf1.Next();
    }
    // Closed before the fork, so the child does not inherit an open log and can get the exclusive
    // use that Pack needs.
    dbf1.Close();
    // The rounds share one table: each starts from whatever the killed pack before it left, and
    // the kept calls must come through all four. The delays spread the kill from the very start of
    // the child's work to later points in it.
    for (int delayUs : {0, 2000, 8000, 30000}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves only through _exit and lets no exception out. Otherwise it would run on
        // into the test framework and the fixture's destructors as a second copy of the test.
        if (child == 0) {
            TZedirizDataSet ds;
            LogTable t(ds);
            try {
                t.LoadDefault("k.dbf");
                t.Pack();
            } catch (...) {
            }
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(delayUs));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone, and its hold on the files with it, before
        // the table is opened again.
        int status = 0;
        ::waitpid(child, &status, 0);
        TZedirizDataSet ds;
        ds.SetTableName("k.dbf");
        ds.Open();
        std::multiset<std::string> seen;
        for (ds.First(); !ds.Eof() && !ds.IsEmpty(); ds.Next()) seen.insert(Station(ds));
        // At least as many, not exactly as many: a pack stopped midway may leave a record both at
        // its new place and at its old one. An extra copy is accepted, a lost contact is not.
        for (const auto& call : kept) ASSERT_GE(seen.count(call), kept.count(call)) << call << " after " << delayUs;
    }
}

}  // namespace

namespace {

// Returns the whole file unchanged, or an empty string if it cannot be opened. The parentheses
// around the first iterator are needed; without them the line would declare a function.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes `text` over a field of record `rec` straight into the table file,
// as a program that knows nothing of the index file would: neither the
// tags nor the table's header change.
void WriteBehindTheBack(const std::string& table, int32_t rec, const std::string& field, const std::string& text) {
    std::fstream f(table, std::ios::in | std::ios::out | std::ios::binary);
    uint8_t head[12] = {};
    f.read(reinterpret_cast<char*>(head), sizeof head);
    // The same two lengths that Le16At reads, put together from the raw bytes, low byte first.
    const int64_t headerLength = head[8] | head[9] << 8, recordLength = head[10] | head[11] << 8;
    // Starts at 1 because the first byte of a record is its deletion mark. Each schema line is
    // name;type;length;decimals, and the lengths before the wanted field add up: after fields of 8
    // and 5 bytes the next one starts at 1 + 8 + 5 = 14. The field must be one of the schema's.
    int64_t offset = 1, length = 0;
    for (const std::string& line : LogFieldLines()) {
        const auto a = line.find(';'), b = line.find(';', a + 1), c = line.find(';', b + 1);
        length = std::stoi(line.substr(b + 1, c - b - 1));
        if (line.substr(0, a) == field) break;
        offset += length;
    }
    std::string value = text;
    // Fields have a fixed width, so the text is filled with blanks or cut to it; a shorter write
    // would leave the end of the old call standing.
    value.resize(static_cast<std::size_t>(length), ' ');
    // Records are numbered from 1, so record 1 begins right after the header.
    f.seekp(headerLength + (rec - 1) * recordLength + offset);
    f.write(value.data(), static_cast<std::streamsize>(value.size()));
    ASSERT_TRUE(f.flush());
}

ContactEntry Contact(const std::string& call) {
    ContactEntry e;
    e.Call = call;
    e.Band = "20";
    e.Sent = "59";
    e.Rcvd = "59";
    return e;
}

// The log's calls as the table holds them, sorted: what the STATION order
// must walk through when its tag is current.
std::vector<std::string> TableCalls(TZedirizDataSet& ds) {
    // Reads by record number, past the index and the filter, so the result is a measure of the
    // table that does not depend on the tags under test.
    std::vector<std::string> out;
    const int f = ds.FieldIndex("STATION");
    for (int32_t r = 1; r <= ds.TableHandler()->RecordCount; ++r)
        out.push_back(std::get<std::string>(ds.RecordValues(r)[std::size_t(f)]));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// A load builds no tag the stamp shows current: not after another load,
// nor after contacts this program logged and closed the log on.
TEST_F(LogTableTest, SoundTagsAreKeptFromLoadToLoad) {
    MakeLog("keep.dbf", 400);
    log.LoadDefault("keep.dbf");
    const std::string cdx = log.IndexFile();
    ASSERT_FALSE(cdx.empty());
    EXPECT_TRUE(std::filesystem::exists(LogIndexStampFile(cdx)));
    // Time and bytes are both compared: a new build of the same contacts could give the same
    // bytes, and then only the time of writing would tell.
    auto marks = [&] { return std::make_pair(std::filesystem::last_write_time(cdx), FileBytes(cdx)); };
    const auto loaded = marks();
    log.LoadDefault("keep.dbf");
    EXPECT_TRUE(loaded == marks()) << "a sound index file was built again";
    // Both contacts carry the same date and time, later than the others in the log. In date order
    // the one entered last stands last, which is why the load below ends on QQ0NEW.
    for (const char* call : {"QQ9NEW", "QQ0NEW"}) ASSERT_TRUE(LogContact(log, Contact(call), {2030, 1, 1}, "10:00").Logged);
    log.Close();
    const auto logged = marks();
    log.LoadDefault("keep.dbf");
    EXPECT_TRUE(logged == marks()) << "the index file kept by this program's writes was built again";
    EXPECT_EQ(402u, Walk(dbf1).size());
    EXPECT_EQ("QQ0NEW", Station(dbf1));  // the newest in date order
    ASSERT_TRUE(log.SortBy("STATION"));
    // The reload built nothing, so this shows that the tags were kept up while the contacts were
    // logged: a call missing from the STATION tag, or out of place in it, would make the lists
    // differ.
    EXPECT_EQ(TableCalls(dbf1), Walk(dbf1));
    log.FilterOn(WorkedCallFilter("QQ9NEW"));
    EXPECT_EQ(std::vector<std::string>{"QQ9NEW"}, Walk(dbf1));
}

// Tags that may not hold the table are built again at load: a record
// written by a program that left the tags alone, an index file older than
// the table, a log indexed before stamps were kept.
TEST_F(LogTableTest, TagsStaleBehindTheProgramsBackAreBuiltAgainAtLoad) {
    struct Case {
        const char* what;
        std::function<void(const std::string& table, const std::string& cdx)> spoil;
        std::vector<std::string> calls;  // calls the log then holds that the old tags lack
    };
    const Case cases[] = {
        {"a record written behind the tags' back",
         [](const std::string& table, const std::string&) { WriteBehindTheBack(table, 7, "STATION", "QQ0STALE"); },
         {"QQ0STALE"}},
        {"an index file from before contacts were logged",
         [this](const std::string& table, const std::string& cdx) {
             // Saves the index, logs two contacts, then puts the old index back. Only the index
             // file is restored; its stamp stays as the logging left it, so the two no longer
             // belong together.
             const std::string old = FileBytes(cdx);
             log.LoadDefault(table);
             for (const char* call : {"QQ8LATE", "QQ2LATE"})
                 ASSERT_TRUE(LogContact(log, Contact(call), {2030, 1, 1}, "10:00").Logged);
             log.Close();
             std::ofstream(cdx, std::ios::binary | std::ios::trunc) << old;
         },
         {"QQ8LATE", "QQ2LATE"}},
        {"a log whose index file has no stamp",
         [](const std::string& table, const std::string& cdx) {
             // With the stamp gone nothing vouches for the tags. The changed record makes sure
             // that keeping them would be noticed.
             std::filesystem::remove(LogIndexStampFile(cdx));
             WriteBehindTheBack(table, 3, "STATION", "QQ0NOSTAMP");
         },
         {"QQ0NOSTAMP"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "stale" + std::to_string(n++) + ".dbf";
        MakeLog(name, 300);
        log.LoadDefault(name);
        const std::string cdx = log.IndexFile();
        // The log is closed before it is spoiled, so the change is made behind a closed log and
        // has to be found at the next load.
        log.Close();
        c.spoil(name, cdx);
        log.LoadDefault(name);
        ASSERT_TRUE(log.SortBy("STATION"));
        EXPECT_EQ(TableCalls(dbf1), Walk(dbf1));
        for (const std::string& call : c.calls) {
            log.FilterOn(WorkedCallFilter(call));
            // Looks the call up through a filter as well, in addition to the full walk: a call
            // that the old tags lack must be found exactly once.
            EXPECT_EQ(std::vector<std::string>{call}, Walk(dbf1)) << call;
        }
        // The filter stays with the dataset from one log to the next, so it has to be taken off
        // before the following load and the next case.
        log.FilterOff();
        // Built again, the tags are stamped: the next load keeps them.
        const auto built = std::filesystem::last_write_time(cdx);
        log.LoadDefault(name);
        EXPECT_EQ(built, std::filesystem::last_write_time(cdx));
    }
}
