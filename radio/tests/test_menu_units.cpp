// The radio menu's tables without a window: the queries, the row each answer
// belongs to, the value cut, the translation into words and mirrors, the
// editor's value replacement and the serial-number decoder.
#include "QORpktMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace radio;

namespace {

int count(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }

// The answers a TS-2000 gives to a read-out, in order: sub-item 6 of the
// items with five sub-items is refused.
std::vector<std::string> ts2000Answers(int type) {
    std::vector<std::string> out;
    for (const std::string& q : MenuQueries(type)) {
        // The seven characters after EX are the key: 0280600 is item 28, sub-item 06. Dropping
        // sub-item 6 everywhere but at item 50 turns the 96 queries of type 0 into 92 answers.
        const std::string key = q.substr(2, 7);
        const int item = std::stoi(key.substr(0, 3));
        if (key.substr(3, 2) == "06" && item != 50) continue;
        out.push_back(key + "0");
    }
    return out;
}

} // namespace

// ---- read-out -----------------------------------------------------------------------------

TEST(MenuQueries, KTypeReadsEveryItemAndSubItem) {
    const auto q = MenuQueries(0);
    ASSERT_EQ(q.size(), 96u);
    EXPECT_EQ(q.front(), "EX0000000;");
    EXPECT_EQ(q.back(), "EX0500600;");
    EXPECT_EQ(count(q, "EX0120000;"), 1);
    for (const char* pair : {"EX0060100;", "EX0060200;", "EX0190100;", "EX0190200;", "EX0290200;", "EX0490200;"})
        EXPECT_EQ(count(q, pair), 1) << pair;
    for (const char* six : {"EX0280600;", "EX0510100;", "EX0610500;", "EX0620600;"}) EXPECT_EQ(count(q, six), 1) << six;
    // It is asked once in its place and once more as the closing query of the list.
    EXPECT_EQ(count(q, "EX0500600;"), 2);
    // Item 45 from its second sub-item, that one twice.
    const auto at = std::find(q.begin(), q.end(), "EX0450200;");
    ASSERT_NE(at, q.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 4),
              (std::vector<std::string>{"EX0450200;", "EX0450200;", "EX0450300;", "EX0450400;"}));
    EXPECT_EQ(count(q, "EX0450100;"), 0);
    // Characters 5 to 8 are the sub-item and two zeros, so 0000 there marks an item read without
    // sub-items. That holds for 53 of the 96 queries.
    const auto singles = std::count_if(q.begin(), q.end(), [](const std::string& s) { return s.substr(5, 4) == "0000"; });
    EXPECT_EQ(singles, 53);
}

TEST(MenuQueries, LastItemFollowsTheRadioType) {
    struct Case { int type; const char* lastItemQuery; size_t size; };
    // Type 2 stops after item 61 and type 3 after item 60, six queries fewer each time: 96, 90,
    // 84. The last item is looked up second from the end because the repeated query of item 50
    // closes the list.
    for (const Case c : {Case{1, "EX0620600;", 96}, Case{2, "EX0610600;", 90}, Case{3, "EX0600000;", 84}}) {
        const auto q = MenuQueries(c.type);
        EXPECT_EQ(q.size(), c.size) << c.type;
        EXPECT_EQ(q[q.size() - 2], c.lastItemQuery) << c.type;
        EXPECT_EQ(q.back(), "EX0500600;") << c.type;
    }
    // The TS-480/590 menu has no sub-items.
    const auto q = MenuQueries(4);
    // Items 0 to 61 come in order, so a query's index is its item number. The list is one longer
    // than the 61 rows of the table.
    ASSERT_EQ(q.size(), 62u);
    EXPECT_EQ(q[6], "EX0060000;");
    EXPECT_EQ(q.back(), "EX0610000;");
}

