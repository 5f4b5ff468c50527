/*
 * Builds complete radio command strings from typed text, loaded list lines and control positions;
 * nothing here sends them. Frequency text goes through parseEntry, which yields hertz or an error,
 * and why() words that error for the operator. A Built result carries either a command or a
 * message, so callers test ok() before using it. ParseQuickList passes loaded lines through the
 * same builders as typed entries, so both obey the same limits.
 */
#include "MoreInputCommands.h"

#include "FreqText.h"
#include "QORpktAnswers.h"
#include "QORpktMainHelpers.h"

#include <cctype>

namespace radiotools {

namespace {

// Longest frequency text accepted, counted after trimming. parseEntry and ParseQuickList share it,
// so a list line and a typed entry are cut off at the same length.
constexpr size_t kLongestEntry = 16;

// The casts matter: isspace is undefined for a negative char, which a non-ASCII byte can be where
// char is signed. Text of blanks alone comes back empty.
std::string trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

std::string pad(int v, int width) { return radio::ZeroPad(std::to_string(v), width); }

// Typed entries may use the decimal comma; the converter reads ".".
zent::FreqResult parseEntry(std::string_view text, zent::FreqRange range) {
    // Trimming comes before the length test, so surrounding blanks do not count towards the limit.
    std::string t = trimmed(text);
    // Reported as NotANumber, which why() words through its default branch.
    if (t.size() > kLongestEntry) return {0, zent::FreqError::NotANumber};
    // A comma is a decimal mark here and not a thousands separator: "145,500" is read as 145.500
    // MHz.
    for (char& c : t)
        if (c == ',') c = '.';
    return zent::parseMhzText(t, range);
}

// Call it for a failed result only. `range` is wording alone, so it has to be kept in step with
// the FreqRange the caller gave to parseEntry.
std::string why(const zent::FreqResult& r, std::string_view text, const char* range) {
    const std::string t = trimmed(text);
    switch (r.error) {
    case zent::FreqError::Empty: return "No frequency given.";
    case zent::FreqError::OutOfRange: return "\"" + t + "\" MHz is outside " + range + ".";
    case zent::FreqError::TooFine: return "\"" + t + "\" is finer than one hertz.";
    default: return "\"" + t + "\" is not a frequency in MHz.";
    }
}

// The upper ends stop one hertz short of the round figure in the messages: an entry of 450 gives
// 450'000'000 Hz, which is above 449'999'999 and is refused.
constexpr zent::FreqRange kMainTs2000{30'000, 449'999'999};
constexpr zent::FreqRange kSub{100'000'000, 519'999'999};

} // namespace

// The frequency is judged before the receiver, so with memory selected a bad entry is still
// reported as a bad entry. For receiver 0, "145,5" becomes 145'500'000 Hz and the command
// "FA00145500000;".
Built MainVfoCommand(std::string_view mhzText, int receiverIndex, bool ts480) {
    const zent::FreqRange range = ts480 ? zent::kTs480CatRange : kMainTs2000;
    const zent::FreqResult r = parseEntry(mhzText, range);
    if (!r) return {{}, why(r, mhzText, ts480 ? "30 kHz - 60 MHz" : "30 kHz - 450 MHz")};
    if (receiverIndex != 0 && receiverIndex != 1) return {{}, "Select VFO A or VFO B first: the receiver is on memory."};
    return {(receiverIndex == 0 ? "FA" : "FB") + zent::hzToParam(r.hz) + ";", {}};
}

Built SubReceiverCommand(std::string_view mhzText) {
    const zent::FreqResult r = parseEntry(mhzText, kSub);
    if (!r) return {{}, why(r, mhzText, "100 - 520 MHz")};
    return {"FC" + zent::hzToParam(r.hz) + ";", {}};
}

QuickList ParseQuickList(const std::vector<std::string>& lines, bool sub) {
    QuickList list;
    // Blank lines at the end are dropped first and are no problem; QuickListFileText writes one
    // itself to close the list.
    size_t end = lines.size();
    while (end > 0 && trimmed(lines[end - 1]).empty()) --end;
    for (size_t i = 0; i < end; ++i) {
        const std::string line = trimmed(lines[i]);
        // Numbered by position in the file, with skipped lines counted, so the operator can find
        // the line in an editor.
        const std::string at = "line " + std::to_string(i + 1) + ": ";
        if (line.empty()) {
            list.problems.push_back(at + "empty");
            continue;
        }
        // Tested ahead of the builder so that the message gives the length as the cause;
        // parseEntry would only call the text no frequency.
        if (line.size() > kLongestEntry) {
            list.problems.push_back(at + "longer than " + std::to_string(kLongestEntry) + " characters");
            continue;
        }
        // A trial build: only its success or error is used. Main lists are judged by the wider
        // TS-2000 range, and index 0 merely avoids the refusal for memory mode.
        const Built b = sub ? SubReceiverCommand(line) : MainVfoCommand(line, 0, false);
        if (!b.ok()) {
            list.problems.push_back(at + b.error);
            continue;
        }
        // Keeps the trimmed text as typed, decimal comma included, and not the command, so the
        // command has to be built again when the entry is used.
        list.entries.push_back(line);
    }
    return list;
}

std::string QuickListFileText(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& e : entries) text += e + "\r\n";
    return text + "\r\n";
}

std::string SquelchCommand(bool sub, int v) { return std::string("SQ") + (sub ? "1" : "0") + pad(v, 3) + ";"; }
std::string BeatCancelCommand(int v) { return "BP" + pad(v, 3) + ";"; }
std::string NoiseBlankerCommand(int v) { return "NL" + pad(v == 0 ? 1 : v, 3) + ";"; }
// Any value from 10 up gives the bare "RL;" without digits; 9 gives "RL09;".
std::string NoiseReductionCommand(int v) { return v >= 10 ? std::string("RL;") : "RL" + pad(v, 2) + ";"; }
std::string AgcCommand(int v) { return "GT" + pad(v, 3) + ";"; }
std::string AutoNotchCommand(int v) { return "AL00" + std::to_string(v) + ";"; }
// Everything up to 5 counts as zero, so 3 sends "AG1000;" while 6 sends "AG1006;".
std::string SubGainCommand(int v) { return "AG1" + pad(v <= 5 ? 0 : v, 3) + ";"; }
std::string PlaybackChannelCommand(int v) { return "PB" + std::to_string(v) + ";"; }

// The steps are uneven, so the value is looked up: index 4 gives "AG1045;". An index outside the
// table gives an empty string, which the caller must not take for a command.
std::string SubVolumeCommand(int index) {
    static const char* const steps[] = {"001", "010", "020", "030", "045", "055",
                                        "065", "090", "100", "125", "160", "240"};
    if (index < 0 || index >= int(std::size(steps))) return {};
    return std::string("AG1") + steps[index] + ";";
}

std::optional<std::string> CheckedCallsign(std::string_view text) {
    std::string t = trimmed(text);
    if (t.size() < 3 || t.size() > 9) return std::nullopt;
    // Each character is raised to upper case before it is tested, so lower-case input is accepted:
    // " ab/1 " gives "AB/1".
    for (char& c : t) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '-') return std::nullopt;
    }
    return t;
}

