#include "Controls.h"
#include "StringGrid.h"

#include <QPainter>
#include <set>
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace zent;

namespace {

// One row per control whose value set from code runs its handler.
struct CodeChangeCase {
    const char* control;
    std::function<std::unique_ptr<QWidget>(int& runs)> make; // wires the handler to count runs
    std::function<void(QWidget*)> setNew;
    std::function<void(QWidget*)> setSame;
};

template <class T>
T* as(QWidget* w) { return static_cast<T*>(w); }

std::vector<CodeChangeCase> codeChangeCases() {
    return {
        {"RadioGroup",
         [](int& runs) {
             auto w = std::make_unique<RadioGroup>("RadioGroup2");
             w->setItems({"USB", "LSB", "CW"});
             w->OnClick = [&runs] { ++runs; };
             return std::unique_ptr<QWidget>(std::move(w));
         },
         [](QWidget* w) { as<RadioGroup>(w)->setItemIndex(2); },
         [](QWidget* w) { as<RadioGroup>(w)->setItemIndex(2); }},
        {"CheckBox",
         [](int& runs) {
             auto w = std::make_unique<CheckBox>("CheckBox1");
             w->OnClick = [&runs] { ++runs; };
             return std::unique_ptr<QWidget>(std::move(w));
         },
         [](QWidget* w) { as<CheckBox>(w)->setChecked(true); },
         [](QWidget* w) { as<CheckBox>(w)->setChecked(true); }},
        {"TrackBar",
         [](int& runs) {
             auto w = std::make_unique<TrackBar>("TrackBar3");
             w->setRange(0, 2000);
             w->OnChange = [&runs] { ++runs; };
             return std::unique_ptr<QWidget>(std::move(w));
         },
         [](QWidget* w) { as<TrackBar>(w)->setPosition(1000); },
         [](QWidget* w) { as<TrackBar>(w)->setPosition(1000); }},
        {"SpinEdit",
         [](int& runs) {
             auto w = std::make_unique<SpinEdit>("SpinEdit1");
             w->OnChange = [&runs] { ++runs; };
             return std::unique_ptr<QWidget>(std::move(w));
         },
         [](QWidget* w) { as<SpinEdit>(w)->setValue(-250); },
         [](QWidget* w) { as<SpinEdit>(w)->setValue(-250); }},
        {"Edit",
         [](int& runs) {
             auto w = std::make_unique<Edit>("Edit7");
             w->OnChange = [&runs] { ++runs; };
             return std::unique_ptr<QWidget>(std::move(w));
         },
         [](QWidget* w) { as<Edit>(w)->setText("14.195"); },
         [](QWidget* w) { as<Edit>(w)->setText("14.195"); }},
        {"Memo",
         [](int& runs) {
             auto w = std::make_unique<Memo>("Memo10");
             w->OnChange = [&runs] { ++runs; };
             return std::unique_ptr<QWidget>(std::move(w));
         },
         [](QWidget* w) { as<Memo>(w)->setLines({"a", "b"}); },
         [](QWidget* w) { as<Memo>(w)->setLines({"a", "b"}); }},
    };
}

} // namespace

TEST(Controls, ValueSetFromCodeRunsTheHandlerOnceAndTheSameValueNothing) {
    testApp();
    for (const auto& c : codeChangeCases()) {
        SCOPED_TRACE(c.control);
        int runs = 0;
        auto w = c.make(runs);
        c.setNew(w.get());
        EXPECT_EQ(runs, 1);
        c.setSame(w.get());
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(w->objectName().isEmpty());
    }
}

