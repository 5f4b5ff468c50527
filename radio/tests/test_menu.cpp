// The radio's menu against the simulated radio: the read-out per radio type,
// the bank selector, a whole refresh into the grid (also with a refused query,
// a lost answer and a refresh asked for twice), the mirrors the translation
// sets, the menu editor, the raw command line and the serial-number decoder.
#include "Bench.h"

#include "MENUunit.h"
#include "QORpktMenu.h"

#include <algorithm>
#include <QAction>
#include <QHeaderView>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;
using zent::sim::Model;

namespace {

class MenuBench {
public:
    // Type 4 runs against the TS-480 simulation, the other types against the TS-2000. The type is
    // set before the windows are created, and the mark afterwards keeps the start-up commands out
    // of sent().
    explicit MenuBench(int type = 0) : bench(type == 4 ? Model::TS480 : Model::TS2000) {
        bench.setRadioType(type);
        bench.create();
        bench.mark();
    }

    TPktForm1& m() { return bench.main(); }
    // This is a reference into the simulated radio, so assigning or erasing an entry changes what
    // the radio answers next. The seven-digit key is three digits of item, two of sub-item and two
    // zeros; bank 1 is menu B.
    std::map<std::string, std::string>& menu(int bank = 0) { return bench.radio.state().ex[bank]; }

    // Runs a refresh to its end as its two timers would.
    void refresh() {
        m().Button128->click();
        finish();
    }
    // The stages depend on this order: answers in, Timer6, Timer7, translation, with a wait
    // between them. A timer that is not enabled is passed over, so a test may stop at a stage and
    // call this later.
    void finish() {
        bench.settle(300);  // the last answers
        if (m().Timer6->enabled()) m().Timer6->trigger();
        bench.settle(250);  // its wait before the second timer
        if (m().Timer7->enabled()) m().Timer7->trigger();
        bench.settle(250);  // its wait before the translation
    }

    Transcript only(const char* prefix) const {
        Transcript t;
        for (const std::string& s : bench.sent())
            if (s.rfind(prefix, 0) == 0) t.push_back(s);
        return t;
    }
    int sentCount(const std::string& command) const {
        const Transcript t = bench.sent();
        return int(std::count(t.begin(), t.end(), command));
    }
    // The columns the tests look at are 0 for the title, 2 for the cut value, 3 for the raw answer
    // with its key and 4 for the words.
    QString cell(int c, int r) { return m().StringGrid3->cells(c, r); }

    Bench bench;
};

} // namespace

// ---- read-out ---------------------------------------------------------------------------

TEST(MenuReadOut, QueriesOfEachRadioTypeWithTheirPauses) {
    for (int type : {0, 2, 3, 4}) {
        SCOPED_TRACE(type);
        MenuBench b(type);
        b.bench.clock.clearPauses();
        b.m().Button121->click();
        const auto want = MenuQueries(type);
        EXPECT_EQ(b.bench.sent(), Transcript(want.begin(), want.end()));
        EXPECT_EQ(b.bench.clock.pauses(), std::vector<int>(want.size(), 10));
        // The whole refresh after the read-out waits through the event loop:
        // no pause holds the other events (the item link) back.
        b.refresh();
        b.bench.clock.clearPauses();
        // Timer6 is started by hand to look at this stage alone. Its handler must return with
        // Timer7 still off, and the 250 ms of settling then outlast its wait.
        b.m().Timer6->setEnabled(true);
        b.m().Timer6->trigger();
        EXPECT_TRUE(b.bench.clock.pauses().empty()) << ::testing::PrintToString(b.bench.clock.pauses());
        EXPECT_FALSE(b.m().Timer7->enabled());  // after its wait, from the event loop
        b.bench.settle(250);
        EXPECT_TRUE(b.m().Timer7->enabled());
        b.finish();
    }
    MenuBench k(0);
    k.m().Button121->click();
    const Transcript t = k.bench.sent();
    ASSERT_EQ(t.size(), 96u);
    EXPECT_EQ(t.back(), "EX0500600;");
    EXPECT_EQ(k.sentCount("EX0190200;"), 1);
    EXPECT_EQ(k.sentCount("EX0450200;"), 2);
}

