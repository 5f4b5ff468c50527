// The Utilities window's texts: frequency entries, list files, receive
// controls, callsigns and the Auto Mode rows.
#include "MoreInputCommands.h"

#include <gtest/gtest.h>

using namespace radiotools;

TEST(FrequencyEntry, MainVfoByReceiverAndRange) {
    struct Case { const char* text; int receiver; bool ts480; const char* command; };
    // The frequency goes out in Hz as eleven digits: 14.195 MHz becomes 00014195000. A comma works
    // as the decimal point and outer blanks are dropped. Seven decimals, as in 14.1950001, would
    // mean a fraction of 1 Hz and are refused, not rounded.
    const Case cases[] = {
        {"14.195", 0, false, "FA00014195000;"},   {"14.195", 1, false, "FB00014195000;"},
        {".475", 0, false, "FA00000475000;"},     {"7.050", 0, false, "FA00007050000;"},
        {"7.0255", 0, false, "FA00007025500;"},   {" 144.200 ", 0, false, "FA00144200000;"},
        {"7,035", 0, false, "FA00007035000;"},    {"14.195", 2, false, ""},  // memory: no VFO
        {"450", 0, false, ""},                    {"144.2", 0, true, ""},    // beyond the TS-480
        {"50.1", 0, true, "FA00050100000;"},      {"abc", 0, false, ""},
        {"", 0, false, ""},                       {"14.195;SR2", 0, false, ""},
        {"14.1950001", 0, false, ""},
    };
    for (const Case& c : cases) {
        const Built b = MainVfoCommand(c.text, c.receiver, c.ts480);
        EXPECT_EQ(b.command, c.command) << c.text;
        // Holds in both directions: a refused entry must carry an error text, and an accepted one
        // must not.
        EXPECT_EQ(b.error.empty(), b.ok()) << c.text;
    }
}

TEST(FrequencyEntry, SubReceiverOnlyFrom100To520MHz) {
    struct Case { const char* text; const char* command; };
    // The upper limit itself is outside: 520 is refused, as is 99.999 just below the lower one.
    const Case cases[] = {{"144.093", "FC00144093000;"}, {"145.500", "FC00145500000;"}, {"446.1750", "FC00446175000;"},
                          {"28.450", ""},                {"520", ""},                  {"99.999", ""},
                          {"x", ""}};
    for (const Case& c : cases) EXPECT_EQ(SubReceiverCommand(c.text).command, c.command) << c.text;
}

TEST(QuickListFile, BadLinesAreNamedAndLeftOut) {
    // The empty second line is reported because entries follow it; the two at the end are passed
    // over, so three problems remain from five unusable lines.
    const QuickList l = ParseQuickList({"14.195", "", "not a number", "7.050", "12345678901234567890", "3.5", "", ""},
                                       false);
    EXPECT_EQ(l.entries, (std::vector<std::string>{"14.195", "7.050", "3.5"}));
    ASSERT_EQ(l.problems.size(), 3u);
    EXPECT_EQ(l.problems[0], "line 2: empty");
    // rfind with start position 0 tests for a prefix, which leaves the wording after the line
    // number free.
    EXPECT_EQ(l.problems[1].rfind("line 3: ", 0), 0u);
    EXPECT_EQ(l.problems[2].rfind("line 5: longer than", 0), 0u);

    // The sub-receiver list holds only 100-520 MHz.
    const QuickList sub = ParseQuickList({"145.500", "28.450"}, true);
    EXPECT_EQ(sub.entries, std::vector<std::string>{"145.500"});
    EXPECT_EQ(sub.problems.size(), 1u);
}

TEST(QuickListFile, SavedTextReadsBackTheSameAndStaysStable) {
    const std::vector<std::string> entries = {"14.195", "7.050"};
    const std::string text = QuickListFileText(entries);
    // The text closes with an extra empty line, and an empty list consists of that line alone.
    EXPECT_EQ(text, "14.195\r\n7.050\r\n\r\n");
    // Read as lines (the line reader drops the line ends).
    const QuickList back = ParseQuickList({"14.195", "7.050", ""}, false);
    EXPECT_EQ(back.entries, entries);
    EXPECT_TRUE(back.problems.empty());
    // The closing empty line must not come back as an entry or a problem. Otherwise the file would
    // grow with each load and save.
    EXPECT_EQ(QuickListFileText(back.entries), text);
    EXPECT_EQ(QuickListFileText({}), "\r\n");
}

