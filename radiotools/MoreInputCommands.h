#pragma once
// The texts the Utilities window writes to the radio and the files it keeps,
// without any window: frequency entries, the quick-entry list files, the
// receive controls' commands, SKY COMMAND callsigns and the Auto Mode table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radiotools {

// A command built from typed or loaded text, or why there is none.
struct Built {
    std::string command;  // complete, with ";"
    std::string error;    // set when command is empty
    bool ok() const { return !command.empty(); }
};

// Main VFO: "FA" (receiver index 0) or "FB" (1) + the 11-digit field + ";".
// The text is MHz with "." or "," as decimal mark; TS-2000 types take
// 30 kHz up to 450 MHz, the TS-480/590 its own range. On MEM (index 2) there
// is no VFO to write.
Built MainVfoCommand(std::string_view mhzText, int receiverIndex, bool ts480);
// Sub receiver: "FC" + the 11-digit field + ";" for 100 MHz up to 520 MHz.
Built SubReceiverCommand(std::string_view mhzText);

// A quick-entry list file read back: the good entries in order, and one
// message for each line left out ("line 3: ...").
struct QuickList {
    std::vector<std::string> entries;
    std::vector<std::string> problems;
};
// `sub` selects the sub-receiver list's range. Blank lines at the end close
// the list; a blank line between entries is left out and named.
QuickList ParseQuickList(const std::vector<std::string>& lines, bool sub);
// The file text: each entry and CR LF, then one more CR LF.
std::string QuickListFileText(const std::vector<std::string>& entries);

// Receive controls (v = slider position or item index).
std::string SquelchCommand(bool sub, int v);   // "SQ0" / "SQ1" + 3 digits
std::string BeatCancelCommand(int v);          // "BP" + 3 digits
std::string NoiseBlankerCommand(int v);        // "NL" + 3 digits; 0 sends level 1
std::string NoiseReductionCommand(int v);      // "RL" + 2 digits; 10 sends "RL;"
std::string AgcCommand(int v);                 // "GT" + 3 digits
std::string AutoNotchCommand(int v);           // "AL00" + v
std::string SubGainCommand(int v);             // "AG1" + 3 digits; 5 sends "AG1000;"
std::string SubVolumeCommand(int index);       // the 12 fixed "AG1" steps; "" outside
std::string PlaybackChannelCommand(int v);     // "PB" + v

// A callsign for the radio's SKY COMMAND menu or the TNC's MYCALL: letters,
// digits, "/" and "-", 3 to 9 characters, upper case. The trimmed, upper-case
// text, or nothing when it has anything else.
std::optional<std::string> CheckedCallsign(std::string_view text);

// The 38 tones of "S. Command II Tone Freq".
const std::vector<std::string>& SkyCommandTones();
// The 2 m simplex channels and the 70 cm channels of the set-up panel.
const std::vector<std::string>& TwoMetreChannels();
const std::vector<std::string>& SeventyCmChannels();

// ---- Auto Mode -----------------------------------------------------------------------

// Channels read for a band: 00-28 on HF (band 0), 00-08 on the others.
int AutoModeLastChannel(int band);
std::string AutoModeQuery(int band, int channel);  // "AS" + band + 2 digits + ";"
// One table row written back: band digit 0-3, two-digit channel, MHz text,
// a mode name of the answers ("LSB" ... "FSK-R"). Integer hertz.
Built AutoModeWriteCommand(std::string_view band, std::string_view channel, std::string_view mhz,
                           std::string_view modeName);

} // namespace radiotools