TEST(MenuReadOut, MenuBSelectsTheBankBeforeTheRefresh) {
    MenuBench b;
    b.menu(1)["0000000"] = "7";
    // Changing the selection is enough to start a refresh. MF1; must go out before the first
    // query, otherwise bank A would answer; the 7 planted in bank B for item 0 shows which bank
    // was read.
    b.m().RadioGroup14->setItemIndex(1);
    const Transcript t = b.bench.sent();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[0], "MF1;");
    EXPECT_EQ(t[1], "EX0000000;");
    EXPECT_EQ(b.m().Panel11->text(), "MENU 'B' SETTINGS");
    EXPECT_EQ(b.m().Button128->text(), "Refresh MENU B");
    EXPECT_EQ(b.bench.windows->zentControl2->RadioGroup1->itemIndex(), 1);
    EXPECT_EQ(b.bench.windows->zentControl2->RadioGroup21->itemIndex(), 1);
    b.finish();
    EXPECT_EQ(b.cell(2, 0), "7");
    EXPECT_EQ(b.cell(4, 0), "7");
}

TEST(MenuRefresh, EveryRowGetsItsTitleAnswerAndWords) {
    for (int type : {0, 4}) {
        SCOPED_TRACE(type);
        MenuBench b(type);
        b.m().TitleMenuGrid();
        b.refresh();
        const int rows = MenuRowCount(type);
        ASSERT_EQ(b.m().StringGrid3->rowCount(), rows);
        // On the TS-2000, row 91 takes the repeated answer of item 50, sub-item 6, and has no
        // title, so the check stops at 90. The TS-480 grid is checked to its last row.
        const int last = type == 4 ? rows - 1 : 90;
        for (int r = 0; r <= last; ++r) {
            EXPECT_EQ(b.cell(0, r).toStdString(), MenuRowTitle(type, r)) << r;
            EXPECT_FALSE(b.cell(0, r).isEmpty()) << r;
            EXPECT_TRUE(b.cell(3, r).startsWith(QString::fromStdString(MenuRowKey(type, r)))) << r;
            EXPECT_FALSE(b.cell(4, r).isEmpty()) << r;
        }
        EXPECT_FALSE(b.m().MenuRefreshRunning());
        EXPECT_FALSE(b.m().Panel1->isVisibleTo(&b.m()));
        // The translation turns auto-information off and back on.
        EXPECT_EQ(b.only("AI").front(), "AI0;");
        EXPECT_EQ(b.only("AI").back(), "AI2;");
    }
}

TEST(MenuRefresh, KTypeValuesInWords) {
    MenuBench b;
    b.menu()["0620300"] = "38";      // tone 250.3 Hz, two digits
    b.menu()["0620100"] = "QQ1ABC   ";
    b.menu()["0310000"] = "12";      // CW pitch 1000 Hz
    // The separator is set before the refresh because the translation uses it: tone 38 becomes
    // 250,3 and not 250.3.
    b.m().state.LocaleDecimalSep = ",";
    b.m().TitleMenuGrid();
    b.refresh();
    EXPECT_EQ(b.cell(4, 88), "250,3");
    EXPECT_EQ(b.cell(4, 86), "QQ1ABC   ");
    EXPECT_EQ(b.cell(4, 38), "1000");
    EXPECT_EQ(b.cell(4, 76), "57600");
    EXPECT_EQ(b.bench.windows->zentControl->ListBox8->itemIndex(), 12);
}

