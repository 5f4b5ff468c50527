// The memory tools on their own, with a recording fake of the main window:
// the repeater list line rules, repeater rows as memory channels, the CSV
// tool's imports, exports, search and bad files, the .2k0 tool's import and
// writes, and the spreadsheet's pickers and single-row write.
#include "CSV.h"
#include "CSVUnit.h"
#include "Clock.h"
#include "Dialogs.h"
#include "MemoryLists.h"
#include "MemoryToolsLink.h"
#include "StringGrid.h"
#include "TestApp.h"
#include "Unit2k0.h"
#include "spreadsheetMemory.h"

#include "AnsiText.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace radiotools;

namespace {

// Stands in for the main window. Commands pile up in `sent` in the order they were written, so a
// test can compare the whole traffic or clear the list between steps.
class FakeLink : public MemoryToolsLink {
public:
    FakeLink() : grid(QStringLiteral("StringGrid4")) { grid.setColCount(8); }
    bool writeStr(const QString& cmd) override {
        // With the link closed the command is refused and not recorded, so `sent` holds accepted
        // commands only.
        if (!open) return false;
        sent << cmd;
        return true;
    }
    QString memoryAnswer() const override { return answer; }
    void clearMemoryAnswer() override { answer.clear(); }
    zent::StringGrid* repeaterGrid() override { return &grid; }
    void showRepeaterPage() override { ++pageShown; }

