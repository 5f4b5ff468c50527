/*
 * Translates between the radio's satellite texts and SatelliteState. ParseSatelliteAnswer checks
 * an answer completely before filling a state, which the window texts, the grid row or the "SA"
 * setting text are then made from. The name travels separately, through SatelliteNameCommand. Both
 * directions share one rule for name characters.
 */
#include "Satellite.h"

namespace radiotools {

namespace {

bool failed(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

// ";" is excluded because it ends a command. Bytes above ASCII fail whether char is signed or not.
bool nameCharacter(char c) { return c >= ' ' && c <= '~' && c != ';'; }

} // namespace

std::optional<SatelliteState> ParseSatelliteAnswer(std::string_view a, std::string* why) {
    auto bad = [why](const char* text) -> std::optional<SatelliteState> {
        failed(why, text);
        return std::nullopt;
    };
    // Ten is the shortest answer: "SA", seven digits, no name, ";". Eight name characters make 18.
    // The later substr calls rely on this test.
    if (a.size() < 10 || a.substr(0, 2) != "SA" || a.back() != ';') return bad("not a satellite answer");
    if (a.size() > 18) return bad("longer than a satellite answer");
    const std::string_view d = a.substr(2, 7);
    for (size_t i = 0; i < d.size(); ++i) {
        if (d[i] < '0' || d[i] > '9') return bad("a switch that is not a digit");
        // Index 1 is the channel and may be 0-9; the other six are switches.
        if (i != 1 && d[i] > '1') return bad("a switch other than 0 or 1");
    }
    // Ten characters are not name: nine in front and the ";". "SA1301000ABC;" has 13, which leaves
    // "ABC".
    const std::string_view name = a.substr(9, a.size() - 10);
    for (char c : name)
        if (!nameCharacter(c)) return bad("a name the radio cannot show");
    SatelliteState s;
    s.satMode = d[0] == '1';
    s.channel = d[1] - '0';
    s.uplinkSub = d[2] == '1';
    s.ctrlSub = d[3] == '1';
    s.trace = d[4] == '1';
    s.traceReverse = d[5] == '1';
    s.memoryMode = d[6] == '1';
    s.name = std::string(name);
    return s;
}

SatelliteTexts SatelliteStatusTexts(const SatelliteState& s) {
    SatelliteTexts t;
    t.mode = s.satMode ? "Satellite Mode ON" : "Satellite Mode OFF";
    t.channel = "Channel " + std::to_string(s.channel);
    t.uplink = s.uplinkSub ? "Uplink is Sub" : "Uplink is Main";
    t.ctrl = s.ctrlSub ? "CTRL is Sub" : "CTRL is Main";
    t.trace = s.trace ? "Trace ON" : "Trace OFF";
    t.traceReverse = s.traceReverse ? "Trace R ON" : "Trace R OFF";
    t.memVfo = s.memoryMode ? "Memory Channel mode" : "VFO mode";
    // Only this text hides a one-character name; SatelliteGridRow shows it.
    t.name = s.name.size() < 2 ? std::string() : s.name;
    return t;
}

SatelliteRow SatelliteGridRow(const SatelliteState& s, const std::string& vfoA, const std::string& vfoB) {
    return {{std::to_string(s.channel), s.name, s.ctrlSub ? "Sub" : "Main", vfoA, vfoB, s.trace ? "On" : "Off",
             s.traceReverse ? "On" : "Off", s.memoryMode ? "M.Ch." : "VFO"}};
}

std::string SatelliteSetText(const SatelliteState& s) {
    auto b = [](bool on) { return on ? '1' : '0'; };
    std::string t = "SA";
    t += b(s.satMode);
    // A channel outside 0-9 becomes 0, which keeps the field one digit wide and the switches
    // behind it in place.
    t += char('0' + (s.channel >= 0 && s.channel <= 9 ? s.channel : 0));
    t += b(s.uplinkSub);
    t += b(s.ctrlSub);
    t += b(s.trace);
    t += b(s.traceReverse);
    t += b(s.memoryMode);
    return t;
}

std::optional<std::string> SatelliteNameCommand(int channel, std::string_view name, std::string* why) {
    if (channel < 0 || channel > 9) {
        failed(why, "the satellite channel is 0-9");
        return std::nullopt;
    }
    // The whole name is checked, so a bad character past the eighth also refuses it, although the
    // command would cut it off.
    for (char c : name)
        if (!nameCharacter(c)) {
            failed(why, "the satellite name may hold only letters, digits, blanks and signs other than \";\"");
            return std::nullopt;
        }
    // An empty name is accepted: channel 3 gives "SI3;".
    return "SI" + std::to_string(channel) + std::string(name.substr(0, 8)) + ";";
}

} // namespace radiotools