TEST(MenuRefresh, RefusedAndLostAnswersLeaveTheirRowsEmptyAndMirrorNothingWrong) {
    MenuBench b;
    b.menu().erase("0120000");        // the beep level (row 13) is refused: "?;"
    b.menu()["0130000"] = "5";        // the sidetone below it
    b.m().TitleMenuGrid();
    b.bench.radio.faults().loseEvery = 40;
    b.m().Button128->click();
    // A second refresh while this one runs asks nothing and adds no answer.
    const int answers = b.m().ListBox6->count();
    // The mark separates the queries of the running refresh from anything the next two clicks
    // might send. The clicks have to come before finish(), while that refresh is still under way.
    b.bench.mark();
    b.m().Button128->click();
    b.m().Button121->click();
    EXPECT_TRUE(b.bench.sent().empty());
    EXPECT_EQ(b.m().ListBox6->count(), answers);
    b.finish();

    int empty = 0;
    // A missing answer must leave a gap and not move the following ones up, so each filled row is
    // matched with its own key. The gaps expected are the refused row 13 and at least one lost
    // answer.
    for (int r = 0; r < 92; ++r) {
        if (b.cell(3, r).isEmpty()) {
            ++empty;
            continue;
        }
        EXPECT_TRUE(b.cell(3, r).startsWith(QString::fromStdString(MenuRowKey(0, r)))) << r;
    }
    EXPECT_GE(empty, 2);
    EXPECT_TRUE(b.cell(3, 13).isEmpty());
    EXPECT_TRUE(b.cell(4, 13).isEmpty());
    // A missing beep level must not be taken for level 0 and written back: the row stays without
    // words and no command follows. Row 14 may itself be lost, hence the condition on its check.
    EXPECT_EQ(b.bench.windows->zentControl2->TrackBar2->position(), 0);
    EXPECT_EQ(b.only("EX0120000").size(), 0u);
    if (!b.cell(3, 14).isEmpty()) EXPECT_EQ(b.cell(4, 14), "5");
}

TEST(MenuRefresh, MirrorsWriteOnlyWhenTheyChange) {
    MenuBench b;
    b.menu()["0120000"] = "5";  // beep level: Utilities TrackBar2
    b.menu()["0200000"] = "3";  // receive equalizer: a combo box, never written
    b.menu()["0180000"] = "1";  // external receive antenna in use
    b.m().TitleMenuGrid();
    b.refresh();
    auto* u = b.bench.windows->zentControl2;
    EXPECT_EQ(u->TrackBar2->position(), 5);
    // The slider's move to 5 sends the command once; on the second refresh it already stands at 5
    // and stays silent. The combo box takes its value without a write.
    EXPECT_EQ(b.sentCount("EX01200005;"), 1);
    EXPECT_EQ(b.m().ComboBox3->itemIndex(), 3);
    EXPECT_EQ(b.sentCount("EX02000003;"), 0);
    EXPECT_TRUE(u->CheckBox9->checked());
    EXPECT_EQ(b.sentCount("EX01800001;"), 1);

    // Nothing changed: the mirrors write nothing; antenna off is written back.
    b.menu()["0180000"] = "0";
    b.bench.mark();
    b.refresh();
    EXPECT_EQ(b.sentCount("EX01200005;"), 0);
    // For value 0 the command comes from the translation itself, not from the check box, which is
    // not touched and so stays checked.
    EXPECT_EQ(b.sentCount("EX01800000;"), 1);
    EXPECT_TRUE(u->CheckBox9->checked());  // the box is left as it was
}

TEST(MenuAnswer, BadAnswersLandInTheListsAndChangeNoBox) {
    MenuBench b;
    b.m().ComboBox3->setItemIndex(1);
    const int before2k0 = b.bench.windows->Form2k0->ListBox1->count();
    // The four cases are a letter in the item number, a letter as value, an empty answer and one
    // that is too short. Each still adds a line to both lists.
    for (const char* bad : {"0x00000" "3", "0200000" "z", "", "02"}) b.m().CExtensionPacketPacket(bad);
    EXPECT_EQ(b.m().ComboBox3->itemIndex(), 1);
    EXPECT_EQ(b.m().ListBox6->count(), 4);
    EXPECT_EQ(b.bench.windows->Form2k0->ListBox1->count(), before2k0 + 4);
    b.m().CExtensionPacketPacket("0210000" "2");
    EXPECT_EQ(b.m().ComboBox4->itemIndex(), 2);
    EXPECT_EQ(b.m().Label93->text(), "DSP TX= " + b.m().ComboBox4->text());
}

