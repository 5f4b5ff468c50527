// The memory channel answer, the grid-dump text and the commands of memory
// and repeater rows, without a window.
#include "GridDump.h"
#include "QORpktMemories.h"

#include <gtest/gtest.h>

#include <string>

using namespace radio;

namespace {

// A whole MR answer: bank, channel, frequency field, mode, name (8 characters).
std::string mr(char bank, const std::string& ch, const std::string& freq, char mode, const std::string& name) {
    // The parts add up to 41 characters before the name, so an eight-character name and the
    // semicolon make 50. The name is not padded or cut here, which lets the tests build answers
    // that are too long.
    std::string a = std::string("MR0") + bank + ch + freq + mode + "0" + "0" + "08" + "08" + "000" + "0" + "0" +
                    "000600000" + "00" + "0" + name + ";";
    return a;
}

} // namespace

// ---- MR ---------------------------------------------------------------------------------

TEST(MrAnswer, FieldsByPosition) {
    const std::string a = mr('1', "12", "00014200000", '2', "DX NET  ");
    ASSERT_EQ(a.size(), size_t(kMrLength));
    const auto m = ParseMr(a);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->bank, 1);
    EXPECT_EQ(m->channel, 12);
    EXPECT_EQ(m->freqHz, 14200000);
    // The mode stays the character from the answer, whereas bank, channel and frequency are turned
    // into numbers.
    EXPECT_EQ(m->mode, '2');
    EXPECT_EQ(m->name, "DX NET  ");
    EXPECT_FALSE(m->empty());
}

TEST(MrAnswer, GridCellsOfTypicalAndOddChannels) {
    // sep is the decimal separator used in the frequency cell, so the same answer can be checked
    // with a point and with a comma.
    struct Case { std::string answer; char sep; MemoryRowCells cells; };
    const Case cases[] = {
        {mr('0', "12", "00014200000", '2', "NET     "), '.', {"12", "NET     ", "14.2", "USB"}},
        {mr('0', "12", "00014200000", '2', "NET     "), ',', {"12", "NET     ", "14,2", "USB"}},
        {mr('0', "03", "00014195000", '9', "RTTY    "), '.', {"03", "RTTY    ", "14.195", "FSK-R"}},
        {mr('0', "04", "00007040000", '7', "        "), '.', {"04", "        ", "7.04", "7"}},
        {mr('2', "99", "00000000000", '0', "        "), '.', {"99", "        ", "0", "0"}},
        // A frequency field that is not a number shows the stand-in text.
        {mr('0', "05", "0001420000x", '1', "ODD     "), '.', {"05", "ODD     ", "14.00", "LSB"}},
    };
    for (const Case& c : cases) {
        const auto m = ParseMr(c.answer);
        ASSERT_TRUE(m) << c.answer;
        // Trailing zeros are dropped (7040000 Hz becomes 7.04), the name keeps its blanks, and a
        // mode digit without a known text, such as 7 or 0, is shown as the digit itself.
        const MemoryRowCells got = MemoryRowFor(*m, c.sep);
        EXPECT_EQ(got.channel, c.cells.channel) << c.answer;
        EXPECT_EQ(got.name, c.cells.name) << c.answer;
        EXPECT_EQ(got.mhz, c.cells.mhz) << c.answer;
        EXPECT_EQ(got.mode, c.cells.mode) << c.answer;
    }
}

TEST(MrAnswer, EmptyChannelAndShortNameInTheChannelBox) {
    // Emptiness is a property of a well-formed answer: parsing succeeds and empty() tells that no
    // frequency is stored.
    const auto empty = ParseMr(mr('0', "07", "00000000000", '0', "        "));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    // A short answer that stops inside the name field.
    const auto shortName = ParseMr(mr('0', "07", "00014400000", '4', "A       ").substr(0, 42) + ";");
    ASSERT_TRUE(shortName);
    // The cut at 42 keeps the 41 characters before the name and its first letter. Parsing accepts
    // this, but the channel box shows dashes because the name field is not complete.
    EXPECT_EQ(shortName->name, "A");
    EXPECT_EQ(ChannelBoxName(*shortName), "    ----- ");
    EXPECT_EQ(ChannelBoxName(*ParseMr(mr('0', "01", "00014200000", '2', "CLUB    "))), "CLUB    ");
}

