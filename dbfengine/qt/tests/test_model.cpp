// The grid model shows a large log in a table view while reading only the
// rows the view needs.
#include "ZedirizTableModel.h"
#include "dbf_fixture.h"
#include "log_fixture.h"

#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

using namespace zent::dbf;
using namespace logtest;

namespace {

// A generated log of `records` contacts with one tag in its index file.
void WriteIndexedLog(const std::string& table, int records, const std::string& cdx, const std::string& tag,
                     const std::string& key) {
    WriteGeneratedLog(table, records);
    TZedirizDataSet log;
    log.SetTableName(table);
    log.Exclusive = true;
    log.Open();
    log.CreateIndexTag(cdx, tag, key, "", 1, 0);
}

class ModelTest : public ::testing::Test {
protected:
    static std::string Dir;
    static constexpr int Records = 100000;
    static void SetUpTestSuite() {
        Dir = dbftest::TempDir("model");
        WriteIndexedLog(Dir + "/BIG.DBF", Records, "BIG.cdx", "DATE", "DTOS(DATE)+TIME");
    }
    void Open(TZedirizDataSet& log, const std::string& tag, bool useDeleted = false) {
        log.SetTableName(Dir + "/BIG.DBF");
        log.SetUseDeleted(useDeleted);
        if (!tag.empty()) {
            log.SetIndexFiles({"BIG.cdx"});
            log.SetIndexName(tag);
        }
        log.Open();
    }
};
std::string ModelTest::Dir;

TEST_F(ModelTest, ViewOfALargeLogReadsOnlyWhatItShows) {
    testApp();
    TZedirizDataSet log;
    Open(log, "DATE");
    ZedirizTableModel model(&log);
    QTableView view;
    view.resize(800, 600);
    view.setModel(&model);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(27, model.columnCount());
    // A tag over every record: as many rows as records, known at once.
    EXPECT_TRUE(model.countedRows());
    EXPECT_EQ(Records, model.rowCount());
    EXPECT_LT(model.recordsRead(), 3 * model.fetchChunk);
    EXPECT_EQ(QString("STATION"), model.headerData(3, Qt::Horizontal).toString());

    // Rows come in DATE order.
    const QString d0 = model.data(model.index(0, 0)).toString(), d1 = model.data(model.index(1, 0)).toString();
    EXPECT_FALSE(d0.isEmpty());
    EXPECT_LE(d0.right(4) + d0.left(5), d1.right(4) + d1.left(5));

    // Scrolling to the end reads the end, not what lies between.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(Records, model.rowCount());
    EXPECT_LT(model.recordsRead(), 10 * model.fetchChunk);
}

TEST_F(ModelTest, StandingOnTheNewestContactReadsOnlyTheEnd) {
    testApp();
    TZedirizDataSet log;
    Open(log, "DATE");
    log.Last();
    const int32_t newest = log.RecNo();
    ZedirizTableModel model(&log);
    EXPECT_EQ(Records - 1, model.currentRow());
    EXPECT_EQ(newest, model.recordAt(Records - 1));
    EXPECT_LT(model.recordsRead(), 2 * model.fetchChunk);
    // The row before it is the dataset's prior record; the cursor stayed.
    log.Prior();
    EXPECT_EQ(log.RecNo(), model.recordAt(Records - 2));
    log.Last();
    EXPECT_EQ(newest, log.RecNo());
    // A record further in is found too, by walks from both ends that
    // together stay short of the whole order.
    log.MoveBy(-Records / 3);
    EXPECT_EQ(Records - 1 - Records / 3, model.currentRow());
    EXPECT_EQ(log.RecNo(), model.recordAt(model.currentRow()));
    EXPECT_LT(model.recordsRead(), Records);
}

// A small log with hidden deleted records: the rows first count every
// record; whatever the order in which the view asks for rows, once the walks
// from both ends meet the rows are exactly the dataset's records in its order.
TEST(CountedRows, HiddenDeletedRecordsGoWhenTheWalksMeet) {
    testApp();
    constexpr int kRecords = 1200;
    const std::string dir = dbftest::TempDir("counted");
    WriteIndexedLog(dir + "/SMALL.DBF", kRecords, "SMALL.cdx", "STATION", "STATION");
    struct Case {
        const char* name;
        std::vector<int32_t> deleted;
        enum Ask { TopDown, BottomUp, BothEnds } ask;
    };
    const Case cases[] = {
        {"none deleted, from the bottom", {}, Case::BottomUp},
        {"some deleted, from the top", {1, 2, 500, 777, 1200}, Case::TopDown},
        {"some deleted, from the bottom", {3, 600, 601, 602, 1199}, Case::BottomUp},
        {"some deleted, both ends", {10, 11, 900, 1000, 1100}, Case::BothEnds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZedirizDataSet log;
        log.SetTableName(dir + "/SMALL.DBF");
        log.SetIndexFiles({"SMALL.cdx"});
        log.SetIndexName("STATION");
        log.Open();
        log.SetUseDeleted(true);
        for (int32_t r = 1; r <= kRecords; ++r) {
            log.SetRecNo(r);
            const bool want = std::find(c.deleted.begin(), c.deleted.end(), r) != c.deleted.end();
            if (want != log.RecordDeleted(r)) {
                if (want) log.Delete();
                else log.RecallRecord();
            }
        }
        log.SetUseDeleted(false);
        std::vector<int32_t> expected;
        for (log.First(); !log.Eof(); log.Next()) expected.push_back(log.RecNo());
        ASSERT_EQ(kRecords - static_cast<int>(c.deleted.size()), static_cast<int>(expected.size()));

        ZedirizTableModel model(&log);
        model.fetchChunk = 50;
        ASSERT_TRUE(model.countedRows());
        EXPECT_EQ(kRecords, model.rowCount());
        for (int i = 0; i < kRecords; ++i) {
            const int row = c.ask == Case::TopDown    ? i
                            : c.ask == Case::BottomUp ? kRecords - 1 - i
                                                      : (i % 2 ? i / 2 : kRecords - 1 - i / 2);
            model.data(model.index(row, 3));
        }
        QApplication::processEvents();
        std::vector<int32_t> rows;
        for (int row = 0; row < model.rowCount(); ++row) rows.push_back(model.recordAt(row));
        EXPECT_EQ(expected, rows);
    }
}

TEST_F(ModelTest, NaturalOrderMapsRowsToRecordsWithoutReading) {
    testApp();
    TZedirizDataSet log;
    Open(log, "", true);
    ZedirizTableModel model(&log);
    EXPECT_TRUE(model.directRows());
    EXPECT_EQ(Records, model.rowCount());
    QTableView view;
    view.resize(800, 600);
    view.setModel(&model);
    view.show();
    QApplication::processEvents();
    view.scrollToBottom();
    QApplication::processEvents();
    EXPECT_LT(model.recordsRead(), 200);
    EXPECT_EQ(QString::fromStdString(Generated(Records).Station), model.data(model.index(Records - 1, 3)).toString());
    EXPECT_LE(model.cacheSize, 512);
}

TEST_F(ModelTest, ModelFollowsFilterAndEdits) {
    testApp();
    TZedirizDataSet log;
    Open(log, "DATE");
    ZedirizTableModel model(&log);
    while (model.canFetchMore()) model.fetchMore();
    EXPECT_EQ(Records, model.rowCount());
    log.SetFilter("STATION = 'QQ1XBA'");
    log.SetFiltered(true);
    EXPECT_EQ(0, model.rowCount());  // found again on demand
    while (model.canFetchMore()) model.fetchMore();
    int expected = 0;
    for (int i = 1; i <= Records; ++i) expected += Generated(i).Station == "QQ1XBA";
    EXPECT_EQ(expected, model.rowCount());
    ASSERT_GT(expected, 0);
    // An edit through the dataset shows in the model.
    log.First();
    log.Edit();
    log.SetFieldValue("QTH", std::string("Edited \xE9"));  // e acute in Windows-1252, stored as OEM
    log.Post();
    while (model.canFetchMore()) model.fetchMore();
    const int row = model.rowOf(log.RecNo());
    ASSERT_GE(row, 0);
    EXPECT_EQ(QString::fromUtf8("Edited \u00E9"), model.data(model.index(row, 5)).toString());
}

}  // namespace

namespace {
TEST(CalculatedColumn, ShownPerRowAndNotEditable) {
    testApp();
    const std::string dir = dbftest::TempDir("model_calc");
    WriteGeneratedLog(dir + "/CALC.DBF", 5);
    TZedirizDataSet log;
    log.SetTableName(dir + "/CALC.DBF");
    log.SetUseDeleted(true);  // natural order: every row known at once
    log.AddCalcField("CALLBAND", TFieldType::String, 30);
    log.OnCalcFields = [](TZedirizDataSet& ds) {
        ds.SetFieldValue("CALLBAND", ds.FieldText(ds.FieldIndex("STATION")) + " " + ds.FieldText(ds.FieldIndex("BAND")));
    };
    log.Open();
    ZedirizTableModel model(&log);
    ASSERT_EQ(28, model.columnCount());
    ASSERT_EQ(5, model.rowCount());
    EXPECT_EQ(QString("CALLBAND"), model.headerData(27, Qt::Horizontal).toString());
    for (int row = 0; row < 5; ++row) {
        const std::vector<TFieldValue> values = log.RecordValues(row + 1);
        const std::string* station = std::get_if<std::string>(&values[3]);
        ASSERT_NE(nullptr, station);
        EXPECT_TRUE(model.data(model.index(row, 27)).toString().startsWith(QString::fromLatin1(station->c_str()) + " "))
            << row;
    }
    EXPECT_FALSE(model.flags(model.index(0, 27)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
}
}  // namespace

// Numeric fields with decimals are stored padded ("599.0000"); the grid
// shows the number, and the file keeps what it holds.
TEST(ModelNumbers, FloatFieldsShowTheirValueWithoutPaddingZeros) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"10.0000", "10"},    {"599.0000", "599"}, {"7.1250", "7.125"}, {"-12.5000", "-12.5"},
                 {"0.0000", "0"},      {"-0.0000", "0"},    {"0.0500", "0.05"},  {"1200", "1200"},
                 {"", ""},             {"1.2E+5", "1.2E+5"}, {"**.****", "**.****"}};
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.shown), ZedirizTableModel::NumberText(QString::fromLatin1(c.stored))) << c.stored;

    testApp();
    const std::string path = dbftest::TempDir("model-numbers") + "/NUMS.DBF";
    CreateLog(path);
    TZedirizDataSet log;
    log.SetTableName(path);
    log.Open();
    Contact c = Generated(3);
    c.Number = 10;
    c.Band = 20;
    AddContact(log, c);
    log.Edit();
    log.SetFieldValue("NRSENT", 599.0);
    log.SetFieldValue("TENTEN", 1234.5);
    log.Post();
    ZedirizTableModel model(&log);
    while (model.canFetchMore()) model.fetchMore();
    ASSERT_EQ(1, model.rowCount());
    const auto column = [&](const char* name) {
        for (int i = 0; i < model.columnCount(); ++i)
            if (model.headerData(i, Qt::Horizontal).toString() == QLatin1String(name)) return i;
        return -1;
    };
    EXPECT_EQ("10", model.data(model.index(0, column("NUMBER"))).toString());
    EXPECT_EQ("20", model.data(model.index(0, column("BAND"))).toString());
    EXPECT_EQ("599", model.data(model.index(0, column("NRSENT"))).toString());
    EXPECT_EQ("1234.5", model.data(model.index(0, column("TENTEN"))).toString());
    EXPECT_EQ(QString::fromStdString(c.Station), model.data(model.index(0, column("STATION"))).toString());
    // While the record is edited, its buffer shows the same way.
    log.Edit();
    EXPECT_EQ("599", model.data(model.index(0, column("NRSENT")), Qt::EditRole).toString());
    log.Cancel();
    // The stored text is unchanged.
    log.First();
    EXPECT_EQ("599.0000", log.FieldText(column("NRSENT")));
}
