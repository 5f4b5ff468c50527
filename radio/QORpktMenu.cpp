#include "QORpktMenu.h"

#include "QORpktMainHelpers.h"
#include "QORpktMemories.h"

#include <array>
#include <cctype>
#include <initializer_list>

namespace radio {

namespace {

const char* const kTs480Titles[] = {
    "Display brightness", "Key illumination", "Auto Mode operation", "Tuning control adj. rate",
    "Tuning in FM mode", "Rounds off VFO freq", "9 kHz freq step for AM", "Tune or fixed mem channel",
    "Program scan partially slowed", "PS slowdown range", "Program scan hold", "Scan resume method",
    "Beep output level", "TX sidetone volume", "VGS-1 msg playback vol", "VGS-1 announcement volume",
    "VGS-1 announcement speed", "Use CW IF filter for SSB", "DSP RX Equalizer", "DSP TX Equalizer",
    "DSP TX filter width", "Fine xmsn power tuning", "Time-out timer", "Transverter freq display",
    "Output power for xvtr", "TX hold when AT completes", "Inline AT while RX", "Control method for external AT",
    "Linear Amp control Delay HF", "Linear Amp control Delay 50MHz", "Constant recording", "repeat the playback",
    "Interval time for repeat PB", "Keying priority over playback", "CW RX pitch/TX Sidetone Freq",
    "CW keying dot/dash weight", "Reverse CW auto weight", "Bug key function", "Swap dot/dash paddle",
    "Auto CW TX in SSB", "Freq correct. for SSB to CW", "FSK shift", "FSK keying polarity", "FSK tone frequency",
    "Mic gain for FM", "Filter bandwidth for Data", "AF input level for Data", "AF output level for Data",
    "Remote Control panel PF key", "Mic PF1 key", "Mic PF2 key", "Mic PF3 key", "Mic PF4 key",
    "Split freq transfer master/slave", "Permit write Split to target VFO", "TX inhibit", "COM port speed",
    "DTS polarity", "Busy lockout (TX)", "Auto Power Off function", "Xmit with audio input on Data"};
constexpr int kTs480Rows = int(std::size(kTs480Titles));
static_assert(kTs480Rows == 61);

struct Ts2000Row {
    const char* number;
    const char* title;
};
const Ts2000Row kTs2000Titles[] = {
    {"0", "Display Brightness"}, {"1", "Key Illumination"}, {"2", "Tuning change/rev"},
    {"3", "Tuning with MULTI / CH"}, {"4", "Round Off VFO?"}, {"5", "9 kHz Freq. step MULTI / CH in AM"},
    {"6a", "Mem-VFO Split Ops."}, {"6b", "Tune or Fixed"}, {"7", "Program Scan Partially Slowed"},
    {"8", "P.S. Slowdown Range"}, {"9", "Program Scan Hold"}, {"10", "Scan Resume Method"},
    {"11", "Visual Scan Range"}, {"12", "Beep Output Level"}, {"13", "TX Sidetone Volume"},
    {"14", "DRU-3A Playback Volume"}, {"15", "VS-3 Playback Volume"}, {"16", "Audio Output"},
    {"17", "Reverse Speakers"}, {"18", "HF RX ANT on/off"}, {"19a", "S-meter Squelch"},
    {"19b", "S-meter Squelch Hang Time"}, {"20", "DSP RX Equalizer"}, {"21", "DSP TX Equalizer"},
    {"22", "DSP SSB or AM Bandwidth"}, {"23", "Fine Transmit Power Tuning"}, {"24", "Time-out Timer"},
    {"25", "Transverter Freq. Display"}, {"26", "TX hold when AT finishes tuning"},
    {"27", "In-line AT while receiving"}, {"28a", "HF Linear Amp Delay"}, {"28b", "50MHz Linear Amp Delay"},
    {"28c", "144MHz Linear Amp Delay"}, {"28d", "430/440MHz Linear Amp Delay"},
    {"28e", "1.2GHz/etc. Linear Amp Delay"}, {"29a", "Repeat Playback"}, {"29b", "Playback Interval"},
    {"30", "Keying Priority Over Playback"}, {"31", "CW RX Pitch / TX Sidetone Freq."}, {"32", "CW Rise Time"},
    {"33", "Keying Dot Dash Weight"}, {"34", "Reverse CW Auto Weight Ratio"}, {"35", "Bug Key Mode"},
    {"36", "Auto CW TX in SSB mode"}, {"37", "Freq Correct Changing SSB-CW"}, {"38", "FSK Shift"},
    {"39", "FSK Keying Polarity"}, {"40", "FSK Tone Frequency"}, {"41", "Mic Gain for FM"},
    {"42", "Sub-tone Mode for FM"}, {"43", "Auto Repeater Offset"}, {"44", "TX Hold: 1750 Hz Tone"},
    {"45a", "DTMF number memory select"}, {"45b", "TX Speed for Stored DTMF Number"},
    {"45c", "Pause Duration for Stored DTMF nr."}, {"45d", "Enable Mike Remote Control"},
    {"46", "MAIN / SUB band TNC"}, {"47", "Data Transfer, Internal TNC"}, {"48", "DCD Sensing Band"},
    {"49a", "Pkt Cluster Tune Mode"}, {"49b", "Pkt Cluster RX Confirm Tone"}, {"50a", "Pkt Filter Bandwidth"},
    {"50b", "AF Input Level for Packet"}, {"50c", "MAIN band AF Output Level"},
    {"50d", "SUB band AF Output Level"}, {"50e", "MAIN / SUB Band: External TNC"},
    {"50f", "Data Transfer Speed: External TNC"}, {"51a", "Front Panel PF key"}, {"51b", "Microphone PF1 key"},
    {"51c", "Microphone PF2 key"}, {"51d", "Microphone PF3 key"}, {"51e", "Microphone PF4 key"},
    {"52", "Split Freq Master-Slave Operation"}, {"53", "OK write splits to target VFO"}, {"54", "TX Inhibit"},
    {"55", "Packet Communication Mode"}, {"56", "COM Port Communication Speed"},
    {"57", "Auto Power Off Function"}, {"58", "Easy Operation Mode RC2000 font"},
    {"59", "RC2000-TS2000(X) Matrix Contrast"}, {"60", "Display Mode for RC-2000"}, {"61a", "Rptr Mode Select"},
    {"61b", "Rptr TX Hold"}, {"61c", "Remote Control ID Code"}, {"61d", "Ack. Signal in External Remote"},
    {"61e", "External Remote Control"}, {"62a", "Cmdr Callsign for Sky Command"}, {"62b", "Transporter Callsign"},
    {"62c", "Sky Cmd Tone Frequency"}, {"62d", "Sky Cmd Communication Speed"}, {"62e", "Sky Cmd Mode"}};
constexpr int kTs2000Titled = int(std::size(kTs2000Titles));
static_assert(kTs2000Titled == 91);
constexpr int kTs2000Rows = 92;  // the last row holds the repeated query of item 50f

std::string pad3(int n) {
    std::string s = std::to_string(n);
    return std::string(3 - s.size(), '0') + s;
}

bool twoSubItems(int item) { return item == 6 || item == 19 || item == 29 || item == 49; }
bool sixSubItems(int item) { return item == 28 || item == 50 || item == 51 || item == 61 || item == 62; }

int lastItem(int radioType) {
    switch (radioType) {
    case 2: return 61;
    case 3: return 60;
    case 4: return 61;
    default: return 62;
    }
}

bool allDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

// ---- decoding classes ----

const std::string kError = "error";

std::string onOff(int v) { return v == 0 ? "OFF" : v == 1 ? "ON" : kError; }
std::string offTo(int v, int n) { return v == 0 ? "OFF" : v >= 1 && v <= n ? std::to_string(v) : kError; }
std::string maxTo(int v, int n) { return v >= 0 && v <= n ? std::to_string(v) : kError; }
std::string list(int v, std::initializer_list<const char*> items) {
    if (v < 0 || v >= int(items.size())) return kError;
    return items.begin()[v];
}
bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

MenuMirror main(const char* c, int v) { return {MenuWindow::Main, c, v}; }
MenuMirror util(const char* c, int v) { return {MenuWindow::Utilities, c, v}; }
MenuMirror keyer(const char* c, int v) { return {MenuWindow::Keyer, c, v}; }

// Selects item V of a keyer list and shows its text; above the list "error".
void keyerList(MenuRowWords& r, int v, const char* control, const std::vector<std::string>& items) {
    if (v < 0 || v >= int(items.size())) {
        r.words = kError;
        return;
    }
    r.words = items[size_t(v)];
    r.mirrors.push_back(keyer(control, v));
}

const std::initializer_list<const char*> kEqTs480 = {"OFF", "H BOOST", "H BOOST2", "F PASS", "B BOOST",
                                                     "B BOOST2", "CONVEN", "USER"};
const std::initializer_list<const char*> kEqTs2000 = {"OFF", "H BOOST", "F PASS", "B BOOST", "CONVEN", "USER"};
const std::initializer_list<const char*> kWidths = {"2.0", "2.2", "2.4", "2.6", "2.8", "3.0"};

void ts480Row(MenuRowWords& r, int row, int v) {
    auto& w = r.words;
    switch (row) {
    case 1: case 2: case 4: case 5: case 6: case 8: case 10: case 17: case 21: case 23: case 24: case 25: case 26:
    case 30: case 33: case 35: case 36: case 37: case 38: case 39: case 40: case 45: case 53: case 54: case 55:
    case 57: case 58: case 60:
        w = onOff(v);
        return;
    case 48: case 49: case 50: case 51: case 52: w = maxTo(v, 99); return;
    case 0: case 14: w = offTo(v, 9); return;
    case 3: w = list(v, {"250", "500", "1000"}); return;
    case 7: w = list(v, {"ON", "OFF"}); return;
    case 9: w = in(v, 0, 4) ? list(v, {"100", "200", "300", "400", "500"}) : "300"; return;
    case 11: w = list(v, {"TO", "CO"}); return;
    case 12:
        w = offTo(v, 9);
        if (in(v, 0, 9)) r.mirrors.push_back(util("TrackBar2", v));
        return;
    case 13:
        w = offTo(v, 9);
        if (in(v, 0, 9)) r.mirrors.push_back(keyer("TrackBar1", v));
        return;
    case 15: w = offTo(v, 7); return;
    case 16: w = offTo(v, 4); return;
    case 18: case 19:
        w = list(v, kEqTs480);
        if (in(v, 0, 7)) r.mirrors.push_back(main(row == 18 ? "ComboBox3" : "ComboBox4", v));
        return;
    case 20:
        w = list(v, kWidths);
        if (in(v, 0, 5)) r.mirrors.push_back(main("ComboBox5", v));
        return;
    case 22: w = list(v, {"OFF", "5", "10", "30"}); return;
    case 27: w = list(v, {"AT1", "AT2"}); return;
    case 28: case 29:
        w = list(v, {"OFF", "1", "2", "3"});
        if (in(v, 0, 3)) r.mirrors.push_back(util(row == 28 ? "RadioGroup10" : "RadioGroup11", v));
        return;
    case 31:
        if (in(v, 0, 1)) w = onOff(v);  // any other value leaves the cell
        return;
    case 32: w = maxTo(v, 60); return;
    case 34: keyerList(r, v, "ListBox8", KeyerPitchItems()); return;
    case 41:
        w = list(v, {"170", "200", "425", "850"});
        if (in(v, 0, 3)) r.mirrors.push_back(util("TrackBar14", v));
        return;
    case 42:
        w = list(v, {"NORMAL", "INVERSED"});
        if (in(v, 0, 1)) r.mirrors.push_back(util("CheckBox13", v == 0 ? 1 : 0));
        return;
    case 43:
        w = list(v, {"1275", "2125"});
        if (in(v, 0, 1)) r.mirrors.push_back(util("RadioGroup17", v));
        return;
    case 44: w = list(v, {"1", "2", "3"}); return;
    case 46: case 47:
        w = maxTo(v, 9);
        if (in(v, 0, 9)) r.mirrors.push_back(main(row == 46 ? "ComboBox7" : "ComboBox8", v));
        return;
    case 56: w = list(v, {"4800", "9600", "19200", "38400", "57600", "115200"}); return;
    case 59: w = list(v, {"OFF", "60", "120", "180"}); return;
    default: r.translated = false; return;
    }
}

void ts2000Row(MenuRowWords& r, int type, int row, int v, const std::string& decimalSep) {
    auto& w = r.words;
    auto check = [&](const char* box, bool uncheckOtherwise) {
        if (v == 1) r.mirrors.push_back(util(box, 1));
        else if (v == 0 || uncheckOtherwise) r.mirrors.push_back(util(box, 0));
    };
    switch (row) {
    case 1: case 3: case 4: case 5: case 6: case 8: case 10: case 18: case 28: case 35: case 37: case 41: case 44:
    case 55: case 61: case 72: case 73: case 74: case 75:
        w = onOff(v);
        return;
    case 67: case 68: case 69: case 70: case 71: w = maxTo(v, 99); return;
    case 0: case 52: w = offTo(v, 9); return;
    case 2: w = list(v, {"500", "1000"}); return;
    case 7: w = list(v, {"TUNABLE", "FIXED"}); return;
    case 9: w = in(v, 0, 4) ? list(v, {"100", "200", "300", "400", "500"}) : "300"; return;
    case 11: w = list(v, {"TO", "CO"}); return;
    case 12: w = list(v, {"31", "61", "91", "181"}); return;
    case 13: case 14: case 15: case 16: {
        w = offTo(v, 9);
        if (!in(v, 0, 9)) return;
        if (row == 14) r.mirrors.push_back(keyer("TrackBar1", v));
        else r.mirrors.push_back(util(row == 13 ? "TrackBar2" : row == 15 ? "TrackBar12" : "TrackBar13", v));
        return;
    }
    case 17:
        w = maxTo(v, 3);
        if (in(v, 0, 3)) r.mirrors.push_back(util("RadioGroup16", v));
        return;
    case 19:
        w = onOff(v);
        // Off is written back to the radio; on is shown by the antenna box.
        if (v == 1) r.mirrors.push_back(util("CheckBox9", 1));
        else if (v == 0) r.command = "EX01800000;";
        return;
    case 20: w = onOff(v); check("CheckBox7", false); return;
    case 21:
        w = list(v, {"OFF", "125", "250", "500"});
        if (in(v, 0, 3)) r.mirrors.push_back(util("RadioGroup12", v));
        return;
    case 22: case 23:
        w = list(v, kEqTs2000);
        if (in(v, 0, 5)) r.mirrors.push_back(main(row == 22 ? "ComboBox3" : "ComboBox4", v));
        return;
    case 24:
        w = list(v, kWidths);
        if (in(v, 0, 5)) r.mirrors.push_back(main("ComboBox5", v));
        return;
    case 25: w = onOff(v); check("CheckBox8", true); return;
    case 26: w = list(v, {"OFF", "3", "5", "10", "20", "30"}); return;
    case 27: w = onOff(v); check("CheckBox10", true); return;
    case 29: w = onOff(v); check("CheckBox11", true); return;
    case 30: case 31: case 32: case 33: case 34: {
        static const char* const delays[] = {"RadioGroup10", "RadioGroup11", "RadioGroup13", "RadioGroup14",
                                             "RadioGroup15"};
        w = list(v, {"OFF", "1", "2"});
        if (in(v, 0, 2)) r.mirrors.push_back(util(delays[row - 30], v));
        return;
    }
    case 36: w = maxTo(v, 60); return;
    case 38: keyerList(r, v, "ListBox8", KeyerPitchItems()); return;
    case 39: w = list(v, {"1", "2", "4", "6"}); return;
    case 40: keyerList(r, v, "ListBox9", KeyerWeightItems()); return;
    case 42: case 43:
        w = onOff(v);
        if (in(v, 0, 1)) r.mirrors.push_back(keyer(row == 42 ? "RadioGroup4" : "RadioGroup5", v));
        return;
    case 45:
        w = list(v, {"170", "200", "425", "850"});
        if (in(v, 0, 3)) r.mirrors.push_back(util("TrackBar14", v));
        return;
    case 46:
        w = list(v, {"NORMAL", "INVERSED"});
        if (in(v, 0, 1)) r.mirrors.push_back(util("CheckBox13", v == 0 ? 1 : 0));
        return;
    case 47:
        w = list(v, {"1275", "2125"});
        if (in(v, 0, 1)) r.mirrors.push_back(util("RadioGroup17", v));
        return;
    case 48:
        w = list(v, {"LOW", "MID", "HIGH"});
        r.mirrors.push_back(util("TrackBar15", in(v, 0, 2) ? v : 0));
        return;
    case 49:
        w = list(v, {"BURST", "CONTIN"});
        r.mirrors.push_back(util("RadioGroup18", in(v, 0, 1) ? v : 0));
        if (in(v, 0, 1)) r.mirrors.push_back(main("RadioGroup23", v));
        return;
    case 50: case 51:
        w = onOff(v);
        if (in(v, 0, 1)) r.mirrors.push_back(main(row == 50 ? "RadioGroup24" : "RadioGroup25", v));
        return;
    case 53: w = list(v, {"SLOW", "FAST"}); return;
    case 54: w = list(v, {"100", "250", "500", "750", "1000", "1500", "2000"}); return;
    case 56:
        w = list(v, {"MAIN", "SUB"});
        r.mirrors.push_back(main("RadioGroup4", in(v, 0, 1) ? v : 1));
        return;
    case 57:
        w = list(v, {"1200", "9600"});
        r.mirrors.push_back(main("RadioGroup5", v == 1 ? 0 : 1));
        return;
    case 58: w = list(v, {"TNC BAND", "MAIN & SUB"}); return;
    case 59: w = list(v, {"AUTO", "MANUAL"}); return;
    case 60: w = list(v, {"OFF", "MORSE", "VOICE"}); return;
    case 62: case 63: case 64:
        w = maxTo(v, 9);
        if (in(v, 0, 9)) r.mirrors.push_back(main(row == 62 ? "ComboBox7" : row == 63 ? "ComboBox8" : "ComboBox13", v));
        return;
    case 65: w = list(v, {"MAIN", "SUB"}); return;
    case 66: w = list(v, {"1200", "9600"}); return;
    case 76: w = list(v, {"4800", "9600", "19200", "38400", "57600"}); return;
    case 77: w = list(v, {"OFF", "60", "120", "180"}); return;
    case 78: w = list(v, {"FONT 1", "FONT 2"}); return;
    case 79: w = maxTo(v, 16); return;
    case 80: w = list(v, {"NEGATIVE", "POSITIVE"}); return;
    case 81:
        if (type == 3) break;
        w = list(v, {"OFF", "LOCKED", "CROSS"});
        return;
    case 82:
        if (type == 3) break;
        w = onOff(v);
        return;
    case 83: w = std::to_string(v); return;
    case 84: case 85:
        if (type != 0) break;
        w = onOff(v);
        return;
    case 88: {
        if (type != 0) break;
        if (!in(v, 1, 38)) {
            w = kError;
            return;
        }
        std::string tone = kToneTexts[size_t(v - 1)];
        tone.replace(tone.find('.'), 1, decimalSep);
        w = tone;
        return;
    }
    case 89:
        if (type != 0) break;
        w = list(v, {"1200", "9600"});
        return;
    case 90:
        if (type != 0) break;
        w = list(v, {"OFF", "CLIENT", "COMMAND", "T-PORTER"});
        return;
    default: break;
    }
    r.translated = false;
}

} // namespace

// ---- read-out ---------------------------------------------------------------------------

std::vector<std::string> MenuQueries(int radioType) {
    std::vector<std::string> q;
    auto ex = [&q](int item, const char* sub) { q.push_back("EX" + pad3(item) + sub + ";"); };
    const int last = lastItem(radioType);
    if (MenuIsTs480(radioType)) {
        // The TS-480/590 menu has no sub-items: one query per item.
        for (int i = 0; i <= last; ++i) ex(i, "0000");
        return q;
    }
    for (int i = 0; i <= last; ++i) {
        if (twoSubItems(i)) {
            ex(i, "0100");
            ex(i, "0200");
        } else if (sixSubItems(i)) {
            for (const char* s : {"0100", "0200", "0300", "0400", "0500", "0600"}) ex(i, s);
        } else if (i == 45) {
            for (const char* s : {"0200", "0200", "0300", "0400"}) ex(i, s);
        } else {
            ex(i, "0000");
        }
    }
    ex(50, "0600");
    return q;
}

int MenuRowCount(int radioType) { return MenuIsTs480(radioType) ? kTs480Rows : kTs2000Rows; }

std::string MenuRowTitle(int radioType, int row) {
    if (MenuIsTs480(radioType)) return row >= 0 && row < kTs480Rows ? kTs480Titles[row] : "";
    return row >= 0 && row < kTs2000Titled ? kTs2000Titles[row].title : "";
}

std::string MenuRowNumber(int radioType, int row) {
    if (MenuIsTs480(radioType)) return row >= 0 && row < kTs480Rows ? std::to_string(row) : "";
    return row >= 0 && row < kTs2000Titled ? kTs2000Titles[row].number : "";
}

std::string MenuRowKey(int radioType, int row) {
    if (MenuIsTs480(radioType)) return row >= 0 && row < kTs480Rows ? pad3(row) + "0000" : "";
    if (row == kTs2000Rows - 1) return "0500600";
    // Item 45 is read from its second sub-item on, the second one twice.
    if (row >= 52 && row <= 55) return std::string("045") + (row <= 53 ? "0200" : row == 54 ? "0300" : "0400");
    if (row < 0 || row >= kTs2000Titled) return "";
    const std::string n = kTs2000Titles[row].number;
    const bool lettered = std::isalpha(static_cast<unsigned char>(n.back()));
    const int item = std::stoi(lettered ? n.substr(0, n.size() - 1) : n);
    const int sub = lettered ? n.back() - 'a' + 1 : 0;
    const std::string key = pad3(item) + "0" + std::to_string(sub) + "00";
    // Rows beyond the last item of a smaller menu hold no answer.
    return item <= lastItem(radioType) ? key : "";
}

std::vector<int> MenuRowsOf(int radioType, std::string_view answer) {
    std::vector<int> rows;
    if (answer.size() < 7 || !allDigits(answer.substr(0, 7))) return rows;
    const std::string key(answer.substr(0, 7));
    for (int r = 0; r < MenuRowCount(radioType); ++r)
        if (MenuRowKey(radioType, r) == key) rows.push_back(r);
    return rows;
}

int MenuCutLastRow(int radioType) { return radioType == 2 ? 85 : radioType == 3 ? 80 : 90; }

std::string MenuValueCut(int row, std::string_view answer) {
    size_t w = 1;
    if (row == 36 || row == 83) w = 3;
    else if (row == 38 || row == 40 || (row >= 67 && row <= 71) || row == 79) w = 2;
    else if (row == 86 || row == 87) w = 9;
    if (answer.size() > 7 && answer.size() - 7 > w) return std::string(answer.substr(7));
    return std::string(answer.size() > w ? answer.substr(answer.size() - w) : answer);
}

std::optional<MenuDspAnswer> ParseMenuDspAnswer(std::string_view answer) {
    if (answer.size() < 8 || !allDigits(answer.substr(1, 2)) || !allDigits(answer.substr(7, 1))) return std::nullopt;
    return MenuDspAnswer{(answer[1] - '0') * 10 + (answer[2] - '0'), answer[7] - '0'};
}

// ---- translation ---------------------------------------------------------------------------

int MenuTranslateLastRow(int radioType) {
    switch (radioType) {
    case 2: return 85;
    case 3: return 80;
    case 4: return 61;
    default: return 90;
    }
}

MenuRowWords TranslateMenuRow(int radioType, int row, const std::string& value, const std::string& answer,
                              const std::string& decimalSep) {
    MenuRowWords r;
    const bool ts480 = MenuIsTs480(radioType);
    if (row < 0 || row > MenuTranslateLastRow(radioType) || row >= MenuRowCount(radioType)) return r;
    // The callsigns are read from the answer whatever the value cell holds.
    if (!ts480 && radioType == 0 && (row == 86 || row == 87)) {
        r.translated = true;
        r.words = answer.size() > 7 ? answer.substr(7, 9) : std::string();
        return r;
    }
    std::string v = value;
    while (!v.empty() && v.front() == ' ') v.erase(v.begin());
    while (!v.empty() && v.back() == ' ') v.pop_back();
    if (v.empty() && row >= 1) v = "0";
    int n = 0;
    if (!ToInteger(v, n)) return r;
    r.translated = true;
    if (ts480) ts480Row(r, row, n);
    else ts2000Row(r, radioType, row, n, decimalSep);
    return r;
}

std::vector<std::string> KeyerPitchItems() {
    std::vector<std::string> items;
    for (int hz = 400; hz <= 1000; hz += 50) items.push_back(std::to_string(hz));
    return items;
}

std::vector<std::string> KeyerWeightItems() {
    std::vector<std::string> items{"AUTO"};
    for (int tenths = 25; tenths <= 40; ++tenths) items.push_back(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
    return items;
}

namespace {

// Control <-> menu item and sub-item <-> value sense, per radio family. The
// TS-480/590 numbers are that radio's own menu list (no sub-items); null
// where it has no such item (the control is hidden there). The Environment
// and SKY COMMAND items start with the bank digit, written here as "0".
const MenuSetting kMenuSettings[] = {
    // Accessories, linear amplifier delays, transverter, power.
    {"TrackBar12", "0140000", nullptr},   {"TrackBar13", "0150000", nullptr},
    {"RadioGroup10", "0280100", "0280000"}, {"RadioGroup11", "0280200", "0290000"},
    {"RadioGroup13", "0280300", nullptr}, {"RadioGroup14", "0280400", nullptr},
    {"RadioGroup15", "0280500", nullptr}, {"CheckBox10", "0250000", "0230000"},
    {"CheckBox8", "0230000", "0210000"},
    // Receive preferences.
    {"TrackBar2", "0120000", "0120000"},  {"CheckBox7", "0190100", nullptr},
    {"RadioGroup12", "0190200", nullptr},
    // Antennas, tuner, speakers, FSK and FM.
    {"CheckBox9", "0180000", nullptr},    {"CheckBox11", "0270000", "0260000"},
    {"CheckBox12", "0260000", "0250000"}, {"CheckBox3", "0170000", nullptr},
    {"RadioGroup16", "0160000", nullptr}, {"TrackBar14", "0380000", "0410000"},
    // "Normal" keying polarity is menu value 0.
    {"CheckBox13", "0390000", "0420000", true},
    {"RadioGroup17", "0400000", "0430000"}, {"TrackBar15", "0410000", "0440000"},
    {"RadioGroup18", "0420000", nullptr}, {"CheckBox6", "0430000", nullptr},
    // Environment.
    {"RadioGroup22", "0000000", "0000000"}, {"RadioGroup25", "0010000", "0010000"},
    {"RadioGroup24", "0020000", "0030000"}, {"RadioGroup32", "0030000", nullptr},
    {"RadioGroup31", "0040000", "0050000"}, {"RadioGroup23", "0050000", "0060000"},
    {"RadioGroup26", "0060100", nullptr}, {"RadioGroup27", "0060200", "0070000"},
    {"RadioGroup28", "0070000", "0080000"}, {"RadioGroup33", "0080000", "0090000"},
    {"RadioGroup29", "0100000", "0110000"}, {"RadioGroup30", "0110000", nullptr},
    // SKY COMMAND.
    {"RadioGroup2", "0610100", nullptr},  {"RadioGroup4", "0610200", nullptr},
    {"IdCode", "0610300", nullptr},       {"RadioGroup5", "0610400", nullptr},
    {"RadioGroup6", "0610500", nullptr},  {"Edit3", "0620100", nullptr},
    {"Edit4", "0620200", nullptr},        {"ComboBox3", "0620300", nullptr},
    {"RadioGroup7", "0620400", nullptr},  {"RadioGroup20", "0620500", nullptr},
    // The keyer window.
    {"KeyerTrackBar1", "0130000", "0130000"}, {"KeyerRadioGroup4", "0350000", "0370000"},
    {"KeyerRadioGroup5", "0360000", "0390000"}, {"KeyerRadioGroup6", "0370000", "0400000"},
    // Its lists write their entry's index with two digits.
    {"KeyerListBox8", "0310000", "0340000"}, {"KeyerListBox9", "0330000", "0350000"},
};

} // namespace

const MenuSetting* FindMenuSetting(std::string_view control) {
    for (const MenuSetting& s : kMenuSettings)
        if (control == s.control) return &s;
    return nullptr;
}

std::string MenuSettingKey(int radioType, std::string_view control) {
    const MenuSetting* s = FindMenuSetting(control);
    const char* key = s ? (MenuIsTs480(radioType) ? s->ts480 : s->ts2000) : nullptr;
    return key ? std::string(key) : std::string();
}

std::string MenuSettingCommand(int radioType, std::string_view control, const std::string& value, int bank) {
    std::string key = MenuSettingKey(radioType, control);
    if (key.empty() || value.empty()) return {};
    key[0] = bank == 1 ? '1' : '0';
    return "EX" + key + value + ";";
}

std::string MenuMirrorCommand(int radioType, const char* control, int value) {
    const MenuSetting* s = FindMenuSetting(control);
    if (!s || value < 0) return {};
    const int v = s->inverted ? (value ? 0 : 1) : value;
    return MenuSettingCommand(radioType, control, std::to_string(v), 0);
}

// ---- menu editor ------------------------------------------------------------------------

MenuEditor MenuEditorOf(int r) {
    static const int yesNo[] = {2, 4, 5, 6, 7, 8, 9, 11, 19, 20, 21, 26, 28, 29, 30, 36,
                                38, 42, 43, 44, 45, 51, 52, 56, 62, 73, 74, 75, 76, 83, 85, 86};
    static const int misc[] = {1, 3, 10, 12, 13, 18, 22, 23, 24, 25, 27, 39, 40, 46, 47, 48,
                               49, 50, 54, 55, 57, 58, 59, 60, 61, 66, 67, 77, 78, 79, 81};
    for (int x : yesNo)
        if (x == r) return MenuEditor::YesNo;
    for (int x : misc)
        if (x == r) return MenuEditor::Misc;
    if ((r >= 14 && r <= 17) || (r >= 63 && r <= 65)) return MenuEditor::OffTo9;
    if (r >= 31 && r <= 35) return MenuEditor::OffTo2;
    return MenuEditor::None;
}

std::vector<std::string> MenuMiscItems(int r) {
    switch (r) {
    case 1: return {"OFF", "1", "2", "3", "4"};
    case 3: return {"500", "1000"};
    case 10: return {"100", "200", "300", "400", "500"};
    case 12: return {"TO", "CO"};
    case 13: return {"31", "61", "91", "181"};
    case 18: return {"0", "1", "2"};
    case 22: return {"OFF", "125", "250", "500"};
    case 23: case 24: return {"OFF", "H BOOST", "F PASS", "B BOOST", "CONVEN", "USER"};
    case 25: return {"2.0", "2.2", "2.4", "2.6", "2.8", "3.0"};
    case 27: return {"OFF", "3", "5", "10", "20", "30"};
    case 39: return KeyerPitchItems();
    case 40: return {"1", "2", "4", "6"};
    case 46: return {"170", "200", "425", "850"};
    case 47: return {"NORMAL", "INVERSE"};
    case 48: return {"1275", "2125"};
    case 49: return {"LOW", "MID", "HIGH"};
    case 50: return {"BURST", "CONT"};
    case 54: return {"SLOW", "FAST"};
    case 55: return {"100", "250", "500", "750", "1000", "1500", "2000"};
    case 57: case 66: return {"MAIN", "SUB"};
    case 58: case 67: return {"1200", "9600"};
    case 59: return {"TNC", "MAIN&SUB"};
    case 60: return {"AUTO", "MANUAL"};
    case 61: return {"OFF", "MORSE", "VOICE"};
    case 77: return {"4800", "9600", "19200", "38400", "57600"};
    case 78: return {"OFF", "60"};
    case 79: return {"FONT 1", "FONT 2"};
    case 81: return {"NEGATIVE", "POSITIVE"};
    default: return {};
    }
}

std::string MenuEditorWords(MenuEditor editor, int editorRow, int index, const std::vector<std::string>& miscItems) {
    switch (editor) {
    case MenuEditor::YesNo:
        if (editorRow == 8) return index == 0 ? "FIXED" : "TUNABLE";
        return index == 0 ? "OFF" : "ON";
    case MenuEditor::OffTo9:
    case MenuEditor::OffTo2: return index == 0 ? "OFF" : "ON " + std::to_string(index);
    case MenuEditor::Misc: return index >= 0 && index < int(miscItems.size()) ? miscItems[size_t(index)] : "";
    case MenuEditor::None: break;
    }
    return {};
}

std::string MenuReplaceValue(const std::string& answer, const std::string& value) {
    if (answer.size() <= 7) return answer.empty() ? value : answer.substr(0, answer.size() - 1) + value;
    const size_t width = answer.size() - 7;
    const std::string padded = value.size() < width ? std::string(width - value.size(), '0') + value : value;
    return answer.substr(0, 7) + padded;
}

// ---- serial number ----------------------------------------------------------------------

std::string SerialNumberDate(std::string_view s) {
    int year = 0;
    if (!s.empty()) {
        const char c = s[0];
        if (c >= '1' && c <= '9') year = 1998 + (c - '0');
        else if (c == '0') year = 2008;
        else if (c >= 'A' && c <= 'F') year = 2009 + (c - 'A');
    }
    const std::string pair(s.size() > 1 ? s.substr(1, 2) : std::string_view());
    static const std::pair<const char*, const char*> months[] = {
        {"01", "April"}, {"02", "May"}, {"03", "June"}, {"04", "July"}, {"05", "Aug"}, {"06", "Sept"},
        {"07", "Oct"},   {"08", "Nov"}, {"09", "Dec"},  {"8A", "Jan"},  {"8B", "Feb"}, {"8C", "Mar"}};
    std::string month = pair;
    for (const auto& [code, name] : months)
        if (pair == code) month = name;
    return month + "/" + std::to_string(year);
}

} // namespace radio