    bool open = true;
    QStringList sent;
    QString answer;
    zent::StringGrid grid;
    int pageShown = 0;
};

// The three tools over one fake main window and a private program folder.
struct Tools {
    // The spreadsheet is handed to the CSV tool here, which the export to the spreadsheet relies
    // on. The Repeaters folder has to exist before a test puts repeaters.csv in it.
    Tools() {
        csv.setSheet(&sheet);
        QDir(dir.path()).mkpath(QStringLiteral("Repeaters"));
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void write(const QString& name, const QStringList& lines) { zent::writeAnsiLines(path(name), lines); }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. A failed open
    // therefore ends this helper but not the test that called it.
    void writeBytes(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    bool appMade = (testApp(), true);  // before the first widget below
    // Members are built in this order, and the three tools at the end take references to the link,
    // dialogs and clock and the path of the folder. Moving a tool above them would pass it
    // something not yet constructed. Destruction runs the other way, so the tools go first.
    QTemporaryDir dir;
    FakeLink link;
    zent::ScriptedDialogs dialogs;
    zent::VirtualClock clock;
    TSHMemory sheet{link, dialogs, clock, dir.path()};
    TCSVForm csv{link, dialogs, dir.path()};
    TForm2k0 tool{link, dialogs, dir.path()};
};

// Compares just the leading cells, so a grid with more columns than the row under test does not
// matter.
QStringList gridRow(const zent::StringGrid& g, int r, int cols) { return g.rowTexts(r).mid(0, cols); }

// A filled channel as the radio sends it (without "MR" and ";").
QString memoryLine(int n, const char* freq, const char* name = "REPEATER") {
    // Builds "0", the channel in three digits, the frequency as 11 digits of Hz, 24 digits of
    // settings and the name. Channel 105 gives "0105", which is bank 1, channel 5. The settings
    // hold mode 4, lockout 0, tone type 2, tone 15, CTCSS 15, shift 2 and an offset of 000600000
    // Hz.
    return QStringLiteral("0%1").arg(n, 3, 10, QLatin1Char('0')) + QLatin1String(freq) +
           QLatin1String("402151500002000600000000") + QLatin1String(name);
}

} // namespace

// ---- line rules -------------------------------------------------------------------

TEST(RepeaterLists, CsvCellsHonourQuotes) {
    struct Case {
        QString line;
        QStringList cells;
    };
    // Blanks around a cell are dropped and a doubled quote inside quotes stands for one. A comma
    // at the end still opens an empty cell, so "a,,c," has four, while a blank line has none. A
    // quote that is never closed takes the rest of the line, commas included.
    const Case cases[] = {
        {"Hilltop, 146.94, -, x, y, 110.9", {"Hilltop", "146.94", "-", "x", "y", "110.9"}},
        {"\"Smith, Hill\",146.94,-", {"Smith, Hill", "146.94", "-"}},
        {"\"Say \"\"hi\"\"\" , 1", {"Say \"hi\"", "1"}},
        {"a,,c,", {"a", "", "c", ""}},
        {"  ", {}},
        {"\"unterminated, still one cell", {"unterminated, still one cell"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCsvLine(c.line), c.cells) << c.line.toStdString();
        // Joining must quote whatever splitting would otherwise break up, such as the comma in
        // "Smith, Hill". A line without cells has nothing to save and is left out.
        if (!c.cells.isEmpty()) EXPECT_EQ(SplitCsvLine(JoinCsvLine(c.cells)), c.cells) << "saved lines read back";
    }
}

TEST(RepeaterLists, TabDelimitedFieldsSkipRunsOfBlanksAndTabs) {
    struct Case {
        QString line;
        QStringList fields;
    };
    // Unlike the CSV rule, where ",," keeps an empty cell, separators in a row count as one here.
    // A blank separates as well, so an unquoted "A B" is two fields and only quotes hold two words
    // or a tab together.
    const Case cases[] = {
        {"A B\t\tC", {"A", "B", "C"}},
        {"\t \"Two words\"\t\"with \"\"quote\"\"\"", {"Two words", "with \"quote\""}},
        {"\"tab\tinside\"\tx", {"tab\tinside", "x"}},
        {"", {}},
        {"\t\t", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitTabDelimitedLine(c.line), c.fields) << c.line.toStdString();
}

TEST(RepeaterLists, RowsBecomeCheckedChannels) {
    // Cell 1 is the RX frequency, 2 the TX entry, 5 the tone and 0 the name, matching the rows
    // below.
    const RepeaterColumns repeaters{1, 2, 5, 0};
    struct Case {
        QStringList cells;
        int channel;
        const char* params;  // empty: refused with `error`
        const char* error;
    };
    // Hilltop on channel 4 becomes 0004, 00146940000, mode 4, lockout 0, tone type 1, tone 15 for
    // 110.9 Hz, shift 2 for "-" and offset 000600000. "+" gives shift 1, with a 5 MHz offset at
    // 442.025, and a TX frequency of its own gives shift 3. Tone 0 or an empty one leaves the tone
    // off, and a name is cut to seven characters. A ";" in a name is refused because that
    // character ends a radio command.
    const Case cases[] = {
        {{"Hilltop", "146.94", "-", "x", "y", "110.9"}, 4, "000400146940000401150000002000600000000Hilltop", ""},
        {{"Ridge", "145.5", "", "", "", "0"}, 12, "001200145500000400000000000000600000000Ridge", ""},
        {{"Big", "442.025", "+", "", "", "1750"}, 0, "000000442025000401390000001005000000000Big", ""},
        {{"Odd", "146.94", "146.34", "", "", ""}, 99, "009900146940000400000000003000600000000Odd", ""},
        {{"Long name here", "146.94", "", "", "", ""}, 1, "000100146940000400000000000000600000000Long na", ""},
        {{"Bad", "146.94", "-", "", "", "88.4"}, 1, "", "tone 88.4 Hz is not a tone the radio has"},
        {{"Bad", "146.94", "-", "", "", "88.5 Hz"}, 1, "", "tone \"88.5 Hz\" is not a frequency in Hz (for example 88.5)"},
        {{"Bad", "146,940.0", "-"}, 1, "", "RX frequency \"146,940.0\": not a number"},
        {{"Bad", "2400", "-"}, 1, "", "RX frequency \"2400\": outside 0.03-1300 MHz"},
        {{"A;TX1;", "146.94", "-"}, 1, "", "Name: contains \";\""},
    };
    for (const Case& c : cases) {
        const RepeaterChannel rc = RepeaterToChannel(c.cells, repeaters, c.channel);
        EXPECT_EQ(rc.error.toStdString(), c.error) << c.cells.join(',').toStdString();
        // Refused rows have an empty params entry; for them the error text is what counts.
        if (*c.params) EXPECT_EQ(rc.channel.params(), c.params) << c.cells.join(',').toStdString();
    }
}

// ---- the CSV tool ------------------------------------------------------------------

TEST(CsvTool, ImportsEachKindIntoTheGrid) {
    Tools t;
    t.write(QStringLiteral("Repeaters/repeaters.csv"),
            {"Name,RX,TX,a,b,Tone", "Hilltop, 146.94, -, x, y, 110.9", "\"Smith, Hill\",145.31,+,,,100.0"});
    t.csv.Button1Click();
    // One heading row and two repeaters. The list box also counts 3, as it holds the raw lines
    // with the heading.
    EXPECT_EQ(t.csv.StringGrid1->rowCount(), 3);
    EXPECT_EQ(gridRow(*t.csv.StringGrid1, 2, 6), (QStringList{"Smith, Hill", "145.31", "+", "", "", "100.0"}));
    EXPECT_EQ(t.csv.columns().rx, 1);
    EXPECT_EQ(t.csv.ListBox1->count(), 3);
    EXPECT_TRUE(t.csv.Button2->isEnabled());

    // TravelPlus: one more row than lines, its own columns.
    t.write(QStringLiteral("list.tpe"), {"h0,h1,h2,h3,h4,h5,h6,h7,h8,h9", "a,b,c,d,Peak,147.0,+,x,y,88.5"});
    // Each file answer is queued before the click that opens the dialog, which uses it up.
    t.dialogs.answerNextFile(t.path(QStringLiteral("list.tpe")));
    t.csv.Button3Click();
    EXPECT_EQ(t.csv.StringGrid1->rowCount(), 3);
    // In this layout the name is the fifth cell and RX the sixth, as in "a,b,c,d,Peak,147.0", so
    // the choosers must move from the 0 and 1 used for repeaters.csv.
    EXPECT_EQ(t.csv.columns().rx, 5);
    EXPECT_EQ(t.csv.columns().name, 4);
    EXPECT_EQ(t.dialogs.last()->file.filterIndex, 2);

    // Tab-delimited: no raw lines, choosers to "none".
    t.write(QStringLiteral("list.txt"), {"Name\tRX", "A B\t\tC"});
    t.dialogs.answerNextFile(t.path(QStringLiteral("list.txt")));
    t.csv.Button9Click();
    EXPECT_EQ(gridRow(*t.csv.StringGrid1, 1, 3), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(t.csv.ListBox1->count(), 0);
    // -1 stands for no column chosen.
    EXPECT_EQ(t.csv.columns().rx, -1);

    t.dialogs.clear();
    t.csv.Button7Click();  // no file queued: cancelled
    EXPECT_EQ(t.dialogs.texts().back(), "Open Generic CSV File was cancelled");
}

TEST(CsvTool, AFileThatIsNoListLeavesTheGridAlone) {
    Tools t;
    t.write(QStringLiteral("Repeaters/repeaters.csv"), {"Name,RX", "Keep,146.94"});
    t.csv.Button1Click();
    // The row that every refused file below has to leave unchanged.
    const QStringList before = t.csv.StringGrid1->rowTexts(1);
    // The literal is split after \x7f because E is a hex digit and would be read as part of the
    // escape. The length is given because the data holds zero bytes, at which a plain C string
    // would end.
    QByteArray binary("\x7f" "ELF\x02\x01\x01\x00\x00\x00", 10);
    t.writeBytes(QStringLiteral("binary.csv"), binary + QByteArray(4000, '\0'));
    t.writeBytes(QStringLiteral("long.csv"), QByteArray(1 << 20, 'x'));
    t.writeBytes(QStringLiteral("truncated.txt"), QByteArray("Name\tRX\n\"open quote\t146.9"));
    for (const char* name : {"binary.csv", "long.csv"}) {
        t.dialogs.clear();
        t.dialogs.answerNextFile(t.path(QString::fromLatin1(name)));
        t.csv.Button7Click();
        // Guards the back() call below, which must not be made on an empty list.
        ASSERT_FALSE(t.dialogs.texts().isEmpty());
        EXPECT_TRUE(t.dialogs.texts().back().contains(QStringLiteral("Nothing was loaded"))) << name;
        EXPECT_EQ(t.csv.StringGrid1->rowTexts(1), before) << name;
        // Still the two raw lines of repeaters.csv, so the list box was left alone along with the
        // grid.
        EXPECT_EQ(t.csv.ListBox1->count(), 2) << name;
    }
    // A cut-off last line is still text: it loads as far as it goes.
    t.dialogs.answerNextFile(t.path(QStringLiteral("truncated.txt")));
    t.csv.Button9Click();
    // The open quote swallows the tab, so the line is one field and the second cell stays empty.
    EXPECT_EQ(gridRow(*t.csv.StringGrid1, 1, 2), (QStringList{"open quote\t146.9", ""}));

    QFile::remove(t.path(QStringLiteral("Repeaters/repeaters.csv")));
    t.csv.Button1Click();
    EXPECT_EQ(t.dialogs.texts().back(), "repeaters.csv file is missing.");
}

TEST(CsvTool, ExportFillsTheRepeaterSheetInItsColumnOrder) {
    Tools t;
    t.write(QStringLiteral("Repeaters/repeaters.csv"),
            {"Name,RX,TX,a,b,Tone", " Hilltop , 146.94, -, x, y, 110.9", "Ridge,145.5,,,,0"});
    t.csv.Button1Click();
    // The sheet starts longer than the export and with an old cell in row 30, so the count of 3
    // below shows that leftover rows are cut off.
    t.link.grid.setRowCount(40);
    t.link.grid.setCells(5, 30, QStringLiteral("old"));
    t.csv.Button2Click();
    EXPECT_EQ(t.link.grid.rowCount(), 3);
    EXPECT_EQ(t.link.grid.rowTexts(0), (QStringList{"Mem.", "Name", "RX Freq", "TX Freq", "Tone", "", "", "P.Out"}));
    // The cells change places on the way: the tone moves from column 5 of the list to column 4 of
    // the sheet, the memory number is put in front, and the blanks around " Hilltop " are gone.
    EXPECT_EQ(t.link.grid.rowTexts(1), (QStringList{"1", "Hilltop", "146.94", "-", "110.9", "", "", ""}));
    EXPECT_EQ(t.link.grid.rowTexts(2), (QStringList{"2", "Ridge", "145.5", "", "0", "", "", ""}));
    EXPECT_EQ(t.link.pageShown, 1);
}

TEST(CsvTool, ExportToTheSpreadsheetReportsBadRowsAndLeavesThemOut) {
    Tools t;
    t.write(QStringLiteral("Repeaters/repeaters.csv"),
            {"Name,RX,TX,a,b,Tone", "Hilltop,146.94,-,x,y,110.9", "Odd,146.52,,,,88.4", ",,,,,", "Ridge,442.025,+,,,0"});
    t.csv.Button1Click();
    // Row 2 gets a channel beforehand, because a skipped row could not be told from a cleared one
    // if it were empty.
    t.sheet.setRowChannel(2, ChannelFromParams(memoryLine(1, "00007050000").toStdString()));
    t.csv.Button10Click();
    EXPECT_TRUE(t.sheet.isVisible());
    EXPECT_TRUE(t.sheet.StringGrid1->isEnabled());
    // Sheet row 1 is channel 0, so row r carries channel r - 1. Row 4 below has 0003: skipped and
    // blank rows keep their place, and later repeaters do not move up.
    EXPECT_EQ(t.sheet.rowChannel(1).params(), "000000146940000401150000002000600000000Hilltop");
    EXPECT_EQ(t.sheet.rowChannel(2).params(), memoryLine(1, "00007050000").toStdString()) << "a bad row stays as it was";
    EXPECT_TRUE(IsBlankRow(t.sheet.rowChannel(3)));
    EXPECT_EQ(t.sheet.rowChannel(4).params(), "000300442025000400000000001005000000000Ridge");
    EXPECT_TRUE(t.dialogs.texts().back().contains(QStringLiteral("row 2: tone 88.4 Hz is not a tone the radio has")))
        << t.dialogs.texts().back().toStdString();
    t.sheet.hide();
}

TEST(CsvTool, SearchSortAndRowEditing) {
    Tools t;
    t.write(QStringLiteral("Repeaters/repeaters.csv"), {"Name,RX", "b,1", "A,2", "Ridge,3", "x,5", "x,4"});
    t.csv.Button1Click();
    // The search ignores case and the blanks around the text, so this finds "Ridge" in row 3.
    t.csv.Edit1->setText(QStringLiteral(" ridge "));
    t.csv.Button6Click();
    EXPECT_EQ(t.csv.StringGrid1->row(), 3);
    EXPECT_EQ(t.csv.StringGrid1->col(), 0);
    t.csv.SpinEdit5->setValue(0);
    t.csv.Button5Click();
    QStringList names;
    // cells takes the column first, then the row. The RX values identify the rows, since two of
    // them share the name x.
    for (int r = 1; r < t.csv.StringGrid1->rowCount(); ++r) names << t.csv.StringGrid1->cells(1, r);
    // Case does not count in the sort, or "b" would come after "Ridge". The two x rows tie on the
    // sorted column, so the rest of the row puts x,4 before x,5.
    EXPECT_EQ(names, (QStringList{"2", "1", "3", "4", "5"})) << "A, b, Ridge, then x by the whole row";

    const int rows = t.csv.StringGrid1->rowCount();
    t.csv.AddRow();
    EXPECT_EQ(t.csv.StringGrid1->rowCount(), rows + 1);
    // Makes the "A" row current, because DeleteRow works on the current row; "b" then moves up to
    // row 1.
    t.csv.StringGrid1->moveTo(0, 1);
    t.csv.DeleteRow();
    EXPECT_EQ(t.csv.StringGrid1->rowCount(), rows);
    EXPECT_EQ(t.csv.StringGrid1->cells(0, 1), "b");

    // Saved under the default name, the list reads back through the import.
    t.csv.StringGrid1->setCells(0, 1, QStringLiteral("b, with comma"));
    t.dialogs.answerNext(zent::DialogButton::Ok);
    t.csv.SaveModified();
    t.csv.Button1Click();
    // The comma in the name survives only if saving put the cell in quotes; otherwise "1" would
    // have moved to column 2.
    EXPECT_EQ(t.csv.StringGrid1->cells(0, 1), "b, with comma");
    EXPECT_EQ(t.csv.StringGrid1->cells(1, 1), "1");
}

// ---- the .2k0 tool ----------------------------------------------------------------------

TEST(Tool2k0, ImportRefusesFilesOfAnotherKind) {
    Tools t;
    // The shape of a file the tool accepts: free lines first, the "MEMORY DATA" line, then one
    // channel per line.
    const QStringList good = {"COMMENT", "", "MEMORY DATA", memoryLine(0, "00014195000"), memoryLine(22, "00007050000")};
    t.write(QStringLiteral("good.2k0"), good);
    t.dialogs.answerNextFile(t.path(QStringLiteral("good.2k0")));
    t.tool.Button7Click();
    EXPECT_EQ(t.tool.ListBox2->items(), good);
    // isHidden asks for the button's own state, whereas isVisible would also depend on its window
    // being on screen.
    EXPECT_FALSE(t.tool.Button8->isHidden());

    t.write(QStringLiteral("list.2k0"), {"Name,RX", "Hilltop,146.94"});
    // 13 bytes for the first line with its line end and 5 more, counted out because a zero byte is
    // among them.
    t.writeBytes(QStringLiteral("binary.2k0"), QByteArray("MEMORY DATA\r\n\x01\x02\x03\x00\xff", 18));
    // 13 bytes plus 1048576 make the 1048589 that the message below reports.
    t.writeBytes(QStringLiteral("long.2k0"), "MEMORY DATA\r\n" + QByteArray(1 << 20, '0'));
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"list.2k0", "list.2k0 is not a 2k0 memory file: it has no \"MEMORY DATA\" line. Nothing was loaded."},
        {"binary.2k0", "binary.2k0 is not a text list: line 2 holds control characters. Nothing was loaded."},
        {"long.2k0", "long.2k0 is too large for a list (1048589 bytes). Nothing was loaded."},
        {"missing.2k0", "missing.2k0 does not exist. Nothing was loaded."},
    };
    for (const Case& c : cases) {
        t.dialogs.answerNextFile(t.path(QString::fromLatin1(c.file)));
        t.tool.Button7Click();
        EXPECT_EQ(t.dialogs.texts().back().toStdString(), c.says);
        // The list from the good file must outlast every refusal in turn, not just the first.
        EXPECT_EQ(t.tool.ListBox2->items(), good) << c.file;
    }
    EXPECT_TRUE(t.link.sent.isEmpty());
    // No answer is queued, so the dialog counts as cancelled, and that takes the write button away
    // again.
    t.tool.Button7Click();
    EXPECT_EQ(t.dialogs.texts().back(), "Load 2k0 memory file was cancelled");
    EXPECT_TRUE(t.tool.Button8->isHidden());
}

TEST(Tool2k0, WritesTheWholeFileOnlyWhenEveryLinePasses) {
    Tools t;
    QStringList lines = {"COMMENT", "", "MEMORY DATA", memoryLine(0, "00014195000"), memoryLine(22, "00007050000"),
                         memoryLine(105, "00146940000")};
    t.tool.ListBox2->setItems(lines);
    t.tool.Button8Click();  // the confirmation is answered with its default, Cancel
    EXPECT_TRUE(t.link.sent.isEmpty());
    EXPECT_EQ(t.tool.Button8->caption(), "Cancelled");

    t.dialogs.answerNext(zent::DialogButton::Ok);
    t.tool.Button8Click();
    // The three lines up to "MEMORY DATA" are not sent. Each channel line goes out unchanged
    // between "MW" and ";".
    EXPECT_EQ(t.link.sent, (QStringList{"MW" + lines[3] + ";", "MW" + lines[4] + ";", "MW" + lines[5] + ";"}));
    EXPECT_EQ(t.tool.Button8->caption(), "Write to Radio");

    t.link.sent.clear();
    // Sent as it is, the name would end the MW command after "X", and the radio would take "SR2;"
    // as a command of its own.
    lines[4] = memoryLine(22, "00007050000", "X;SR2;");
    t.tool.ListBox2->setItems(lines);
    t.dialogs.answerNext(zent::DialogButton::Ok);
    t.tool.Button8Click();
    EXPECT_TRUE(t.link.sent.isEmpty());
    EXPECT_EQ(t.dialogs.texts().back(), "Nothing was written. Lines the radio cannot take: line 5: Name: contains \";\"");
}

TEST(Tool2k0, SingleLinesAndTheirInformation) {
    Tools t;
    t.tool.ListBox2->setItems({"COMMENT", "", "MEMORY DATA", memoryLine(22, "00007050000")});
    t.tool.ListBox2->setItemIndex(3);
    t.tool.ListBox2Click();
    // The line starts with 0022: bank 0, channel 22.
    EXPECT_EQ(t.tool.Label6->caption(), "Channel: 22   Bank No. 0");
    t.dialogs.answerNext(zent::DialogButton::Ok);
    t.tool.ListBox2DblClick();
    EXPECT_EQ(t.link.sent, QStringList{"MW" + memoryLine(22, "00007050000") + ";"});
    EXPECT_EQ(t.tool.Label1->caption(), "wrote line to memory");

    t.link.sent.clear();
    t.tool.ListBox2->setItemIndex(0);
    // The confirmation is answered with Ok here as well, so it is the kind of line that stops the
    // write and not a cancelled dialog.
    t.dialogs.answerNext(zent::DialogButton::Ok);
    t.tool.ListBox2DblClick();
    EXPECT_TRUE(t.link.sent.isEmpty());
    EXPECT_TRUE(t.tool.Label1->caption().startsWith(QStringLiteral("can not write to memory")));
}

TEST(Tool2k0, CapturedAnswersKeepChannelOrderAndSkipEmptyChannels) {
    Tools t;
    t.tool.ListBox2->setItems({"COMMENT", "", "MEMORY DATA"});
    // Channel 105 arrives first but ends up after 5. Channel 7 has frequency 0 and channel 6 only
    // 1 Hz, and both are left out. The second answer for channel 5 replaces the first, and
    // "MR0012" is too short to be a channel.
    for (const QString& a : {"MR" + memoryLine(105, "00146940000"), "MR" + memoryLine(5, "00007050000"),
                             "MR" + memoryLine(7, "00000000000"), "MR" + memoryLine(6, "00000000001"),
                             "MR" + memoryLine(5, "00007060000", "CHANGED "), QStringLiteral("MR0012")})
        t.tool.CaptureAnswer(a);
    EXPECT_EQ(t.tool.ListBox2->items(), (QStringList{"COMMENT", "", "MEMORY DATA", memoryLine(5, "00007060000", "CHANGED "),
                                                     memoryLine(105, "00146940000")}));
}

// ---- the spreadsheet --------------------------------------------------------------------

TEST(Spreadsheet, PickersShowAndWriteTheRadioCodes) {
    Tools t;
    struct Case {
        int column;
        const char* cell;
        int shown;     // entry shown for the cell
        int choose;    // entry chosen
        const char* written;
    };
    // The code in the cell is not always the position in the list. Tones and CTCSS count from 1 in
    // two digits, so entry 11 writes "12" and "38" shows entry 37. DCS uses the position itself in
    // three digits, and the offset is written in Hz as nine digits. A cell that matches no entry
    // shows -1.
    const Case cases[] = {
        {7, "0", 0, 2, "2"},        // tone type CTCSS
        {6, "0", 0, 1, "1"},        // lockout ON
        {8, "01", 0, 11, "12"},     // tone 100.0
        {9, "38", 37, 0, "01"},     // CTCSS
        {10, "103", 103, 0, "000"}, // DCS 023
        {5, "9", -1, 1, "2"},       // mode: FSK-R shows nothing; USB
        {5, "", -1, 3, "4"},        // an empty cell shows nothing (no error)
        {12, "2", 2, 3, "3"},       // shift E-types
        {13, "000600000", 1, 2, "005000000"},
        {15, "x", -1, 9, "9"},
        {2, "1", 1, 2, "2"},
    };
    for (const Case& c : cases) {
        t.sheet.StringGrid1->setCells(c.column, 5, QString::fromLatin1(c.cell));
        // The model wants row before column, the reverse of setCells above.
        const QModelIndex index = t.sheet.StringGrid1->model()->index(5, c.column);
        QAbstractItemDelegate* d = t.sheet.StringGrid1->itemDelegateForColumn(c.column);
        ASSERT_NE(d, nullptr) << c.column;
        // The editor has the viewport as parent but is deleted at the end of each round, which Qt
        // allows: a deleted child takes itself off its parent.
        std::unique_ptr<QWidget> editor(d->createEditor(t.sheet.StringGrid1->viewport(), {}, index));
        auto* box = qobject_cast<QComboBox*>(editor.get());
        ASSERT_NE(box, nullptr);
        // Goes through the steps a view takes when a cell is edited: load the editor from the
        // cell, let the user choose, store the choice.
        d->setEditorData(box, index);
        EXPECT_EQ(box->currentIndex(), c.shown) << c.column << " " << c.cell;
        box->setCurrentIndex(c.choose);
        d->setModelData(box, t.sheet.StringGrid1->model(), index);
        EXPECT_EQ(t.sheet.StringGrid1->cells(c.column, 5).toStdString(), c.written) << c.column;
    }
    // Qt returns null for a column that was given no delegate of its own.
    EXPECT_EQ(t.sheet.StringGrid1->itemDelegateForColumn(4), nullptr) << "the frequency is typed";
}

TEST(Spreadsheet, SingleRowWriteNeedsItsTickAndSendsTwice) {
    Tools t;
    t.sheet.StringGrid1->setEnabled(true);
    const std::string line = memoryLine(112, "00014195000").toStdString();
    // Channel 112 is channel 12 of bank 1, and rows start at 1 for channel 0, so it belongs in row
    // 13.
    t.sheet.setRowChannel(13, ChannelFromParams(line));
    t.sheet.StringGrid1->moveTo(4, 13);
    t.sheet.StringGrid1DblClick();
    EXPECT_TRUE(t.link.sent.isEmpty());
    // Without the tick the double click does nothing at all, not even show a message.
    EXPECT_TRUE(t.dialogs.records().empty());

    t.sheet.CheckBox2->setChecked(true);
    t.sheet.StringGrid1DblClick();
    const QString mw = QStringLiteral("MW") + QString::fromStdString(line) + QLatin1Char(';');
    EXPECT_EQ(t.link.sent, QStringList{mw});
    // Stops one millisecond short of the repeat at 20 ms; the single step below then sets it off.
    t.clock.advance(19);
    t.clock.processMessages();
    EXPECT_EQ(t.link.sent.size(), 1);
    t.clock.advance(1);
    t.clock.processMessages();
    EXPECT_EQ(t.link.sent, (QStringList{mw, mw}));
    // The write takes its tick away, so each later write in this test has to set it again.
    EXPECT_FALSE(t.sheet.CheckBox2->checked());
    EXPECT_EQ(t.dialogs.texts().back(), "The row information in the row was written to Memory Channel 12 in Memory Bank 1.");

    // Another bank and channel when modification is allowed.
    t.link.sent.clear();
    t.sheet.CheckBox1->setChecked(true);
    t.sheet.SpinEdit1->setValue(2);
    t.sheet.SpinEdit4->setValue(7);
    t.sheet.CheckBox2->setChecked(true);
    t.sheet.StringGrid1DblClick();
    ASSERT_FALSE(t.link.sent.isEmpty());
    // The four digits after "MW" come from the two spin boxes, bank 2 and channel 07, in place of
    // the 0112 in the row.
    EXPECT_EQ(t.link.sent.front().mid(2, 4), "0207");
    // Lets the repeat go out before the list is cleared, or it would turn up in the next part,
    // where nothing may be sent.
    t.clock.advance(20);
    t.clock.processMessages();
    EXPECT_EQ(t.link.sent.size(), 2);

    // A cell the radio cannot take: nothing sent, the reason shown.
    t.link.sent.clear();
    t.sheet.StringGrid1->setCells(16, 13, QStringLiteral("A;TX1;"));
    t.sheet.CheckBox2->setChecked(true);
    t.sheet.StringGrid1DblClick();
    // Well past the 20 ms, to show that a refused row leaves no repeat waiting either.
    t.clock.advance(50);
    t.clock.processMessages();
    EXPECT_TRUE(t.link.sent.isEmpty());
    EXPECT_EQ(t.dialogs.texts().back(), "Row 12 was not written: Name: contains \";\".");
}

// The repeat of a single-row write comes 20 ms later; a window deleted in
// between (the program closing) must not be reached by it.
TEST(Spreadsheet, RepeatOfASingleRowWriteOutlivesNoWindow) {
    // Built without Tools, because the sheet has to be deleted while the link and the clock live
    // on.
    testApp();
    QTemporaryDir dir;
    FakeLink link;
    zent::ScriptedDialogs dialogs;
    zent::VirtualClock clock;
    auto sheet = std::make_unique<TSHMemory>(link, dialogs, clock, dir.path());
    sheet->StringGrid1->setEnabled(true);
    sheet->setRowChannel(13, ChannelFromParams(memoryLine(112, "00014195000").toStdString()));
    sheet->StringGrid1->moveTo(4, 13);
    sheet->CheckBox2->setChecked(true);
    sheet->StringGrid1DblClick();
    ASSERT_EQ(link.sent.size(), 1);

    // Deletes the window while its repeat is still due; the clock then reaches that moment without
    // it.
    sheet.reset();
    clock.advance(20);
    clock.processMessages();
    EXPECT_EQ(link.sent.size(), 1);
}

TEST(Spreadsheet, BankWriteAsksFirstAndListNeedsAPostedBank) {
    Tools t;
    t.sheet.StringGrid1->setEnabled(true);
    for (int c = 0; c < 6; ++c)
        t.sheet.setRowChannel(c + 1, ChannelFromParams(memoryLine(c, "00014195000").toStdString()));
    // Nothing has been posted yet, so saving only explains what has to come first.
    t.sheet.Button4Click();
    EXPECT_TRUE(t.dialogs.texts().back().startsWith(QStringLiteral("You need to Save the memory contents")));
    t.sheet.Button7Click();  // Cancel by default
    EXPECT_TRUE(t.link.sent.isEmpty());
    EXPECT_EQ(t.sheet.Button7->caption(), "Cancelled");
    // The bank is posted to the list before the question is asked, so it is there to save even
    // though the write was cancelled.
    EXPECT_EQ(t.sheet.ListBox2->count(), 6);
    t.sheet.Button4Click();
    EXPECT_EQ(t.dialogs.texts().back(), "memorylist0.txt saved");
    const auto saved = zent::readAnsiLines(t.path(QStringLiteral("memorylist0.txt")));
    // Stops before the result is dereferenced if the file could not be read.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 6);
    EXPECT_EQ(saved->front(), "MW" + memoryLine(0, "00014195000") + ";");
    // Saving empties the list, so the bank has to be posted again before another save.
    EXPECT_EQ(t.sheet.ListBox2->count(), 0);
}

TEST(Spreadsheet, FrequencyConverterIsExactAndRefusesWhatIsNoFrequency) {
    Tools t;
    // A single comma counts as the decimal point here: 146,94 MHz becomes 146940000 Hz, padded to
    // 11 digits.
    t.sheet.Edit1->setText(QStringLiteral("146,94"));
    t.sheet.Button6Click();
    EXPECT_EQ(t.sheet.Edit2->text(), "00146940000");
    t.sheet.StringGrid1->setEnabled(true);
    t.sheet.dropFrequency(3);
    EXPECT_EQ(t.sheet.StringGrid1->cells(4, 3), "00146940000");
    // The first asks for a tenth of a hertz (14195000.1 Hz), the second lies above 1300 MHz, and
    // the third has no digit.
    for (const char* bad : {"14.1950001", "3000", "."}) {
        t.sheet.Edit1->setText(QString::fromLatin1(bad));
        t.sheet.Button6Click();
        // The result field is emptied, so the last good frequency cannot be mistaken for the
        // answer to a bad entry.
        EXPECT_TRUE(t.sheet.Edit2->text().isEmpty()) << bad;
        EXPECT_TRUE(t.dialogs.texts().back().contains(QStringLiteral("is no frequency the radio can take"))) << bad;
    }
}

// ---- random files --------------------------------------------------------------------

TEST(ListFuzz, RandomFilesEitherLoadOrLeaveEverythingAsItWas) {
    Tools t;
    // The fixed seed produces the same 300 files on every run, so a failing round number can be
    // looked at again.
    std::mt19937 rng(1217);
    const QByteArray alphabet("abc,\"\t \r\n0123456789.;-+");
    const QStringList good = {"COMMENT", "", "MEMORY DATA", memoryLine(5, "00014195000")};
    t.tool.ListBox2->setItems(good);
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes(int(rng() % 3000), '\0');
        // About seven bytes in eight come from characters that matter to the splitters; the rest
        // can be any value, control characters included.
        for (char& c : bytes) c = rng() % 8 ? alphabet[int(rng() % alphabet.size())] : char(rng() % 256);
        // Every third file gets the line the .2k0 import looks for, so that some files get past
        // that check.
        if (i % 3 == 0) bytes.prepend("MEMORY DATA\r\n");
        t.writeBytes(QStringLiteral("random.csv"), bytes);
        const QString path = t.path(QStringLiteral("random.csv"));

        // The file is read directly as well, and this result decides what both tools are allowed
        // to do with it.
        const ListFile f = ReadListFile(path);
        for (const QString& l : f.lines) {
            // Quotes can join what commas would part, but nothing may add a cell beyond the number
            // of commas plus one.
            EXPECT_LE(SplitCsvLine(l).size(), l.count(QLatin1Char(',')) + 1);
            const QStringList fields = SplitTabDelimitedLine(l);
            // Runs of separators leave no empty fields, so an empty one can only come from a pair
            // of quotes.
            for (const QString& field : fields) EXPECT_FALSE(field.isEmpty() && !l.contains(QLatin1Char('"')));
            const RepeaterChannel rc = RepeaterToChannel(SplitCsvLine(l), {1, 2, 5, 0}, i % 100);
            // Whatever the conversion accepts must also pass the channel check, which returns
            // something only when it objects.
            if (rc.ok()) EXPECT_FALSE(ValidateChannel(rc.channel));
        }

        const QStringList before = t.csv.StringGrid1->rowTexts(1);
        t.dialogs.answerNextFile(path);
        t.csv.Button7Click();
        if (!f.ok()) EXPECT_EQ(t.csv.StringGrid1->rowTexts(1), before) << i;

        const QStringList listBefore = t.tool.ListBox2->items();
        t.dialogs.answerNextFile(path);
        t.tool.Button7Click();
        // Tested from the change back to the cause, because a readable file without the "MEMORY
        // DATA" line is refused as well and leaves the list as it was.
        if (t.tool.ListBox2->items() != listBefore) EXPECT_TRUE(f.ok()) << i;
        t.dialogs.answerNext(zent::DialogButton::Ok);
        t.tool.Button8Click();
        // With the final ";" taken off, another one would mean a line had carried a second
        // command. The list is not cleared between rounds, so earlier commands are checked again.
        for (const QString& cmd : t.link.sent) EXPECT_FALSE(cmd.chopped(1).contains(QLatin1Char(';'))) << i;
        // Puts the known list back, so each round starts from the same state.
        t.tool.ListBox2->setItems(good);
    }
}
