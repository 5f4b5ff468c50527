// The keyer window's file check, CW and memory-form commands, the satellite
// memories' answer and commands, and the equalizer templates.
#include "EqTemplates.h"
#include "KeyerSettings.h"
#include "Satellite.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace radiotools;

TEST(KeyerFile, DamagedFilesAreNamedByTheirFirstBadLine) {
    struct Case {
        std::vector<std::string> lines;
        const char* problem;  // nullptr: fine
    };
    // Six messages followed by six captions; blank lines are allowed.
    const std::vector<std::string> twelve = {"CQ CQ", "QRZ", "", "", "", "", "CQ CALL NOW", "QRZ", "", "", "", ""};
    std::vector<std::string> thirteenth = twelve;
    // Control characters and a semicolon would each be refused in the first twelve lines, so
    // accepting this list proves that the check stops there.
    thirteenth.push_back(std::string("\x01\x02;", 3));
    // The string with a zero byte needs its length of 3, or it would end after "A". A line of 81
    // characters is one too many. The 24 characters of a message are not enforced here: longer
    // lines pass, and the window cuts them.
    const Case cases[] = {
        {twelve, nullptr},
        {{"CQ"}, nullptr},
        {{}, nullptr},
        {thirteenth, nullptr},  // lines after the twelfth are not read
        {{"CQ", std::string("A\0B", 3)}, "line 2: control characters"},
        {{"CQ TEST;SR2"}, "line 1: \";\" is not a keyer character"},
        {{"ok", "ok", std::string(81, 'X')}, "line 3: longer than 80 characters"},
    };
    for (const Case& c : cases) {
        // An empty result means a good file. Otherwise the text is compared whole, since it is
        // shown to the operator with the line number counted from 1.
        const auto p = KeyerFileProblem(c.lines);
        if (!c.problem) EXPECT_FALSE(p) << *p;
        else {
            ASSERT_TRUE(p);
            EXPECT_EQ(*p, c.problem);
        }
    }
}

TEST(KeyerCommands, BreakInAndTheRadiosCwMemories) {
    // The delay is written in milliseconds as four digits, so 50 needs two leading zeros and 1000
    // fills the field.
    EXPECT_EQ(BreakInCommand(50), "SD0050;");
    EXPECT_EQ(BreakInCommand(0), "SD0000;");
    EXPECT_EQ(BreakInCommand(1000), "SD1000;");
    EXPECT_EQ(CwMemoryCommand(1), "LM1;");
    EXPECT_EQ(CwMemoryCommand(3), "LM3;");
    // 0 is the command of the window's Stop button; 1 to 3 select a memory.
    EXPECT_EQ(CwMemoryCommand(0), "LM0;");
}

TEST(KeyerMemoryForm, DefaultOffsetsByBand) {
    struct Case { long long mhz; bool writing; const char* offset; };
    // Most cases sit at a band's edge: 149 MHz still has 600 kHz and 150 has none. The flag
    // matters at 1240 MHz, which has a default only when writing. A null offset means that the
    // band has no default, which is not the same as a default of "0".
    const Case cases[] = {{14, false, "0"},     {55, true, "0"},      {56, false, nullptr}, {143, false, "600"},
                          {149, true, "600"},   {150, true, nullptr}, {432, false, "5000"}, {440, true, "5000"},
                          {1240, false, nullptr}, {1240, true, "20000"}, {1300, true, "20000"}, {1301, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mhz);
        const auto o = DefaultOffsetKhz(c.mhz, c.writing);
        // A missing offset is replaced by "none", so it shows up as a plain mismatch instead of an
        // access to an empty optional.
        if (c.offset) EXPECT_EQ(o.value_or("none"), c.offset);
        else EXPECT_FALSE(o);
    }
}

namespace {

KeyerChannelForm repeater() {
    KeyerChannelForm f;
    f.bank = 1;
    f.channel = 12;
    f.freqText = "146.52";
    f.modeIndex = 3;      // FM
    f.toneKind = 1;
    f.toneIndex = 11;     // 100.0 Hz
    f.shiftIndex = 2;     // Plus +
    // This value does not reach the radio: at 146 MHz the band's default of 600 kHz replaces it,
    // as the 000600000 in the expected command shows.
    f.offsetKhz = "0";
    f.name = "REPEATER";
    return f;
}

std::string mw(const KeyerChannelForm& f) {
    const KeyerChannel c = BuildKeyerChannel(f);
    // EXPECT is used because gtest's ASSERT macros cannot be used in a function that returns a
    // value. After a failure the command is still returned and the comparison in the caller fails
    // too.
    EXPECT_TRUE(c.ok()) << c.error;
    const MwCommand cmd = MemoryWriteCommand(c.channel);
    EXPECT_TRUE(cmd.ok());
    return cmd.command;
}

} // namespace