TEST(ReceiveControls, CommandsAtTheirEdges) {
    struct Case { std::string command; const char* expected; };
    // The controls don't map one to one. Noise blanker 0 is sent as 001, sub gain 5 as 000 while 6
    // stays 006, and sub volume steps 0 to 11 run from 001 to 240. Step 12 lies past the end and
    // gives an empty command.
    const Case cases[] = {
        {SquelchCommand(false, 7), "SQ0007;"},    {SquelchCommand(true, 255), "SQ1255;"},
        {BeatCancelCommand(63), "BP063;"},        {NoiseBlankerCommand(0), "NL001;"},
        {NoiseBlankerCommand(10), "NL010;"},      {NoiseReductionCommand(0), "RL00;"},
        {NoiseReductionCommand(9), "RL09;"},      {NoiseReductionCommand(10), "RL;"},
        {AgcCommand(5), "GT005;"},                {AutoNotchCommand(4), "AL004;"},
        {SubGainCommand(5), "AG1000;"},           {SubGainCommand(6), "AG1006;"},
        {SubGainCommand(255), "AG1255;"},         {SubVolumeCommand(0), "AG1001;"},
        {SubVolumeCommand(11), "AG1240;"},        {SubVolumeCommand(12), ""},
        {PlaybackChannelCommand(3), "PB3;"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.command, c.expected);
}

TEST(Callsigns, OnlyCallsignCharactersReachTheRadio) {
    // An empty optional means refused, which a plain empty string could not tell from an accepted
    // text. Accepted calls come back trimmed and in capitals; eight characters pass, while two and
    // ten are refused.
    struct Case { const char* text; std::optional<std::string> call; };
    const Case cases[] = {{" qq1abc ", "QQ1ABC"}, {"QQ1ABC/P", "QQ1ABC/P"}, {"QQ1ABC-7", "QQ1ABC-7"},
                          {"QQ1;SR2", std::nullopt}, {"QQ1 ABC", std::nullopt}, {"AB", std::nullopt},
                          {"QQ1ABCDEFG", std::nullopt}, {"", std::nullopt}, {"QQ1\nX", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(CheckedCallsign(c.text), c.call) << c.text;
}

TEST(Lists, TonesAndChannels) {
    // The size is asserted first because the next line reads index 9, the tenth tone.
    ASSERT_EQ(SkyCommandTones().size(), 38u);
    EXPECT_EQ(SkyCommandTones()[9], "94.8");
    ASSERT_EQ(SeventyCmChannels().size(), 22u);
    EXPECT_EQ(SeventyCmChannels().front(), "445.9125");
    // 22 channels from 445.9125 fit an even spacing of 0.0125 MHz: 21 steps add 0.2625 and end at
    // 446.1750.
    EXPECT_EQ(SeventyCmChannels().back(), "446.1750");
    EXPECT_EQ(TwoMetreChannels().size(), 24u);
    for (const std::string& ch : TwoMetreChannels()) EXPECT_TRUE(MainVfoCommand(ch, 0, false).ok()) << ch;
    // Ties the lists to the range checks: a channel offered here that its own command builder
    // refused would be a dead entry.
    for (const std::string& ch : SeventyCmChannels()) EXPECT_TRUE(SubReceiverCommand(ch).ok()) << ch;
}

TEST(AutoMode, QueriesAndRowsWrittenBack) {
    EXPECT_EQ(AutoModeQuery(0, 0), "AS000;");
    EXPECT_EQ(AutoModeQuery(1, 8), "AS108;");
    EXPECT_EQ(AutoModeLastChannel(0), 28);
    EXPECT_EQ(AutoModeLastChannel(3), 8);

    struct Case { const char* band; const char* ch; const char* mhz; const char* mode; const char* command; };
    // Reads as band, two-digit channel, eleven digits of Hz and one mode digit: "0", "05", 14.2
    // and USB give AS, 0, 05, 00014200000, 2. Unknown mode names, band 4 and a one-digit channel
    // give no command.
    const Case cases[] = {
        {"0", "05", "14.2", "USB", "AS005000142000002;"},
        {"0", "00", "9.5", "LSB", "AS000000095000001;"},
        {"1", "03", "145.123456", "FM", "AS103001451234564;"},
        {"0", "01", "7.04", "FSK", "AS001000070400006;"},
        {"0", "01", "7.04", "CW-R", "AS001000070400007;"},
        {"0", "01", "7.04", "FSK-R", "AS001000070400009;"},
        {"0", "01", "7.04", "Reserved", ""},
        {"0", "01", "7.04", "FSL-R", ""},
        {"0", "01", "7.04", "2;SR2", ""},
        {"0", "01", "abc", "USB", ""},
        {"4", "01", "7.04", "USB", ""},
        {"0", "1", "7.04", "USB", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AutoModeWriteCommand(c.band, c.ch, c.mhz, c.mode).command, c.command) << c.mhz << c.mode;
}
