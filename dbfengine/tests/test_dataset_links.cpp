// The dataset's master link, calculated fields, index definitions and the
// new-record and error events.
#include "dbf_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "Zediriz6db.h"

using namespace zent::dbf;

namespace {

std::string Text(const TFieldValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

int64_t Int(const TFieldValue& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    return -1;
}

// A raw CONTACTS record: CALL C10, BAND N4, NOTE C10.
std::string Contact(const std::string& call, int band, const std::string& note) {
    char b[64];
    std::snprintf(b, sizeof b, "%-10s%4d%-10s", call.c_str(), band, note.c_str());
    return b;
}

// STATIONS (CALL, NAME) is the master of CONTACTS (CALL, BAND, NOTE), whose
// index C.cdx has the tags CALL, CALLBAND and CALLNOTE.
class LinkTest : public ::testing::Test {
protected:
    std::string Dir;
    TZedirizDataSet Master, Detail;

    void SetUp() override {
        Dir = dbftest::TempDir("links_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        dbftest::WriteFile(Dir + "/STATIONS.DBF",
                           dbftest::MakeTable(0x03, {{"CALL", 'C', 10}, {"NAME", 'C', 20}},
                                              {"K1ABC     Ann", "K1ABCD    Bob", "W1AW      Club", "N0NE      Nobody"}));
        dbftest::WriteFile(Dir + "/CONTACTS.DBF",
                           dbftest::MakeTable(0x03, {{"CALL", 'C', 10}, {"BAND", 'N', 4}, {"NOTE", 'C', 10}},
                                              {Contact("K1ABC", 20, "one"), Contact("W1AW", 40, "two"),
                                               Contact("K1ABCD", 20, "three"), Contact("DL1XX", 15, "four"),
                                               Contact("K1ABC", 80, "five"), Contact("W1AW", 10, "six")}));
        Detail.SetTableName(Dir + "/CONTACTS.DBF");
        Detail.Open();
        Detail.CreateIndexTag("C.cdx", "CALL", "CALL", "", 1, 0);
        Detail.CreateIndexTag("C.cdx", "CALLBAND", "CALL+STR(BAND,4)", "", 1, 0);
        Detail.CreateIndexTag("C.cdx", "CALLNOTE", "CALL + NOTE", "", 1, 0);
        Detail.Close();
        Detail.SetIndexFiles({"C.cdx"});
        Detail.SetIndexName("CALL");
        Master.SetTableName(Dir + "/STATIONS.DBF");
    }

    // The NOTE of every record the detail shows, in its order.
    std::vector<std::string> Notes() {
        std::vector<std::string> out;
        for (Detail.First(); !Detail.Eof() && out.size() < 100; Detail.Next())
            out.push_back(Text(Detail.FieldValue("NOTE")));
        return out;
    }
    using Notes_t = std::vector<std::string>;
};

TEST_F(LinkTest, DetailShowsTheRecordsOfTheMasterRecord) {
    Master.Open();
    Detail.SetMasterSource(&Master);
    Detail.SetMasterFields("CALL");
    Detail.Open();
    EXPECT_EQ(Notes_t({"one", "five"}), Notes());  // K1ABC: not K1ABCD's
    Master.Next();
    EXPECT_EQ(Notes_t({"three"}), Notes());
    Master.Next();
    EXPECT_EQ(Notes_t({"two", "six"}), Notes());
    EXPECT_EQ("W1AW      ", Detail.MasterKey());
    Master.Next();
    EXPECT_EQ(Notes_t{}, Notes());  // N0NE has none

    // A master record being inserted has no key yet: the range stays.
    Master.Prior();
    Master.Insert();
    EXPECT_EQ(std::string(1, '\x01'), Detail.MasterKey());
    EXPECT_EQ(Notes_t({"two", "six"}), Notes());
    Master.Cancel();

    // A tag of more fields takes the master's as its first ones.
    Detail.SetIndexName("CALLBAND");
    EXPECT_EQ(Notes_t({"six", "two"}), Notes());

    // Moves the master makes through other calls are followed too.
    Master.Locate("CALL", {std::string("K1ABCD")}, {});
    EXPECT_EQ(Notes_t({"three"}), Notes());
    Master.SetRecNo(1);
    EXPECT_EQ(Notes_t({"one", "five"}), Notes());

    // Closing the master or clearing the link shows every record.
    Master.Close();
    EXPECT_EQ(6u, Notes().size());
    Master.Open();
    EXPECT_EQ(Notes_t({"one", "five"}), Notes());
    Detail.SetMasterSource(nullptr);
    EXPECT_EQ(6u, Notes().size());
}

TEST_F(LinkTest, RelationErrors) {
    Master.Open();
    struct Case {
        const char* indexName;
        const char* masterFields;
        std::string message;
    } cases[] = {
        {"", "CALL", "Master/Detail relation failed, no index open for " + Dir + "/CONTACTS.DBF"},
        {"CALL", "CALL;NAME", "Master/Detail relation failed, field missmatch for " + Dir + "/CONTACTS.DBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.masterFields);
        TZedirizDataSet detail;
        detail.SetTableName(Dir + "/CONTACTS.DBF");
        detail.SetIndexFiles({"C.cdx"});
        detail.SetIndexName(c.indexName);
        detail.SetMasterFields(c.masterFields);
        detail.SetMasterSource(&Master);
        EXPECT_EQ(c.message, dbftest::ErrorMessage([&] { detail.Open(); }));
        EXPECT_FALSE(detail.Active());
    }

    // Circular links are refused, the link itself included.
    TZedirizDataSet a, b, c;
    b.SetMasterSource(&a);
    c.SetMasterSource(&b);
    EXPECT_EQ("Circular datalinks are not allowed", dbftest::ErrorMessage([&] { a.SetMasterSource(&c); }));
    EXPECT_EQ("Circular datalinks are not allowed", dbftest::ErrorMessage([&] { a.SetMasterSource(&a); }));
    EXPECT_EQ(nullptr, a.MasterSource());
}

TEST_F(LinkTest, DestroyingEitherSideUnlinks) {
    Master.Open();
    {
        TZedirizDataSet detail;
        detail.SetTableName(Dir + "/CONTACTS.DBF");
        detail.SetIndexFiles({"C.cdx"});
        detail.SetIndexName("CALL");
        detail.SetMasterFields("CALL");
        detail.SetMasterSource(&Master);
        detail.Open();
    }
    Master.Next();  // no detail left to follow
    auto master = std::make_unique<TZedirizDataSet>();
    master->SetTableName(Dir + "/STATIONS.DBF");
    master->Open();
    Detail.SetMasterFields("CALL");
    Detail.SetMasterSource(master.get());
    Detail.Open();
    EXPECT_EQ(2u, Notes().size());
    master.reset();
    EXPECT_EQ(nullptr, Detail.MasterSource());
    EXPECT_EQ(6u, Notes().size());
}

TEST_F(LinkTest, CalculatedFields) {
    Detail.AddCalcField("LABEL", TFieldType::String, 20);
    Detail.AddCalcField("TWICE", TFieldType::Integer);
    int calls = 0;
    int32_t seenRecord = 0;
    std::string refusal;
    Detail.OnCalcFields = [&](TZedirizDataSet& ds) {
        ++calls;
        seenRecord = ds.RecNo();
        EXPECT_EQ(TDataSetState::CalcFields, ds.State());
        ds.SetFieldValue("LABEL", Text(ds.FieldValue("CALL")) + "/" + ds.FieldText(ds.FieldIndex("BAND")));
        ds.SetFieldValue("TWICE", Int(ds.FieldValue("BAND")) * 2);
        refusal = dbftest::ErrorMessage([&] { ds.SetFieldValue("NOTE", std::string("x")); });
    };
    Detail.Open();
    ASSERT_EQ(5u, Detail.FieldDefs().size());
    EXPECT_TRUE(Detail.FieldDefs()[3].Calculated);
    Detail.SetRecNo(5);
    EXPECT_EQ("K1ABC/80", Text(Detail.FieldValue("LABEL")));
    EXPECT_EQ(160, Int(Detail.FieldValue("TWICE")));
    EXPECT_EQ(5, seenRecord);
    EXPECT_EQ("Dataset not in edit or insert mode", refusal);
    EXPECT_EQ("Dataset not in edit or insert mode",
              dbftest::ErrorMessage([&] { Detail.SetFieldValue("NOTE", std::string("y")); }));
    // Computed once per record, not per read.
    const int before = calls;
    Detail.FieldValue("LABEL");
    Detail.FieldText(Detail.FieldIndex("TWICE"));
    EXPECT_EQ(before, calls);
    // Rows read without moving carry their own values.
    EXPECT_EQ((std::vector<std::string>{"W1AW", "40", "two", "W1AW/40", "80"}), Detail.RecordTexts(2));
    EXPECT_EQ(5, Detail.RecNo());

    // While editing, AutoCalcFields recomputes on each change...
    Detail.Edit();
    Detail.SetFieldValue("BAND", int64_t(17));
    EXPECT_EQ(34, Int(Detail.FieldValue("TWICE")));
    Detail.Cancel();
    EXPECT_EQ(80, Int(Detail.FieldValue("BAND")));
    EXPECT_EQ(160, Int(Detail.FieldValue("TWICE")));
    // ...and without it only when a record is read.
    Detail.AutoCalcFields = false;
    Detail.Edit();
    Detail.SetFieldValue("BAND", int64_t(17));
    EXPECT_EQ(160, Int(Detail.FieldValue("TWICE")));
    Detail.Post();
    EXPECT_EQ(34, Int(Detail.FieldValue("TWICE")));

    // Lookup returns calculated values of the record found.
    auto found = Detail.Lookup("NOTE", {std::string("two")}, "LABEL;TWICE");
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ("W1AW/40", Text(found[0]));
    EXPECT_EQ(80, Int(found[1]));

    EXPECT_EQ("Cannot perform this operation on an open dataset",
              dbftest::ErrorMessage([&] { Detail.AddCalcField("MORE", TFieldType::String, 5); }));
}

TEST_F(LinkTest, IndexDefsAndAbout) {
    Detail.Open();
    auto defs = Detail.IndexDefs();
    ASSERT_EQ(3u, defs.size());
    struct Want {
        const char *name, *fields, *expression;
        bool isExpression;
    } want[] = {{"CALL", "CALL", "", false},
                {"CALLBAND", "", "CALL+STR(BAND,4)", true},
                {"CALLNOTE", "CALL;NOTE", "", false}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(want[i].name, defs[i].Name);
        EXPECT_EQ(want[i].fields, defs[i].Fields);
        EXPECT_EQ(want[i].expression, defs[i].Expression);
        EXPECT_EQ(want[i].isExpression, defs[i].IsExpression);
    }
    // A new tag and a new file list are seen at the next read.
    Detail.CreateIndexTag("N.cdx", "NOTE", "NOTE-CALL", "", 1, 0);
    EXPECT_TRUE(Detail.IndexDefs().empty());  // creating a tag closes the index files
    Detail.SetIndexFiles({"C.cdx", "N.cdx"});
    ASSERT_EQ(4u, Detail.IndexDefs().size());
    EXPECT_EQ("NOTE;CALL", Detail.IndexDefs()[3].Fields);

    EXPECT_EQ("Zediriz Version 6.96 (30 January 2005)", Detail.About());
    Detail.SetAbout("something else");
    EXPECT_EQ("Zediriz Version 6.96 (30 January 2005)", Detail.About());
}

TEST_F(LinkTest, NewRecordDefaultsAreNotAPost) {
    Detail.OnNewRecord = [](TZedirizDataSet& ds) { ds.SetFieldValue("NOTE", std::string("new")); };
    Detail.Open();
    Detail.Insert();
    EXPECT_EQ("new", Text(Detail.FieldValue("NOTE")));
    Detail.First();  // nothing typed: the insert is dropped
    EXPECT_EQ(6, Detail.RecordCount());
    Detail.Insert();
    Detail.SetFieldValue("CALL", std::string("VE3AA"));
    Detail.Post();
    EXPECT_EQ(7, Detail.RecordCount());
    EXPECT_EQ("new", Text(Detail.FieldValue("NOTE")));
    // A failing event leaves the dataset browsing.
    Detail.OnNewRecord = [](TZedirizDataSet&) { throw EDatabaseError("no defaults"); };
    EXPECT_EQ("no defaults", dbftest::ErrorMessage([&] { Detail.Insert(); }));
    EXPECT_EQ(TDataSetState::Browse, Detail.State());
    EXPECT_EQ(7, Detail.RecordCount());
}

// Edit, post and delete failures go to their events, which let them fail,
// abort quietly or try again once the cause is gone.
TEST_F(LinkTest, ErrorEventsFailAbortOrRetry) {
    dbftest::LockTimes brief(100);
    Detail.Open();
    TZedirizDataSet other;
    other.SetTableName(Dir + "/CONTACTS.DBF");
    other.SetIndexFiles({"C.cdx"});  // the same lock places as Detail's
    other.Open();
    other.SetRecNo(1);
    Detail.SetRecNo(1);

    struct Case {
        TDataAction action;
        std::string outcome;
    } cases[] = {{TDataAction::Fail, "Record is locked by another user"},
                 {TDataAction::Abort, "Operation aborted"},
                 {TDataAction::Retry, "(no error)"}};
    for (const auto& c : cases) {
        other.Edit();  // holds the record lock
        std::string seen;
        Detail.OnEditError = [&](TZedirizDataSet& ds, const EZedirizError& e, TDataAction& action) {
            EXPECT_EQ(&Detail, &ds);
            seen = e.what();
            action = c.action;
            if (c.action == TDataAction::Retry) other.Cancel();
        };
        std::string outcome;
        try {
            Detail.Edit();
            outcome = "(no error)";
        } catch (const EAbort& e) {
            outcome = e.what();
        } catch (const EZedirizError& e) {
            outcome = e.what();
        }
        EXPECT_EQ(c.outcome, outcome);
        EXPECT_EQ("Record is locked by another user", seen);
        if (c.action == TDataAction::Retry) {
            EXPECT_EQ(TDataSetState::Edit, Detail.State());
            Detail.Cancel();
        } else {
            EXPECT_EQ(TDataSetState::Browse, Detail.State());
            other.Cancel();
        }
    }

    // Deleting a record another user edits, then trying again.
    other.Edit();
    int deleteErrors = 0;
    Detail.OnDeleteError = [&](TZedirizDataSet&, const EZedirizError& e, TDataAction& action) {
        ++deleteErrors;
        EXPECT_EQ(std::string("Cannot delete the record"), e.what());
        other.Cancel();
        action = TDataAction::Retry;
    };
    Detail.Delete();
    EXPECT_EQ(1, deleteErrors);
    EXPECT_TRUE(Detail.RecordDeleted(1));

    // Appending while another holds the header lock, then trying again.
    ZDO_dBHandler holder(Dir + "/CONTACTS.DBF", "", true, true);
    ASSERT_TRUE(holder.LockHeader());
    int postErrors = 0;
    Detail.OnPostError = [&](TZedirizDataSet&, const EZedirizError&, TDataAction& action) {
        ++postErrors;
        holder.ReleaseLock();
        action = TDataAction::Retry;
    };
    Detail.Insert();
    Detail.SetFieldValue("CALL", std::string("VE3AA"));
    Detail.Post();
    EXPECT_EQ(1, postErrors);
    EXPECT_EQ(7, Detail.RecordCount());
}

}  // namespace
