/*
 * Carries a memory channel between the radio's parameter string, a record of text fields and the
 * messages shown to the operator. Incoming text is merely cut into fields, by ChannelFromParams
 * directly or after ParseMr, and is not judged at that point. Judgement comes in
 * MemoryWriteCommand, which joins the fields into a command only when ValidateChannel finds no
 * fault. The lookups and converters around them keep no state and supply texts for single fields.
 */
#include "MemoryChannel.h"

#include "QORpktMemories.h"

#include <algorithm>

namespace radiotools {

namespace {

// Empty text is not a number here. Callers test this before digitsValue, which does no checking of
// its own.
bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Value of a digit-only text (at most 11 digits, so it fits).
int64_t digitsValue(std::string_view s) {
    int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// Both limits are inclusive. The field's width is not repeated here but taken from
// kMemFieldWidths.
struct NumericRule {
    MemField field;
    int64_t min, max;
};

// Fields checked as plain numbers of their exact width. Tone and CTCSS "00"
// stand for "no tone chosen" in what the tools write for an unset row.
constexpr std::array<NumericRule, 13> kNumericRules = {{
    {MemField::Rx, 0, 1},
    {MemField::Bank, 0, 2},
    {MemField::Channel, 0, 99},
    {MemField::Lockout, 0, 1},
    {MemField::ToneType, 0, 3},
    {MemField::ToneNumber, 0, kToneCount},
    {MemField::Ctcss, 0, kToneCount},
    {MemField::Dcs, 0, kDcsCount - 1},
    {MemField::Reverse, 0, 1},
    {MemField::Shift, 0, 3},
    {MemField::Offset, 0, 999'999'999},
    {MemField::Step, 0, 9},
    {MemField::Group, 0, 9},
}};

// Digits are tested first, then width, then range, so digitsValue sees only short digit texts. For
// Channel, "7" fails on width while "07" passes as 7.
std::optional<MemRefusal> checkNumeric(const TMemoryChannel& ch, const NumericRule& rule) {
    const std::string& v = ch[rule.field];
    const size_t width = size_t(kMemFieldWidths[size_t(rule.field)]);
    if (!allDigits(v)) return MemRefusal{rule.field, v.empty() ? "missing" : "not a number"};
    if (v.size() != width) return MemRefusal{rule.field, "must have " + std::to_string(width) + " digits"};
    const int64_t n = digitsValue(v);
    if (n < rule.min || n > rule.max)
        return MemRefusal{rule.field, "out of range " + std::to_string(rule.min) + "-" + std::to_string(rule.max)};
    return std::nullopt;
}

// None gives an empty text, which FreqField::ok() reads as success. The return after the switch
// covers a value outside the listed cases.
std::string freqErrorText(zent::FreqError e, zent::FreqRange range) {
    switch (e) {
    case zent::FreqError::None: return {};
    case zent::FreqError::Empty: return "no frequency";
    case zent::FreqError::NotANumber: return "not a number";
    case zent::FreqError::TooFine: return "finer than 1 Hz";
    case zent::FreqError::OutOfRange:
        return "outside " + HzFieldToMhz(zent::hzToParam(range.minHz)) + "-" +
               HzFieldToMhz(zent::hzToParam(range.maxHz)) + " MHz";
    }
    return "not a number";
}

std::string toneTypeName(char d) {
    switch (d) {
    case '0': return "OFF";
    case '1': return "TONE";
    case '2': return "CTCSS";
    case '3': return "DCS";
    default: return std::string(1, d);
    }
}

// 1-based [from, from + len) of `s`, as far as `s` reaches.
std::string cut(std::string_view s, size_t from, size_t len) {
    // substr throws when its start lies past the end, so a short answer yields an empty piece
    // instead.
    if (s.size() < from) return {};
    return std::string(s.substr(from - 1, len));
}

} // namespace

const char* MemFieldName(MemField f) {
    // The order must follow MemField, whose value is the index.
    static constexpr std::array<const char*, kMemFieldCount> names = {
        "Side",  "Bank",    "Channel", "Frequency", "Mode",  "Lockout", "Tone type", "Tone number",
        "CTCSS", "DCS",     "Reverse", "Shift",     "Offset", "Step",  "Group",     "Name"};
    return names[size_t(f)];
}

// Nothing is padded here. The string reaches its full 47 characters only if every field has its
// full width; a four-character name gives 43.
std::string TMemoryChannel::params() const {
    std::string s;
    s.reserve(kMemParamLength);
    for (const auto& f : fields) s += f;
    return s;
}

// Bank "1" and channel "05" give 105. Wrong widths give -1 as well, so a half-filled record cannot
// match a real channel number.
int TMemoryChannel::number() const {
    const std::string& b = (*this)[MemField::Bank];
    const std::string& c = (*this)[MemField::Channel];
    if (b.size() != 1 || c.size() != 2 || !allDigits(b) || !allDigits(c)) return -1;
    return int(digitsValue(b) * 100 + digitsValue(c));
}

// A frequency field that cannot be read counts as empty too.
bool TMemoryChannel::isEmpty() const {
    const auto hz = zent::paramToHz((*this)[MemField::Frequency]);
    return !hz || *hz <= 1;
}

TMemoryChannel ChannelFromParams(std::string_view params) {
    TMemoryChannel ch;
    size_t pos = 0;
    // Stops when the text runs out. Ten characters fill Rx, Bank, Channel and six digits of
    // Frequency; the later fields stay empty and are left for ValidateChannel to refuse.
    for (int i = 0; i < kMemFieldCount && pos < params.size(); ++i) {
        // The name takes the rest, so that a longer line is refused by the
        // check instead of being cut silently.
        const size_t w = i + 1 == kMemFieldCount ? std::string_view::npos : size_t(kMemFieldWidths[size_t(i)]);
        ch.fields[size_t(i)] = std::string(params.substr(pos, w));
        pos += ch.fields[size_t(i)].size();
    }
    return ch;
}

std::optional<TMemoryChannel> ChannelFromAnswer(std::string_view answer) {
    const auto mr = radio::ParseMr(answer);
    if (!mr) return std::nullopt;
    return ChannelFromParams(mr->params);
}

std::string MemRefusal::text() const { return std::string(MemFieldName(field)) + ": " + reason; }

// Returns the first fault in field order. The numeric rules leave out Frequency, Mode and Name, so
// they run in two passes around the first two, and the name comes last.
std::optional<MemRefusal> ValidateChannel(const TMemoryChannel& ch, zent::FreqRange range) {
    for (const auto& rule : kNumericRules)
        if (rule.field < MemField::Frequency)
            if (auto r = checkNumeric(ch, rule)) return r;

    const std::string& f = ch[MemField::Frequency];
    if (!allDigits(f)) return MemRefusal{MemField::Frequency, f.empty() ? "missing" : "not a number"};
    if (f.size() != 11) return MemRefusal{MemField::Frequency, "must have 11 digits"};
    const int64_t hz = digitsValue(f);
    // 0 and 1 skip the range test because they mark an empty channel, which may be written.
    if (hz > 1 && (hz < range.minHz || hz > range.maxHz))
        return MemRefusal{MemField::Frequency, freqErrorText(zent::FreqError::OutOfRange, range)};

    const std::string& m = ch[MemField::Mode];
    if (m.size() != 1 || std::string_view("01234579").find(m[0]) == std::string_view::npos)
        return MemRefusal{MemField::Mode, m.empty() ? "missing" : "no such mode"};

    for (const auto& rule : kNumericRules)
        if (rule.field > MemField::Mode)
            if (auto r = checkNumeric(ch, rule)) return r;

    const std::string& name = ch[MemField::Name];
    if (name.size() > 8) return MemRefusal{MemField::Name, "longer than 8 characters"};
    // A ";" would end the command early. Bytes above 0x7e are refused whether char is signed or
    // not: they are then either negative, and so below 0x20, or too large.
    for (char c : name) {
        if (c == ';') return MemRefusal{MemField::Name, "contains \";\""};
        if (c < 0x20 || c > 0x7e) return MemRefusal{MemField::Name, "contains a character the radio cannot show"};
    }
    return std::nullopt;
}

MwCommand MemoryWriteCommand(const TMemoryChannel& ch, zent::FreqRange range) {
    MwCommand r;
    r.refusal = ValidateChannel(ch, range);
    // On refusal the command stays empty, so a caller that overlooks the refusal has no text to
    // send.
    if (!r.refusal) r.command = "MW" + ch.params() + ";";
    return r;
}

std::string MemoryReadRequest(int bank, int channel) {
    if (bank < 0 || bank > 2 || channel < 0 || channel > 99) return {};
    return radio::MemoryReadCommand(bank, channel);
}

// ---- tables -------------------------------------------------------------------------

const std::array<const char*, kToneCount>& ToneFrequencies = radio::kToneTexts;

std::optional<int> ToneNumberOfHz(std::string_view hzText) { return radio::ToneNumber(hzText); }

// The position is what the DCS field stores: "023" is 0 and "032" is 4. Reordering or inserting
// entries would change the code that stored channels mean.
const std::array<const char*, kDcsCount> DcsCodes = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071", "072", "073",
    "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145", "152", "155", "156", "162",
    "165", "172", "174", "205", "212", "223", "225", "226", "243", "244", "245", "246", "251", "252", "255",
    "261", "263", "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343", "346", "351",
    "356", "364", "365", "371", "411", "412", "413", "423", "431", "432", "445", "446", "452", "454", "455",
    "462", "464", "465", "466", "503", "506", "516", "523", "526", "532", "546", "565", "606", "612", "624",
    "627", "631", "632", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

// Compares the exact text, so "23" is not found while "023" is.
std::optional<int> DcsIndexOfCode(std::string_view code) {
    for (int i = 0; i < kDcsCount; ++i)
        if (code == DcsCodes[size_t(i)]) return i;
    return std::nullopt;
}

std::string ModeName(char digit) { return radio::MemoryModeText(digit); }

std::optional<std::string> OffsetFieldFromKhz(std::string_view khz) {
    // Six digits plus the three zeros that turn kHz into Hz make nine, so the padding count below
    // cannot go under zero. "5000" becomes "5000000" and then "005000000".
    if (!allDigits(khz) || khz.size() > 6) return std::nullopt;
    std::string s = std::string(khz) + "000";
    return std::string(9 - s.size(), '0') + s;
}

std::string SevenCharName(std::string_view name) {
    // A longer name loses its end without a message; an empty one becomes seven blanks.
    std::string s(name.substr(0, 7));
    s.resize(7, ' ');
    return s;
}

// ---- frequencies --------------------------------------------------------------------

FreqField FreqFieldFromMhz(std::string_view text, zent::FreqRange range) {
    std::string t(text);
    std::replace(t.begin(), t.end(), ',', '.');
    const zent::FreqResult r = zent::parseMhzText(t, range);
    // A failed parse leaves the field empty and fills only the error, so ok() must be asked before
    // the field is used.
    if (!r) return {{}, freqErrorText(r.error, range)};
    return {zent::hzToParam(r.hz), {}};
}

std::string HzFieldToMhz(std::string_view field) {
    const auto hz = zent::paramToHz(field);
    return hz ? zent::hzToMhzText(*hz, 0) : std::string(field);
}

// ---- confirmation -------------------------------------------------------------------

std::string MemoryContentsText(std::string_view a) {
    // Positions count from 1 over the whole answer, "MR" included: the side is 3, the bank 4, the
    // channel 5-6 and the frequency 7-17. They follow kMemFieldWidths and must change with it.
    const std::string mode = cut(a, 18, 1);
    const std::string tone = cut(a, 20, 1);
    std::string s = "  Mem.Bank: " + cut(a, 4, 1) + "  Ch.No.: " + cut(a, 5, 2) + "  Freq.: " +
                    HzFieldToMhz(cut(a, 7, 11)) + " Mhz" + "  Mode: " + (mode.empty() ? "" : ModeName(mode[0])) +
                    "  LockOut: " + cut(a, 19, 1) + "  Tone: " + (tone.empty() ? "" : toneTypeName(tone[0])) +
                    "  Mem. Name: " + cut(a, 42, 8);
    // With a seven-character name, the eight characters cut from 42 end in the answer's ";", and
    // this removes it. The labels keep the string from ever being empty here.
    s.pop_back();
    return s;
}

std::string ChangeContentsQuestion(std::string_view answer) {
    return "Current contents:" + MemoryContentsText(answer) + " .  Change contents?";
}

} // namespace radiotools
