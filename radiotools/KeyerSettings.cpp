/*
 * Turns form selections and plain numbers into command texts and memory fields, with no state kept
 * between calls. BuildKeyerChannel does the main work: it checks the form, lets DefaultOffsetKhz
 * replace the typed offset, and only then fills the record. The keyer file check and the two
 * command builders stand on their own.
 */
#include "KeyerSettings.h"

#include <algorithm>
#include <cstdio>

namespace radiotools {

namespace {

// Longer than any message (24) or name the window keeps, with room for
// files written by hand with trailing blanks.
constexpr size_t kLongestKeyerLine = 80;

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

} // namespace

// Stops at the first fault and counts lines from 1 in the message. An empty list has no problem.
std::optional<std::string> KeyerFileProblem(const std::vector<std::string>& lines) {
    const size_t n = std::min(lines.size(), size_t(kKeyerFileLines));
    for (size_t i = 0; i < n; ++i) {
        const std::string& l = lines[i];
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        if (l.size() > kLongestKeyerLine) return where + "longer than " + std::to_string(kLongestKeyerLine) + " characters";
        // Read as unsigned, a byte such as 0xE4 is 228 and passes; as a signed char it would be
        // negative and count as a control character.
        for (unsigned char c : l) {
            if (c < 0x20 || c == 0x7f) return where + "control characters";
            if (c == ';') return where + "\";\" is not a keyer character";
        }
    }
    return std::nullopt;
}

std::string BreakInCommand(int ms) {
    char buf[16];
    // %04d only sets a minimum width, so the clamp is what holds the command to four digits: 12000
    // gives "SD9999;" and -5 gives "SD0000;".
    std::snprintf(buf, sizeof buf, "SD%04d;", std::clamp(ms, 0, 9999));
    return buf;
}

// Out-of-range numbers are pulled in, not refused: 7 gives "LM3;", and -1 gives "LM0;", the stop
// command.
std::string CwMemoryCommand(int memory) { return "LM" + std::to_string(std::clamp(memory, 0, 3)) + ";"; }

// Works on whole MHz with both ends included, so 440.9 MHz arrives as 440 and still gets "5000".
std::optional<std::string> DefaultOffsetKhz(long long mhz, bool writing) {
    if (mhz < 56) return "0";
    if (mhz >= 143 && mhz <= 149) return "600";
    if (mhz >= 432 && mhz <= 440) return "5000";
    if (writing && mhz >= 1240 && mhz <= 1300) return "20000";
    return std::nullopt;
}

KeyerChannel BuildKeyerChannel(const KeyerChannelForm& f, zent::FreqRange range) {
    KeyerChannel out;
    out.offsetKhz = f.offsetKhz;
    // Returns a copy of the result as it stands, so a refusal also carries the offset settled so
    // far.
    auto refuse = [&out](std::string why) {
        out.error = std::move(why);
        return out;
    };
    if (f.bank < 0 || f.bank > 2 || f.channel < 0 || f.channel > 99) return refuse("No such memory channel.");
    const FreqField freq = FreqFieldFromMhz(f.freqText, range);
    if (!freq.ok()) return refuse("RX Freq. \"" + f.freqText + "\": " + freq.error + ".");
    // After freq.ok() the field holds digits only, so stoll can read it. 145.5 MHz is 145500000
    // Hz, which divides to 145 and sets the offset to "600" over whatever was typed.
    const long long hz = std::stoll(freq.field);
    if (const auto offset = DefaultOffsetKhz(hz / 1'000'000, true)) out.offsetKhz = *offset;
    const auto offsetField = OffsetFieldFromKhz(out.offsetKhz);
    if (!offsetField) return refuse("offset error: \"" + out.offsetKhz + "\" kHz is no offset the radio keeps.");
    if (f.modeIndex < 0 || f.modeIndex >= int(kKeyerModeDigits.size())) return refuse("Choose a mode.");
    if (f.shiftIndex < 0 || f.shiftIndex >= int(kKeyerShiftDigits.size())) return refuse("Choose a shift.");
    if (f.stepIndex < 0 || f.stepIndex >= int(kKeyerStepNames.size())) return refuse("Choose a step.");
    if (f.toneKind < 0 || f.toneKind > 3) return refuse("Choose Off, Tone, CTCSS or DCS.");
    // Only the list belonging to the chosen tone kind must have a selection; the others may stay
    // at -1.
    if (f.toneKind == 1 && (f.toneIndex < 0 || f.toneIndex >= kToneCount)) return refuse("Choose a tone.");
    if (f.toneKind == 2 && (f.ctcssIndex < 0 || f.ctcssIndex >= kToneCount)) return refuse("Choose a CTCSS tone.");
    if (f.toneKind == 3 && (f.dcsIndex < 0 || f.dcsIndex >= kDcsCount)) return refuse("Choose a DCS code.");
    if (f.group < 0 || f.group > 9) return refuse("The memory group is 0-9.");

    TMemoryChannel& c = out.channel;
    c[MemField::Rx] = "0";
    c[MemField::Bank] = std::to_string(f.bank);
    c[MemField::Channel] = twoDigits(f.channel);
    c[MemField::Frequency] = freq.field;
    c[MemField::Mode] = std::string(1, kKeyerModeDigits[size_t(f.modeIndex)]);
    c[MemField::Lockout] = f.lockout ? "1" : "0";
    c[MemField::ToneType] = std::to_string(f.toneKind);
    // Tone numbers start at 1, so list index 7 is written as "08". An unused tone field still
    // needs two digits and gets "01". The DCS field below takes its index unchanged.
    c[MemField::ToneNumber] = f.toneKind == 1 ? twoDigits(f.toneIndex + 1) : "01";
    c[MemField::Ctcss] = f.toneKind == 2 ? twoDigits(f.ctcssIndex + 1) : "01";
    char dcs[8];
    std::snprintf(dcs, sizeof dcs, "%03d", f.toneKind == 3 ? f.dcsIndex : 0);
    c[MemField::Dcs] = dcs;
    // Reverse is kept only above 29 MHz; at exactly 29000000 Hz the field is "0" even when the box
    // is ticked.
    c[MemField::Reverse] = f.reversed && hz > 29'000'000 ? "1" : "0";
    c[MemField::Shift] = std::string(1, kKeyerShiftDigits[size_t(f.shiftIndex)]);
    c[MemField::Offset] = *offsetField;
    c[MemField::Step] = "0" + std::to_string(f.stepIndex);
    c[MemField::Group] = std::to_string(f.group);
    c[MemField::Name] = SevenCharName(f.name);
    return out;
}

} // namespace radiotools
