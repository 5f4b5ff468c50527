#pragma once
// The radio's memory channels, the external memories and the repeater sheet
// without Qt: the MR answer layout (the memory tools read the same fields),
// the texts the memory grid shows, and the commands a row of the external
// memories or of the repeater sheet turns into. No state.
#include "FreqText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace radio {

// ---- MR: one memory channel ------------------------------------------------------

// 1-based positions of the whole answer "MR...;" (50 characters):
//   3 read selector, 4 bank, 5-6 channel, 7-17 frequency in Hz, 18 mode,
//   19 lockout, 20 tone type, 21-22 tone number, 23-24 CTCSS number,
//   25-27 DCS code, 28 reverse, 29 shift, 30-38 offset in Hz, 39-40 step,
//   41 memory group, 42-49 name, 50 ";".
inline constexpr int kMrLength = 50;

struct MrAnswer {
    char selector = '0';
    int bank = 0;             // 0-9 as sent; the TS-2000 has 0-2
    int channel = 0;          // 0-99 within the bank
    std::string freqField;    // positions 7-17 as received
    std::optional<int64_t> freqHz;  // when the field is all digits
    char mode = 0;            // position 18; 0 when the answer is shorter
    std::string name;         // positions 42-49, as far as the answer reaches
    std::string params;       // positions 3 up to the ";": the parameter string
    bool empty() const { return freqField == "00000000000"; }
};

// "MR", selector, bank and channel digits, 19 to 50 characters (at least up
// to the mode), ";" last. A shorter answer is taken as far as it reaches
// (a missing name is empty); anything else is malformed.
std::optional<MrAnswer> ParseMr(std::string_view answer);

// "LSB", "USB", "CW", "FM", "AM", "FSK", "FSK-R" for 1-6 and 9; any other
// character as it is; 0 (no mode position) as "".
std::string MemoryModeText(char mode);

// The four cells of a memory grid row: channel, name, MHz, mode. The MHz text
// is the shortest form ("14.2") with `decimalSep` as decimal mark; a frequency
// field that is not a number shows "14.00".
struct MemoryRowCells {
    std::string channel, name, mhz, mode;
};
MemoryRowCells MemoryRowFor(const MrAnswer& a, char decimalSep = '.');

// The channel box's name: the name field when it has at least 2 characters,
// else "    ----- ".
std::string ChannelBoxName(const MrAnswer& a);

// "MR0" + bank + two-digit channel + ";" and "MC" + bank + channel + ";".
std::string MemoryReadCommand(int bank, int channel);
std::string MemorySelectCommand(int bank, int channel);

// ---- tones -------------------------------------------------------------------------

// The tone box's texts in the order of their TN numbers 01-39.
inline constexpr int kToneCount = 39;
extern const std::array<const char*, kToneCount> kToneTexts;

// The TN number (1-39) of a tone in Hz written with "." ("88.5" -> 8,
// "1750" -> 39); the value is matched to the nearest tenth of a hertz.
// Nothing for a text that is not a number or a tone the radio does not have.
std::optional<int> ToneNumber(std::string_view hzText);
// "TN" + two digits + ";".
std::string ToneCommand(int number);

// ---- the external memories -------------------------------------------------------

// The mode cell as the MD digit: "USB" 2, "LSB" 1, "CW" 3, "FM" 4, "AM" 5,
// "FSK" 6, "FSK-R" 9, another text without lower-case letters as it stands;
// an empty text or one with lower-case letters gives "2".
std::string ExtModeDigit(std::string_view text);

// A whole number 0-999 as three digits ("5" -> "005", "150" -> "150");
// nothing for any other text. Gain and power are sent in this form.
std::optional<std::string> ThreeDigitLevel(std::string_view text);

// VOX and processor cells: "ON" 1, "OFF" 0, another text without lower-case
// letters as it stands; nothing for an empty text or one with lower-case letters.
std::optional<std::string> SwitchValue(std::string_view text);

// Cells of an external-memory row cut to the widths the commands take.
struct ExtMemoryRow {
    std::string name, freq, mode, gain, vox, proc, power;
};
ExtMemoryRow CutExtMemoryRow(const std::array<std::string, 8>& cells);

// The scan's first row after `last`: the next row inside first..lastRow, the
// first row again after the last one or when `last` lies outside the range.
int NextScanRow(int last, int first, int lastRow);

// ---- the repeater sheet -----------------------------------------------------------

// The MD command of a repeater's mode cell: "LSB" 1, "USB" 2, "CW" 3, anything
// else (an empty cell too) FM.
std::string RepeaterModeCommand(std::string_view mode);

// The offset between a repeater's receive and transmit frequency, in whole
// kHz, rounded: 146.94 / 146.34 -> 600 with the transmitter below (minus).
struct RepeaterOffset {
    int khz = 0;
    int direction = 0;   // item of the offset group: 0 simplex, 1 plus, 2 minus
};
RepeaterOffset OffsetBetween(int64_t rxHz, int64_t txHz);

// "OF" + the offset in Hz as nine digits + ";" (600 kHz: "OF000600000;").
std::string OffsetCommand(int khz);

} // namespace radio
