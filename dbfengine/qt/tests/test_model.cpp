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

using namespace zent::dbf;
using namespace logtest;

namespace {

class ModelTest : public ::testing::Test {
protected:
    static std::string Dir;
    static constexpr int Records = 100000;
    static void SetUpTestSuite() {
        Dir = dbftest::TempDir("model");
        WriteGeneratedLog(Dir + "/BIG.DBF", Records);
        TZedirizDataSet log;
        log.SetTableName(Dir + "/BIG.DBF");
        log.Exclusive = true;
        log.Open();
        log.CreateIndexTag("BIG.cdx", "DATE", "DTOS(DATE)+TIME", "", 1, 0);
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
    EXPECT_GT(model.rowCount(), 0);
    EXPECT_LE(model.rowCount(), 2 * model.fetchChunk);
    EXPECT_LT(model.recordsRead(), 3 * model.fetchChunk);
    EXPECT_EQ(QString("STATION"), model.headerData(3, Qt::Horizontal).toString());

    // Rows come in DATE order.
    const QString d0 = model.data(model.index(0, 0)).toString(), d1 = model.data(model.index(1, 0)).toString();
    EXPECT_FALSE(d0.isEmpty());
    EXPECT_LE(d0.right(4) + d0.left(5), d1.right(4) + d1.left(5));

    // Scrolling down a page fetches a little more, not everything.
    const int before = model.rowCount();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_LE(model.rowCount(), before + 4 * model.fetchChunk);
    EXPECT_LT(model.recordsRead(), 10 * model.fetchChunk);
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
