// The keyer's KY framing, the PK answer, the spot line, the band bounds and
// the DX spot composer line.
#include "QORpktStationTools.h"
#include "tests/PkAnswer.h"

#include <gtest/gtest.h>

using namespace radio::tools;
using radio::test::pk;

namespace {

std::string blanks(size_t n) { return std::string(n, ' '); }
// The alphabet repeats every 26 letters, which is no multiple of 24, so the pieces start
// differently: offset 24 gives Y, 48 gives W and 72 gives U. A piece cut at the wrong place is
// therefore noticed.
std::string letters(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += char('A' + i % 26);
    return s;
}

} // namespace

// The lengths lie on both sides of the piece limit: 24 fills one command exactly, while 25 needs a
// second one with a single letter and 23 blanks. Empty text still gives one command of blanks.
TEST(KeyerFraming, TextsGoOutInPiecesOf24PaddedWithBlanks) {
    struct Case { size_t length; std::vector<std::string> want; };
    const std::string t = letters(73);
    const Case cases[] = {
        {0, {"KY " + blanks(24) + ";"}},
        {1, {"KY A" + blanks(23) + ";"}},
        {23, {"KY " + t.substr(0, 23) + " ;"}},
        {24, {"KY " + t.substr(0, 24) + ";"}},
        {25, {"KY " + t.substr(0, 24) + ";", "KY " + t.substr(24, 1) + blanks(23) + ";"}},
        {72, {"KY " + t.substr(0, 24) + ";", "KY " + t.substr(24, 24) + ";", "KY " + t.substr(48, 24) + ";"}},
        {73, {"KY " + t.substr(0, 24) + ";", "KY " + t.substr(24, 24) + ";", "KY " + t.substr(48, 24) + ";",
              "KY " + t.substr(72, 1) + blanks(23) + ";"}},
    };
    for (const Case& c : cases) {
        const auto got = KeyerCommands(t.substr(0, c.length));
        EXPECT_EQ(got, c.want) << c.length << " characters";
        // "KY " takes 3 characters, the text 24 and the semicolon 1, so the length stays 28
        // however short the last piece is.
        for (const std::string& cmd : got) EXPECT_EQ(cmd.size(), 28u);
    }
}

TEST(KeyerFraming, TypeAheadSendsAtMost72CharactersAndNoEmptyPieces) {
    const std::string t = letters(80);
    // Unlike KeyerCommands, empty text gives no command at all here.
    EXPECT_TRUE(TypeAheadCommands("").empty());
    EXPECT_EQ(TypeAheadCommands("CQ TEST DE"), (std::vector<std::string>{"KY CQ TEST DE" + blanks(14) + ";"}));
    const auto full = TypeAheadCommands(t);
    // 80 letters would need four pieces. Three go out, and the last 8 letters are dropped.
    ASSERT_EQ(full.size(), 3u);
    EXPECT_EQ(full[2], "KY " + t.substr(48, 24) + ";");
}

TEST(KeyerFraming, CharactersThatWouldEndTheCommandBecomeBlanks) {
    // A semicolon ends a command, so left in place it would let the rest of the text reach the
    // radio as a frequency command. The 16 characters keep their positions and 8 blanks fill the
    // piece.
    EXPECT_EQ(KeyerCommands("A;FA00007000000;"),
              (std::vector<std::string>{"KY A FA00007000000 " + blanks(8) + ";"}));
    // Carriage return and line feed become blanks too, so 22 blanks follow the two letters.
    EXPECT_EQ(KeyerCommands("TU\r\n"), (std::vector<std::string>{"KY TU" + blanks(22) + ";"}));
    // The keyboard's stand-in for Backspace goes out as it is.
    EXPECT_EQ(KeyerCommands("\x14")[0], "KY \x14" + blanks(23) + ";");
}

