// The grids on the log: shared current record, the wheel, the indicator
// column, editing cells, title hover and the navigator bar.
#include "WindowFixture.h"

#include "LogSchema.h"
#include "log_fixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QTest>
#include <QWheelEvent>

using namespace zent;
using namespace zent::dbf;
using namespace zent::log1;
using namespace zent::log1::testing;

namespace {

using Model = ZedirizTableModel;

// The window on a 60-contact log, loaded at start and shown.
struct GridBench : WindowBench {
    GridBench() : WindowBench(goodConfig()) {
        // The log file has to exist before start(), which loads it. The later processEvents() lets
        // the show and resize take effect, so visible row counts and viewport positions used by
        // the tests come from a laid-out window.
        logtest::WriteGeneratedLog("mylog.dbf", 60);
        start();
        form->resize(1000, 640);
        form->show();
        form->PageControl1->setActivePage(form->TabSheet2);
        QCoreApplication::processEvents();
    }
    TForm1& f() { return *form; }
    Model& model() { return *form->DataSource1->model(); }
    int station() { return f().DBGrid3->columnOf("STATION"); }
    // Reads the station through a second data set on the same file, so the result is what has been
    // stored and not what the window holds in a pending edit. The argument is a record number, not
    // a grid row; callers convert with recordAt().
    std::string storedStation(int32_t record) {
        TZedirizDataSet other;
        other.SetTableName("mylog.dbf");
        other.Open();
        return other.RecordTexts(record)[kStationField];
    }
    // Sends one wheel event to the middle of the grid's viewport. A delta of 120 is one notch; a
    // negative one turns the wheel down, towards later records. sendEvent() delivers
    // synchronously, so the new record can be checked straight after the call.
    void wheel(TDBGrid* grid, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPointF at(grid->viewport()->width() / 2.0, grid->viewport()->height() / 2.0);
        QWheelEvent e(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &e);
    }
    int state(int row) { return model().headerData(row, Qt::Vertical, Model::RowStateRole).toInt(); }
};

// The last argument is the number of visible rows. A plain notch moves 2 records and Shift moves
// 1. Ctrl moves a page less one row, so 10 rows give 9. The directions differ: going down, Ctrl
// pages whatever is held with it, but going up it pages only when alone, Ctrl+Shift giving -1 and
// Ctrl+Alt giving -2. With one visible row the page would be 0, so it is raised to 1.
TEST(Grids, WheelStepRule) {
    const auto C = Qt::ControlModifier, S = Qt::ShiftModifier, A = Qt::AltModifier;
    struct Case {
        bool down;
        Qt::KeyboardModifiers mods;
        int step;
    } cases[] = {
        {true, {}, 2},     {true, S, 1},      {true, C, 9},      {true, C | S, 9}, {true, C | A, 9},
        {false, {}, -2},   {false, S, -1},    {false, C, -9},    {false, C | S, -1}, {false, C | A, -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.step, TDBGrid::wheelStep(c.down, c.mods, 10)) << c.down << " " << int(c.mods);
    EXPECT_EQ(1, TDBGrid::wheelStep(true, C, 1)) << "at least one record";
}

TEST(Grids, WheelMovesTheSharedRecordAndBothGridsFollow) {
    GridBench b;
    b.f().DataSource1->first();
    // Record numbers in the order the data set walks them, which need not be 1, 2, 3. The walk
    // ends at Eof, hence the second first(). From position 0 the notches then lead to 2, 3, back
    // to 1, and on to 1 + page.
    std::vector<int32_t> order;
    for (auto& ds = b.f().dbf1; !ds.Eof(); ds.Next()) order.push_back(ds.RecNo());
    b.f().DataSource1->first();
    b.wheel(b.f().DBGrid3, -120);
    EXPECT_EQ(order[2], b.f().dbf1.RecNo());
    b.wheel(b.f().DBGrid3, -120, Qt::ShiftModifier);
    EXPECT_EQ(order[3], b.f().dbf1.RecNo());
    b.wheel(b.f().DBGrid3, 120);
    EXPECT_EQ(order[1], b.f().dbf1.RecNo());
    const int page = b.f().DBGrid3->visibleRowCount() - 1;
    // A page of one record could not be told from a Shift step, so the test stops here if the grid
    // shows too few rows.
    ASSERT_GT(page, 1);
    b.wheel(b.f().DBGrid3, -120, Qt::ControlModifier);
    EXPECT_EQ(order[static_cast<size_t>(1 + page)], b.f().dbf1.RecNo());
    EXPECT_EQ(1 + page, b.f().DBGrid3->currentIndex().row());
    EXPECT_EQ(1 + page, b.f().DBGrid1->currentIndex().row());

    // A row picked in one grid is the record of both.
    b.f().DBGrid1->setCurrentIndex(b.model().index(5, 2));
    EXPECT_EQ(b.model().recordAt(5), b.f().dbf1.RecNo());
    EXPECT_EQ(5, b.f().DBGrid3->currentIndex().row());
}

TEST(Grids, IndicatorShowsBrowseEditAndInsert) {
    GridBench b;
    LogDataSource& src = *b.f().DataSource1;
    // Starting on row 1 leaves row 0 as a neighbour that must stay unmarked.
    src.first();
    src.next();
    EXPECT_EQ(Model::CurrentBrowse, b.state(1));
    EXPECT_EQ(Model::NotCurrent, b.state(0));
    src.edit();
    EXPECT_EQ(Model::CurrentEdit, b.state(1));
    src.cancel();
    EXPECT_EQ(Model::CurrentBrowse, b.state(1));
    const int rows = b.model().rowCount();
    // The new row is added after the existing ones, so its index equals the old row count. It
    // takes the marker from row 1 until cancel() removes it.
    src.insert();
    EXPECT_EQ(rows + 1, b.model().rowCount());
    EXPECT_EQ(Model::CurrentInsert, b.state(rows));
    EXPECT_EQ(Model::NotCurrent, b.state(1));
    src.cancel();
    EXPECT_EQ(rows, b.model().rowCount());
    EXPECT_EQ(TDataSetState::Browse, b.f().dbf1.State());
}

TEST(Grids, EditingACellWritesTheRecordAtOnce) {
    GridBench b;
    const QModelIndex cell = b.model().index(3, b.station());
    // The record number is taken before the write, so the stored value is looked up by record and
    // not by row position.
    const int32_t record = b.model().recordAt(3);
    ASSERT_TRUE(b.model().setData(cell, "QQ0NEW"));
    EXPECT_EQ("QQ0NEW", b.storedStation(record));
    // The same index is handed to the other grid's model. An index belongs to one model, so this
    // relies on both grids sharing it.
    EXPECT_EQ(QVariant("QQ0NEW"), b.f().DBGrid1->model()->data(cell));
    EXPECT_EQ(TDataSetState::Browse, b.f().dbf1.State());

    // Typed into the grid: letters become upper case; Enter posts.
    TDBGrid* g = b.f().DBGrid3;
    const QModelIndex other = b.model().index(4, b.station());
    g->setFocus();
    g->setCurrentIndex(other);
    QTest::keyClick(g, 'q');  // the first key opens the cell editor
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    // The key that opened the editor is also its first letter: q followed by q7ab is stored as
    // QQ7AB.
    QTest::keyClicks(editor, "q7ab");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor hands its text over queued
    EXPECT_EQ("QQ7AB", b.storedStation(b.model().recordAt(4))) << b.model().lastError().toStdString();

    // A date cell takes the grid's own form.
    ASSERT_TRUE(b.model().setData(b.model().index(3, b.f().DBGrid3->columnOf("DATE")), "12/31/2023"));
    // FieldText() reads the current record, so writing to row 3 is also expected to leave the data
    // set on that row.
    EXPECT_EQ(std::string("12/31/2023"), b.f().dbf1.FieldText(0));
    // Day-first text with dots is refused: setData() returns false.
    EXPECT_FALSE(b.model().setData(b.model().index(3, b.f().DBGrid3->columnOf("DATE")), "31.12.2023"));
}

TEST(Grids, ALockedRecordIsNotWrittenAndSaysWhy) {
    GridBench b;
    const int32_t record = b.model().recordAt(2);
    TZedirizDataSet other;
    other.SetTableName("mylog.dbf");
    other.SetIndexFiles({"MYLOG.cdx"});  // another copy of the logbook, as it opens the log
    other.SetIndexName("DATE");
    other.Open();
    other.SetRecNo(record);
    other.Edit();  // another user holds the record
    const std::string before = b.storedStation(record);
    // The lock wait is a global setting, cut to 100 ms so that the refusal comes quickly. It is
    // put back right after the attempt; the check between is an EXPECT, which does not leave the
    // test early, so the old value is restored even when it fails.
    const uint16_t wait = LockWaitMs;
    LockWaitMs = 100;
    EXPECT_FALSE(b.model().setData(b.model().index(2, b.station()), "QQ0X"));
    LockWaitMs = wait;
    EXPECT_EQ(QString("Record is locked by another user"), b.model().lastError());
    other.Cancel();
    EXPECT_EQ(before, b.storedStation(record));
    EXPECT_EQ(TDataSetState::Browse, b.f().dbf1.State());
}

TEST(Grids, TheWheelDiscardsAnOpenEdit) {
    GridBench b;
    TDBGrid* g = b.f().DBGrid3;
    const QModelIndex cell = b.model().index(1, b.station());
    const int32_t record = b.model().recordAt(1);
    const std::string before = b.storedStation(record);
    g->setFocus();
    g->setCurrentIndex(cell);
    g->edit(cell);
    // The editor may be deleted once it closes, so it is held in a QPointer, which then turns
    // null. The check below accepts either a deleted or a hidden editor.
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->setText("QQ0GONE");
    // The text was set but not committed with Enter, and moving the record by wheel must drop it
    // instead of storing it.
    b.wheel(g, -120);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!editor || !editor->isVisible());
    EXPECT_EQ(before, b.storedStation(record));

    // An edit of the dataset is cancelled too.
    b.f().DataSource1->edit();
    b.f().dbf1.SetFieldValue("STATION", std::string("QQ0GONE"));
    b.wheel(g, -120);
    EXPECT_EQ(TDataSetState::Browse, b.f().dbf1.State());
    EXPECT_EQ(before, b.storedStation(record));
}

TEST(Grids, TitlesColumnsAndHover) {
    GridBench b;
    TDBGrid* g = b.f().DBGrid1;
    b.f().PageControl1->setActivePage(b.f().TabSheet1);
    QCoreApplication::processEvents();
    // columnOf() looks a column up by field name while title() gives the heading shown, and the
    // two can differ: SPARE1 is headed NAME.
    EXPECT_EQ(QString("NAME"), g->title(g->columnOf("SPARE1")));
    EXPECT_EQ(QString("OPERATOR"), g->title(g->columnOf("OPERATR")));
    // Hidden columns belong to the grid, not to the shared model, so RST can be hidden here and
    // shown in the other grid.
    EXPECT_TRUE(g->isColumnHidden(g->columnOf("RST")));
    EXPECT_FALSE(b.f().DBGrid3->isColumnHidden(b.f().DBGrid3->columnOf("RST")));
    // columnOf() gives the model's column number; visualIndex() turns it into the place on screen,
    // counted from 0.
    EXPECT_EQ(2, g->horizontalHeader()->visualIndex(g->columnOf("STATION")));

    QHeaderView* titles = g->horizontalHeader();
    const int col = g->columnOf("STATION");
    // A point 5 pixels inside the STATION title, at half its height. The position is relative to
    // the viewport, which is where the move event is sent.
    const QPoint at(titles->sectionViewportPosition(col) + 5, titles->height() / 2);
    QMouseEvent move(QEvent::MouseMove, at, titles->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(titles->viewport(), &move);
    EXPECT_EQ(col, g->hotColumn());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(titles, &leave);
    // -1 means that no title is hot.
    EXPECT_EQ(-1, g->hotColumn());

    // "Magnify?" and "Edit?".
    b.f().CheckBox4->setChecked(true);
    EXPECT_EQ(12, g->font().pointSize());
    b.f().CheckBox4->setChecked(false);
    EXPECT_EQ(8, g->font().pointSize());
    // Edit triggers govern what the user can start by key or mouse. They are off in this grid
    // until the box is ticked.
    EXPECT_EQ(QAbstractItemView::NoEditTriggers, g->editTriggers());
    b.f().CheckBox3->setChecked(true);
    EXPECT_NE(QAbstractItemView::NoEditTriggers, g->editTriggers());
}

TEST(Grids, NavigatorButtonsFollowTheDataset) {
    GridBench b;
    using N = TZedirizNavigator;
    N& nav = *b.f().ZedirizNavigator1;
    // Asks the button anew at each call, so the answer reflects the data set's state at that
    // moment.
    auto on = [&](N::Btn x) { return nav.button(x)->isEnabled(); };
    b.f().DataSource1->last();
    EXPECT_FALSE(on(N::nbNext));
    EXPECT_FALSE(on(N::nbLast));
    EXPECT_TRUE(on(N::nbFirst));
    EXPECT_FALSE(on(N::nbPost));
    // isVisibleTo() tells whether the button itself is hidden within the navigator, whether or not
    // the navigator is on screen.
    EXPECT_FALSE(nav.button(N::nbCopy)->isVisibleTo(&nav));
    EXPECT_EQ(QString("Move to most recent"), nav.button(N::nbLast)->toolTip());
    nav.click(N::nbFirst);
    EXPECT_FALSE(on(N::nbPrior));
    nav.click(N::nbEdit);
    EXPECT_TRUE(on(N::nbPost));
    EXPECT_TRUE(on(N::nbCancel));
    // The data set is on the first of many records, so Next is off here because of the open edit
    // and not for want of a following record.
    EXPECT_FALSE(on(N::nbNext));
    nav.click(N::nbCancel);

    const int32_t before = b.f().dbf1.RecNo();
    // The answer must be queued before the click, since the question is asked while the click is
    // being handled.
    b.dialogs.answerNext(DialogButton::Cancel);
    nav.click(N::nbDelete);
    EXPECT_EQ(QString("Delete record?"), b.boxes().last());
    EXPECT_EQ(before, b.f().dbf1.RecNo());
    EXPECT_FALSE(b.f().dbf1.RecordDeleted(before));

    // Insert, a field typed into the new row, Post: one more record.
    const int32_t count = b.f().dbf1.TableHandler()->RecordCount;
    nav.click(N::nbInsert);
    const int row = b.model().rowCount() - 1;
    ASSERT_TRUE(b.model().setData(b.model().index(row, b.station()), "QQ0INS"));
    // The value reads back from the new row before Post.
    EXPECT_EQ(QVariant("QQ0INS"), b.model().data(b.model().index(row, b.station())));
    nav.click(N::nbPost);
    EXPECT_EQ(count + 1, b.f().dbf1.TableHandler()->RecordCount);
    // Record numbers start at 1 and a new record goes to the end of the file, so it gets the old
    // count plus one.
    EXPECT_EQ("QQ0INS", b.storedStation(count + 1));
}

}  // namespace
