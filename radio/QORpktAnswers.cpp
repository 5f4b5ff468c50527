/*
 * Checks the radio's fixed-width text answers and turns them into numbers, captions and display
 * texts. Parsers that index into an answer test its length first, through framed or a size
 * comparison, and only then read fixed positions or dereference digitsValue, so that order has to
 * stay. Some take the whole answer and others only the parameters, so the same field sits at
 * different offsets in the two kinds. A second group of functions maps parsed codes and readings
 * to captions, selector items and table rows. Arithmetic is done in integers and the tables are
 * constant, so calls do not depend on one another.
 */
#include "QORpktAnswers.h"

#include "FreqText.h"

#include <algorithm>

namespace radio {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The empty test is needed because all_of is true for an empty range, and an empty field must not
// pass as the number 0.
bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), isDigit);
}

// Digits only, at most 18 of them (fits int64).
std::optional<int64_t> digitsValue(std::string_view s) {
    // Eighteen nines still fit in int64_t, while nineteen would overflow the loop below. Leading
    // zeros count towards the limit.
    if (!allDigits(s) || s.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// A code, a body of `bodyLen` characters and ";".
bool framed(std::string_view answer, std::string_view code, size_t bodyLen) {
    // The size comparison comes first and guarantees at least one character, which back() needs.
    // Once this returns true, callers may index the body without further length checks.
    return answer.size() == code.size() + bodyLen + 1 && answer.substr(0, code.size()) == code &&
           answer.back() == ';';
}

std::string padLeft(std::string s, size_t width, char fill = '0') {
    if (s.size() < width) s.insert(0, width - s.size(), fill);
    return s;
}

// n / d rounded, halves to the even neighbour (n >= 0, d > 0).
int64_t divHalfEven(int64_t n, int64_t d) {
    // With d = 2, n = 5 leaves a tie at q = 2, which is even and stays 2; n = 7 leaves a tie at q
    // = 3 and becomes 4.
    int64_t q = n / d, r = n % d;
    if (2 * r > d || (2 * r == d && (q % 2) != 0)) ++q;
    return q;
}

} // namespace

// ---- number texts -----------------------------------------------------------

std::string FixedMhz(int64_t hz, int significant) {
    const bool neg = hz < 0;
    // Negating in unsigned arithmetic keeps the most negative int64_t defined; negating it as a
    // signed value would overflow.
    uint64_t a = neg ? uint64_t(0) - uint64_t(hz) : uint64_t(hz);
    int intDigits = 0;
    for (uint64_t m = a / 1000000; m; m /= 10) ++intDigits;
    // Decimals the significant-digit rounding keeps, then at most five shown.
    int decimals = intDigits == 0 ? 5 : std::clamp(significant - intDigits, 0, 5);
    // The rounding step in hertz, 10 to the power 6 - decimals. For 1296123456 and 8 digits there
    // are 4 integer digits and 4 decimals, so unit is 100 and the value becomes 1296123500, shown
    // as 1296.12350.
    uint64_t unit = 1;
    for (int i = 0; i < 6 - decimals; ++i) unit *= 10;
    // Rounding the whole hertz value before splitting it lets a carry reach the MHz part: 9999996
    // becomes 10000000 and prints as 10.00000.
    a = (a + unit / 2) / unit * unit;
    // The division by 10 loses nothing, because unit is at least 10 and the last hertz digit is
    // already zero. Padding restores leading zeros of the fraction.
    std::string frac = padLeft(std::to_string(a % 1000000 / 10), 5);
    std::string text = std::to_string(a / 1000000) + "." + frac;
    // The sign is decided after rounding, so -4 Hz prints as 0.00000 without a minus.
    return neg && a != 0 ? "-" + text : text;
}

std::optional<int64_t> MhzTextHz(std::string_view text) {
    const auto r = zent::parseMhzText(text, zent::kAnyFieldRange);
    if (!r) return std::nullopt;
    return r.hz;
}

std::string OffsetKhzText(int offsetHz) {
    const bool neg = offsetHz < 0;
    // Widening before the negation keeps the smallest int from overflowing. The sign is added
    // after padding, so -150 gives 00 and 150 and then -00.150.
    const int64_t a = neg ? -int64_t(offsetHz) : int64_t(offsetHz);
    std::string text = padLeft(std::to_string(a / 1000), 2) + "." + padLeft(std::to_string(a % 1000), 3);
    return neg && a != 0 ? "-" + text : text;
}

std::string GeneralMhz(int64_t hz) { return zent::hzToMhzText(hz, 0); }

// ---- IF ---------------------------------------------------------------------

std::optional<IfAnswer> ParseIf(std::string_view a, bool ts480) {
    // The exact length check covers every fixed index below. Those indices are 0-based, one less
    // than the character positions given in the header.
    if (a.size() != size_t(kIfLength) || a.substr(0, 2) != "IF" || a.back() != ';') return std::nullopt;
    IfAnswer r;
    r.freqDigits = std::string(a.substr(2, 11));
    const auto hz = digitsValue(r.freqDigits);
    if (!hz) return std::nullopt;
    r.freqHz = *hz;
    // 1-based 18-23 (sign and five digits) or 19-23 (sign and four digits).
    std::string_view off = ts480 ? a.substr(18, 5) : a.substr(17, 6);
    bool neg = false;
    // The sign or blank is removed so that digitsValue sees digits only: "-01500" gives -1500. A
    // blank further inside the field makes the answer malformed.
    if (off.front() == '+' || off.front() == '-' || off.front() == ' ') {
        neg = off.front() == '-';
        off.remove_prefix(1);
    }
    const auto o = digitsValue(off);
    if (!o) return std::nullopt;
    r.offsetHz = int(neg ? -*o : *o);
    r.rit = a[23];
    r.xit = a[24];
    r.tx = a[28];
    r.mode = a[29];
    r.function = a[30];
    return r;
}

// Selector items do not follow the digit order: LSB is digit 1 but item 1, USB is digit 2 but item
// 0. ParseMode holds the same mapping in kItem, so a change here belongs there too.
IfMode IfModeFor(char digit) {
    switch (digit) {
    case '1': return {1, "LSB", "LSB"};
    case '2': return {0, "USB", "USB"};
    case '3': return {2, "CW", "CW"};
    case '4': return {3, "FM", "FM"};
    case '5': return {4, "AM", "AM"};
    case '6': return {5, "FSK", "FSK"};
    case '9': return {-1, "FSK", "FSK"};
    default: return {-1, nullptr, ""};
    }
}

std::optional<RitXitCaptions> RitXitFor(char rit, char xit) {
    auto ok = [](char c) { return c == '0' || c == '1'; };
    // Both characters are checked before either caption is chosen, so one unknown character
    // withholds the pair.
    if (!ok(rit) || !ok(xit)) return std::nullopt;
    return RitXitCaptions{rit == '1' ? "RIT On" : "RIT Off", xit == '1' ? "XIT On" : "XIT Off"};
}

std::string StatusSummary(const SummaryInputs& in) {
    // Seven significant digits leave four decimals of precision above 100 MHz, although five are
    // still printed: 144390050 shows as 144.39010.
    std::string s = in.rxTx + "   " + in.modeWord + "    " + in.antenna + "    " + in.menuWord + "    " +
                    in.receiverWord + "   " + FixedMhz(in.freqHz, 7);
    // Nine digits at most keep the values small; a filter text that is empty or not numeric yields
    // nothing instead of a wrong width.
    auto number = [](const std::string& t) { return t.size() <= 9 ? digitsValue(t) : std::nullopt; };
    if (in.modeItem == 0 || in.modeItem == 1) {
        const auto hi = number(in.filterHigh), lo = number(in.filterLow);
        // With cuts of 300 and 2600 the summary ends in 2300 Hz. If either text is not a number,
        // control falls through to the last return, which shows the frequency without a width.
        if (hi && lo) return s + " MHz   " + std::to_string(*hi - *lo) + " Hz";
    } else if (in.modeItem == 2) {
        return s + " MHz   " + in.filterWidth + " Hz";
    }
    return s + " MHz ";
}

// ---- frequency, mode, memory channel, offset ---------------------------------

std::optional<std::string> ParseVfo(std::string_view a, std::string_view code) {
    if (!framed(a, code, 11)) return std::nullopt;
    // The digits stay text so the leading zeros survive.
    const auto digits = a.substr(code.size(), 11);
    if (!allDigits(digits)) return std::nullopt;
    return std::string(digits);
}

std::optional<MdMode> ParseMode(std::string_view p) {
    if (p.size() != 1 || !isDigit(p[0])) return std::nullopt;
    MdMode m;
    m.digit = p[0];
    // Indexed by the digit itself, which the check above has limited to 0-9. Digit 9 is known yet
    // has item -1, so known and selectorItem must be tested separately.
    static constexpr int kItem[10] = {-1, 1, 0, 2, 3, 4, 5, -1, -1, -1};
    m.known = (p[0] >= '1' && p[0] <= '6') || p[0] == '9';
    m.selectorItem = kItem[p[0] - '0'];
    return m;
}

// The low, high and power texts are inserted as given, without checks. Digit 9 reads FSK-R here,
// whereas IfModeFor gives it the word FSK.
std::optional<std::string> Item2Text(std::string_view modeDigit, std::string_view low, std::string_view high,
                                     std::string_view power) {
    if (modeDigit.size() != 1) return std::nullopt;
    const char* word = nullptr;
    switch (modeDigit[0]) {
    case '1': word = "LSB , "; break;
    case '2': word = "USB , "; break;
    case '3': word = "CW , "; break;
    case '4': word = "FM , "; break;
    case '5': word = "AM , "; break;
    case '6': word = "FSK , "; break;
    case '9': word = "FSK-R , "; break;
    default: return std::nullopt;
    }
    std::string s = word;
    s.append(low).append(" , ").append(high).append(" , ").append(power);
    return s;
}

std::optional<McAnswer> ParseMc(std::string_view a) {
    if (!framed(a, "MC", 3)) return std::nullopt;
    if (!(isDigit(a[2]) || a[2] == ' ') || !allDigits(a.substr(3, 2))) return std::nullopt;
    McAnswer m;
    m.params = std::string(a.substr(2, 3));
    m.channel = std::string(a.substr(3, 2));
    // The bank is not part of the number: "MC105;" gives params "105" but channel 5. The
    // dereference holds because both characters were checked as digits.
    m.channelNumber = int(*digitsValue(m.channel));
    return m;
}

std::optional<OfAnswer> ParseOf(std::string_view p) {
    if (p.size() != 9) return std::nullopt;
    const auto hz = digitsValue(p);
    if (!hz) return std::nullopt;
    // For "000600000" the caption is "0600000" and khz is 600.
    return OfAnswer{std::string(p.substr(2)), int(*hz / 1000)};
}

int SlideRuleBand(int64_t khz) {
    static constexpr int64_t kBands[][2] = {{1801, 2000},   {3500, 4000},   {7000, 7300},   {10100, 10150},
                                            {14000, 14350}, {18068, 18168}, {21000, 21450}, {24890, 24990},
                                            {28000, 28700}, {50000, 51000}};
    // Both band edges are inclusive, and the row number is the returned item, so 14200 gives 4.
    // The count is written out here and must follow any change to the table's rows.
    for (int i = 0; i < 10; ++i)
        if (khz >= kBands[i][0] && khz <= kBands[i][1]) return i;
    return -1;
}

// ---- meters and power -----------------------------------------------------------

std::optional<int> ParseSmeter(std::string_view p) {
    if (p.size() != 4 || !allDigits(p)) return std::nullopt;
    // The leading two characters must be digits but do not affect the reading: "0015" gives 15.
    return int(*digitsValue(p.substr(2)));
}

const char* SUnitText(int r) {
    static constexpr const char* kText[31] = {
        "0",     "1",     "1",     "1",     "2",     "3",     "3",     "4",     "5",     "5",     "6",
        "7",     "7",     "8",     "9",     "9",     "10 dB", "10 dB", "10 dB", "20 dB", "20 dB", "30 dB",
        "30 dB", "40 dB", "40 dB", "40 dB", "50 dB", "50 dB", "50 dB", "60 dB", "60 dB"};
    // Readings above the last row share one text. SMeterFor never passes a negative row, as it
    // raises negative readings to 0 first.
    if (r < 0 || r > 30) return " over 9";
    return kText[r];
}

SMeterDisplay SMeterFor(int reading, bool ts480) {
    SMeterDisplay d;
    const int64_t r = std::max(reading, 0);
    if (ts480) {
        d.bar = int(r * 5);
        // A reading of 15 gives a bar of 75 and 99990 / 10000, rounded to row 10, so the text is
        // "S - 6". The other branch gives a bar of 50 and row 15, "S - 9".
        d.r = int(divHalfEven(r * 6666, 10000));
    } else {
        d.bar = int(divHalfEven(r * 333, 100));
        d.r = int(r);
    }
    // Two-digit readings can overshoot the bar: above 20 in the first branch and above 30 in the
    // second.
    d.bar = std::clamp(d.bar, 0, 100);
    d.text = std::string("S - ") + SUnitText(d.r);
    return d;
}

std::optional<RmAnswer> ParseRm(std::string_view a) {
    if (!framed(a, "RM", 5) || a[2] < '1' || a[2] > '3' || !allDigits(a.substr(3, 4))) return std::nullopt;
    // "RM20012;" gives kind 2 and reading 12.
    return RmAnswer{a[2] - '0', int(*digitsValue(a.substr(5, 2)))};
}

const char* MeterCaption(int kind) {
    switch (kind) {
    case 2: return "COMP    .........10.........20dB   ";
    case 3: return "ALC       -------- -------- --------        ";
    // Kind 1 and any kind without a case of its own get the SWR caption.
    default: return "SWR     1...1.5...2.....3           ";
    }
}

std::optional<int> ParsePower(std::string_view a) {
    if (!framed(a, "PC", 3)) return std::nullopt;
    const auto v = digitsValue(a.substr(2, 3));
    if (!v) return std::nullopt;
    return int(*v);
}

// Clamping before padding guarantees exactly three characters: 5 gives "005", 1200 gives "999" and
// -3 gives "000".
std::string ThreeDigits(int value) { return padLeft(std::to_string(std::clamp(value, 0, 999)), 3); }

// ---- remaining answers ---------------------------------------------------------

std::optional<int> ParseFilterCode(std::string_view a, std::string_view code) {
    if (!framed(a, code, 2)) return std::nullopt;
    // The body is read from position 2, so code must be two characters long. The result may be up
    // to 99; the cut tables do their own range check.
    const auto v = digitsValue(a.substr(2, 2));
    if (!v) return std::nullopt;
    return int(*v);
}

const char* HighCutFor(int code, bool am) {
    static constexpr const char* kSsb[12] = {"1400", "1600", "1800", "2000", "2200", "2400",
                                             "2600", "2800", "3000", "3400", "4000", "5000"};
    static constexpr const char* kAm[4] = {"2500", "3000", "4000", "5000"};
    // The same code means different cuts in the two tables: 3 is 5000 in AM and 2000 otherwise.
    // Callers must handle nullptr before using the text.
    if (am) return code >= 0 && code < 4 ? kAm[code] : nullptr;
    return code >= 0 && code < 12 ? kSsb[code] : nullptr;
}

const char* LowCutFor(int code, bool am) {
    static constexpr const char* kSsb[12] = {"10",  "50",  "100", "200", "300", "400",
                                             "500", "600", "700", "800", "900", "1000"};
    static constexpr const char* kAm[4] = {"10", "100", "200", "500"};
    if (am) return code >= 0 && code < 4 ? kAm[code] : nullptr;
    return code >= 0 && code < 12 ? kSsb[code] : nullptr;
}

std::optional<FwCuts> ParseFw(std::string_view p, int ifShiftHz) {
    if (p.size() != 4) return std::nullopt;
    const auto w = digitsValue(p);
    if (!w) return std::nullopt;
    // Halving in integers keeps the cuts symmetric and the reported width equal to high - low.
    // "0501" with a shift of 800 gives h = 250, cuts 1050 and 550 and width 500, while digits
    // keeps "0501".
    const int h = int(*w / 2);
    return FwCuts{std::string(p), ifShiftHz + h, ifShiftHz - h, 2 * h};
}

std::optional<int> ParseIfShift(std::string_view a) {
    if (!framed(a, "IS", 5)) return std::nullopt;
    if (a[2] != ' ' && a[2] != '+' && a[2] != '-') return std::nullopt;
    const auto v = digitsValue(a.substr(3, 4));
    if (!v) return std::nullopt;
    // The result is a magnitude, so "IS-0300;" and "IS 0300;" both give 300.
    return int(*v);
}

std::optional<bool> ParseSwitch(std::string_view a, std::string_view code) {
    // The switch digit is read at position 2, which relies on a two-character code.
    if (!framed(a, code, 1) || (a[2] != '0' && a[2] != '1')) return std::nullopt;
    return a[2] == '1';
}

std::optional<bool> ParsePreamp(std::string_view a) {
    if (!framed(a, "PA", 2) || !allDigits(a.substr(2, 2))) return std::nullopt;
    // The first digit decides the state, but the second must still be 0 or 1; "PA12;" yields
    // nothing.
    if (a.substr(2, 2) == "10" || a.substr(2, 2) == "11") return true;
    if (a.substr(2, 2) == "00" || a.substr(2, 2) == "01") return false;
    return std::nullopt;
}

std::optional<bool> ParseControlRadio(std::string_view a) {
    if (a == "DC00;" || a == "DC10;") return false;
    if (a == "DC01;" || a == "DC11;") return true;
    return std::nullopt;
}

std::optional<bool> ParsePowerState(std::string_view a) {
    if (!framed(a, "PS", 1) || !isDigit(a[2])) return std::nullopt;
    // Any digit other than 1 counts as off and is not treated as malformed.
    return a[2] == '1';
}

std::optional<int> ParseAntenna(std::string_view a) {
    const bool shortForm = framed(a, "AN", 1);
    const bool longForm = framed(a, "AN", 3) && allDigits(a.substr(3, 2));
    // The two forms differ in length, so at most one matches, and a[2] is read only after one has.
    // "AN2;" and "AN200;" both give 2.
    if (!(shortForm || longForm) || (a[2] != '1' && a[2] != '2')) return std::nullopt;
    return a[2] - '0';
}

std::optional<int> ParseKeyerSpeed(std::string_view a) {
    if (!framed(a, "KS", 3)) return std::nullopt;
    const auto v = digitsValue(a.substr(2, 3));
    if (!v) return std::nullopt;
    return int(*v);
}

bool IsSatelliteAnswer(std::string_view a) {
    if (a.size() < 3 || a.size() > 64 || a.substr(0, 2) != "SA" || a.back() != ';') return false;
    // The range stops before the final ";", so a semicolon found inside means more than one answer
    // and is refused, as in "SA1;SA2;".
    return std::all_of(a.begin(), a.end() - 1, [](char c) { return c >= ' ' && c <= '~' && c != ';'; });
}

namespace {
// The position is the mode digit. ParseAutoMode reads the table by digit and AutoModeDigit
// searches it by name, so both directions stay in step.
constexpr const char* kAutoModeNames[10] = {"", "LSB", "USB", "CW", "FM", "AM", "FSK", "CW-R", "Reserved", "FSK-R"};
}

// Matching is exact and case-sensitive, and the search starts at 1 so that the empty name of digit
// 0 is not found.
int AutoModeDigit(std::string_view name) {
    // "Reserved" and the empty name are no mode one can write.
    for (int d = 1; d <= 9; ++d)
        if (d != 8 && name == kAutoModeNames[d]) return d;
    return -1;
}

std::optional<AsAnswer> ParseAutoMode(std::string_view p) {
    if (p.size() != 15 || !allDigits(p)) return std::nullopt;
    const auto& kNames = kAutoModeNames;
    AsAnswer r;
    r.flag = std::string(p.substr(0, 1));
    r.index = std::string(p.substr(1, 2));
    // The fields take 1 + 2 + 11 + 1 characters. For "005000141950002" the index is "05", the
    // frequency text "14.195" and the mode USB. The earlier digit check makes both the dereference
    // and the table index valid.
    r.mhz = GeneralMhz(*digitsValue(p.substr(3, 11)));
    r.modeDigit = p[14];
    r.modeName = kNames[p[14] - '0'];
    return r;
}

} // namespace radio
