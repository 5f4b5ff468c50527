// The memory channel record: cutting answers into fields, the MW command
// built back from them, the value tables and the check before every write.
#include "MemoryChannel.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace radiotools;

namespace {

// A filled channel as the radio answers it: channel 105, 146.94 MHz FM,
// CTCSS 15 (110.9 Hz), minus shift 600 kHz, name "HILLTOP ".
constexpr const char* kAnswer = "MR010500146940000402151500002000600000003HILLTOP ;";

// A complete record that passes the write check, used as the base for tests that then spoil one
// field. Numeric fields are text with their leading zeros, because the command is made by joining
// them at fixed widths. The name has seven characters here, one fewer than the field can hold.
TMemoryChannel keyerTest() {
    TMemoryChannel ch;
    ch[MemField::Rx] = "0";
    ch[MemField::Bank] = "0";
    ch[MemField::Channel] = "00";
    ch[MemField::Frequency] = FreqFieldFromMhz("14.195").field;
    ch[MemField::Mode] = "2";
    ch[MemField::Lockout] = "0";
    ch[MemField::ToneType] = "0";
    ch[MemField::ToneNumber] = "01";
    ch[MemField::Ctcss] = "01";
    ch[MemField::Dcs] = "000";
    ch[MemField::Reverse] = "0";
    ch[MemField::Shift] = "0";
    ch[MemField::Offset] = "000000000";
    ch[MemField::Step] = "00";
    ch[MemField::Group] = "0";
    ch[MemField::Name] = SevenCharName("TEST");
    return ch;
}

// Splits on white space. The tables below are adjacent literals that the compiler joins, so each
// piece except the last needs its trailing space or two entries would merge into one.
std::vector<std::string> words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

} // namespace

TEST(MemoryChannel, BuildsTheKeyerWriteByteForByte) {
    const MwCommand mw = MemoryWriteCommand(keyerTest());
    // The refusal text is only evaluated when the assertion fails, which is when a refusal is
    // there to read.
    ASSERT_TRUE(mw.ok()) << mw.refusal->text();
    EXPECT_EQ(mw.command, "MW000000014195000200010100000000000000000TEST   ;");
    // 2 letters, 39 parameter digits, a 7-character name and the semicolon make 49. An 8-character
    // name, as in kAnswer, gives 50.
    EXPECT_EQ(mw.command.size(), 49u);
}

TEST(MemoryChannel, AnswerCutsIntoFieldsAndWritesBackTheSameParameters) {
    const auto ch = ChannelFromAnswer(kAnswer);
    // Must stop the test on failure, since the lines after it dereference the result.
    ASSERT_TRUE(ch);
    const std::array<std::string, kMemFieldCount> expected = {
        "0", "1", "05", "00146940000", "4", "0", "2", "15", "15", "000", "0", "2", "000600000", "00", "3", "HILLTOP "};
    EXPECT_EQ(ch->fields, expected);
    // The channel number joins two fields: bank 1 times 100 plus channel 05 is 105.
    EXPECT_EQ(ch->number(), 105);
    EXPECT_FALSE(ch->isEmpty());

    const MwCommand mw = MemoryWriteCommand(*ch);
    ASSERT_TRUE(mw.ok()) << mw.refusal->text();
    // Everything after the two command letters must match, including the space that pads "HILLTOP
    // " to eight characters. Trimming the name while cutting the answer would break this round
    // trip.
    EXPECT_EQ(mw.command, "MW" + std::string(kAnswer).substr(2));

    // Not MR answers at all.
    for (const char* bad : {"", "MR;", "FA00014195000;", "MR0x05001469400004;", "MR0105001469400004"})
        EXPECT_FALSE(ChannelFromAnswer(bad)) << bad;
}

TEST(MemoryChannel, ShortParameterStringsFillAsFarAsTheyReach) {
    // Side 0, bank 0 and channel 22 take four digits, which leaves nine for an eleven-digit
    // frequency. That field keeps the short text and the later ones stay empty, so the record can
    // be shown but the write check refuses it.
    const TMemoryChannel ch = ChannelFromParams("0022000070500");
    EXPECT_EQ(ch[MemField::Channel], "22");
    EXPECT_EQ(ch[MemField::Frequency], "000070500");
    EXPECT_EQ(ch[MemField::Mode], "");
    EXPECT_TRUE(MemoryWriteCommand(ch).refusal);
    // A line with more after the name is refused, never cut into a command.
    const TMemoryChannel longer = ChannelFromParams(std::string(kAnswer).substr(2, 47) + ";TX1");
    EXPECT_EQ(longer[MemField::Name], "HILLTOP ;TX1");
    // The name breaks two rules, being 12 characters long and holding a semicolon. The length is
    // the reason reported.
    EXPECT_EQ(MemoryWriteCommand(longer).refusal->text(), "Name: longer than 8 characters");
}