TEST(KeyerMemoryForm, BuildsTheMemoryWriteByteForByte) {
    // Read in order after MW and a 0: memory 112, frequency 00146520000 Hz, mode 4, lockout 0,
    // tone kind 1, tone 12, CTCSS 01, DCS 000, reverse 0, shift 1, offset 000600000 Hz, step 00, a
    // single 0, and the seven name characters left of "REPEATER".
    EXPECT_EQ(mw(repeater()), "MW011200146520000401120100001000600000000REPEATE;");

    // The fields not set here keep the form's defaults: bank 0, channel 0, USB and no tone. The
    // tone and CTCSS numbers are still sent as 01, since they count from 1.
    KeyerChannelForm usb;
    usb.freqText = "14.195";
    usb.name = "TEST";
    usb.offsetKhz = "600";  // replaced by the band's default, 0
    EXPECT_EQ(mw(usb), "MW000000014195000200010100000000000000000TEST   ;");
    // Every field has a fixed width and the name is filled with blanks, so a short name gives the
    // same length as a long one.
    EXPECT_EQ(mw(usb).size(), 49u);
}

TEST(KeyerMemoryForm, ToneDcsStepAndReverseFields) {
    struct Case {
        const char* what;
        void (*change)(KeyerChannelForm&);
        MemField field;
        const char* value;
    };
    // Tone and CTCSS rows are sent plus one, so row 28 becomes 29, while DCS rows go out
    // unchanged, 84 as 084. Mode rows are translated instead: 3 is sent as 4 and 6 as 9. Plus and
    // Minus become 1 and 2, and split is written as simplex 0. A code whose kind is not chosen
    // falls back to its default even if a row is selected.
    const Case cases[] = {
        {"tone 179.9", [](KeyerChannelForm& f) { f.toneIndex = 28; }, MemField::ToneNumber, "29"},
        {"tone 1750", [](KeyerChannelForm& f) { f.toneIndex = 38; }, MemField::ToneNumber, "39"},
        {"CTCSS 88.5", [](KeyerChannelForm& f) { f.toneKind = 2; f.ctcssIndex = 7; }, MemField::Ctcss, "08"},
        {"CTCSS leaves the tone at 01", [](KeyerChannelForm& f) { f.toneKind = 2; f.ctcssIndex = 7; }, MemField::ToneNumber, "01"},
        {"DCS 532", [](KeyerChannelForm& f) { f.toneKind = 3; f.dcsIndex = 84; }, MemField::Dcs, "084"},
        {"DCS off", [](KeyerChannelForm& f) { f.toneKind = 0; f.dcsIndex = 84; }, MemField::Dcs, "000"},
        {"10 kHz in FM", [](KeyerChannelForm& f) { f.stepIndex = 3; }, MemField::Step, "03"},
        {"10 kHz in USB", [](KeyerChannelForm& f) { f.stepIndex = 3; f.modeIndex = 0; }, MemField::Step, "03"},
        {"FSK-R", [](KeyerChannelForm& f) { f.modeIndex = 6; }, MemField::Mode, "9"},
        {"reversed on 2 m", [](KeyerChannelForm& f) { f.reversed = true; }, MemField::Reverse, "1"},
        {"no reverse below 29 MHz", [](KeyerChannelForm& f) { f.reversed = true; f.freqText = "29.0"; }, MemField::Reverse, "0"},
        {"split writes simplex", [](KeyerChannelForm& f) { f.shiftIndex = 1; }, MemField::Shift, "0"},
        {"minus", [](KeyerChannelForm& f) { f.shiftIndex = 3; }, MemField::Shift, "2"},
        {"70 cm offset", [](KeyerChannelForm& f) { f.freqText = "438.5"; }, MemField::Offset, "005000000"},
        {"23 cm offset", [](KeyerChannelForm& f) { f.freqText = "1296.1"; }, MemField::Offset, "020000000"},
        {"1296.1 MHz", [](KeyerChannelForm& f) { f.freqText = "1296.1"; }, MemField::Frequency, "01296100000"},
        {"comma decimal", [](KeyerChannelForm& f) { f.freqText = "7,05"; }, MemField::Frequency, "00007050000"},
        {"lockout", [](KeyerChannelForm& f) { f.lockout = true; }, MemField::Lockout, "1"},
        {"short name", [](KeyerChannelForm& f) { f.name = "W1"; }, MemField::Name, "W1     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new repeater form, so the changes do not add up.
        KeyerChannelForm f = repeater();
        c.change(f);
        const KeyerChannel built = BuildKeyerChannel(f);
        ASSERT_TRUE(built.ok()) << built.error;
        EXPECT_EQ(built.channel[c.field], c.value);
    }
}

TEST(KeyerMemoryForm, RefusesWhatWouldShiftOrCorruptTheFields) {
    struct Case {
        const char* what;
        void (*change)(KeyerChannelForm&);
        const char* reason;   // part of the error
    };
    // The offset field has nine digits in Hz, and 99999999 kHz would need eleven, pushing the
    // fields after it out of place. Both offset cases use 70.2 MHz, where the typed text counts.
    // The DCS case only switches the kind, because the form starts without a code chosen.
    const Case cases[] = {
        {"offset too long", [](KeyerChannelForm& f) { f.freqText = "70.2"; f.offsetKhz = "99999999"; }, "offset error"},
        {"offset not a number", [](KeyerChannelForm& f) { f.freqText = "70.2"; f.offsetKhz = "6OO"; }, "offset error"},
        {"frequency not a number", [](KeyerChannelForm& f) { f.freqText = "abc"; }, "RX Freq."},
        {"frequency above the radio", [](KeyerChannelForm& f) { f.freqText = "2400"; }, "RX Freq."},
        {"frequency finer than 1 Hz", [](KeyerChannelForm& f) { f.freqText = "14.1950001"; }, "RX Freq."},
        {"tone kind without a tone", [](KeyerChannelForm& f) { f.toneIndex = -1; }, "Choose a tone"},
        {"DCS without a code", [](KeyerChannelForm& f) { f.toneKind = 3; }, "Choose a DCS code"},
        {"no mode", [](KeyerChannelForm& f) { f.modeIndex = -1; }, "Choose a mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyerChannelForm f = repeater();
        c.change(f);
        const KeyerChannel built = BuildKeyerChannel(f);
        EXPECT_FALSE(built.ok());
        // Only a part of the message is compared, enough to show that the right field was blamed.
        EXPECT_NE(built.error.find(c.reason), std::string::npos) << built.error;
    }
    // The TS-480 stops at 6 m.
    KeyerChannelForm f = repeater();
    // The same form that is accepted for the default range fails here, because 146.52 MHz is
    // outside what this radio covers.
    EXPECT_FALSE(BuildKeyerChannel(f, zent::kTs480CatRange).ok());
    // A name with ";" never becomes a command.
    f.name = "AB;SR2;";
    const KeyerChannel c = BuildKeyerChannel(f);
    // The name gets through the first step and is refused only when the command is put together,
    // so a caller has to check both results.
    ASSERT_TRUE(c.ok());
    EXPECT_FALSE(MemoryWriteCommand(c.channel).ok());
}

TEST(SatelliteAnswer, DecodesTheSwitchesAndTheName) {
    // After SA come the satellite mode, the channel and five switches, one digit each, then the
    // name. Here only the third switch, Trace, is 1; a 0 in the others reads as Main, Off or VFO.
    const auto s = ParseSatelliteAnswer("SA1300100ISS     ;");
    ASSERT_TRUE(s);
    const SatelliteTexts t = SatelliteStatusTexts(*s);
    EXPECT_EQ(t.mode, "Satellite Mode ON");
    EXPECT_EQ(t.channel, "Channel 3");
    EXPECT_EQ(t.uplink, "Uplink is Main");
    EXPECT_EQ(t.ctrl, "CTRL is Main");
    EXPECT_EQ(t.trace, "Trace ON");
    EXPECT_EQ(t.traceReverse, "Trace R OFF");
    EXPECT_EQ(t.memVfo, "VFO mode");
    // The name keeps its blanks up to the eight characters received, in the text and in the grid
    // row alike.
    EXPECT_EQ(t.name, "ISS     ");
    const SatelliteRow r = SatelliteGridRow(*s, "145.900", "435.900");
    const std::vector<std::string> row(std::begin(r.cells), std::end(r.cells));
    EXPECT_EQ(row, (std::vector<std::string>{"3", "ISS     ", "Main", "145.900", "435.900", "On", "Off", "VFO"}));

    // Each switch has the opposite value of the first answer, so both texts of every one are
    // covered.
    const auto other = ParseSatelliteAnswer("SA0911011X;");
    ASSERT_TRUE(other);
    const SatelliteTexts u = SatelliteStatusTexts(*other);
    EXPECT_EQ(u.mode, "Satellite Mode OFF");
    EXPECT_EQ(u.uplink, "Uplink is Sub");
    EXPECT_EQ(u.ctrl, "CTRL is Sub");
    EXPECT_EQ(u.trace, "Trace OFF");
    EXPECT_EQ(u.traceReverse, "Trace R ON");
    EXPECT_EQ(u.memVfo, "Memory Channel mode");
    EXPECT_EQ(u.name, "") << "a one-character name shows nothing";
    EXPECT_EQ(SatelliteGridRow(*other, "", "").cells[7], "M.Ch.");
}

TEST(SatelliteAnswer, MalformedAnswersAreRefusedWithAReason) {
    // In order: nothing after the head, one digit too few, a name of eleven characters, a switch
    // of 2, a letter for the channel, a semicolon inside the name, another command's head, and no
    // closing semicolon.
    const char* bad[] = {"SA;", "SA130010;", "SA1300100ISS      XX;", "SA2300100ISS;", "SA1x00100ISS;",
                         "SA1300100IS;S;", "FA1300100ISS;", "SA1300100ISS"};
    for (const char* a : bad) {
        SCOPED_TRACE(a);
        std::string why;
        EXPECT_FALSE(ParseSatelliteAnswer(a, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(SatelliteSet, SwitchesAndTheCheckedName) {
    SatelliteState s;
    s.satMode = true;
    s.channel = 3;
    s.ctrlSub = true;
    // This text carries neither a name nor the closing semicolon, so it is not yet a complete
    // command.
    EXPECT_EQ(SatelliteSetText(s), "SA1301000");
    EXPECT_EQ(SatelliteNameCommand(3, "ISS").value_or(""), "SI3ISS;");
    // A name is cut to eight characters, blank included: "AO-91 FOX" has nine and loses its last.
    EXPECT_EQ(SatelliteNameCommand(0, "AO-91 FOX").value_or(""), "SI0AO-91 FO;");
    std::string why;
    EXPECT_FALSE(SatelliteNameCommand(3, "ISS;SR2", &why));
    EXPECT_FALSE(why.empty());
    // Bytes outside ASCII are refused rather than replaced, and channel 10 fails because the
    // command has room for one digit.
    EXPECT_FALSE(SatelliteNameCommand(3, "\xC4QUATOR"));
    EXPECT_FALSE(SatelliteNameCommand(10, "ISS"));
}

TEST(EqTemplates, EveryTemplateIsAWholeLinearPhaseCommand) {
    for (int i = 0; i < kEqTemplateCount; ++i) {
        SCOPED_TRACE(EqTemplateCaption(i));
        const std::string ur = EqCommand(i, false), ut = EqCommand(i, true);
        // The length is 131: two letters, 32 coefficients of four hexadecimal digits, and the
        // semicolon.
        ASSERT_EQ(int(ur.size()), kEqCommandLength);
        EXPECT_EQ(ur.substr(0, 2), "UR");
        EXPECT_EQ(ut, "UT" + ur.substr(2));
        EXPECT_EQ(ur.back(), ';');
        // The range leaves out the two letters in front and the semicolon behind; lower-case
        // digits would fail.
        EXPECT_TRUE(std::all_of(ur.begin() + 2, ur.end() - 1, [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        }));
        const std::vector<double> h = EqCoefficients(i);
        const std::string key = kEqTemplates[size_t(i)].key;
        // These three filters have 31 coefficients, so the last place must be 0 and the mirror
        // runs from 0 to 30. The others mirror over all 32, the first against the last. This
        // symmetry is what makes the phase linear.
        const bool oddLength = key == "BEF16" || key == "ETC29" || key == "ETC30";
        const size_t taps = oddLength ? 31 : 32;
        if (oddLength) {
            EXPECT_EQ(h[31], 0.0);
        }
        for (size_t n = 0; n < taps; ++n) EXPECT_EQ(h[n], h[taps - 1 - n]) << n;
        const std::vector<double> db = EqResponseDb(i, 257);
        // The limit leaves half a decibel above unity for ripple.
        EXPECT_LE(*std::max_element(db.begin(), db.end()), 0.5) << "no template amplifies";
    }
    // Valid indexes run from 0 to 34; one outside on either side gives an empty string and no
    // command.
    EXPECT_EQ(EqCommand(35, false), "");
    EXPECT_EQ(EqCommand(-1, true), "");
}

TEST(EqTemplates, TheKnownCurvesAndTheCaptions) {
    // Two templates are compared in full, one with each head, so a change in a coefficient or in
    // its rounding shows here. Both read the same from either end in groups of four digits: this
    // one starts and ends with FFE6.
    EXPECT_EQ(EqCommand(0, false),
              "URFFE60002008BFFC80075FFA0FD9B0132FE0E0280073EFB7706D8F28DE25935163516E259F28D06D8FB77073E0280FE0E0132FD9B"
              "FFA00075FFC8008B0002FFE6;");
    EXPECT_EQ(EqCommand(30, true),
              "UT000D000AFFC1007AFF3700CBFF7FFF6B020BFBFC053DFA9502AC03C1ED2B4E604E60ED2B03C102ACFA95053DFBFC020BFF6BFF7F"
              "00CBFF37007AFFC1000A000D;");
    struct Caption { int index; const char* text; const char* key; };
    // The number in a caption starts again at 1 in each group, while the number in a key runs
    // through the whole table and is the index plus one: index 5 is "Bass Boost 1" and BB6.
    // Captions are compared exactly, including the two blanks in some of them.
    const Caption captions[] = {{0, "High Boost 1", "HB1"},       {4, "High Boost 5", "HB5"},
                                {5, "Bass Boost 1", "BB6"},       {14, "Bass Boost 10", "BB15"},
                                {15, "BEF 1", "BEF16"},           {20, "Various 1", "ETC21"},
                                {21, "Various 2", "ETC22"},       {22, "Various  3", "ETC23"},
                                {29, "Various  10", "ETC30"},     {30, "Flat Response 1", "Flat31"},
                                {34, "Flat Response 5", "Flat35"}};
    for (const Caption& c : captions) {
        EXPECT_EQ(EqTemplateCaption(c.index), c.text);
        EXPECT_STREQ(kEqTemplates[size_t(c.index)].key, c.key);
    }
    // The curves do what their names say: a high boost lifts the highs over
    // the lows, a bass boost the lows over the highs, a band-eliminate filter
    // has a deep notch, a flat response stays within a few dB in mid band.
    auto at = [](int i, double f) { return EqResponseDb(i, 101)[size_t(f * 100)]; };
    // The curve is sampled at 101 points, so a fraction of the band times 100 is the index: 0.5
    // reads point 50. The highs must stand more than 5 dB over the lows, and for the bass boosts
    // the lows more than 3 dB over point 80.
    for (int i = 0; i < 5; ++i) EXPECT_GT(at(i, 0.5), at(i, 0.0) + 5) << i;
    for (int i = 5; i < 15; ++i) EXPECT_GT(at(i, 0.0), at(i, 0.8) + 3) << i;
    for (int i = 15; i < 20; ++i) {
        const auto db = EqResponseDb(i, 101);
        // The last eleven points are left out, so a fall at the top end of the band cannot pass
        // for the notch.
        EXPECT_LT(*std::min_element(db.begin(), db.begin() + 90), -12) << i;
    }
    // The four points lie between 15 and 60 percent of the band, so the edges of a flat curve are
    // free to fall off.
    for (int i = 30; i < 35; ++i)
        for (double f : {0.15, 0.3, 0.45, 0.6}) EXPECT_NEAR(at(i, f), 0.0, 3.0) << i << " at " << f;
}
