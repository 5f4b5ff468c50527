#pragma once
// A simulated TS-2000 (or TS-480) answering CAT commands.
//
// In-process use (tests): receive() takes the bytes the computer wrote at a
// virtual time, takeOutput() hands back the answer bytes that are due by a
// virtual time. The program radiosim puts the same object on a
// pseudo-terminal.
//
// Like the radio: reads are answered in the radio's exact layouts, sets are
// silent, anything it cannot parse gets "?;", leading ";" are ignored, and with
// auto-information on, changes of the operating state are pushed to the
// computer, whether made on the front panel or through CAT (a set that changes
// nothing is not reported).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zent::sim {

enum class Model { TS2000, TS480 };

struct Memory {
    long long freq = 0;
    int mode = 0, lockout = 0, toneType = 0, toneNr = 0, ctcss = 0, dcs = 0, reverse = 0, shift = 0;
    long long offset = 0;
    int step = 0, group = 0;
    std::string name;  // up to 8 characters
};

struct RadioState {
    bool power = true;
    int ai = 0;
    long long vfo[3] = {14195000, 7074000, 144390000};  // A, B, C (sub receiver)
    long long callFreq = 14200000;
    int mode = 2;                // MD digit
    int rxVfo = 0, txVfo = 0;    // FR / FT: 0 A, 1 B, 2 memory, 3 call
    bool rit = false, xit = false;
    int ritOffset = 0;           // Hz
    bool tx = false;
    int sh = 6, sl = 5, fw = 2200;
    char isSign = ' ';
    int ifShift = 800;
    int nb = 0, pa = 0, pr = 0, vx = 0, sb = 0, an = 1, nr = 0, bc = 0, nt = 0, ra = 0;
    int dcTx = 0, dcCtrl = 0;
    int ks = 20, pc = 100;
    int sm[2] = {0, 0};          // S-meter main, sub (0-30; TS-480 0-20)
    int rmKind = 1;
    int rm[4] = {0, 0, 0, 0};    // index 1 SWR, 2 COMP, 3 ALC
    int memChannel = 0;          // MC: 0-299 (TS-480 0-99)
    std::map<int, Memory> memories;
    int menuBank = 0;            // MF
    std::map<std::string, std::string> ex[2];  // "iiissss" -> value digits, per menu bank
    bool tnc = false;            // between "TC 0;" and "TC 1;"
    int cm = 0, ac = 0, lk = 0, fs = 0, agc = 4;
    int ag[2] = {100, 100};
    int rg = 255, mg = 50, vg = 4, ml = 0, sq = 0;
    long long repeaterOffset = 600000;  // OF
    // SA/SI: satellite mode, the chosen satellite memory and the ten memories'
    // switches (uplink, CTRL, trace, trace reverse, memory/VFO) and names.
    bool satMode = false;
    int satChannel = 0;
    struct SatelliteMemory {
        std::string switches = "00000";
        std::string name = "        ";
    } satMemories[10];
    int breakInMs = 400;                 // SD
    int cwMemoryRecording = 0;           // LM: 0 idle, 1-3 recording that memory
    std::string rxEqualizer = std::string(128, '0');   // UR: 32 words of the user equalizer
    std::string txEqualizer = std::string(128, '0');   // UT
    std::map<int, long long> bandMemory;  // BU/BD: the last frequency per band
    // AS: the automatic mode table, band digit * 100 + channel -> point.
    struct AutoModePoint { long long hz = 0; int mode = 0; };
    std::map<int, AutoModePoint> autoMode;
    int am = 0;                  // AM: automatic mode on
    int bp = 0, nl = 1, rl = 0, al = 0, pb = 0;  // beat canceller, blanker, reduction, notch, playback
    int resets[3] = {0, 0, 0};   // SR1 / SR2 received (index 1, 2)
};

struct Faults {
    int latencyMs = 0;       // every answer is due this long after its command
    int maxChunk = 0;        // > 0: answers leave in pieces of at most this many bytes
    int loseEvery = 0;       // > 0: every n-th answer is never sent
    int garbageEvery = 0;    // > 0: junk bytes precede every n-th answer
    bool echoSets = false;   // answer every CAT set with the new state, as a push, also with auto-information off
};

class RadioSim {
public:
    explicit RadioSim(Model model = Model::TS2000);

    Model model() const { return model_; }
    RadioState& state() { return s_; }
    const RadioState& state() const { return s_; }
    Faults& faults() { return faults_; }

    // Bytes from the computer at virtual time `nowMs`.
    void receive(std::string_view bytes, int64_t nowMs = 0);
    // Answer bytes due by `nowMs` (at most faults().maxChunk when set).
    std::string takeOutput(int64_t nowMs = INT64_MAX);
    bool hasOutput() const { return !out_.empty(); }
    // Due time of the next answer byte, or -1.
    int64_t nextDueMs() const { return out_.empty() ? -1 : out_.front().due; }

    // The operator at the front panel, written as CAT set commands
    // ("FA00007074000;MD3;"). Applied silently; pushed when auto-information is on.
    // Also takes the answer forms of what only the radio measures ("SM00015;", "RM10004;").
    // Returns false when a command was not understood.
    bool frontPanel(std::string_view commands, int64_t nowMs = 0);

    // The packet-cluster tuning reporting a spot the sub receiver heard: the
    // whole "PK" answer (with ";") goes to the computer only while "CM1;" is in
    // force and the CAT side owns the port. False when it was not sent.
    bool reportSpot(std::string_view pkAnswer, int64_t nowMs = 0);

    // The internal TNC talking to the computer (only while in TNC mode).
    void tncSend(std::string_view text, int64_t nowMs = 0);
    const std::string& tncReceived() const { return tncText_; }

    // Every command received, in order, as written (with ";"; refused junk as is).
    const std::vector<std::string>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    // Called for each logged command (the program writes its log file with it).
    std::function<void(const std::string&)> onLog;

    // Answer to a read, or "" when `cmd` (without ";") is not a valid read.
    std::string answerFor(const std::string& cmd) const;
    std::string ifAnswer() const;
    std::string mrAnswer(int selector, int channel) const;
    std::string idAnswer() const;

private:
    enum class Result { Answered, Set, Error };
    Result execute(const std::string& cmd, std::string& answer, bool fromPanel);
    void logCommand(const std::string& c);
    void queue(const std::string& answer, int64_t nowMs);
    void push(const std::string& readCmd, bool withIf, int64_t nowMs);
    // With auto-information on: what a change of `code` makes the radio report.
    void announce(const std::string& code, int64_t nowMs);
    // The reports a CAT set of `code` may cause, as they stand now.
    std::string reportedState(const std::string& code) const;
    void moveBand(bool up);
    // Whether a set of `code` changes what the IF answer reports (only those
    // are reported when made through CAT).
    static bool changesOperatingState(const std::string& code);
    int maxCommandLength(const std::string& code) const;
    void seedMenu();

    Model model_;
    RadioState s_;
    Faults faults_;
    std::string in_;
    std::string tncText_;
    struct Out { std::string bytes; int64_t due; };
    std::deque<Out> out_;
    std::vector<std::string> log_;
    uint64_t answerCount_ = 0;
};

} // namespace zent::sim
