#pragma once
// Reading the radio's answers. Each parser takes an answer exactly as its
// splitter delivers it (the whole answer with code and ";", or only the
// parameters) and returns what it carries, or nothing when the answer is
// malformed: wrong length, a missing ";", a non-digit where digits belong.
// The main window's handlers only move these values into controls and state,
// so a malformed answer never reaches a control. No Qt, no state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace radio {

// ---- number texts -----------------------------------------------------------

// Hertz as MHz with five decimals after rounding to `significant` digits
// (halves away from zero): FixedMhz(14195000) == "14.19500",
// FixedMhz(144390005) == "144.39001", FixedMhz(1296123456) == "1296.12350",
// FixedMhz(14195123, 7) == "14.19512".
std::string FixedMhz(int64_t hz, int significant = 8);

// An MHz display text back to whole hertz, exactly ("14.19500" -> 14195000);
// nothing for a text that is not such a number.
std::optional<int64_t> MhzTextHz(std::string_view text);

// The offset label: kHz with at least two integer digits and three decimals.
// 150 -> "00.150", -150 -> "-00.150", 1500 -> "01.500", -12000 -> "-12.000".
std::string OffsetKhzText(int offsetHz);

// Hertz as MHz in the shortest form: 14195000 -> "14.195", 7000000 -> "7".
std::string GeneralMhz(int64_t hz);

// ---- IF: the operating state --------------------------------------------------

inline constexpr int kIfLength = 38;

struct IfAnswer {
    std::string freqDigits;   // characters 3-13
    int64_t freqHz = 0;
    int offsetHz = 0;         // 18-23 (TS-2000 types) or 19-23 (TS-480/590)
    char rit = '0';           // 24
    char xit = '0';           // 25
    char tx = '0';            // 29: "0" receive, "1" transmit
    char mode = '0';          // 30
    char function = '0';      // 31: "0" VFO A, "1" VFO B, "2" memory, "3" call
};

// Exactly 38 characters, "IF" first, ";" last, eleven frequency digits and an
// offset of sign and digits; the single-character fields are returned as they
// came (their readers decide what an unknown character means).
std::optional<IfAnswer> ParseIf(std::string_view answer, bool ts480);

// What the mode digit of an IF answer sets: the MODE selector item (-1 leaves
// it), CurrentModeText (nullptr leaves it) and the mode word of the status
// summary ("" for an unknown digit).
struct IfMode {
    int selectorItem;
    const char* modeText;
    const char* modeWord;
};
IfMode IfModeFor(char digit);

// The RIT and XIT button captions for the two switch characters; nothing for
// a pair that is not made of "0" and "1".
struct RitXitCaptions {
    const char* rit;
    const char* xit;
};
std::optional<RitXitCaptions> RitXitFor(char rit, char xit);

// The status-bar summary of one IF answer.
struct SummaryInputs {
    std::string rxTx;          // "RX", "TX" or ""
    std::string modeWord;
    std::string antenna;       // AntennaText
    std::string menuWord;      // "MENU A" / "MENU B"
    std::string receiverWord;  // "VFO A", "VFO B", "Int. Memory", "VFO C" or ""
    int64_t freqHz = 0;
    int modeItem = -1;         // MODE selector after the answer: 0 USB, 1 LSB, 2 CW ...
    std::string filterLow, filterHigh, filterWidth;
};
std::string StatusSummary(const SummaryInputs& in);

// ---- frequency, mode, memory channel, offset -----------------------------------

// "FA00014195000;" -> "00014195000" when the answer is `code` + 11 digits + ";".
std::optional<std::string> ParseVfo(std::string_view answer, std::string_view code);

// The MD answer's parameter (one digit) and what it sets. A known digit
// (1-6, 9) becomes ModeDigit and moves the MODE selector to `selectorItem`
// (-1 leaves it: FSK-R); other digits (0, 7, 8) set neither.
struct MdMode {
    char digit = '0';
    bool known = false;
    int selectorItem = -1;
};
std::optional<MdMode> ParseMode(std::string_view params);

// Item 2 of the item server: "USB , 400 , 2600 , 100"; nothing for a mode
// digit without a mode word (7, 8, anything else).
std::optional<std::string> Item2Text(std::string_view modeDigit, std::string_view low,
                                     std::string_view high, std::string_view power);