// Both limits, 10 and 60, are allowed and the number is padded to three digits. A speed outside
// gives no command instead of being moved to the nearest limit.
TEST(KeyerSpeed, CommandsOnlyInsideTheKeyersRange) {
    EXPECT_EQ(KeyerSpeedCommand(30), "KS030;");
    EXPECT_EQ(KeyerSpeedCommand(10), "KS010;");
    EXPECT_EQ(KeyerSpeedCommand(60), "KS060;");
    EXPECT_FALSE(KeyerSpeedCommand(9));
    EXPECT_FALSE(KeyerSpeedCommand(61));
}

TEST(KeyerExchange, EveryPercentBecomesTheSerialNumber) {
    EXPECT_EQ(ExchangeText("TU NR % NR %", 42), "TU NR 42 NR 42");
    EXPECT_EQ(ExchangeText("5NN", 7), "5NN");
    // Adjacent signs are replaced one by one, and the number gets no leading zeros.
    EXPECT_EQ(ExchangeText("%%", 1), "11");
}

TEST(SpotAnswer, FieldsSitAtFixedPositions) {
    // The fields keep their padding after parsing: 12 characters for the call, 20 for the comment
    // and 5 for the time.
    const auto s = ParsePk(pk("00014025000", "DL1ABC", "CQ UP 2", "1234Z"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->hz, 14025000);
    EXPECT_EQ(s->freqText, "14.02500");
    EXPECT_EQ(s->call, "DL1ABC      ");
    EXPECT_EQ(s->comment, "CQ UP 2" + blanks(13));
    EXPECT_EQ(s->time, "1234Z");
    // Inner blanks kept, outer removed.
    EXPECT_EQ(s->line(), "14.02500 DL1ABC       CQ UP 2" + blanks(13) + " 1234Z");
    // With comment and time blank, the outer trimming also removes the padding of the call, so the
    // line ends right after it.
    const auto quiet = ParsePk(pk("00014025000", "DL1ABC", "", "     "));
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->line(), "14.02500 DL1ABC");
}

TEST(SpotAnswer, MalformedAnswersAreRefused) {
    // In order: too short, a letter among the frequency digits, cut off after 40 characters, and
    // long enough but with the wrong prefix.
    for (const std::string& bad : {std::string("PK;"), pk("0001402500X", "DL1ABC"), pk("00014025000", "X").substr(0, 40),
                                  std::string("XX") + blanks(60)})
        EXPECT_FALSE(ParsePk(bad)) << bad;
}

TEST(SpotAnswer, FrequencyTextKeepsItsSeparatorAndAtLeastEightCharacters) {
    struct Case { int64_t hz; char sep; const char* want; };
    // The decimals shrink as the megahertz part grows: 7.025500 has six and 1296.000 has three,
    // both eight characters long. Below 1 MHz a leading zero is written.
    for (const Case c : {Case{14025000, '.', "14.02500"}, Case{7025500, '.', "7.025500"}, Case{144390000, '.', "144.3900"},
                         Case{14000000, '.', "14.00000"}, Case{1296000000, '.', "1296.000"},
                         Case{14025000, ',', "14,02500"}, Case{475000, '.', "0.475000"}})
        EXPECT_EQ(SpotFreqText(c.hz, c.sep), c.want) << c.hz;
}

TEST(SpotList, TheCallsignIsTheTrimmedFieldAfterTheFrequency) {
    EXPECT_EQ(CallOfSpotLine(ParsePk(pk("00014025000", "FO0AA/M"))->line()), "FO0AA/M");
    EXPECT_EQ(CallOfSpotLine(ParsePk(pk("00144390000", "4U1ITU", "NICE"))->line()), "4U1ITU");
    // A line with nothing after the frequency gives an empty callsign.
    EXPECT_EQ(CallOfSpotLine("14.02500"), "");
}

