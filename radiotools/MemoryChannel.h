#pragma once
// One radio memory channel as the memory tools hold it: 16 fixed-width
// decimal text fields in the order of the MR answer, never converted to
// numbers for storage. Beside it the value tables the tools offer (tones, DCS
// codes, modes, shifts, steps, offsets), the exact frequency conversions, the
// confirmation text, and the one check every MW command passes before it is
// written. Standard C++ only, no state.
#include "FreqText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace radiotools {

// ---- the record --------------------------------------------------------------------

enum class MemField : int {
    Rx, Bank, Channel, Frequency, Mode, Lockout, ToneType, ToneNumber,
    Ctcss, Dcs, Reverse, Shift, Offset, Step, Group, Name,
};
inline constexpr int kMemFieldCount = 16;
// Widths in table order; the name is "up to" its width. They add up to 47.
inline constexpr std::array<int, kMemFieldCount> kMemFieldWidths = {1, 1, 2, 11, 1, 1, 1, 2, 2, 3, 1, 1, 9, 2, 1, 8};
inline constexpr int kMemParamLength = 47;

// The field's name as messages show it ("Frequency", "Tone number" ...).
const char* MemFieldName(MemField f);

struct TMemoryChannel {
    std::array<std::string, kMemFieldCount> fields;

    std::string& operator[](MemField f) { return fields[size_t(f)]; }
    const std::string& operator[](MemField f) const { return fields[size_t(f)]; }

    // The fields joined without separators (the parameter string).
    std::string params() const;
    // Bank * 100 + channel (0-299), or -1 when those fields are not digits.
    int number() const;
    // The radio marks an unused channel with frequency 0 (or 1).
    bool isEmpty() const;
};

// Cuts a parameter string (as it follows "MR" or "MW", without ";") into the
// 16 fields as far as the text reaches; the name takes all the rest (the
// check refuses more than 8 characters). Used for .2k0 lines and sheet rows.
TMemoryChannel ChannelFromParams(std::string_view params);

// A whole MR answer ("MR" ... ";") through the main window's MR parser;
// nothing when it is not an MR answer.
std::optional<TMemoryChannel> ChannelFromAnswer(std::string_view answer);

// ---- the check before every write ---------------------------------------------------

struct MemRefusal {
    MemField field;
    std::string reason;   // "not a number", "out of range 0-2", ...
    // "Bank: out of range 0-2"
    std::string text() const;
};

// Numeric fields must be digits of their exact width and in range; the
// frequency is 0 or 1 (empty channel) or a frequency the radio tunes; the name
// holds at most 8 printable characters and never ";".
std::optional<MemRefusal> ValidateChannel(const TMemoryChannel& ch,
                                          zent::FreqRange range = zent::kTs2000CatRange);

// "MW" + parameter string + ";" after the check; `refusal` is set and
// `command` empty when the check fails.
struct MwCommand {
    std::string command;
    std::optional<MemRefusal> refusal;
    bool ok() const { return !refusal; }
};
MwCommand MemoryWriteCommand(const TMemoryChannel& ch, zent::FreqRange range = zent::kTs2000CatRange);

// "MR0" + bank + two-digit channel + ";"; empty for a bank outside 0-2 or a
// channel outside 0-99 (no request ever names channel "100").
std::string MemoryReadRequest(int bank, int channel);

// ---- value tables ------------------------------------------------------------------

// Tone and CTCSS numbers 01-39 index this table (Hz texts, "67.0" ... "1750").
inline constexpr int kToneCount = 39;
extern const std::array<const char*, kToneCount>& ToneFrequencies;
// The tone number (1-39) of a frequency text in Hz ("88.5" -> 8); nothing for
// a text that is not a number or a tone the radio does not have.
std::optional<int> ToneNumberOfHz(std::string_view hzText);

// DCS index 000-103 -> code ("023" ... "754"). The DCS field holds the index.
inline constexpr int kDcsCount = 104;
extern const std::array<const char*, kDcsCount> DcsCodes;
std::optional<int> DcsIndexOfCode(std::string_view code);

// Mode digit -> "LSB", "USB", "CW", "FM", "AM", "FSK", "FSK-R"; another digit as it is.
std::string ModeName(char digit);
// The sheet's mode list: position p writes digit p + 1.
inline constexpr std::array<const char*, 6> kSheetModeNames = {"LSB", "USB", "CW", "FM", "AM", "FSK"};
// The keyer's mode list USB, LSB, CW, FM, AM, FSK, FSK-R and the digits it writes.
inline constexpr std::array<const char*, 7> kKeyerModeNames = {"USB", "LSB", "CW", "FM", "AM", "FSK", "FSK-R"};
inline constexpr std::array<char, 7> kKeyerModeDigits = {'2', '1', '3', '4', '5', '6', '9'};

// Shift digit d is kSheetShiftNames[d].
inline constexpr std::array<const char*, 4> kSheetShiftNames = {"SIMPLEX", "SHIFT +", "SHIFT -", "E-types"};
// The keyer's shift group and the digits it writes (Simplex and Split both "0").
inline constexpr std::array<const char*, 4> kKeyerShiftNames = {"Simplex", "Split", "Plus +", "Minus -"};
inline constexpr std::array<char, 4> kKeyerShiftDigits = {'0', '0', '1', '2'};

// The keyer's step list; entry i writes "0" + i.
inline constexpr std::array<const char*, 4> kKeyerStepNames = {"1.0 kHz", "2.5 kHz", "5 .0 kHz", "10 kHz"};

// The offsets the sheet's picker offers, as ready 9-digit fields.
inline constexpr std::array<const char*, 5> kOffsetChoices = {"000000000", "000600000", "005000000", "020000000",
                                                              "200000000"};
// An offset typed in whole kHz as the 9-digit Hz field ("600" -> "000600000");
// nothing for a text that is not digits or does not fit nine digits.
std::optional<std::string> OffsetFieldFromKhz(std::string_view khz);

// A name cut or filled with blanks to exactly 7 characters.
std::string SevenCharName(std::string_view name);

// ---- frequencies --------------------------------------------------------------------

// A frequency typed in MHz ("14.195", also "14,195") as the 11-digit Hz field,
// read digit by digit (no floating point). On refusal `field` is empty and
// `error` says why ("not a number", "finer than 1 Hz", "outside ...").
struct FreqField {
    std::string field;
    std::string error;
    bool ok() const { return error.empty(); }
};
FreqField FreqFieldFromMhz(std::string_view text, zent::FreqRange range = zent::kTs2000CatRange);

// "00014195000" -> "14.195", "00014000000" -> "14"; a field that is not a
// number comes back as it is.
std::string HzFieldToMhz(std::string_view field);

// ---- confirmation -------------------------------------------------------------------

// From a whole answer ("MR" ... ";"): "  Mem.Bank: 0  Ch.No.: 05  Freq.: 14.195 Mhz
// Mode: USB  LockOut: 0  Tone: OFF  Mem. Name: TEST   " with its last character removed.
std::string MemoryContentsText(std::string_view answer);
// "Current contents:" + MemoryContentsText + " .  Change contents?"
std::string ChangeContentsQuestion(std::string_view answer);

} // namespace radiotools
