#pragma once
// The radio's satellite memories without Qt: the "SA" answer, the "SA" and
// "SI" commands that set a channel, and the texts the capture window shows.
#include <optional>
#include <string>
#include <string_view>

namespace radiotools {

// "SA" + seven digits + name + ";": satellite mode, channel 0-9, uplink radio
// (0 main, 1 sub), CTRL radio (0 main, 1 sub), trace, trace reverse, memory
// or VFO (0 VFO mode, 1 memory channel mode); the name is up to 8 characters.
struct SatelliteState {
    bool satMode = false;
    int channel = 0;
    bool uplinkSub = false;
    bool ctrlSub = false;
    bool trace = false;
    bool traceReverse = false;
    bool memoryMode = false;
    std::string name;
};

// The answer as the main window hands it over (with "SA" and ";"). Nothing,
// and `why` says what is wrong, for an answer of another length, switches
// that are not 0/1 or a channel that is not a digit.
std::optional<SatelliteState> ParseSatelliteAnswer(std::string_view answer, std::string* why = nullptr);

// The status texts of an answer, in the window's order: "Satellite Mode ON",
// "Channel 3", "Uplink is Main", "CTRL is Main", "Trace ON", "Trace R OFF",
// "VFO mode"; the name (empty when shorter than 2 characters).
struct SatelliteTexts {
    std::string mode, channel, uplink, ctrl, trace, traceReverse, memVfo, name;
};
SatelliteTexts SatelliteStatusTexts(const SatelliteState& s);

// The row of the satellite memory grid: MEM #, NAME, CTRL, UPLINK, DOWNLINK,
// TRACE, RTRACE, M CH; the up- and downlink are the VFO A and B texts.
struct SatelliteRow {
    std::string cells[8];
};
SatelliteRow SatelliteGridRow(const SatelliteState& s, const std::string& vfoA, const std::string& vfoB);

// "SA" + the seven switches (no ";"): "SA1301000" for channel 3, satellite
// mode on, main uplink, CTRL on the sub receiver, no trace, VFO mode.
std::string SatelliteSetText(const SatelliteState& s);

// "SI" + channel + the name's first 8 characters + ";". Nothing, and `why`
// says what is wrong, for a name with characters the radio cannot show
// (anything but printable ASCII) or ";".
std::optional<std::string> SatelliteNameCommand(int channel, std::string_view name, std::string* why = nullptr);

} // namespace radiotools