TEST(MrAnswer, MalformedAnswersAreRefused) {
    // The cases cover missing fields, a wrong prefix, a letter as the bank, 51 characters, a full
    // length without the closing semicolon, and a name of ten that makes 52. Each must give no
    // result instead of a partly filled one.
    for (const std::string& a : {std::string(""), std::string("MR;"), std::string("MR00;"), std::string("MX0012;"),
                                std::string("MR0A12000142000002;"), mr('0', "12", "00014200000", '2', "NAME    ") + "X",
                                mr('0', "12", "00014200000", '2', "NAME    ").substr(0, 49),
                                mr('0', "12", "00014200000", '2', "NAMELONGER") })
        EXPECT_FALSE(ParseMr(a)) << a;
}

TEST(MrAnswer, ReadAndSelectCommands) {
    // The two commands differ in layout: MR has a fixed 0 before the bank digit, MC has none. Bank
    // 2 channel 37 is therefore MC237;, while reading bank 1 channel 0 is MR0100;.
    EXPECT_EQ(MemoryReadCommand(1, 0), "MR0100;");
    EXPECT_EQ(MemoryReadCommand(1, 5), "MR0105;");
    EXPECT_EQ(MemoryReadCommand(0, 99), "MR0099;");
    EXPECT_EQ(MemorySelectCommand(2, 37), "MC237;");
}

// ---- tones ------------------------------------------------------------------------------

TEST(Tones, EveryToneTextGivesItsNumber) {
    // Tone numbers start at 1 and the table at 0, so entry i has number i + 1. Inserting or moving
    // a table entry changes the number sent for all later ones.
    for (int i = 0; i < kToneCount; ++i) {
        const auto n = ToneNumber(kToneTexts[size_t(i)]);
        ASSERT_TRUE(n) << kToneTexts[size_t(i)];
        EXPECT_EQ(*n, i + 1) << kToneTexts[size_t(i)];
        char want[8];
        std::snprintf(want, sizeof want, "TN%02d;", i + 1);
        EXPECT_EQ(ToneCommand(*n), want);
    }
}

TEST(Tones, OtherWritingsAndUnknownTones) {
    // Tones are compared by value and not by spelling, so "100" and "88.50" find their entries and
    // surrounding blanks do not matter.
    EXPECT_EQ(ToneNumber("100"), 12);
    EXPECT_EQ(ToneNumber("88.50"), 8);
    EXPECT_EQ(ToneNumber(" 67 "), 1);
    // "1e2" equals 100 in value but is refused, so only plain decimal writing counts. 88.6 lies
    // close to a real tone and must not be rounded to it.
    for (const char* t : {"", "88,5", "88.6", "0", "abc", "-88.5", "1e2"}) EXPECT_FALSE(ToneNumber(t)) << t;
}

// ---- external memory rows ----------------------------------------------------------------

TEST(ExtMemoryRow, ModeGainSwitchesAndPower) {
    struct Mode { const char* text; const char* digit; };
    // A text that is already a digit passes through, as "7" does. Anything unknown, including an
    // empty cell and lower case, gives 2, so a row always has a mode to send.
    for (const Mode m : {Mode{"USB", "2"}, Mode{"LSB", "1"}, Mode{"CW", "3"}, Mode{"FM", "4"}, Mode{"AM", "5"},
                         Mode{"FSK", "6"}, Mode{"FSK-R", "9"}, Mode{"7", "7"}, Mode{"fm", "2"}, Mode{"", "2"}})
        EXPECT_EQ(ExtModeDigit(m.text), m.digit) << m.text;

    // Levels are padded to three digits because the commands have a fixed width. Blanks, signs,
    // points and a fourth digit are refused instead of being trimmed.
    EXPECT_EQ(ThreeDigitLevel("5"), "005");
    EXPECT_EQ(ThreeDigitLevel("50"), "050");
    EXPECT_EQ(ThreeDigitLevel("150"), "150");
    for (const char* bad : {"", "x", "-5", "1000", "5 ", "5.0"}) EXPECT_FALSE(ThreeDigitLevel(bad)) << bad;

    // Only these exact spellings count. Without a value the caller has nothing to send, which
    // differs from OFF, where 0 is sent.
    EXPECT_EQ(SwitchValue("ON"), "1");
    EXPECT_EQ(SwitchValue("OFF"), "0");
    EXPECT_EQ(SwitchValue("1"), "1");
    EXPECT_FALSE(SwitchValue("on"));
    EXPECT_FALSE(SwitchValue(""));
}