TEST(Controls, SelectionsSetFromCodeRunNothingButTheOperatorsChoiceDoes) {
    testApp();
    ComboBox combo("ComboBox1");
    combo.setItems({"1200", "4800", "9600"});
    int changes = 0, clicks = 0;
    combo.OnChange = [&] { ++changes; };
    combo.OnClick = [&] { ++clicks; };
    combo.setItemIndex(2);
    combo.setText("4800");
    EXPECT_EQ(combo.itemIndex(), 1);
    EXPECT_EQ(changes + clicks, 0);
    emit combo.activated(0); // what the operator's choice in the list sends
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);
    combo.setEditable(true);
    combo.setText("19200");
    EXPECT_EQ(changes, 1);
    combo.show();
    QTest::keyClicks(combo.lineEdit(), "0");
    EXPECT_EQ(changes, 2);

    ListBox list("ListBox1");
    list.setItems({"a", "b"});
    int listClicks = 0;
    list.OnClick = [&] { ++listClicks; };
    list.setItemIndex(1);
    EXPECT_EQ(listClicks, 0);
    list.show();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
    EXPECT_EQ(list.itemIndex(), 0);
    EXPECT_EQ(listClicks, 1);

    PageControl pages("PageControl1");
    auto* s1 = new TabSheet("TabSheet1", "Main");
    auto* s2 = new TabSheet("TabSheet2", "Memories");
    pages.addSheet(s1);
    pages.addSheet(s2);
    int pageChanges = 0;
    pages.OnChange = [&] { ++pageChanges; };
    pages.setActivePage(s2);
    EXPECT_EQ(pages.activePage(), s2);
    EXPECT_EQ(pageChanges, 0);
}

// Tabbing into a list with nothing chosen gives the keyboard a place to
// start but chooses nothing; the arrow keys then choose.
TEST(Controls, ListBoxTakingTheFocusChoosesNothing) {
    testApp();
    ListBox list("ListBox2");
    list.setItems({"a", "b", "c"});
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    list.show();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&list, &in);
    EXPECT_EQ(clicks, 0);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.itemText(list.itemIndex()), "b");
}

TEST(Controls, RadioGroupAllowsNoSelectionAndRunsOnClickOnlyOnChange) {
    testApp();
    RadioGroup g("RadioGroup22");
    g.setItems({"K-Type", "Old PC", "E-TypeI"});
    EXPECT_EQ(g.itemIndex(), -1);
    int runs = 0;
    g.OnClick = [&] { ++runs; };
    g.show();
    QTest::mouseClick(g.button(1), Qt::LeftButton);
    EXPECT_EQ(g.itemIndex(), 1);
    EXPECT_EQ(runs, 1);
    QTest::mouseClick(g.button(1), Qt::LeftButton); // already selected
    EXPECT_EQ(runs, 1);
    g.setItemIndex(-1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(g.itemIndex(), -1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(g.button(i)->isChecked());
    g.setItemIndex(7); // out of range is no selection, already so
    EXPECT_EQ(runs, 2);
    g.setItemIndex(2);
    g.deleteItem(1); // the selection beyond the items moves to the last one
    EXPECT_EQ(g.items(), (QStringList{"K-Type", "E-TypeI"}));
    EXPECT_EQ(g.itemIndex(), 1);
    EXPECT_TRUE(g.button(1)->isChecked());
    g.setItems({});
    EXPECT_EQ(g.itemIndex(), -1);
    EXPECT_EQ(runs, 3);
}

TEST(Controls, ButtonClickFromCodeRunsTheHandlerEvenWhenHiddenOrDisabled) {
    testApp();
    Button b("Button12", "Go");
    int runs = 0;
    b.OnClick = [&] { ++runs; };
    b.hide();
    b.setEnabled(false);
    b.click();
    EXPECT_EQ(runs, 1);
    b.setEnabled(true);
    b.show();
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
}

TEST(Controls, OperatorTypingRunsOnChangeAndKeyPressCanSwallowOrReplace) {
    testApp();
    Edit e("Edit1");
    int changes = 0;
    e.OnChange = [&] { ++changes; };
    e.OnKeyPress = [](QChar& k) {
        if (k == 'x') k = QChar();
        else if (k.isLower()) k = k.toUpper();
    };
    e.show();
    QTest::keyClicks(&e, "axb");
    EXPECT_EQ(e.text(), "AB");
    EXPECT_EQ(changes, 2);
}

TEST(Controls, RangeChangesDoNotRunTheHandler) {
    testApp();
    TrackBar t("TrackBar1");
    t.setRange(0, 2000);
    t.setPosition(1500);
    int runs = 0;
    t.OnChange = [&] { ++runs; };
    t.setMax(1000);
    EXPECT_EQ(t.position(), 1000);
    EXPECT_EQ(runs, 0);

    SpinEdit s("SpinEdit1");
    s.setValue(123456); // 0 and 0 as limits: no limits
    EXPECT_EQ(s.value(), 123456);
    s.setMaxValue(10);
    s.setMinValue(1);
    EXPECT_EQ(s.value(), 10);
}

TEST(StringGrid, CellsAreColumnFirstAndOutsideCellsAreEmpty) {
    testApp();
    StringGrid g("StringGrid3");
    EXPECT_EQ(g.colCount(), 5);
    EXPECT_EQ(g.rowCount(), 5);
    g.setColCount(3);
    g.setRowCount(10);
    g.setCells(2, 7, "x");
    EXPECT_EQ(g.cells(2, 7), "x");
    EXPECT_EQ(g.item(7, 2)->text(), "x"); // Qt's item(row, col)
    EXPECT_EQ(g.cells(7, 2), "");
    g.setCells(3, 0, "outside");
    g.setCells(-1, 0, "outside");
    EXPECT_EQ(g.cells(3, 0), "");
    g.setRowTexts(1, {"a", "b"});
    EXPECT_EQ(g.rowTexts(1), (QStringList{"a", "b", ""}));
    // Title cells are not selectable.
    g.setCells(0, 0, "Title");
    EXPECT_FALSE(g.item(0, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(g.item(1, 1)->flags() & Qt::ItemIsSelectable);
}

TEST(StringGrid, SelectCellMayRefuseAMove) {
    testApp();
    StringGrid g("StringGrid1");
    std::vector<std::pair<int, int>> asked;
    g.OnSelectCell = [&](int c, int r, bool& can) {
        asked.emplace_back(c, r);
        can = r != 3;
    };
    g.moveTo(2, 1);
    EXPECT_EQ(g.col(), 2);
    EXPECT_EQ(g.row(), 1);
    g.setRow(3);
    EXPECT_EQ(g.row(), 1);
    g.moveTo(0, 2); // a fixed column is never current
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 1}, {2, 3}}));
}