TEST(MemoryChannel, EmptyChannelsAreFrequencyZeroOrOne) {
    // Both values lie below the 0.03 MHz limit, yet the write check lets them through, so an empty
    // channel can be written. Other values under the limit, such as 00000020000, are refused.
    for (const char* f : {"00000000000", "00000000001"}) {
        TMemoryChannel ch = keyerTest();
        ch[MemField::Frequency] = f;
        EXPECT_TRUE(ch.isEmpty()) << f;
        EXPECT_TRUE(MemoryWriteCommand(ch).ok()) << f;
    }
}

TEST(MemoryChannel, RefusesEveryBadFieldWithItsReason) {
    struct Case {
        MemField field;
        const char* value;
        const char* reason;
    };
    // The reasons show which check speaks first. "0001419500A" has the right length and fails on
    // its letter, while "14195000" is all digits and fails on its length. A sign is not a digit,
    // so "-00600000" is not a number although it fills nine places. The accented name is five
    // bytes long, so its length is fine and its characters are the reason.
    const Case cases[] = {
        {MemField::Name, "AB;SR2", "Name: contains \";\""},
        {MemField::Name, "NINECHARS", "Name: longer than 8 characters"},
        {MemField::Name, "A\tB", "Name: contains a character the radio cannot show"},
        {MemField::Name, "\xc3\xa9t\xc3\xa9", "Name: contains a character the radio cannot show"},
        {MemField::Frequency, "0001419500A", "Frequency: not a number"},
        {MemField::Frequency, "14195000", "Frequency: must have 11 digits"},
        {MemField::Frequency, "01400000000", "Frequency: outside 0.03-1300 MHz"},
        {MemField::Frequency, "00000020000", "Frequency: outside 0.03-1300 MHz"},
        {MemField::Frequency, "", "Frequency: missing"},
        {MemField::Rx, "2", "Side: out of range 0-1"},
        {MemField::Bank, "3", "Bank: out of range 0-2"},
        {MemField::Bank, "B", "Bank: not a number"},
        {MemField::Channel, "5", "Channel: must have 2 digits"},
        {MemField::Channel, "1;", "Channel: not a number"},
        {MemField::Mode, "8", "Mode: no such mode"},
        {MemField::Mode, "", "Mode: missing"},
        {MemField::Lockout, "2", "Lockout: out of range 0-1"},
        {MemField::ToneType, "4", "Tone type: out of range 0-3"},
        {MemField::ToneNumber, "40", "Tone number: out of range 0-39"},
        {MemField::ToneNumber, "", "Tone number: missing"},
        {MemField::Ctcss, "99", "CTCSS: out of range 0-39"},
        {MemField::Dcs, "104", "DCS: out of range 0-103"},
        {MemField::Dcs, "23", "DCS: must have 3 digits"},
        {MemField::Reverse, "x", "Reverse: not a number"},
        {MemField::Shift, "4", "Shift: out of range 0-3"},
        {MemField::Offset, "600000", "Offset: must have 9 digits"},
        {MemField::Offset, "-00600000", "Offset: not a number"},
        {MemField::Step, "10", "Step: out of range 0-9"},
        {MemField::Group, "A", "Group: not a number"},
    };
    for (const Case& c : cases) {
        // A fresh valid record for each case, so the reason can only come from the one field
        // changed.
        TMemoryChannel ch = keyerTest();
        ch[c.field] = c.value;
        const MwCommand mw = MemoryWriteCommand(ch);
        ASSERT_FALSE(mw.ok()) << c.value;
        EXPECT_EQ(mw.refusal->text(), c.reason) << c.value;
        // A refusal leaves no command text behind, so nothing half built could be sent.
        EXPECT_TRUE(mw.command.empty());
    }
}