TEST(SpotList, DoubleClickTunesTheReceiverThroughTheExactConverter) {
    // A null want means that no command may be made: the frequency lies outside the radio's range,
    // the number has a second separator, or the line is empty.
    struct Case { const char* line; bool vfoB; char sep; zent::FreqRange range; const char* want; };
    const Case cases[] = {
        {"7.025500 DL1ABC       1234Z", false, '.', zent::kTs2000CatRange, "FA00007025500;"},
        {"7.025500 DL1ABC       1234Z", true, '.', zent::kTs2000CatRange, "FB00007025500;"},
        {"14.00000 W1AW", false, '.', zent::kTs2000CatRange, "FA00014000000;"},
        {"1296.100 G3XYZ", false, '.', zent::kTs2000CatRange, "FA01296100000;"},
        {"445.0000 G3XYZ", false, '.', zent::kTs2000CatRange, "FA00445000000;"},
        {"14,02510 W1AW", true, ',', zent::kTs2000CatRange, "FB00014025100;"},
        {"144.3900 W1AW", false, '.', zent::kTs480CatRange, nullptr},
        {"14.02500.1 W1AW", false, '.', zent::kTs2000CatRange, nullptr},
        {"", false, '.', zent::kTs2000CatRange, nullptr},
    };
    for (const Case& c : cases) {
        const auto got = SpotTuneCommand(c.line, c.vfoB, c.sep, c.range);
        // The optional is compared directly with the text, so an empty result also fails a case
        // that expects a command.
        if (c.want) EXPECT_EQ(got, c.want) << c.line;
        else EXPECT_FALSE(got) << c.line;
    }
}

TEST(SpotBounds, EdgesAreComparedInWholeHertz) {
    struct Case { const char* low; const char* high; int64_t hz; bool in; };
    // Both edges belong to the band. The low bound comes from the first label and the high bound
    // from the second, so "20" to "40" is an empty range that refuses 14.1 MHz, while "40" to "20"
    // also takes in 10.12 MHz between the bands.
    for (const Case c : {Case{"160", "160", 1'800'000, true}, Case{"160", "160", 2'000'000, true},
                         Case{"160", "160", 2'000'001, false}, Case{"17", "17", 18'068'000, true},
                         Case{"17", "17", 18'067'999, false}, Case{"20", "20", 14'350'000, true},
                         Case{"20", "20", 14'360'000, false}, Case{"None", "None", 1'800'000, true},
                         Case{"None", "None", 1'300'000'000, true}, Case{"", "", 1'799'999, false},
                         Case{"20", "40", 14'100'000, false}, Case{"40", "20", 10'120'000, true}})
        EXPECT_EQ(InBounds(c.hz, BandBoundsOf(c.low).lowHz, BandBoundsOf(c.high).highHz), c.in)
            << c.low << "-" << c.high << " " << c.hz;
}

TEST(SpotBounds, LabelsShowTheBoundAsAPlainNumber) {
    struct Case { int64_t hz; const char* want; };
    // Trailing zeros are dropped, and the decimal point with them when nothing follows: 10'150'000
    // gives "10.15" and 14'000'000 gives "14".
    for (const Case c : {Case{1'800'000, "1.8"}, Case{1'300'000'000, "1300"}, Case{18'068'000, "18.068"},
                         Case{14'000'000, "14"}, Case{10'150'000, "10.15"}})
        EXPECT_EQ(BoundText(c.hz), c.want);
}

TEST(SpotComposer, TheCapturedFrequencyBecomesKilohertzWithOneDecimal) {
    EXPECT_EQ(SpotComposerLine("14.02500", "DL1ABC"), "DX 14025.0 DL1ABC ");
    // 7.02555 MHz is 7025.55 kHz, which is rounded up to 7025.6 rather than cut. The blank after
    // the call is part of the line.
    EXPECT_EQ(SpotComposerLine("7.02555", "W1AW"), "DX 7025.6 W1AW ");
    EXPECT_EQ(SpotComposerLine("144.39", "CALL"), "DX 144390.0 CALL ");
    EXPECT_FALSE(SpotComposerLine("", "W1AW"));
    // Text that is not a number gives no line at all, just like an empty one.
    EXPECT_FALSE(SpotComposerLine("Label17", "W1AW"));
}