TEST(StringGrid, OwnCellDrawingRunsOnScreenAndMayTakeOverTheText) {
    testApp();
    StringGrid g("StringGrid2");
    g.resize(400, 200);
    g.setCells(1, 1, "MMMMMMMM");
    std::set<std::pair<int, int>> drawn;
    g.OnDrawCell = [&](int c, int r, const QRect& rect, QPainter& canvas) {
        drawn.insert({c, r});
        if (c == 2 && r == 1) canvas.fillRect(rect.adjusted(2, 2, -2, -2), Qt::red);
    };
    auto inkIn = [&](const QImage& shot, int col, int row) {
        const QRect cell = g.visualRect(g.model()->index(row, col)).translated(g.viewport()->pos());
        int dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) dark += qGray(shot.pixel(x, y)) < 100;
        return dark;
    };
    QImage shot = g.grab().toImage();
    EXPECT_TRUE(drawn.count({2, 1}));
    EXPECT_TRUE(drawn.count({0, 0}));
    const QRect red = g.visualRect(g.model()->index(1, 2)).translated(g.viewport()->pos());
    EXPECT_EQ(QColor(shot.pixel(red.center())), QColor(Qt::red));
    EXPECT_GT(inkIn(shot, 1, 1), 0);
    // Without the grid's own text drawing the handler alone draws the text.
    g.setDefaultDrawing(false);
    shot = g.grab().toImage();
    EXPECT_EQ(inkIn(shot, 1, 1), 0);
    EXPECT_EQ(QColor(shot.pixel(red.center())), QColor(Qt::red));
}

TEST(StatusBar, PanelsHoldTexts) {
    testApp();
    StatusBar s("StatusBar1");
    for (int w : {80, 80, 120}) s.addPanel(w);
    s.setPanelText(2, " K-Type");
    s.setPanelText(9, "ignored");
    EXPECT_EQ(s.panelCount(), 3);
    EXPECT_EQ(s.panelText(2), " K-Type");
    EXPECT_EQ(s.panelText(9), "");
}