TEST(MemoryChannel, ReadRequestsNameOnlyRealChannels) {
    // The digits after MR are side 0, one digit of bank and two of channel. Banks run 0 to 2 and
    // channels 0 to 99; outside that the request is an empty string.
    EXPECT_EQ(MemoryReadRequest(1, 5), "MR0105;");
    EXPECT_EQ(MemoryReadRequest(0, 7), "MR0007;");
    EXPECT_EQ(MemoryReadRequest(2, 99), "MR0299;");
    EXPECT_EQ(MemoryReadRequest(0, 100), "");
    EXPECT_EQ(MemoryReadRequest(3, 0), "");
    EXPECT_EQ(MemoryReadRequest(0, -1), "");
}

TEST(MemoryChannel, ToneTableHasEveryTone) {
    const auto tones = words("67.0 71.9 74.4 77.0 79.7 82.5 85.4 88.5 91.5 94.8 97.4 100.0 103.5 107.2 110.9 114.8 "
                             "118.8 123.0 127.3 131.8 136.5 141.3 146.2 151.4 156.7 162.2 167.9 173.8 179.9 186.2 "
                             "192.8 203.5 210.7 218.1 225.7 233.6 241.8 250.3 1750");
    // Checked before the loop because both tables are indexed by the same counter.
    ASSERT_EQ(tones.size(), size_t(kToneCount));
    for (int i = 0; i < kToneCount; ++i) {
        EXPECT_EQ(ToneFrequencies[size_t(i)], tones[size_t(i)]);
        // Tone numbers count from 1 while the array counts from 0, so 67.0 at index 0 is tone 1
        // and 110.9 at index 14 is tone 15.
        EXPECT_EQ(ToneNumberOfHz(tones[size_t(i)]), i + 1) << tones[size_t(i)];
    }
    EXPECT_EQ(ToneNumberOfHz("179.9"), 29);
    // The table holds "1750", so the match goes by value and not by spelling. A near miss such as
    // 88.4 is not rounded to 88.5.
    EXPECT_EQ(ToneNumberOfHz("1750.0"), 39);
    for (const char* none : {"88.4", "", "abc", "0", "-88.5"}) EXPECT_FALSE(ToneNumberOfHz(none)) << none;
}

TEST(MemoryChannel, DcsTableHoldsIndicesNotCodes) {
    const auto codes = words(
        "023 025 026 031 032 036 043 047 051 053 054 065 071 072 073 074 114 115 116 122 125 131 132 134 143 145 "
        "152 155 156 162 165 172 174 205 212 223 225 226 243 244 245 246 251 252 255 261 263 265 266 271 274 306 "
        "311 315 325 331 332 343 346 351 356 364 365 371 411 412 413 423 431 432 445 446 452 454 455 462 464 465 "
        "466 503 506 516 523 526 532 546 565 606 612 624 627 631 632 654 662 664 703 712 723 731 732 734 743 754");
    ASSERT_EQ(codes.size(), size_t(kDcsCount));
    for (int i = 0; i < kDcsCount; ++i) {
        EXPECT_EQ(DcsCodes[size_t(i)], codes[size_t(i)]);
        // The DCS field holds the position counted from 0, unlike the tone numbers. Looking up
        // each code and getting its own index back also proves that no code is listed twice.
        EXPECT_EQ(DcsIndexOfCode(codes[size_t(i)]), i);
    }
    // Index 0 is a real result, so a caller must not take it for "not found".
    EXPECT_EQ(DcsIndexOfCode("023"), 0);
    EXPECT_EQ(DcsIndexOfCode("532"), 84);
    EXPECT_EQ(DcsIndexOfCode("754"), 103);
    EXPECT_FALSE(DcsIndexOfCode("024"));
}

TEST(MemoryChannel, ModeShiftAndStepLists) {
    // The sheet's list follows the mode digits from 1 upward, so position p is digit p + 1. The
    // keyer's list has its own order and needs the parallel digit table; both lists must agree
    // with ModeName.
    for (size_t p = 0; p < kSheetModeNames.size(); ++p)
        EXPECT_EQ(ModeName(char('1' + p)), kSheetModeNames[p]);
    for (size_t p = 0; p < kKeyerModeNames.size(); ++p)
        EXPECT_EQ(ModeName(kKeyerModeDigits[p]), kKeyerModeNames[p]);
    // A digit without a name comes back as itself.
    EXPECT_EQ(ModeName('7'), "7");
}