TEST(MenuRows, EveryAnswerOfAWholeReadOutLandsInItsArrivalRow) {
    // With nothing refused beyond what the radio lacks, the rows by item are
    // the rows by arrival.
    for (int type : {0, 2, 3}) {
        const auto answers = ts2000Answers(type);
        for (size_t i = 0; i < answers.size() && i < 92; ++i) {
            const auto rows = MenuRowsOf(type, answers[i]);
            if (type != 0 && i + 1 == answers.size()) continue;  // the repeated 50f of a shorter menu
            // The index in the list is the arrival row. Membership is tested and not equality,
            // because an answer that is asked for twice belongs to two rows.
            EXPECT_NE(std::find(rows.begin(), rows.end(), int(i)), rows.end()) << type << " " << answers[i];
        }
    }
    EXPECT_EQ(ts2000Answers(0).size(), 92u);
    // An answer asked for twice names both its rows. An empty list comes back for sub-item 6 of
    // item 28, for a key with a letter in it, and for item 61 on type 3, whose menu ends before
    // it.
    EXPECT_EQ(MenuRowsOf(0, "0450200" "3"), (std::vector<int>{52, 53}));
    EXPECT_EQ(MenuRowsOf(0, "0500600" "1"), (std::vector<int>{66, 91}));
    EXPECT_TRUE(MenuRowsOf(0, "0280600" "1").empty());
    EXPECT_TRUE(MenuRowsOf(0, "x20000001").empty());
    EXPECT_TRUE(MenuRowsOf(3, "0610100" "1").empty());
    EXPECT_EQ(MenuRowsOf(4, "0190000" "2"), (std::vector<int>{19}));
}

TEST(MenuRows, TitlesAndNumbers) {
    EXPECT_EQ(MenuRowCount(0), 92);
    EXPECT_EQ(MenuRowCount(4), 61);
    EXPECT_EQ(MenuRowTitle(0, 0), "Display Brightness");
    // Each sub-item takes a row of its own and adds a letter to the number, so row and item drift
    // apart: row 7 is 6b and row 90 is 62e. Row 91 counts as a row but has no title.
    EXPECT_EQ(MenuRowNumber(0, 7), "6b");
    EXPECT_EQ(MenuRowTitle(0, 90), "Sky Cmd Mode");
    EXPECT_EQ(MenuRowNumber(0, 90), "62e");
    EXPECT_EQ(MenuRowTitle(0, 91), "");
    EXPECT_EQ(MenuRowTitle(4, 60), "Xmit with audio input on Data");
    EXPECT_EQ(MenuRowNumber(4, 60), "60");
    EXPECT_EQ(MenuRowTitle(4, 61), "");
}

TEST(MenuValueCut, WidthByRowAndWholeValuesThatAreWider) {
    struct Case { int row; const char* answer; const char* value; };
    // The seven-character key is cut off and the rest is the value, three digits at row 36 and
    // nine characters with blanks at row 86. An empty answer gives an empty value.
    const Case cases[] = {
        {0, "0000000" "5", "5"},
        {36, "0290200" "030", "030"},
        {38, "0310000" "12", "12"},
        {86, "0620100" "QQ1ABC   ", "QQ1ABC   "},
        {88, "0620300" "38", "38"},            // a tone number the one-character cut would halve
        {34, "0340000" "12", "12"},            // TS-480 pitch, same row numbers
        {50, "0500000" "99", "99"},
        {5, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MenuValueCut(c.row, c.answer), c.value) << c.row << " " << c.answer;
    // The last row follows the end of the menu: item 62 begins at row 86, so type 2, which stops
    // at item 61, is cut up to row 85, and type 3 five rows less.
    EXPECT_EQ(MenuCutLastRow(2), 85);
    EXPECT_EQ(MenuCutLastRow(3), 80);
    EXPECT_EQ(MenuCutLastRow(0), 90);
}

TEST(MenuDspAnswer, ItemAndValueDigitOrNothing) {
    // The first three digits give the item, so 020 is 20, and the character after the key is the
    // value. A bad digit gives no result, so it cannot be mistaken for a 0.
    const auto a = ParseMenuDspAnswer("0200000" "3");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->item, 20);
    EXPECT_EQ(a->digit, 3);
    EXPECT_FALSE(ParseMenuDspAnswer("0x00000" "3"));
    EXPECT_FALSE(ParseMenuDspAnswer("0200000" "x"));
    EXPECT_FALSE(ParseMenuDspAnswer("020"));
}

// ---- translation --------------------------------------------------------------------------

