#pragma once
// Texts of the CW keyer, the packet-cluster spot list and the DX spot
// composer. No Qt: the window's handlers only move texts between these
// functions, the controls and the port.
#include "FreqText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radio::tools {

// The radio's keyer takes exactly 24 characters per "KY" command.
inline constexpr int kKeyerPiece = 24;
// The type-ahead buffer holds three pieces.
inline constexpr int kTypeAheadMax = 3 * kKeyerPiece;

// "KY " + text + ";", the text padded with blanks to 24. A longer text goes
// out as several commands of 24 characters (the radio refuses anything
// longer), the last one padded. An empty text is one command of blanks.
// ";", CR and LF would end the command early and become blanks.
std::vector<std::string> KeyerCommands(std::string_view text);
// The type-ahead buffer: its first 72 characters in pieces of 24; an empty
// text sends nothing.
std::vector<std::string> TypeAheadCommands(std::string_view text);
// "KS0nn;" for 10-60 words per minute; nullopt outside.
std::optional<std::string> KeyerSpeedCommand(int wpm);
// The exchange: every "%" of the pattern replaced by the serial number.
std::string ExchangeText(std::string_view pattern, int serial);

// One "PK" answer of the radio's packet-cluster tuning.
struct PkSpot {
    int64_t hz = 0;
    std::string freqText;  // MHz, as the spot list shows it ("14.02500")
    std::string call;      // the callsign field, blank-padded to 12
    std::string comment;   // 20 characters
    std::string time;      // 5 characters
    // The list line: the four fields joined by blanks, outer blanks removed.
    std::string line() const;
};
// The answer as the splitter delivers it (with "PK" and ";"); nullopt when it
// is too short or its frequency field is not 11 digits.
std::optional<PkSpot> ParsePk(std::string_view answer, char decimalSep = '.');
// MHz with the decimal separator, padded with "0" to at least 8 characters;
// the separator is always there ("14.00000", "7.025500", "144.3900").
std::string SpotFreqText(int64_t hz, char decimalSep = '.');
// The callsign of a list line (the field after the frequency), trimmed.
std::string CallOfSpotLine(std::string_view line);
// "FA"/"FB" + the line's frequency as the 11-digit field + ";"; nullopt when
// the frequency text is refused (not a number, outside `range`).
std::optional<std::string> SpotTuneCommand(std::string_view line, bool vfoB, char decimalSep, zent::FreqRange range);

// The accepted range of spots for a band item ("160" ... "2", "None").
struct BandBounds {
    int64_t lowHz;
    int64_t highHz;
};
BandBounds BandBoundsOf(std::string_view item);
inline constexpr BandBounds kAllBands{1'800'000, 1'300'000'000};
// The bound as its label shows it, without unit: "1.8", "14", "1300".
std::string BoundText(int64_t hz);
// Bounds are whole hertz, so a spot exactly on a band edge is inside.
inline bool InBounds(int64_t hz, int64_t lowHz, int64_t highHz) { return lowHz <= hz && hz <= highHz; }

// The DX spot composer: "DX " + kHz with one decimal + " " + call + " ";
// nullopt when the captured frequency is not a number.
std::optional<std::string> SpotComposerLine(std::string_view capturedMhz, std::string_view call);

} // namespace radio::tools