const std::vector<std::string>& SkyCommandTones() {
    static const std::vector<std::string> tones = {
        "67.0",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",  "94.8",
        "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8",
        "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9", "186.2",
        "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3"};
    return tones;
}

// "146.52 " holds a trailing blank. parseEntry trims it, but an exact text comparison has to
// include it.
const std::vector<std::string>& TwoMetreChannels() {
    static const std::vector<std::string> channels = {
        "146.400", "146.415", "146.43",  "146.445", "146.46",  "146.475", "146.49",  "146.505",
        "146.52 ", "146.535", "146.55",  "146.565", "146.58",  "147.42",  "147.435", "147.45",
        "147.465", "147.48",  "147.495", "147.51",  "147.525", "147.54",  "147.555", "147.57"};
    return channels;
}

const std::vector<std::string>& SeventyCmChannels() {
    static const std::vector<std::string> channels = [] {
        std::vector<std::string> c;
        // Stepped in whole hertz so no rounding builds up; 12.5 kHz steps need four decimals of a
        // MHz. The last one, i = 21, is 445'912'500 + 262'500 = 446'175'000 Hz.
        for (int i = 0; i < 22; ++i) c.push_back(zent::hzToMhzText(445'912'500 + 12'500LL * i, 4));
        return c;
    }();
    return channels;
}

int AutoModeLastChannel(int band) { return band == 0 ? 28 : 8; }

std::string AutoModeQuery(int band, int channel) { return "AS" + std::to_string(band) + pad(channel, 2) + ";"; }

// Checks run in the order band, channel, frequency, mode, and only the first failure is reported.
// Band and channel are inserted as typed digits, so the channel's leading zero survives: band 1,
// channel "03" and "14,1" give "AS10300014100000", then the mode digit and ";".
Built AutoModeWriteCommand(std::string_view band, std::string_view channel, std::string_view mhz,
                           std::string_view modeName) {
    const std::string b = trimmed(band), ch = trimmed(channel);
    if (b.size() != 1 || b[0] < '0' || b[0] > '3') return {{}, "The band must be a digit 0-3."};
    if (ch.size() != 2 || !std::isdigit(static_cast<unsigned char>(ch[0])) ||
        !std::isdigit(static_cast<unsigned char>(ch[1])))
        return {{}, "The channel must be two digits."};
    const zent::FreqResult f = parseEntry(mhz, zent::kTs2000CatRange);
    if (!f) return {{}, why(f, mhz, "30 kHz - 1300 MHz")};
    const int mode = radio::AutoModeDigit(trimmed(modeName));
    if (mode < 0) return {{}, "\"" + trimmed(modeName) + "\" is no mode (LSB, USB, CW, FM, AM, FSK, CW-R, FSK-R)."};
    return {"AS" + b + ch + zent::hzToParam(f.hz) + std::to_string(mode) + ";", {}};
}

} // namespace radiotools
