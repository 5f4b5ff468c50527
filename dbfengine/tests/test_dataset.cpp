// The dataset on a logbook table: creation, navigation by tag, filters,
// search, locate, bookmarks, editing, pack and reindex, the blob stream and
// the folder aliases.
#include "dbf_fixture.h"
#include "zdExpLiteral.h"
#include "log_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

using namespace zent::dbf;
using namespace logtest;

namespace {

std::string Text(const TFieldValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

double Number(const TFieldValue& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    return -1;
}

// A log with the given contacts and its seven tags, open in DATE order.
class LogTest : public ::testing::Test {
protected:
    std::string Dir, Path, Cdx;
    TZedirizDataSet Log;

    void SetUp() override {
        Dir = dbftest::TempDir("dataset_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        Path = Dir + "/LOG.DBF";
        Cdx = Dir + "/LOG.cdx";
    }
    void Make(const std::vector<Contact>& contacts, bool exclusive = false) {
        CreateLog(Path);
        Log.SetTableName(Path);
        Log.Exclusive = exclusive;
        Log.Open();
        for (const auto& c : contacts) AddContact(Log, c);
        BuildLogIndex(Log, Cdx);
        Log.Close();
        Log.SetIndexFiles({"LOG.cdx"});
        Log.SetIndexName("DATE");
        Log.Open();
    }
    // Stations from the first record to the end in the current order.
    std::vector<std::string> Walk() {
        std::vector<std::string> out;
        for (Log.First(); !Log.Eof(); Log.Next()) {
            out.push_back(Text(Log.FieldValue("STATION")));
            if (out.size() > 1000) break;
        }
        return out;
    }
    static std::vector<Contact> Five() {
        return {{"20200301", "10:00", 1, "QQ1AAA", 20, "Here", "AL"},
                {"20200101", "09:00", 2, "QQ2BBB", 40, "There", "TX"},
                {"20200201", "12:00", 3, "QQ1ABC", 20, "Here", "AL"},
                {"20200101", "08:00", 4, "QQ3O'X", 15, "Far", "NY"},
                {"20200401", "07:00", 5, "QQ9ZZZ", 80, "Near", "CA"}};
    }
};

// ---- creation ----

TEST(TableCreator, RefusesInvalidFieldLists) {
    const std::string dir = dbftest::TempDir("creator");
    struct Case {
        std::vector<std::string> lines;
        bool ok;
    } cases[] = {
        {{"CALL;C;10;0", "call;N;5;0"}, false},       // same name ignoring case
        {{"DATE;D;8;"}, false},                      // no decimals
        {{"DATE;D;8;0"}, true},
        {{"X;CC;5;0"}, false},                       // two-letter type
        {{"NAME"}, false},                           // no ";"
        {{"NAME;C;x;0"}, false},                     // length not a number
        {{";C;5;0"}, false},                         // empty name
        {{"LONGFIELDNAME1;C;5;0", "LONGFIELDNAME2;C;5;0"}, false},  // equal in the ten kept characters
        {{}, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        TZedirizDataSet ds;
        ds.SetTableName(dir + "/T" + std::to_string(n++) + ".DBF");
        TCreateZedirizDataSet creator;
        creator.DBFTable = &ds;
        creator.CreateFields = c.lines;
        if (c.ok) {
            EXPECT_TRUE(creator.CreateTable()) << c.lines[0];
            EXPECT_TRUE(ds.Active());
        } else {
            try {
                creator.CreateTable();
                ADD_FAILURE() << "accepted " << (c.lines.empty() ? "(empty)" : c.lines[0]);
            } catch (const EDatabaseError& e) {
                EXPECT_STREQ("Field list is invalid", e.what());
            }
            EXPECT_FALSE(std::filesystem::exists(ds.TableName())) << ds.TableName();
        }
    }
}

TEST(TableCreator, AsksBeforeOverwriting) {
    const std::string dir = dbftest::TempDir("overwrite");
    CreateLog(dir + "/LOG");
    const std::string before = dbftest::ReadFile(dir + "/LOG.DBF");
    TZedirizDataSet ds;
    ds.SetTableName(dir + "/LOG");
    TCreateZedirizDataSet creator;
    creator.DBFTable = &ds;
    creator.CreateFields = {"ONLY;C;5;0"};
    std::string asked;
    creator.ConfirmOverwrite = [&](const std::string& q) {
        asked = q;
        return false;
    };
    EXPECT_FALSE(creator.CreateTable());
    EXPECT_EQ("Table exists.  Do you want to overwrite?", asked);
    EXPECT_EQ(before, dbftest::ReadFile(dir + "/LOG.DBF"));
    creator.ConfirmOverwrite = [](const std::string&) { return true; };
    EXPECT_TRUE(creator.CreateTable());
    ASSERT_EQ(1u, ds.FieldDefs().size());
    EXPECT_EQ("ONLY", ds.FieldDefs()[0].Name);
}

TEST_F(LogTest, LogSchemaFieldTypes) {
    Make({});
    ASSERT_EQ(27u, Log.FieldDefs().size());
    EXPECT_EQ(TFieldType::Date, Log.FieldDefs()[0].Type);
    EXPECT_EQ(TFieldType::String, Log.FieldDefs()[1].Type);
    EXPECT_EQ(TFieldType::Float, Log.FieldDefs()[2].Type);
    EXPECT_EQ("GRIDSQR", Log.FieldDefs()[26].Name);
    EXPECT_EQ(7, Log.IndexTagCount());
    std::map<std::string, std::string> tags;
    for (int i = 1; i <= Log.IndexTagCount(); ++i) tags[Log.IndexTagName(i)] = Log.IndexTagExpression(i);
    EXPECT_EQ("DTOS(DATE)+TIME", tags["DATE"]);
    EXPECT_EQ("(TIME)", tags["TIME"]);
    EXPECT_TRUE(Log.IsEmpty());
    EXPECT_FALSE(Log.SeekKey("QQ", false, true));
}

// ---- navigation ----

TEST_F(LogTest, NavigatesInTagOrder) {
    Make(Five());
    EXPECT_EQ((std::vector<std::string>{"QQ3O'X", "QQ2BBB", "QQ1ABC", "QQ1AAA", "QQ9ZZZ"}), Walk());
    Log.Last();
    EXPECT_TRUE(Log.Eof());
    EXPECT_EQ("QQ9ZZZ", Text(Log.FieldValue("STATION")));
    Log.Prior();
    EXPECT_EQ("QQ1AAA", Text(Log.FieldValue("STATION")));
    Log.Next();
    Log.Next();  // past the end: stays on the last record
    EXPECT_TRUE(Log.Eof());
    EXPECT_EQ("QQ9ZZZ", Text(Log.FieldValue("STATION")));
    Log.Prior();
    EXPECT_EQ("QQ1AAA", Text(Log.FieldValue("STATION")));

    Log.SelectIndexTag("BAND");  // keeps the record it stands on
    EXPECT_EQ(20, Number(Log.FieldValue("BAND")));
    Log.First();
    EXPECT_EQ(15, Number(Log.FieldValue("BAND")));
    Log.SelectIndexTag("STATION");
    EXPECT_EQ((std::vector<std::string>{"QQ1AAA", "QQ1ABC", "QQ2BBB", "QQ3O'X", "QQ9ZZZ"}), Walk());
    Log.SelectIndexTag("");
    EXPECT_EQ((std::vector<std::string>{"QQ1AAA", "QQ2BBB", "QQ1ABC", "QQ3O'X", "QQ9ZZZ"}), Walk());
    EXPECT_THROW(Log.SelectIndexTag("NOSUCH"), EZedirizError);
}

TEST_F(LogTest, SeekFindsLongerKeysAndSoftSeeksPastTheEnd) {
    Make(Five());
    Log.SelectIndexTag("STATION");
    EXPECT_TRUE(Log.SeekKey("QQ1AB", false, true));
    EXPECT_EQ("QQ1ABC", Text(Log.FieldValue("STATION")));
    EXPECT_FALSE(Log.SeekKey("QQ1AB", true, false));
    EXPECT_TRUE(Log.Eof());
    EXPECT_FALSE(Log.SeekKey("QQ1B", false, true));  // between keys: next greater
    EXPECT_EQ("QQ2BBB", Text(Log.FieldValue("STATION")));
    EXPECT_FALSE(Log.SeekKey("ZZ", false, true));  // beyond all: the last record
    EXPECT_TRUE(Log.Eof());
    EXPECT_EQ("QQ9ZZZ", Text(Log.FieldValue("STATION")));
    Log.SelectIndexTag("");
    EXPECT_THROW(Log.SeekKey("QQ", false, true), EDatabaseError);
}

TEST_F(LogTest, BookmarksNameRecords) {
    Make(Five());
    Log.SetRecNo(5);
    const TBookmark b = Log.GetBookmark();
    EXPECT_EQ(std::string("         5") + '\0', b);
    Log.First();
    Log.GotoBookmark(b);
    EXPECT_EQ(5, Log.RecNo());
    EXPECT_FALSE(Log.BookmarkValid(TZedirizDataSet::MakeBookmark(0)));
    EXPECT_FALSE(Log.BookmarkValid(TZedirizDataSet::MakeBookmark(6)));
    EXPECT_FALSE(Log.BookmarkValid("abc"));
    EXPECT_THROW(Log.GotoBookmark(TZedirizDataSet::MakeBookmark(6)), EDatabaseError);
    EXPECT_EQ(-1, TZedirizDataSet::CompareBookmarks(TZedirizDataSet::MakeBookmark(9), TZedirizDataSet::MakeBookmark(10)));
}

// ---- filters ----

TEST_F(LogTest, FiltersByBandAndCallAndSwitchesOff) {
    Make(Five());
    Log.SetFilter("BAND =20");
    Log.SetFiltered(true);
    EXPECT_EQ((std::vector<std::string>{"QQ1ABC", "QQ1AAA"}), Walk());
    Log.SetFilter("STATION = " + ExpQuote("QQ1*"));
    EXPECT_EQ((std::vector<std::string>{"QQ1ABC", "QQ1AAA"}), Walk());
    Log.SetFilter("STATION = " + ExpQuote("QQ3O'X"));
    EXPECT_EQ((std::vector<std::string>{"QQ3O'X"}), Walk());
    Log.ExactCount = true;
    EXPECT_EQ(1, Log.RecordCount());
    Log.SetFiltered(false);
    EXPECT_EQ(5u, Walk().size());
    EXPECT_EQ(5, Log.RecordCount());
}

TEST_F(LogTest, NumericFilterIsRefusedAndLeavesFilterOff) {
    Make(Five());
    Log.SetFilter("BAND + 1");
    try {
        Log.SetFiltered(true);
        ADD_FAILURE() << "numeric filter accepted";
    } catch (const EZedirizError& e) {
        EXPECT_STREQ("Filter expression must return boolean result", e.what());
    }
    EXPECT_FALSE(Log.TableHandler()->FilterActive);
    EXPECT_EQ(5u, Walk().size());
}

TEST_F(LogTest, DeletedRecordsNeverEnterTheFilter) {
    Make(Five());
    Log.SelectIndexTag("STATION");
    ASSERT_TRUE(Log.SeekKey("QQ1ABC", true, false));
    Log.Delete();
    Log.SetFilter("BAND = 20");
    Log.SetFiltered(true);
    EXPECT_EQ((std::vector<std::string>{"QQ1AAA"}), Walk());
    EXPECT_FALSE(Log.TableHandler()->InFilterSet(3));
}

// A call filter on a log with its STATION tag open picks its members through
// the tag; a copy of the log opened without any index judges every record.
// Both must hold the same records, whatever the text and the options.
TEST_F(LogTest, CallFilterThroughTheTagHoldsWhatAFullPassHolds) {
    std::vector<Contact> contacts = Five();
    for (const char* call : {"QQ1", "QQ1A", "QQ1\x01", "qq1", "QQ10", "", "Q Q1", "QQ1", "QQ2", "QQ1~", "QQ"})
        contacts.push_back({"20200501", "06:00", 9, call, 20, "Odd", "AL"});
    Make(contacts);
    Log.SelectIndexTag("STATION");
    ASSERT_TRUE(Log.SeekKey("QQ10", true, false));
    Log.Delete();
    Log.SetIndexName("DATE");
    TZedirizDataSet plain;
    plain.SetTableName(Path);
    plain.Open();
    ASSERT_FALSE(plain.TableHandler()->HasIndexFiles());
    const int n = static_cast<int>(contacts.size());
    auto members = [n](TZedirizDataSet& ds) {
        std::vector<int> in;
        for (int r = 1; r <= n; ++r)
            if (ds.TableHandler()->InFilterSet(r)) in.push_back(r);
        return in;
    };
    const std::string filters[] = {"QQ1", "QQ1*", "QQ1?*", "*Q1", "qq1", "", "QQ1  ", "QQ", "QQ*", "Q Q*", "ZZ"};
    for (const bool caseInsensitive : {false, true})
        for (const bool noPartial : {false, true})
            for (const std::string& text : filters) {
                for (TZedirizDataSet* ds : {&Log, &plain}) {
                    ds->SetFilterOptions({caseInsensitive, noPartial});
                    ds->SetFilter("STATION = " + ExpQuote(text));
                    ds->SetFiltered(true);
                }
                EXPECT_EQ(members(plain), members(Log))
                    << "'" << text << "' case-insensitive " << caseInsensitive << " no partial " << noPartial;
            }
    // The walk in DATE order shows those members.
    Log.SetFilterOptions({});
    Log.SetFilter("STATION = " + ExpQuote("QQ1"));
    EXPECT_EQ((std::vector<std::string>{"QQ1", "QQ1"}), Walk());
}

// A walk reads records in blocks; a later walk still sees what another
// program wrote in between.
TEST_F(LogTest, FilterBuiltAgainSeesAnotherProgramsWrite) {
    Make(Five());
    TZedirizDataSet other;
    other.SetTableName(Path);
    other.SetIndexFiles({"LOG.cdx"});
    other.Open();
    Log.SetFilter("BAND = 40");
    Log.SetFiltered(true);
    EXPECT_EQ((std::vector<std::string>{"QQ2BBB"}), Walk());
    other.SetRecNo(5);
    other.Edit();
    other.SetFieldValue("BAND", 40.0);
    other.Post();
    Log.SetFilter("BAND = 40.0");
    EXPECT_EQ((std::vector<std::string>{"QQ2BBB", "QQ9ZZZ"}), Walk());
}

// In natural order a record read again shows what another program wrote
// since: standing on it, and starting an edit, which must not post a stale
// copy over the other program's change.
TEST_F(LogTest, NaturalOrderReadsSeeAnotherProgramsWrite) {
    Make(Five());
    Log.SetIndexName("");
    TZedirizDataSet other;
    other.SetTableName(Path);
    other.Open();
    Log.First();
    auto change = [&other](int32_t rec, const char* field, const std::string& value) {
        other.SetRecNo(rec);
        other.Edit();
        other.SetFieldValue(field, value);
        other.Post();
    };
    change(2, "QTH", "Moved");
    Log.SetRecNo(2);
    EXPECT_EQ("Moved", Text(Log.FieldValue("QTH")));
    Log.Next();
    change(3, "QTH", "Gone");
    Log.Edit();
    Log.SetFieldValue("STATE", std::string("ME"));
    Log.Post();
    TZedirizDataSet check;
    check.SetTableName(Path);
    check.Open();
    check.SetRecNo(3);
    EXPECT_EQ("Gone", Text(check.FieldValue("QTH")));
    EXPECT_EQ("ME", Text(check.FieldValue("STATE")));
}

TEST(ExpressionLiteral, QuotesWithADelimiterTheTextLacks) {
    struct Case {
        std::string text;
        std::optional<std::string> literal;
    } cases[] = {
        {"QQ1AB", "'QQ1AB'"},
        {"O'BRIEN", "\"O'BRIEN\""},
        {"A'B\"C", "[A'B\"C]"},
        {"A'B\"C]", std::nullopt},
        {"TAB\tX", std::nullopt},
        {"", "''"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.literal, ExpTextLiteral(c.text)) << c.text;
    EXPECT_THROW(ExpQuote("'\"]"), EZedirizExpression);
}

TEST_F(LogTest, TypedCallTextCannotWidenTheFilter) {
    Make(Five());
    // Text that would end an unquoted literal and add a condition that is
    // always true is one literal: it matches no call.
    const std::string typed = "X' .OR. 'A'='A";
    Log.SetFilter("STATION = " + ExpQuote(typed));
    Log.SetFiltered(true);
    EXPECT_TRUE(Walk().empty());
    EXPECT_TRUE(Log.IsEmpty());
}

// ---- locate ----

TEST_F(LogTest, LocateStationAndBand) {
    Make(Five());
    Log.SelectIndexTag("DATE");
    // Scan in record order (no tag has the key BAND+STATION); the last
    // field compares as far as the wanted text goes.
    EXPECT_TRUE(Log.Locate("Band; Station", {20.0, std::string("QQ1A")}, {false, true}));
    EXPECT_EQ("QQ1AAA", Text(Log.FieldValue("STATION")));
    EXPECT_TRUE(Log.Locate("STATION;BAND", {std::string("QQ1ABC"), 20.0}, {}));
    EXPECT_EQ(3, Log.RecNo());
    Log.Last();
    EXPECT_FALSE(Log.Locate("BAND;STATION", {40.0, std::string("QQ1A")}, {false, true}));
    EXPECT_EQ("QQ9ZZZ", Text(Log.FieldValue("STATION")));  // stays where it was
    EXPECT_TRUE(Log.Locate("STATION;QTH", {std::string("qq2bbb"), std::string("there")}, {true, false}));
    EXPECT_EQ(2, Log.RecNo());
    // With a tag on the field, the search seeks on it.
    EXPECT_TRUE(Log.Locate("STATION", {std::string("QQ9ZZZ")}, {}));
    EXPECT_EQ(5, Log.RecNo());
    EXPECT_EQ("DATE", Log.TableHandler()->ActiveTagName);
    const auto found = Log.Lookup("STATION", {std::string("QQ2BBB")}, "QTH;STATE");
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ("There", Text(found[0]));
    EXPECT_EQ(5, Log.RecNo());
}

// ---- editing ----

TEST_F(LogTest, EditPostCancelAndInsertCancel) {
    Make(Five());
    Log.SelectIndexTag("STATION");
    ASSERT_TRUE(Log.SeekKey("QQ2BBB", true, false));
    Log.Edit();
    Log.SetFieldValue("STATION", std::string("QQ0NEW"));
    Log.Cancel();
    EXPECT_EQ("QQ2BBB", Text(Log.FieldValue("STATION")));
    EXPECT_EQ("QQ2BBB", Text(Log.RecordValues(2)[3]));

    Log.Edit();
    Log.SetFieldValue("STATION", std::string("QQ0NEW"));
    Log.SetFieldValue("DATE", TDateValue{2021, 2, 30});  // no such day: stored blank
    Log.Post();
    EXPECT_EQ("QQ0NEW", Text(Log.RecordValues(2)[3]));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Log.FieldValue("DATE")));
    EXPECT_EQ("QQ0NEW", Walk().front());  // the index follows the edit

    Log.Insert();
    Log.SetFieldValue("STATION", std::string("QQ5INS"));
    Log.Cancel();
    EXPECT_EQ(5, Log.TableHandler()->RecordCount);
    EXPECT_THROW(Log.SetFieldValue("STATION", std::string("X")), EDatabaseError);

    // Reopened, the edit is there and the dates read back.
    Log.Close();
    Log.Open();
    EXPECT_EQ("QQ0NEW", Walk()[0]);
    Log.SetRecNo(1);
    EXPECT_EQ((TDateValue{2020, 3, 1}), std::get<TDateValue>(Log.FieldValue("DATE")));
    EXPECT_EQ("03/01/2020", Log.FieldText(0));
}

TEST_F(LogTest, DeletingTheLastVisibleRecordStandsOnThePrevious) {
    Make(Five());
    Log.Last();
    Log.Delete();
    EXPECT_EQ("QQ1AAA", Text(Log.FieldValue("STATION")));
    EXPECT_TRUE(Log.Eof());
    EXPECT_EQ(4u, Walk().size());
    Log.SetUseDeleted(true);
    Log.Last();
    EXPECT_EQ("QQ9ZZZ", Text(Log.FieldValue("STATION")));
    Log.RecallRecord();
    Log.SetUseDeleted(false);
    EXPECT_EQ(5u, Walk().size());
}

TEST_F(LogTest, SharedEditWaitsForNoOneButRefusesALockedRecord) {
    Make(Five());
    TZedirizDataSet other;  // with the index, as every logbook opens it
    other.SetTableName(Path);
    other.SetIndexFiles({"LOG.cdx"});
    other.Open();
    other.SetRecNo(2);
    other.Edit();
    Log.SetRecNo(2);
    EXPECT_THROW(Log.Edit(), EDatabaseError);
    other.SetFieldValue("QTH", std::string("Changed"));
    other.Post();
    Log.Edit();  // the lock is free now, and the edit starts from the change
    EXPECT_EQ("Changed", Text(Log.FieldValue("QTH")));
    Log.Cancel();
}

// ---- pack and reindex ----

TEST_F(LogTest, PackRemovesDeletedRecordsAndKeepsOrderAndTag) {
    Make(Five(), true);
    Log.SelectIndexTag("STATION");
    ASSERT_TRUE(Log.SeekKey("QQ2BBB", true, false));
    Log.Delete();
    ASSERT_TRUE(Log.SeekKey("QQ9ZZZ", true, false));
    Log.Delete();
    Log.PackTable();
    EXPECT_EQ(3, Log.TableHandler()->RecordCount);
    EXPECT_EQ("STATION", Log.IndexName());
    EXPECT_EQ((std::vector<std::string>{"QQ1AAA", "QQ1ABC", "QQ3O'X"}), Walk());
    Log.SelectIndexTag("DATE");
    EXPECT_EQ((std::vector<std::string>{"QQ3O'X", "QQ1ABC", "QQ1AAA"}), Walk());
    // No stray files are left beside the log.
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(Dir)) names.insert(e.path().filename().string());
    EXPECT_EQ((std::set<std::string>{"LOG.DBF", "LOG.cdx"}), names);
    Log.Close();
    Log.Open();
    EXPECT_EQ(3u, Walk().size());
}

TEST_F(LogTest, PackNeedsTheTableAlone) {
    Make(Five(), false);
    try {
        Log.PackTable();
        ADD_FAILURE() << "packed a shared table";
    } catch (const EZedirizError& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Pack requires full access to file"));
    }
}

TEST_F(LogTest, FailedPackLeavesTheLogAsItWas) {
    Make(Five(), true);
    Log.SetRecNo(3);
    Log.Delete();
    Log.Close();
    const std::string table = dbftest::ReadFile(Path), index = dbftest::ReadFile(Cdx);
    for (int failAt : {1, 2}) {
        Log.Open();
        Log.TableHandler()->PackStepHook = [failAt](int step) {
            if (step == failAt) throw EZedirizError("disk full");
        };
        EXPECT_THROW(Log.PackTable(), EZedirizError);
        EXPECT_EQ(4u, Walk().size());  // still usable, deleted still hidden
        Log.Close();
        EXPECT_EQ(table, dbftest::ReadFile(Path)) << failAt;
        EXPECT_EQ(index, dbftest::ReadFile(Cdx)) << failAt;
        size_t files = 0;
        for (auto& e : std::filesystem::directory_iterator(Dir)) (void)e, ++files;
        EXPECT_EQ(2u, files) << "temporary files left after failing at " << failAt;
    }
}

TEST_F(LogTest, ReindexRepairsAnIndexThatMissedWrites) {
    Make(Five(), true);
    // Another program appends without keeping the index.
    {
        Log.Close();
        TZedirizDataSet bare;
        bare.SetTableName(Path);
        bare.Open();
        AddContact(bare, {"20190101", "00:00", 6, "QQ0FIRST", 20, "Old", "AL"});
    }
    Log.SetIndexFiles({"LOG.cdx"});
    Log.SetIndexName("DATE");
    Log.Open();
    EXPECT_EQ(5u, Walk().size());
    Log.RebuildIndexes();
    EXPECT_EQ("DATE", Log.IndexName());
    EXPECT_EQ(1, Log.TableHandler()->RecNo == 6 ? 1 : 0);
    const auto order = Walk();
    ASSERT_EQ(6u, order.size());
    EXPECT_EQ("QQ0FIRST", order.front());
}

TEST_F(LogTest, IndexFilesAreOpenedOnceAndMissingOnesNamed) {
    Make(Five());
    EXPECT_EQ(-1, Log.TableHandler()->OpenIndexFile("LOG.cdx"));
    EXPECT_THROW(Log.SetIndexFiles({"LOG.cdx", "log.CDX"}), EDatabaseError);
    EXPECT_THROW(Log.TableHandler()->OpenIndexFile("LOG.idx"), EZedirizError);
    EXPECT_THROW(Log.SetIndexFiles({"NONE.cdx"}), EDatabaseError);
}

TEST_F(LogTest, CreateTagLeavesNoIndexOpen) {
    Make(Five());
    Log.CreateIndexTag("LOG.cdx", "CITY", "CITY", "", 1, 0);
    EXPECT_EQ(0, Log.IndexTagCount());
    EXPECT_FALSE(Log.TableHandler()->ActiveTag);
    EXPECT_THROW(Log.CreateIndexTag("LOG.cdx", "", "CITY", "", 1, 0), EZedirizError);
}

// ---- blob stream ----

TEST(BlobStream, ReadsWritesAndWritesBackOnDestruction) {
    const std::string dir = dbftest::TempDir("blob");
    TZedirizDataSet ds;
    ds.SetTableName(dir + "/NOTES");
    TCreateZedirizDataSet creator;
    creator.DBFTable = &ds;
    creator.CreateFields = {"NAME;C;10;0", "NOTE;M;10;0"};
    ASSERT_TRUE(creator.CreateTable());
    ds.Append();
    ds.SetFieldValue("NAME", std::string("one"));
    {
        THCBlobStream s(ds, 1, THCBlobStream::Mode::Write);
        EXPECT_EQ(10, s.Write("0123456789", 10));
    }
    ds.Post();
    {
        THCBlobStream s(ds, 1, THCBlobStream::Mode::Read);
        char buf[100] = {};
        EXPECT_EQ(10, s.Read(buf, 100));
        EXPECT_EQ("0123456789", std::string(buf));
        EXPECT_EQ(0, s.Read(buf, 100));
        EXPECT_THROW(THCBlobStream(ds, 1, THCBlobStream::Mode::Write), EDatabaseError);
    }
    ds.Edit();
    {
        THCBlobStream s(ds, 1, THCBlobStream::Mode::ReadWrite);
        EXPECT_EQ(3, s.Seek(3, THCBlobStream::Origin::Beginning));
        EXPECT_EQ(5, s.Write("abcde", 5));
        EXPECT_EQ(8, s.Size());
    }
    ds.Post();
    ds.Close();
    ds.Open();
    EXPECT_EQ("012abcde", Text(ds.FieldValue("NOTE")));
}

// ---- aliases ----

TEST(Aliases, ConfigNamesFoldersForDatabaseNames) {
    const std::string dir = dbftest::TempDir("alias");
    std::ofstream(dir + "/zediriz.cfg") << "[Other]\nLOGS=/nowhere\n[Alias]\r\nLOGS=" << dir << "\r\n";
    LoadAliasConfig(dir + "/missing.cfg");  // no file: nothing added, no error
    LoadAliasConfig(dir + "/zediriz.cfg");
    EXPECT_EQ("Default Directory", AliasList().front());
    EXPECT_EQ(dir, AliasFolder("logs").value_or(""));
    CreateLog(dir + "/LOG");
    TZedirizDataSet ds;
    ds.SetDatabaseName("LOGS");
    EXPECT_EQ(dir + "/", ds.TableDirectory());
    ds.SetTableName("LOG");
    ds.Open();
    EXPECT_EQ(27u, ds.FieldDefs().size());
    EXPECT_EQ("LOG.DBF", ds.TableName());
}

}  // namespace