namespace {

QAccessibleInterface* accessible(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

void doAction(QWidget* w, const QString& action) {
    QAccessibleActionInterface* a = accessible(w)->actionInterface();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->actionNames().contains(action)) << a->actionNames().join(',').toStdString();
    a->doAction(action);
}

void setAccessibleValue(QWidget* w, int v) {
    QAccessibleValueInterface* value = accessible(w)->valueInterface();
    ASSERT_NE(value, nullptr);
    value->setCurrentValue(v);
}

// One way an operator (or a tool working for one) changes a control, and
// whether it is a real change.
struct WayOfChange {
    const char* how;
    std::function<void(QWidget*)> act;
    int runsAfter; // handler runs counted from the start of the row
};

} // namespace

// Mouse, keyboard and the accessibility actions a screen reader or voice
// control uses all run the handler once per change; a same-value change or a
// second report of one change runs nothing.
TEST(Controls, EveryWayOfChangingAControlRunsItsHandlerOncePerChange) {
    testApp();
    struct Row {
        const char* control;
        std::function<std::unique_ptr<QWidget>(int& runs)> make;
        std::vector<WayOfChange> ways;
    };
    const std::vector<Row> rows = {
        {"CheckBox",
         [](int& runs) {
             auto w = std::make_unique<CheckBox>("SCheckbox6", "&SPEECH");
             w->OnClick = [&runs] { ++runs; };
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {{"code on", [](QWidget* w) { as<CheckBox>(w)->setChecked(true); }, 1},
          {"code on again", [](QWidget* w) { as<CheckBox>(w)->setChecked(true); }, 1},
          {"mouse off", [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }, 2},
          {"Space on", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }, 3},
          {"toggle action off", [](QWidget* w) { doAction(w, QAccessibleActionInterface::toggleAction()); }, 4},
          {"toggle action on", [](QWidget* w) { doAction(w, QAccessibleActionInterface::toggleAction()); }, 5}}},
        {"Button",
         [](int& runs) {
             auto w = std::make_unique<Button>("sButton1", "START");
             w->OnClick = [&runs] { ++runs; };
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {{"code", [](QWidget* w) { as<Button>(w)->click(); }, 1},
          {"mouse", [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }, 2},
          {"Space", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }, 3},
          {"press action",
           [](QWidget* w) {
               doAction(w, QAccessibleActionInterface::pressAction());
               QTest::qWait(300); // the press is animated before it clicks
           },
           4}}},
        {"TrackBar",
         [](int& runs) {
             auto w = std::make_unique<TrackBar>("TrackBar7");
             w->setRange(-10, 10);
             w->OnChange = [&runs] { ++runs; };
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {{"code", [](QWidget* w) { as<TrackBar>(w)->setPosition(3); }, 1},
          {"set value", [](QWidget* w) { setAccessibleValue(w, -4); }, 2},
          {"set same value", [](QWidget* w) { setAccessibleValue(w, -4); }, 2},
          {"Right key", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Right); }, 3}}},
        {"SpinEdit",
         [](int& runs) {
             auto w = std::make_unique<SpinEdit>("SpinEdit8");
             w->setMinValue(0);
             w->setMaxValue(99);
             w->OnChange = [&runs] { ++runs; };
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {{"code", [](QWidget* w) { as<SpinEdit>(w)->setValue(5); }, 1},
          {"set value", [](QWidget* w) { setAccessibleValue(w, 12); }, 2},
          {"set same value", [](QWidget* w) { setAccessibleValue(w, 12); }, 2},
          {"Up key", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }, 3}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        int runs = 0;
        auto w = row.make(runs);
        w->show();
        QApplication::setActiveWindow(w.get());
        w->setFocus();
        for (const WayOfChange& way : row.ways) {
            SCOPED_TRACE(way.how);
            way.act(w.get());
            EXPECT_EQ(runs, way.runsAfter);
        }
    }
}