TEST(MenuGrid, FontChoiceAndCancel) {
    MenuBench b;
    const QFont before = b.m().StringGrid3->font();
    const int height = b.m().StringGrid3->verticalHeader()->defaultSectionSize();
    b.m().CheckBox25->setChecked(true);  // no font queued: cancelled
    EXPECT_EQ(b.m().StringGrid3->font(), before);
    EXPECT_EQ(b.m().StringGrid3->verticalHeader()->defaultSectionSize(), height);
    // The box has to be unchecked first, since checking a checked box is no change and would not
    // ask for a font again.
    b.m().CheckBox25->setChecked(false);
    QFont big(QStringLiteral("Arial"), 20);
    b.bench.dialogs.answerNextFont(big);
    b.m().CheckBox25->setChecked(true);
    EXPECT_EQ(b.m().StringGrid3->font().pointSize(), 20);
    EXPECT_EQ(b.m().StringGrid3->verticalHeader()->defaultSectionSize(), 40);
}

// ---- editor, raw command, serial number ------------------------------------------------------

TEST(MenuEditorWindow, ChangeItemKeepsWidthAndWritesToTheChosenBank) {
    MenuBench b;
    b.menu()["0310000"] = "12";
    b.m().TitleMenuGrid();
    b.refresh();
    b.m().MENUBulkChange1->trigger();
    TMENUfm* e = b.bench.windows->MENUfm;
    ASSERT_TRUE(e->isVisible());
    // The editor's grid has a heading row, so its row 20 is row 19 of the menu grid, item 18.
    // Column 3 is the answer to be written, 4 its words, 5 the cell that opens an editor, and 6
    // gains a * on a change.
    EXPECT_EQ(e->StringGrid1->cells(3, 20), "0180000" "0");
    EXPECT_EQ(e->StringGrid1->cells(6, 20), "+");

    e->StringGrid1SelectCell(2, 20);
    for (zent::RadioGroup* g : {e->RadioGroup2, e->RadioGroup3, e->RadioGroup4, e->RadioGroup5}) EXPECT_FALSE(g->isVisibleTo(e));
    e->StringGrid1SelectCell(5, 20);
    EXPECT_TRUE(e->RadioGroup2->isVisibleTo(e));
    EXPECT_EQ(e->RadioGroup2->title(), "HF RX ANT on/off");
    EXPECT_EQ(e->StringGrid1->cells(6, 20), "+");  // following the cell is no change
    e->RadioGroup2->setItemIndex(1);
    EXPECT_EQ(e->StringGrid1->cells(3, 20), "0180000" "1");
    EXPECT_EQ(e->StringGrid1->cells(4, 20), "ON");
    EXPECT_EQ(e->StringGrid1->cells(6, 20), "+*");
    b.bench.mark();
    e->Button3->click();
    EXPECT_EQ(b.bench.sent(), (Transcript{"MF0;", "EX01800001;"}));
    EXPECT_EQ(e->Label4->text(), "MENU item changed");

    // A two-digit value is replaced whole.
    e->StringGrid1SelectCell(5, 39);
    ASSERT_TRUE(e->RadioGroup5->isVisibleTo(e));
    // Choice 3 is written as 03, so the field keeps two digits and nothing of the old 12 survives.
    // Both values fit 400 + 50 times the choice: 12 is 1000 and 3 is 550.
    e->RadioGroup5->setItemIndex(3);
    EXPECT_EQ(e->StringGrid1->cells(3, 39), "0310000" "03");
    EXPECT_EQ(e->StringGrid1->cells(4, 39), "550");

    // No on Change ALL: only the bank read.
    const QString status = e->Label4->text();
    b.bench.dialogs.answerNext(zent::DialogButton::No);
    b.bench.mark();
    e->Button4->click();
    EXPECT_EQ(b.bench.sent(), (Transcript{"MF;"}));
    EXPECT_EQ(e->Label4->text(), status);

    // Yes with bank B: the bank first, then every row, row 1 again, the bank read.
    e->RadioGroup1->setItemIndex(1);
    EXPECT_EQ(e->windowTitle(), "MENU B Adjustments");
    b.bench.dialogs.answerNext(zent::DialogButton::Yes);
    b.bench.mark();
    e->Button4->click();
    const Transcript all = b.bench.sent();
    // The size is asserted because the checks below index from the end of the list and would leave
    // a shorter one.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all.front(), "MF1;");
    EXPECT_EQ(all[1], "EX0000000" "0;");
    EXPECT_EQ(all[all.size() - 2], all[1]);
    EXPECT_EQ(all.back(), "MF;");
    // The edit made while bank A was chosen is still in the editor's grid and goes out with the
    // other rows, so item 18 becomes 1 in bank B as well.
    EXPECT_EQ(b.bench.radio.state().ex[1]["0180000"], "1");
    EXPECT_EQ(e->Label4->text(), "ALL MENU items changed");
}