// "MC" + bank (digit or blank) + two channel digits + ";".
struct McAnswer {
    std::string params;   // the three characters after "MC"
    std::string channel;  // the two channel digits
    int channelNumber = 0;
};
std::optional<McAnswer> ParseMc(std::string_view answer);

// OF parameters: nine digits of repeater offset in hertz.
struct OfAnswer {
    std::string caption;  // digits 3-9
    int khz = 0;          // hertz / 1000, truncated
};
std::optional<OfAnswer> ParseOf(std::string_view params);

// The slide-rule band item for an operating frequency in kHz; -1: no band.
int SlideRuleBand(int64_t khz);

// ---- meters and power ------------------------------------------------------------

// SM0/SM1 parameters: four digits; the reading is the last two.
std::optional<int> ParseSmeter(std::string_view params);

struct SMeterDisplay {
    int bar;           // main S-meter bar, 0-100
    int r;             // reading after scaling, the S-unit table's row
    std::string text;  // "S - 9"
};
// The TS-2000 types scale the reading by 3.33 for the bar; the TS-480/590
// by 5, and its reading by 0.6666 before the table (halves to even).
SMeterDisplay SMeterFor(int reading, bool ts480);
const char* SUnitText(int r);

// "RM" + kind (1 SWR, 2 COMP, 3 ALC) + four digits + ";"; the reading is the
// last two digits.
struct RmAnswer {
    int kind = 1;
    int reading = 0;
};
std::optional<RmAnswer> ParseRm(std::string_view answer);
// The meter caption of a kind (the METER selector's captions).
const char* MeterCaption(int kind);
inline constexpr const char* kSwrNotActiveCaption = "SWR not active in VHF          ";

// "PC" + three digits + ";".
std::optional<int> ParsePower(std::string_view answer);
std::string ThreeDigits(int value);

// ---- remaining answers --------------------------------------------------------------

// "SH"/"SL" + two-digit code + ";".
std::optional<int> ParseFilterCode(std::string_view answer, std::string_view code);
// Cut texts of a code; nullptr for a code outside the table. In AM the radio
// uses its AM table (codes 00-03).
const char* HighCutFor(int code, bool am);
const char* LowCutFor(int code, bool am);

// FW parameters: four digits of width in hertz; the cuts around the IF shift.
struct FwCuts {
    std::string digits;  // as received, for the echo
    int high = 0, low = 0, width = 0;
};
std::optional<FwCuts> ParseFw(std::string_view params, int ifShiftHz);

// "IS" + sign or blank + four digits + ";" (8 characters): the four digits.
std::optional<int> ParseIfShift(std::string_view answer);

// Two-state switches "NB1;", "PR0;", "VX1;", "SB0;": the digit is "0" or "1".
std::optional<bool> ParseSwitch(std::string_view answer, std::string_view code);
// "PA" + two digits + ";": "PA1x" on, "PA0x" off.
std::optional<bool> ParsePreamp(std::string_view answer);
// "DC00;"/"DC10;" Main (false), "DC01;"/"DC11;" Sub (true).
std::optional<bool> ParseControlRadio(std::string_view answer);
// "PS" + digit + ";": true when the radio is on.
std::optional<bool> ParsePowerState(std::string_view answer);
// "AN1;"/"AN2;" (the TS-480/590 add two digits): 1 or 2.
std::optional<int> ParseAntenna(std::string_view answer);
// "KS" + three digits + ";".
std::optional<int> ParseKeyerSpeed(std::string_view answer);
// "SA...;": printable, at most 64 characters; handed on as it came.
bool IsSatelliteAnswer(std::string_view answer);

// AS parameters: flag, two index digits, eleven frequency digits, mode digit.
struct AsAnswer {
    std::string flag;
    std::string index;
    std::string mhz;       // general form
    std::string modeName;  // "" for mode digit 0
    char modeDigit = '0';
};
std::optional<AsAnswer> ParseAutoMode(std::string_view params);
// The mode digit of an AS mode name as the answers show it ("FSK" 6,
// "CW-R" 7, "FSK-R" 9); -1 for any other text.
int AutoModeDigit(std::string_view name);

} // namespace radio