TEST(MenuTranslation, RowsOfBothTables) {
    using M = MenuMirror;
    const auto U = MenuWindow::Utilities;
    const auto K = MenuWindow::Keyer;
    const auto W = MenuWindow::Main;
    // Words without a value mean that the cell keeps its text, and an empty command means that
    // nothing is sent to the radio.
    struct Case {
        int type, row;
        std::string value;
        std::optional<std::string> words;
        std::vector<MenuMirror> mirrors;
        std::string command;
    };
    // Some controls run opposite to the radio's value: at row 46 a 0 checks CheckBox13, at row 57
    // a 1 selects entry 0. Tones count from 1, so 0 is an error. The word error does not always
    // stop a mirror: row 25 with 5 still unchecks CheckBox8, while row 13 with 12 mirrors nothing.
    const Case cases[] = {
        // TS-2000
        {0, 1, "", "OFF", {}, ""},                               // an empty value reads 0
        {0, 1, "2", "error", {}, ""},
        {0, 0, "9", "9", {}, ""},
        {0, 9, "7", "300", {}, ""},
        {0, 13, "0", "OFF", {M{U, "TrackBar2", 0}}, ""},
        {0, 14, "4", "4", {M{K, "TrackBar1", 4}}, ""},
        {0, 13, "12", "error", {}, ""},
        {0, 19, "0", "OFF", {}, "EX01800000;"},                  // written back, the box left alone
        {0, 19, "1", "ON", {M{U, "CheckBox9", 1}}, ""},
        {0, 20, "0", "OFF", {M{U, "CheckBox7", 0}}, ""},
        {0, 25, "5", "error", {M{U, "CheckBox8", 0}}, ""},
        {0, 22, "5", "USER", {M{W, "ComboBox3", 5}}, ""},
        {0, 23, "6", "error", {}, ""},
        {0, 32, "2", "2", {M{U, "RadioGroup13", 2}}, ""},
        {0, 36, "045", "45", {}, ""},
        {0, 38, "12", "1000", {M{K, "ListBox8", 12}}, ""},
        {0, 38, "13", "error", {}, ""},
        {0, 40, "0", "AUTO", {M{K, "ListBox9", 0}}, ""},
        {0, 46, "0", "NORMAL", {M{U, "CheckBox13", 1}}, ""},
        {0, 48, "5", "error", {M{U, "TrackBar15", 0}}, ""},
        {0, 49, "1", "CONTIN", {M{U, "RadioGroup18", 1}, M{W, "RadioGroup23", 1}}, ""},
        {0, 56, "3", "error", {M{W, "RadioGroup4", 1}}, ""},
        {0, 57, "1", "9600", {M{W, "RadioGroup5", 0}}, ""},
        {0, 57, "0", "1200", {M{W, "RadioGroup5", 1}}, ""},
        {0, 64, "7", "7", {M{W, "ComboBox13", 7}}, ""},
        {0, 81, "2", "CROSS", {}, ""},
        {0, 83, "123", "123", {}, ""},
        {0, 88, "1", "67,0", {}, ""},
        {0, 88, "38", "250,3", {}, ""},
        {0, 88, "0", "error", {}, ""},
        {0, 90, "3", "T-PORTER", {}, ""},
        // TS-480/590
        {4, 9, "7", "300", {}, ""},
        {4, 19, "2", "H BOOST2", {M{W, "ComboBox4", 2}}, ""},
        {4, 18, "7", "USER", {M{W, "ComboBox3", 7}}, ""},
        {4, 31, "5", std::nullopt, {}, ""},                     // the cell keeps its text
        {4, 34, "12", "1000", {M{K, "ListBox8", 12}}, ""},
        {4, 47, "12", "error", {}, ""},
        {4, 56, "6", "error", {}, ""},
        {4, 41, "3", "850", {M{U, "TrackBar14", 3}}, ""},
        {4, 50, "99", "99", {}, ""},
    };
    for (const Case& c : cases) {
        // The raw answer is passed empty because these rows take their words from the value. The
        // comma is the decimal separator seen in 67,0.
        const MenuRowWords w = TranslateMenuRow(c.type, c.row, c.value, "", ",");
        const std::string at = std::to_string(c.type) + "/" + std::to_string(c.row) + "=" + c.value;
        EXPECT_TRUE(w.translated) << at;
        EXPECT_EQ(w.words, c.words) << at;
        EXPECT_EQ(w.mirrors, c.mirrors) << at;
        EXPECT_EQ(w.command, c.command) << at;
    }
}

TEST(MenuTranslation, RowsLeftAloneByTypeOrValue) {
    struct Case { int type, row; const char* value; };
    // These rows are not translated at all, unlike a number out of range, which becomes the word
    // error. An empty value is left alone at row 0 but reads as 0 at row 1.
    const Case untouched[] = {
        {3, 81, "1"}, {3, 82, "1"},          // type 3 ends at row 80
        {2, 84, "1"}, {1, 88, "1"}, {2, 90, "1"}, {3, 85, "1"},  // K-type rows
        {0, 5, "x"}, {4, 2, "1a"},           // not integers
        {0, 0, ""},                          // row 0 is not defaulted
        {4, 61, "1"},
    };
    for (const Case& c : untouched)
        EXPECT_FALSE(TranslateMenuRow(c.type, c.row, c.value, "", ".").translated) << c.type << "/" << c.row;
    // The callsigns come from the answer whatever the value holds.
    const auto call = TranslateMenuRow(0, 86, "ABC", "0620100QQ1ABC   ", ".");
    EXPECT_TRUE(call.translated);
    EXPECT_EQ(call.words, "QQ1ABC   ");
}