TEST(MenuEditorWindow, RefusesTheTs480Layout) {
    MenuBench b(4);
    b.m().TitleMenuGrid();
    b.refresh();
    b.m().MENUBulkChange1->trigger();
    TMENUfm* e = b.bench.windows->MENUfm;
    EXPECT_FALSE(e->Button3->isEnabled());
    EXPECT_FALSE(e->Button4->isEnabled());
    b.bench.mark();
    // This cell opens an editor with the TS-2000 layout. The TS-480 table has another item in that
    // row, so an editor here would change the wrong setting.
    e->StringGrid1SelectCell(5, 20);
    EXPECT_FALSE(e->RadioGroup2->isVisibleTo(e));
    e->Button3->click();
    EXPECT_TRUE(b.bench.sent().empty());
}

TEST(MiscTab, RawCommandAndSerialNumber) {
    MenuBench b;
    b.m().Edit14->setText("FA;");
    QChar enter(13);
    b.m().Edit14->OnKeyPress(enter);
    EXPECT_EQ(b.bench.sent(), (Transcript{"FA;"}));
    // The 8 gives the year 2006. A3 matches no month and is shown unchanged.
    b.m().Edit19->setText("8A3");
    b.m().Button195->click();
    EXPECT_EQ(b.m().Button195->text(), "A3/2006");
    ASSERT_TRUE(b.bench.dialogs.last());
    EXPECT_TRUE(b.bench.dialogs.last()->text.startsWith("Year data is probably good"));
    EXPECT_EQ(b.m().StringGrid3->parentWidget(), b.m().tabSheet(8));
}

TEST(MenuAfterStart, TheRefreshAfterStartFillsEveryRow) {
    for (int type : {0, 4}) {
        SCOPED_TRACE(type);
        MenuBench b(type);
        // The click arms Timer9, and its tick switches it off again and begins the stages that
        // finish() runs through. The test does not call TitleMenuGrid(), so the titles have to
        // come from the program's own start.
        b.m().sButton1->click();
        ASSERT_TRUE(b.m().Timer9->enabled());
        b.bench.settle(300);
        b.m().Timer9->trigger();
        EXPECT_FALSE(b.m().Timer9->enabled());
        b.finish();
        const int last = type == 4 ? 60 : 90;
        for (int r = 0; r <= last; ++r) {
            EXPECT_EQ(b.cell(0, r).toStdString(), MenuRowTitle(type, r)) << r;
            EXPECT_FALSE(b.cell(3, r).isEmpty()) << r;
            EXPECT_FALSE(b.cell(4, r).isEmpty()) << r;
        }
    }
}