TEST(MemoryChannel, FrequencyTextsBecomeExactFields) {
    struct Case {
        const char* text;
        const char* field;
        const char* error;
    };
    // A field counts whole hertz in 11 digits, so 14.195 MHz becomes 14195000 and is padded to
    // 00014195000. Six decimals fit exactly and a seventh is refused, not rounded. A comma works
    // as the decimal point and outer blanks are ignored. An error leaves the field empty.
    const Case cases[] = {
        {"14.195", "00014195000", ""},
        {"146.94", "00146940000", ""},
        {"442.025", "00442025000", ""},
        {"518.446123", "00518446123", ""},
        {"1296.1", "01296100000", ""},
        {"7,05", "00007050000", ""},
        {".475", "00000475000", ""},
        {"0.5", "00000500000", ""},
        {" 14 ", "00014000000", ""},
        {"14.1950001", "", "finer than 1 Hz"},
        {"abc", "", "not a number"},
        {"14.1.9", "", "not a number"},
        {"", "", "no frequency"},
        {"1500", "", "outside 0.03-1300 MHz"},
        {"0.01", "", "outside 0.03-1300 MHz"},
    };
    for (const Case& c : cases) {
        const FreqField f = FreqFieldFromMhz(c.text);
        EXPECT_EQ(f.field, c.field) << c.text;
        EXPECT_EQ(f.error, c.error) << c.text;
    }
    // The way back drops trailing zeros, and the point as well when no decimals remain. Text that
    // is not a number is returned unchanged.
    EXPECT_EQ(HzFieldToMhz("00014195000"), "14.195");
    EXPECT_EQ(HzFieldToMhz("00014000000"), "14");
    EXPECT_EQ(HzFieldToMhz("00000475000"), "0.475");
    EXPECT_EQ(HzFieldToMhz("0001419500X"), "0001419500X");
}

TEST(MemoryChannel, OffsetsAndSevenCharacterNames) {
    // Kilohertz become hertz in nine digits: 600 gives 600000, padded to 000600000. 1000000 kHz
    // would need ten digits and is refused, as are fractions, signs and inner blanks.
    EXPECT_EQ(OffsetFieldFromKhz("600"), "000600000");
    EXPECT_EQ(OffsetFieldFromKhz("5000"), "005000000");
    EXPECT_EQ(OffsetFieldFromKhz("20000"), "020000000");
    EXPECT_EQ(OffsetFieldFromKhz("0"), "000000000");
    for (const char* bad : {"", "6.5", "1000000", "-600", "60 0"}) EXPECT_FALSE(OffsetFieldFromKhz(bad)) << bad;
    EXPECT_EQ(SevenCharName("TEST"), "TEST   ");
    // Longer names are cut to seven characters and shorter ones padded with spaces, so the result
    // has a fixed width even for an empty name.
    EXPECT_EQ(SevenCharName("LONGERNAME"), "LONGERN");
    EXPECT_EQ(SevenCharName(""), "       ");
}

TEST(MemoryChannel, ContentsTextForTheConfirmation) {
    // The text shows seven characters of the name, so the last space of "HILLTOP " is gone here,
    // while the padding of "TEST   " below stays. The question adds its own space before the full
    // stop.
    EXPECT_EQ(MemoryContentsText(kAnswer),
              "  Mem.Bank: 1  Ch.No.: 05  Freq.: 146.94 Mhz  Mode: FM  LockOut: 0  Tone: CTCSS  Mem. Name: HILLTOP");
    EXPECT_EQ(ChangeContentsQuestion(kAnswer),
              "Current contents:  Mem.Bank: 1  Ch.No.: 05  Freq.: 146.94 Mhz  Mode: FM  LockOut: 0  Tone: CTCSS  "
              "Mem. Name: HILLTOP .  Change contents?");
    // A seven-character name: the ";" falls into the name and is removed.
    EXPECT_EQ(MemoryContentsText("MR000700007050000303010100000000000000000TEST   ;"),
              "  Mem.Bank: 0  Ch.No.: 07  Freq.: 7.05 Mhz  Mode: CW  LockOut: 0  Tone: DCS  Mem. Name: TEST   ");
    // Unknown digits show as themselves; a truncated answer does not crash.
    EXPECT_NE(MemoryContentsText("MR000700007050000805").find("Mode: 8  LockOut: 0  Tone: 5"), std::string::npos);
    // An empty answer still gives some text, so the confirmation has something to show.
    EXPECT_FALSE(MemoryContentsText("").empty());
}