TEST(MenuMirrorCommand, ByControlAndRadioFamily) {
    struct Case { int type; const char* control; int value; const char* command; };
    // This is the way back from control to radio. The item depends on the type: TrackBar14 writes
    // item 38 on type 0 and 41 on type 4, and an empty string means no command. CheckBox13 is
    // reversed here too, so checked writes 0. The Keyer prefix keeps that window's controls apart
    // from others of the same name.
    const Case cases[] = {
        {0, "TrackBar2", 5, "EX01200005;"},     {0, "TrackBar14", 2, "EX03800002;"},
        {4, "TrackBar14", 2, "EX04100002;"},    {0, "RadioGroup13", 1, "EX02803001;"},
        {4, "RadioGroup13", 1, ""},             {0, "RadioGroup17", 1, "EX04000001;"},
        {4, "RadioGroup17", 0, "EX04300000;"},  {0, "CheckBox9", 1, "EX01800001;"},
        {4, "CheckBox9", 1, ""},                {0, "CheckBox13", 1, "EX03900000;"},
        {4, "CheckBox13", 0, "EX04200001;"},    {0, "CheckBox8", 1, "EX02300001;"},
        {4, "CheckBox8", 0, "EX02100000;"},     {0, "KeyerRadioGroup4", 1, "EX03500001;"},
        {4, "KeyerRadioGroup5", 0, "EX03900000;"}, {0, "KeyerTrackBar1", 9, "EX01300009;"},
    };
    for (const Case& c : cases) EXPECT_EQ(MenuMirrorCommand(c.type, c.control, c.value), c.command) << c.control;
}

// ---- editor and serial number ---------------------------------------------------------------

TEST(MenuEditor, EditorsAndValueReplacement) {
    // Rows count the editor's heading, so 20 is menu row 19 and row 0 has no editor. Row 37, menu
    // row 36 with its three-digit value, has none either.
    EXPECT_EQ(MenuEditorOf(20), MenuEditor::YesNo);
    EXPECT_EQ(MenuEditorOf(15), MenuEditor::OffTo9);
    EXPECT_EQ(MenuEditorOf(33), MenuEditor::OffTo2);
    EXPECT_EQ(MenuEditorOf(39), MenuEditor::Misc);
    EXPECT_EQ(MenuEditorOf(37), MenuEditor::None);
    EXPECT_EQ(MenuEditorOf(0), MenuEditor::None);
    // The words depend on the row as well as the choice: 0 in the yes/no editor reads FIXED at row
    // 8. For Misc they come from the list passed in.
    EXPECT_EQ(MenuEditorWords(MenuEditor::YesNo, 8, 0, {}), "FIXED");
    EXPECT_EQ(MenuEditorWords(MenuEditor::OffTo9, 15, 3, {}), "ON 3");
    EXPECT_EQ(MenuEditorWords(MenuEditor::Misc, 3, 1, MenuMiscItems(3)), "1000");
    EXPECT_EQ(MenuReplaceValue("0180000" "0", "1"), "0180000" "1");
    // Replacing just the last digit would turn 12 into 10, a different pitch. With an empty answer
    // there is no key to keep, so the value stands alone.
    EXPECT_EQ(MenuReplaceValue("0310000" "12", "0"), "0310000" "00");  // the whole field, at its width
    EXPECT_EQ(MenuReplaceValue("", "1"), "1");
}

TEST(SerialNumber, MonthAndYear) {
    struct Case { const char* serial; const char* date; };
    // The first character gives the year: 6 is 2004, 8 is 2006, B is 2010, and G gives 0. The rest
    // is the month, 05 being Aug; a code without a month, such as A3, is shown as it stands, and a
    // missing one leaves nothing before the slash.
    const Case cases[] = {{"605", "Aug/2004"}, {"8A3", "A3/2006"}, {"B8A", "Jan/2010"}, {"G05", "Aug/0"},
                          {"", "/0"},          {"001", "April/2008"}, {"F8C", "Mar/2014"}, {"9", "/2007"}};
    for (const Case& c : cases) EXPECT_EQ(SerialNumberDate(c.serial), c.date) << c.serial;
}
