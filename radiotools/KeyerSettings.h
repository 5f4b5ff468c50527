#pragma once
// The keyer window's texts without Qt: its keyer file, the commands of its CW
// settings that are not menu items, and the memory channel its form builds.
#include "MemoryChannel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radiotools {

// ---- ZENTcw.cfg ------------------------------------------------------------------

// Lines 1-6 the messages A-F, lines 7-12 their names.
inline constexpr int kKeyerFileLines = 12;

// Why the file's lines cannot be the keyer's texts, or nothing when they can:
// a line with control characters or ";" (the file is not a keyer file or is
// damaged) or a line longer than any message or name could be. Lines beyond
// the twelfth are not looked at; fewer lines are fine (the rest read empty).
std::optional<std::string> KeyerFileProblem(const std::vector<std::string>& lines);

// ---- CW settings -------------------------------------------------------------------

// "SD" + the break-in delay in ms with four digits + ";" (50 -> "SD0050;").
std::string BreakInCommand(int ms);
// "LM1;" .. "LM3;" records the radio's CW memory 1-3; "LM0;" stops.
std::string CwMemoryCommand(int memory);

// ---- the memory form ---------------------------------------------------------------

// The offset in kHz the form proposes for a frequency of `mhz` whole MHz:
// below 56 "0", 143-149 "600", 432-440 "5000", and when writing also
// 1240-1300 "20000"; nothing where the operator's offset stays.
std::optional<std::string> DefaultOffsetKhz(long long mhz, bool writing);

// What the form holds, as indexes of its lists (-1 for no selection).
struct KeyerChannelForm {
    int bank = 0, channel = 0, group = 0;
    std::string freqText;       // MHz
    int modeIndex = 0;          // kKeyerModeNames
    bool lockout = false;
    int toneKind = 0;           // 0 off, 1 tone, 2 CTCSS, 3 DCS
    int toneIndex = -1, ctcssIndex = -1, dcsIndex = -1;
    std::string offsetKhz;
    bool reversed = false;
    int shiftIndex = 0;         // kKeyerShiftNames
    int stepIndex = 0;          // kKeyerStepNames
    std::string name;
};

struct KeyerChannel {
    TMemoryChannel channel;
    std::string offsetKhz;      // the offset the form shows afterwards
    std::string error;          // why nothing can be written
    bool ok() const { return error.empty(); }
};

// The record the form writes: the receive frequency (exact, within `range`),
// the default offset for its band, the mode, tone and shift digits, the
// 7-character name. An offset that does not fit nine digits, a frequency
// that is not one the radio tunes, or a selection missing from a list stops
// the write with the reason.
KeyerChannel BuildKeyerChannel(const KeyerChannelForm& form, zent::FreqRange range = zent::kTs2000CatRange);

} // namespace radiotools