TEST(ExtMemoryRow, CellsAreCutToTheirWidths) {
    // Name and frequency keep ten characters, the mode five, gain and power four, and the two
    // switches three. Four for the levels matters: "1000W" is cut to "1000", which ThreeDigitLevel
    // refuses, whereas a cut to three would turn it into a valid 100.
    const ExtMemoryRow r = CutExtMemoryRow(
        {"1", "A VERY LONG NAME", "14.1950000000", "FSK-RX", "10000", "OFFX", "ONXX", "1000W"});
    EXPECT_EQ(r.name, "A VERY LON");
    EXPECT_EQ(r.freq, "14.1950000");
    EXPECT_EQ(r.mode, "FSK-R");
    EXPECT_EQ(r.gain, "1000");
    EXPECT_EQ(r.vox, "OFF");
    EXPECT_EQ(r.proc, "ONX");
    EXPECT_EQ(r.power, "1000");
}

TEST(ExtMemoryRow, MegahertzTextsToElevenDigits) {
    // The result is hertz padded to eleven digits: 14.195 MHz is 14195000 Hz, written 00014195000.
    // A missing zero before the point and outer blanks are accepted. 145.5 passes with the default
    // range and fails below only because of the narrower one.
    struct Case { const char* text; const char* param; };
    const Case ok[] = {{"14.195", "00014195000"}, {"145.5", "00145500000"}, {"1296.1", "01296100000"},
                       {".475", "00000475000"},   {"0.475", "00000475000"},  {"7", "00007000000"},
                       {" 50.125 ", "00050125000"}};
    for (const Case& c : ok) EXPECT_EQ(zent::mhzTextToParam(c.text), c.param) << c.text;
    for (const char* bad : {"", "14,195", "abc", "2000", "-7"}) EXPECT_FALSE(zent::mhzTextToParam(bad)) << bad;
    // The TS-480/590 ends at 60 MHz.
    EXPECT_FALSE(zent::mhzTextToParam("145.5", zent::kTs480CatRange));
}

TEST(ExtMemoryScan, RowsWrapToTheFirstRowOfTheRange) {
    // Rows 3-5: from nothing scanned yet, round and round.
    int row = 0;
    std::vector<int> seen;
    // Each result is fed back as the last row scanned, the way the timer would do it. Seven calls
    // go twice round the three rows and one step further.
    for (int i = 0; i < 7; ++i) seen.push_back(row = NextScanRow(row, 3, 5));
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 5, 3, 4, 5, 3}));
    EXPECT_EQ(NextScanRow(3, 1, 5), 4);   // a stopped scan goes on after its last row
    EXPECT_EQ(NextScanRow(9, 1, 5), 1);   // a row beyond the range starts again
    EXPECT_EQ(NextScanRow(4, 4, 2), 4);   // a last row below the first scans the first
}

// ---- repeaters --------------------------------------------------------------------------

TEST(Repeater, OffsetDirectionAndCommands) {
    // The direction is 0 for the same frequency, 1 when the transmit frequency is higher and 2
    // when it is lower; khz holds the size of the shift without a sign.
    struct Case { int64_t rx, tx; int khz, dir; const char* of; };
    const Case cases[] = {{146940000, 146340000, 600, 2, "OF000600000;"},
                          {147000000, 147600000, 600, 1, "OF000600000;"},
                          {146520000, 146520000, 0, 0, "OF000000000;"},
                          {442000000, 447000000, 5000, 1, "OF005000000;"},
                          {145000000, 144999600, 0, 2, "OF000000000;"}};
    // The last case is 400 Hz apart. That gives 0 kHz but still direction 2, so the direction
    // comes from the frequencies themselves and not from the shortened offset. The command is in
    // hertz with nine digits: 600 kHz is OF000600000;.
    for (const Case& c : cases) {
        const RepeaterOffset o = OffsetBetween(c.rx, c.tx);
        EXPECT_EQ(o.khz, c.khz) << c.rx << " " << c.tx;
        EXPECT_EQ(o.direction, c.dir) << c.rx << " " << c.tx;
        EXPECT_EQ(OffsetCommand(o.khz), c.of);
    }
    EXPECT_EQ(OffsetCommand(59950), "OF059950000;");
    // An empty or unknown text falls back to mode 4 here, while a row of the external memories
    // falls back to 2; the two lookups are not interchangeable.
    EXPECT_EQ(RepeaterModeCommand("LSB"), "MD1;");
    EXPECT_EQ(RepeaterModeCommand("USB"), "MD2;");
    EXPECT_EQ(RepeaterModeCommand("CW"), "MD3;");
    EXPECT_EQ(RepeaterModeCommand(""), "MD4;");
    EXPECT_EQ(RepeaterModeCommand("fm"), "MD4;");
}

// ---- grid dump ---------------------------------------------------------------------------

TEST(GridDump, RoundTripOfTheExternalMemoryShape) {
    // Columns come first, then rows, and cell() takes its arguments in the same order.
    GridDump g(8, 151);
    const char* heads[] = {"Mem#", "Name", "Freq.", "Mode", "MGain", "VOX", "Proc.", "POut"};
    for (int c = 0; c < 8; ++c) g.cell(c, 0) = heads[c];
    g.cell(1, 3) = "Caf\xc3\xa9 \xe2\x82\xac";   // text beyond ASCII passes unchanged
    g.cell(2, 150) = "14.195";
    const auto lines = GridDumpLines(g);
    ASSERT_EQ(lines.size(), 1210u);
    EXPECT_EQ(lines[0], "8");
    EXPECT_EQ(lines[1], "151");
    EXPECT_EQ(lines[2], "Mem#");
    EXPECT_EQ(lines[2 + 151], "Name");   // column by column
    // The second argument fixes the row count at 151 instead of trusting the count in the file.
    // The error text is printed if the parse fails.
    const auto back = ParseGridDump(lines, 151);
    ASSERT_TRUE(back.grid) << back.error;
    EXPECT_EQ(back.grid->cells, g.cells);
}

TEST(GridDump, LineBreaksInCellsAreCleanedOnSave) {
    GridDump g(2, 2);
    g.cell(0, 1) = "two\r\nlines";
    g.cell(1, 0) = "x\ny";
    const auto lines = GridDumpLines(g);
    // Two counts and four cells. A break written as it is would add a line and shift every cell
    // after it.
    ASSERT_EQ(lines.size(), 6u);
    const auto back = ParseGridDump(lines);
    ASSERT_TRUE(back.grid);
    // CR and LF are replaced one by one, so a Windows line break leaves two blanks and a single LF
    // leaves one.
    EXPECT_EQ(back.grid->cell(0, 1), "two  lines");
    EXPECT_EQ(back.grid->cell(1, 0), "x y");
}

TEST(GridDump, BadFilesAreRefusedWithAReason) {
    struct Case { std::vector<std::string> lines; std::optional<int> rows; };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"8"}, std::nullopt},
        {{"x", "1", "a"}, std::nullopt},
        {{"0", "1"}, std::nullopt},
        {{"65", "1"}, std::nullopt},                  // absurd column count
        {{"2", "100000"}, std::nullopt},              // absurd row count
        {{"99999999999999999999", "1"}, std::nullopt},
        {{"2", "-1"}, std::nullopt},
        {{"2", "2", "a", "b", "c"}, std::nullopt},     // truncated
        {{"1", "x", "a"}, 1},                         // the ignored row count must still be a number
        {{"2", "2", "a", "b", "c", "d"}, 151},        // too short for the fixed row count
    };
    for (const Case& c : cases) {
        // The counts have to be checked before any size is worked out from them: 20 nines do not
        // fit into 64 bits, and 2 by 100000 would ask for far more cells than the file has.
        const auto r = ParseGridDump(c.lines, c.rows);
        // The first case has no lines at all, so lines[0] may only be used for the message after
        // this test.
        EXPECT_FALSE(r.grid) << (c.lines.empty() ? "" : c.lines[0]);
        EXPECT_FALSE(r.error.empty());
    }
    // A fixed row count reads that many rows whatever line 2 says; lines beyond are ignored.
    const auto fixed = ParseGridDump({"1", "5", "a", "b", "c"}, 2);
    ASSERT_TRUE(fixed.grid);
    EXPECT_EQ(fixed.grid->rows, 2);
    // Column 0, row 1 is the second cell after the two counts.
    EXPECT_EQ(fixed.grid->cell(0, 1), "b");
}
