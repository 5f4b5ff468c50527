/*
 * Plays the radio's side of the serial port: bytes go in through receive, are cut into commands,
 * and change or read one shared state, and the answers wait in a timed queue until takeOutput
 * collects them. execute tries each command as a read through answerFor before treating it as a
 * setting. The same answerFor supplies the reports the radio sends unasked, so both have one
 * format. Front-panel commands share execute but bypass the input buffer. Time is passed in by the
 * caller, so delays follow the caller's clock. While the TNC holds the port, normal commands are
 * not parsed.
 */
#include "RadioSim.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace zent::sim {

namespace {

// The length is tested first, so a text that is too short is refused without reading past its end.
bool isDigits(const std::string& s, size_t from, size_t n) {
    if (s.size() < from + n) return false;
    for (size_t i = from; i < from + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// stoll throws on text that is not a number, so callers check the range with isDigits first. The
// widest field is eleven digits, which long long holds.
long long num(const std::string& s, size_t from, size_t n) { return std::stoll(s.substr(from, n)); }

// Fills with leading zeros, so pad(14195000, 11) gives 00014195000. Negative values become zero,
// and the caller writes any sign itself. The width is only a minimum: a number with more digits is
// not cut and would shift the fields after it.
std::string pad(long long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, v < 0 ? 0 : v);
    return buf;
}

bool upper(char c) { return c >= 'A' && c <= 'Z'; }

} // namespace

RadioSim::RadioSim(Model model) : model_(model) {
    seedMenu();
    // The radio's own automatic mode points: LSB below 9.5 MHz and USB up to
    // 60 MHz on HF, FM on the VHF/UHF bands.
    s_.autoMode[0] = {9'500'000, 1};
    // The key is the band digit times 100 plus the channel, as the AS command uses it: 1 is
    // channel 1 of band 0, and 200 is channel 0 of band 2.
    s_.autoMode[1] = {60'000'000, 2};
    s_.autoMode[100] = {152'000'000, 4};
    s_.autoMode[200] = {450'000'000, 4};
    s_.autoMode[300] = {1'300'000'000, 4};
}

void RadioSim::seedMenu() {
    // The menu items that exist, each with its value width. TS-2000 items
    // with lettered sub-items (6a/6b, 28a..e, ...) are addressed by sub-item
    // digits "0100".."0600"; the TS-480 has none. A sub-item the radio does
    // not have is refused.
    const bool ts2000 = model_ == Model::TS2000;
    const int last = ts2000 ? 62 : 61;
    // Widths matter because an EX setting is accepted only when its value is exactly as long as
    // the stored one. The lengths given here are therefore the rule, not just the starting text.
    auto width = [&](int item, int sub) {
        if (!ts2000) return item == 32 || item == 34 || (item >= 48 && item <= 52) ? 2 : 1;
        switch (item) {
        case 29: return sub == 2 ? 3 : 1;  // playback interval, seconds
        case 31: case 33: case 51: case 59: return 2;  // CW pitch, weight, PF keys, contrast
        case 61: return sub == 3 ? 3 : 1;  // remote control ID code
        case 62: return sub <= 2 ? 9 : sub == 3 ? 2 : 1;  // callsigns, tone number
        default: return 1;
        }
    };
    auto subItems = [&](int item) {
        if (!ts2000) return 0;
        if (item == 6 || item == 19 || item == 29 || item == 49) return 2;
        if (item == 45) return 4;
        if (item == 50) return 6;
        if (item == 28 || item == 51 || item == 61 || item == 62) return 5;
        return 0;
    };
    // Both menu banks get the same items. Clearing first means that no entry from an earlier
    // filling survives.
    for (int bank = 0; bank < 2; ++bank) {
        auto& ex = s_.ex[bank];
        ex.clear();
        for (int i = 0; i <= last; ++i) {
            const std::string item = pad(i, 3);
            const int n = subItems(i);
            // The seven-digit key is the item, then the sub-item, then zeros. Item 6 has the keys
            // 0060100 and 0060200 but no 0060000, so asking for the bare item is refused.
            if (n == 0) ex[item + "0000"] = std::string(size_t(width(i, 0)), '0');
            for (int sub = 1; sub <= n; ++sub)
                ex[item + "0" + std::to_string(sub) + "00"] = std::string(size_t(width(i, sub)), '0');
        }
        // COM port speed 57600 (menu 56).
        if (ts2000) ex["0560000"] = "4";
    }
}

int RadioSim::maxCommandLength(const std::string& code) const {
    // Longest valid command text for each code, without ";". Anything longer
    // is refused as soon as it is seen (the radio answers "AI2:" at once).
    static const std::map<std::string, int> lengths = {
        {"AC", 5}, {"AG", 6}, {"AI", 3}, {"AL", 5}, {"AM", 3}, {"AN", 3}, {"AS", 17}, {"BC", 3},
        {"BD", 2}, {"BP", 5}, {"BU", 2}, {"BY", 2}, {"NL", 5}, {"PB", 3}, {"RL", 4}, {"SR", 3},
        {"CI", 2}, {"CM", 3}, {"DC", 4}, {"DN", 4}, {"EX", 18}, {"FA", 13}, {"FB", 13}, {"FC", 13},
        {"FR", 3}, {"FS", 3}, {"FT", 3}, {"FW", 6}, {"GT", 5}, {"ID", 2}, {"IF", 2}, {"IS", 7},
        {"KS", 5}, {"KY", 27}, {"LK", 4}, {"MC", 5}, {"MD", 3}, {"MF", 3}, {"MG", 5}, {"ML", 5},
        {"MR", 6}, {"MW", 49}, {"NB", 3}, {"NR", 3}, {"NT", 3}, {"OF", 11}, {"PA", 3}, {"PC", 5},
        {"PR", 3}, {"PS", 3}, {"RA", 4}, {"RC", 2}, {"RD", 7}, {"RG", 5}, {"RM", 7}, {"RT", 3},
        {"RU", 7}, {"RX", 3}, {"SA", 17}, {"SB", 3}, {"SD", 6}, {"SI", 11}, {"LM", 3}, {"UR", 130}, {"UT", 130}, {"SH", 4}, {"SL", 4}, {"SM", 7}, {"SQ", 6}, {"TC", 4},
        {"TX", 3}, {"UP", 4}, {"VG", 5}, {"VX", 3}, {"XT", 3}};
    // Minus one means an unknown code. The caller then has no length limit to apply and waits for
    // the semicolon, after which execute refuses the command.
    auto it = lengths.find(code);
    return it == lengths.end() ? -1 : it->second;
}

// Refused commands and those received while the radio is asleep are logged too. receive logs a
// command before carrying it out, so a listener that looks at the state still sees the old values.
void RadioSim::logCommand(const std::string& c) {
    log_.push_back(c);
    if (onLog) onLog(c);
}

// Input may be cut anywhere between calls. An unfinished command stays in in_ and is completed by
// the next bytes, while several commands in one call are handled in turn.
void RadioSim::receive(std::string_view bytes, int64_t nowMs) {
    in_.append(bytes.data(), bytes.size());
    for (;;) {
        if (s_.tnc) {
            // The TNC owns the port; only "TC 1;" gives it back.
            const size_t at = in_.find("TC 1;");
            if (at == std::string::npos) {
                // The last four characters are held back because they may be the start of the
                // five-character release command. If "TC" arrives now and " 1;" in the next call,
                // it is still found.
                const size_t keep = std::min<size_t>(in_.size(), 4);
                tncText_ += in_.substr(0, in_.size() - keep);
                in_.erase(0, in_.size() - keep);
                return;
            }
            // Text ahead of the release belongs to the TNC. What follows it stays in the buffer
            // and is read as ordinary commands on the next turn of the loop.
            tncText_ += in_.substr(0, at);
            in_.erase(0, at + 5);
            logCommand("TC 1;");
            s_.tnc = false;
            continue;
        }
        // Leading ";" wake the radio and are otherwise ignored.
        size_t skip = 0;
        while (skip < in_.size() && in_[skip] == ';') ++skip;
        in_.erase(0, skip);
        if (in_.empty()) return;

        const size_t semi = in_.find(';');
        // Without a semicolon the whole buffer counts as the command so far, which lets a command
        // that is too long be refused before its end arrives.
        const size_t len = semi == std::string::npos ? in_.size() : semi;
        const bool haveCode = in_.size() >= 2 && upper(in_[0]) && upper(in_[1]);
        const int maxLen = haveCode ? maxCommandLength(in_.substr(0, 2)) : -1;
        if (maxLen >= 0 && int(len) > maxLen) {
            // The character where ";" belonged is wrong: refuse what came so far.
            logCommand(in_.substr(0, size_t(maxLen) + 1));
            // Only the part up to the first excess character is dropped. With a limit of 3 for AI,
            // "AI2:" is refused as four characters, and whatever follows is parsed as a new
            // command.
            in_.erase(0, size_t(maxLen) + 1);
            if (s_.power) queue("?;", nowMs);
            continue;
        }
        if (semi == std::string::npos) {
            if (in_.size() > 64) {
                logCommand(in_);
                in_.clear();
                if (s_.power) queue("?;", nowMs);
            }
            return;
        }
        const std::string cmd = in_.substr(0, semi);
        in_.erase(0, semi + 1);
        logCommand(cmd + ";");

        // The command has already been logged and removed at this point, so nothing sent during
        // sleep is carried out later when the power returns.
        if (!s_.power) {
            // Asleep: only the power-on command does anything, and nothing is answered.
            if (cmd == "PS1") s_.power = true;
            continue;
        }
        std::string answer;
        const std::string code = cmd.substr(0, std::min<size_t>(2, cmd.size()));
        // The state must be taken before execute changes it. Comparing it afterwards keeps the
        // radio quiet when a setting repeats the present value, such as FA with the frequency
        // already in use.
        const std::string before = reportedState(code);
        // A read is answered and an error gets "?;". A successful setting is silent unless
        // automatic information reports a real change or the echo fault is switched on.
        const Result r = execute(cmd, answer, false);
        if (r == Result::Error) queue("?;", nowMs);
        else if (r == Result::Answered) queue(answer, nowMs);
        else if (s_.ai != 0 && !s_.tnc && changesOperatingState(code) && reportedState(code) != before)
            announce(code, nowMs);
        else if (faults_.echoSets && cmd.size() >= 2) push(code, false, nowMs);
    }
}

// The operating state the radio reports after a change: the changed item's
// own answer (when it has one) and the IF answer.
std::string RadioSim::reportedState(const std::string& code) const {
    std::string read = code;
    // These three have no answer under the bare code, since they need a digit for the receiver.
    // The first one stands for them.
    if (code == "SM") read = "SM0";
    if (code == "AG") read = "AG0";
    if (code == "SQ") read = "SQ0";
    // The IF text is always included because codes such as TX have no answer of their own. Their
    // effect shows only there.
    return answerFor(read) + "|" + ifAnswer();
}

namespace {
// What the IF answer reports: frequency, mode, VFO, RIT/XIT, transmit, memory channel.
const std::string kIfItems[] = {"FA", "FB", "FC", "MD", "FR", "FT", "RT", "XT", "RC",
                                "RU", "RD", "TX", "RX", "MC", "UP", "DN", "BU", "BD"};
} // namespace

// Settings outside the list, such as AF gain or the noise blanker, are not reported by receive
// even when automatic information is on.
bool RadioSim::changesOperatingState(const std::string& code) {
    return std::find(std::begin(kIfItems), std::end(kIfItems), code) != std::end(kIfItems);
}

// Sends the report without checking whether anything changed. receive compares the state before
// calling, while frontPanel calls it after every accepted setting.
void RadioSim::announce(const std::string& code, int64_t nowMs) {
    const bool withIf = changesOperatingState(code);
    // Steps and band keys move a VFO: its frequency, then the IF answer.
    if (code == "UP" || code == "DN" || code == "BU" || code == "BD")
        push(s_.rxVfo == 1 ? "FB" : "FA", true, nowMs);
    // Commands without an answer of their own report through IF alone.
    else if (code == "TX" || code == "RX" || code == "RC" || code == "RU" || code == "RD")
        queue(ifAnswer(), nowMs);
    else
        push(code, withIf, nowMs);
}

// Every answer and report passes through here, so the simulated faults apply to all of them alike.
void RadioSim::queue(const std::string& answer, int64_t nowMs) {
    ++answerCount_;
    // Lost answers are counted too, so a setting of 3 drops the third, sixth and ninth. When an
    // answer is due for both loss and garbage, it is lost.
    if (faults_.loseEvery > 0 && answerCount_ % uint64_t(faults_.loseEvery) == 0) return;
    std::string bytes;
    // The length is given because the text begins with a zero byte, which would otherwise end it
    // at once. The noise goes directly in front of the answer, with no semicolon between them.
    if (faults_.garbageEvery > 0 && answerCount_ % uint64_t(faults_.garbageEvery) == 0)
        bytes = std::string("\x00\xfe#~\r\n", 6) + "xx";
    bytes += answer;
    const int64_t due = nowMs + faults_.latencyMs;
    // Answers leave in order: never due before the one ahead.
    const int64_t last = out_.empty() ? due : std::max(due, out_.back().due);
    out_.push_back({std::move(bytes), last});
}

// Returns what is due by now, up to the chunk limit for this call, and removes it from the queue.
// With a limit of 5, the fourteen characters of an FA answer come out as 5, 5 and 4 over three
// calls.
std::string RadioSim::takeOutput(int64_t nowMs) {
    std::string out;
    const size_t cap = faults_.maxChunk > 0 ? size_t(faults_.maxChunk) : SIZE_MAX;
    while (!out_.empty() && out_.front().due <= nowMs && out.size() < cap) {
        Out& o = out_.front();
        // An answer that does not fit entirely is split. The rest stays at the front of the queue,
        // so the next call goes on with it.
        const size_t n = std::min(o.bytes.size(), cap - out.size());
        out.append(o.bytes, 0, n);
        if (n == o.bytes.size()) out_.pop_front();
        else o.bytes.erase(0, n);
    }
    return out;
}

// Sends the current value as if it had been asked for. A code without an answer queues nothing,
// and IF is not sent twice when it is itself the code.
void RadioSim::push(const std::string& code, bool withIf, int64_t nowMs) {
    std::string read = code;
    if (code == "SM") read = "SM0";
    if (code == "AG") read = "AG0";
    if (code == "SQ") read = "SQ0";
    const std::string a = answerFor(read);
    if (!a.empty()) queue(a, nowMs);
    if (withIf && code != "IF") queue(ifAnswer(), nowMs);
}

// Carries out settings as if made by hand at the radio. A refused one makes the result false, but
// the commands after it are still run. Reads count as refused, because only a setting is a success
// here.
bool RadioSim::frontPanel(std::string_view commands, int64_t nowMs) {
    bool ok = true;
    std::string text(commands);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t semi = text.find(';', pos);
        // The last command may leave out its semicolon.
        if (semi == std::string::npos) semi = text.size();
        std::string cmd = text.substr(pos, semi - pos);
        pos = semi + 1;
        while (!cmd.empty() && (cmd.back() == '\r' || cmd.back() == '\n' || cmd.back() == ' ')) cmd.pop_back();
        while (!cmd.empty() && (cmd.front() == ' ' || cmd.front() == '\t')) cmd.erase(0, 1);
        if (cmd.empty()) continue;
        // Power is switched here and not through execute, so neither direction is announced. Other
        // front-panel settings are taken while the radio is asleep, but they are not reported.
        if (cmd == "PS1") { s_.power = true; continue; }
        if (cmd == "PS0") { s_.power = false; continue; }
        std::string answer;
        if (execute(cmd, answer, true) != Result::Set) {
            ok = false;
            continue;
        }
        // The report goes out only when the radio is awake, automatic information is on and the
        // TNC does not hold the port.
        if (s_.ai != 0 && s_.power && !s_.tnc) announce(cmd.substr(0, 2), nowMs);
    }
    return ok;
}

bool RadioSim::reportSpot(std::string_view pkAnswer, int64_t nowMs) {
    // A spot is sent only while CM is 1. The length is tested before the first and last characters
    // are looked at, so an empty text is refused.
    if (s_.cm != 1 || !s_.power || s_.tnc || pkAnswer.size() < 3 || pkAnswer.substr(0, 2) != "PK" || pkAnswer.back() != ';')
        return false;
    queue(std::string(pkAnswer), nowMs);
    return true;
}

// Ignored unless the TNC holds the port. The text is passed on unchanged, with the same delay and
// faults as an answer.
void RadioSim::tncSend(std::string_view text, int64_t nowMs) {
    if (!s_.tnc) return;
    queue(std::string(text), nowMs);
}

// The band keys: the next (or previous) band of the model, at the frequency
// last used there, else at the band's edge; the sequence wraps around.
void RadioSim::moveBand(bool up) {
    struct Band { long long low, high; };
    static const Band kBands[] = {
        {1800000, 2000000},     {3500000, 4000000},     {7000000, 7300000},     {10100000, 10150000},
        {14000000, 14350000},   {18068000, 18168000},   {21000000, 21450000},   {24890000, 24990000},
        {28000000, 29700000},   {50000000, 54000000},   {144000000, 148000000}, {430000000, 450000000},
    };
    // The TS-480 stops after the 50 MHz band, so stepping up from there wraps to 1.8 MHz. The
    // TS-2000 goes on through two more bands.
    const int count = model_ == Model::TS2000 ? 12 : 10;
    long long& f = s_.vfo[s_.rxVfo == 1 ? 1 : 0];
    // The band the frequency is in, or the last band below it.
    int band = 0;
    for (int i = 0; i < count; ++i)
        if (f >= kBands[i].low) band = i;
    const bool inside = f <= kBands[band].high;
    if (inside) s_.bandMemory[band] = f;
    // Between two bands, down means the band just below: from 8 MHz it goes to the 7 MHz band and
    // up goes to 10.1 MHz. From 14.25 MHz, up goes to 18.068 MHz unless another frequency was last
    // used there.
    int next = band;
    if (up) next = (band + 1) % count;
    else if (inside || f < kBands[0].low) next = (band + count - 1) % count;
    auto it = s_.bandMemory.find(next);
    f = it != s_.bandMemory.end() ? it->second : kBands[next].low;
}

std::string RadioSim::idAnswer() const { return model_ == Model::TS2000 ? "ID019;" : "ID020;"; }

// Every field has a fixed place, because readers of IF find values by position. Both models give
// 38 characters with the semicolon.
std::string RadioSim::ifAnswer() const {
    const bool ts2000 = model_ == Model::TS2000;
    long long f = 0;
    switch (s_.rxVfo) {
    case 0: case 1: f = s_.vfo[s_.rxVfo]; break;
    case 2: {
        auto it = s_.memories.find(s_.memChannel);
        // A memory channel that was never written reports frequency zero.
        f = it == s_.memories.end() ? 0 : it->second.freq;
        break;
    }
    default: f = s_.callFreq; break;
    }
    std::string a = "IF" + pad(f, 11);
    // The TS-480 has one more blank and one digit less in the offset. Both models use ten
    // characters up to the end of the offset, so the later fields line up.
    a += ts2000 ? "    " : "     ";
    const int off = s_.ritOffset;
    a += off < 0 ? '-' : '+';
    a += pad(off < 0 ? -off : off, ts2000 ? 5 : 4);
    a += s_.rit ? '1' : '0';
    a += s_.xit ? '1' : '0';
    // The channel is written as a hundreds digit and two more digits, so 137 gives 1 and 37. The
    // TS-480 has no channels above 99 and puts a zero first.
    a += ts2000 ? char('0' + (s_.memChannel / 100) % 10) : '0';
    a += pad(s_.memChannel % 100, 2);
    a += s_.tx ? '1' : '0';
    a += char('0' + s_.mode);
    a += char('0' + s_.rxVfo);
    a += '0';                                     // scan
    // Split is not stored. It is worked out from the receive and transmit VFOs being different.
    a += s_.rxVfo != s_.txVfo ? '1' : '0';        // split
    a += '0';                                     // tone
    a += "00";                                    // tone number
    a += '0';                                     // shift
    a += ';';
    return a;
}

// Answers with the fields in the same places where MW takes them, so a written channel can be
// compared character by character. A channel that was never written is answered from a default
// record and not refused.
std::string RadioSim::mrAnswer(int selector, int channel) const {
    Memory m;
    auto it = s_.memories.find(channel);
    if (it != s_.memories.end()) m = it->second;
    std::string a = "MR";
    a += char('0' + selector);
    a += pad(channel, 3);
    a += pad(m.freq, 11);
    a += char('0' + m.mode);
    a += char('0' + m.lockout);
    a += char('0' + m.toneType);
    a += pad(m.toneNr, 2);
    a += pad(m.ctcss, 2);
    a += pad(m.dcs, 3);
    a += char('0' + m.reverse);
    a += char('0' + m.shift);
    a += pad(m.offset, 9);
    a += pad(m.step, 2);
    a += char('0' + m.group);
    // Cut or filled to exactly eight characters, which keeps the whole answer at 50 characters
    // with the semicolon.
    std::string name = m.name.substr(0, 8);
    name.resize(8, ' ');
    a += name;
    a += ';';
    return a;
}

// Gives the answer to a read, or an empty text when the command is not a read this model knows. It
// changes nothing, so it also serves for comparing states and sending reports. The whole text is
// compared, so "FA" is a read while "FA00014201000" falls through and is left for execute to set.
std::string RadioSim::answerFor(const std::string& cmd) const {
    const bool ts2000 = model_ == Model::TS2000;
    auto d1 = [](int v) { return std::string(1, char('0' + v)); };
    const std::string code = cmd.substr(0, std::min<size_t>(2, cmd.size()));
    if (cmd == "FA") return "FA" + pad(s_.vfo[0], 11) + ";";
    if (cmd == "FB") return "FB" + pad(s_.vfo[1], 11) + ";";
    if (cmd == "FC" && ts2000) return "FC" + pad(s_.vfo[2], 11) + ";";
    if (cmd == "IF") return ifAnswer();
    if (cmd == "ID") return idAnswer();
    if (cmd == "AI") return "AI" + d1(s_.ai) + ";";
    if (cmd == "PS") return "PS" + d1(s_.power ? 1 : 0) + ";";
    if (cmd == "MD") return "MD" + d1(s_.mode) + ";";
    if (cmd == "FR") return "FR" + d1(s_.rxVfo) + ";";
    if (cmd == "FT") return "FT" + d1(s_.txVfo) + ";";
    if (cmd == "MC") return "MC" + pad(s_.memChannel, 3) + ";";
    if (cmd == "SM0") return "SM0" + pad(s_.sm[0], 4) + ";";
    if (cmd == "SM1" && ts2000) return "SM1" + pad(s_.sm[1], 4) + ";";
    // RM reports the one meter that was last selected. "RM2" selects, and a bare "RM" then reads
    // that value.
    if (cmd == "RM") return "RM" + d1(s_.rmKind) + pad(s_.rm[s_.rmKind], 4) + ";";
    if (cmd == "PC") return "PC" + pad(s_.pc, 3) + ";";
    if (cmd == "SH") return "SH" + pad(s_.sh, 2) + ";";
    if (cmd == "SL") return "SL" + pad(s_.sl, 2) + ";";
    if (cmd == "FW") return "FW" + pad(s_.fw, 4) + ";";
    if (cmd == "IS") return std::string("IS") + s_.isSign + pad(s_.ifShift, 4) + ";";
    if (cmd == "NB") return "NB" + d1(s_.nb) + ";";
    if (cmd == "PR") return "PR" + d1(s_.pr) + ";";
    if (cmd == "VX") return "VX" + d1(s_.vx) + ";";
    if (cmd == "PA") return "PA" + d1(s_.pa) + "0;";
    if (cmd == "NR") return "NR" + d1(s_.nr) + ";";
    if (cmd == "BC") return "BC" + d1(s_.bc) + ";";
    if (cmd == "NT") return "NT" + d1(s_.nt) + ";";
    if (cmd == "AN") return "AN" + d1(s_.an) + ";";
    if (cmd == "RA") return "RA" + pad(s_.ra, 2) + "00;";
    if (cmd == "RT") return "RT" + d1(s_.rit) + ";";
    if (cmd == "XT") return "XT" + d1(s_.xit) + ";";
    if (cmd == "KS") return "KS" + pad(s_.ks, 3) + ";";
    if (cmd == "AC") return "AC" + pad(s_.ac, 3) + ";";
    if (cmd == "MF") return "MF" + d1(s_.menuBank) + ";";
    if (cmd == "OF") return "OF" + pad(s_.repeaterOffset, 9) + ";";
    if (cmd == "RG") return "RG" + pad(s_.rg, 3) + ";";
    if (cmd == "MG") return "MG" + pad(s_.mg, 3) + ";";
    if (cmd == "VG") return "VG" + pad(s_.vg, 3) + ";";
    if (cmd == "ML") return "ML" + pad(s_.ml, 3) + ";";
    if (cmd == "GT") return "GT" + pad(s_.agc, 3) + ";";
    if (cmd == "LK") return "LK" + d1(s_.lk) + "0;";
    if (cmd == "FS") return "FS" + d1(s_.fs) + ";";
    if (cmd == "BY") return std::string("BY00;");
    if (cmd == "KY") return std::string("KY0;");
    if (cmd == "AG0" || cmd == "AG1") return cmd + pad(s_.ag[cmd[2] - '0'], 3) + ";";
    if (cmd == "SQ0") return "SQ0" + pad(s_.sq, 3) + ";";
    if (cmd == "SD") return "SD" + pad(s_.breakInMs, 4) + ";";
    if (cmd == "LM") return "LM" + d1(s_.cwMemoryRecording) + ";";
    if (ts2000) {
        if (cmd == "DC") return "DC" + d1(s_.dcTx) + d1(s_.dcCtrl) + ";";
        if (cmd == "SB") return "SB" + d1(s_.sb) + ";";
        if (cmd == "CM") return "CM" + d1(s_.cm) + ";";
        if (cmd == "TC") return std::string("TC ") + d1(s_.tnc ? 0 : 1) + ";";
        if (cmd == "SA") {
            const auto& m = s_.satMemories[s_.satChannel];
            return "SA" + d1(s_.satMode ? 1 : 0) + d1(s_.satChannel) + m.switches + m.name + ";";
        }
        if (cmd == "UR") return "UR" + s_.rxEqualizer + ";";
        if (cmd == "UT") return "UT" + s_.txEqualizer + ";";
    }
    if (cmd == "AM") return "AM" + d1(s_.am) + ";";
    if (cmd == "BP" && ts2000) return "BP" + pad(s_.bp, 3) + ";";
    if (cmd == "NL") return "NL" + pad(s_.nl, 3) + ";";
    if (cmd == "RL") return "RL" + pad(s_.rl, 2) + ";";
    if (cmd == "AL" && ts2000) return "AL" + pad(s_.al, 3) + ";";
    // Length separates the two uses: five characters ask for a point and seventeen set one. A
    // point that was never set is answered from its default values.
    if (code == "AS" && ts2000 && cmd.size() == 5 && isDigits(cmd, 2, 3) && cmd[2] <= '3') {
        const int band = cmd[2] - '0', ch = int(num(cmd, 3, 2));
        if (ch > (band == 0 ? 31 : 9)) return {};
        const auto it = s_.autoMode.find(band * 100 + ch);
        const RadioState::AutoModePoint p = it == s_.autoMode.end() ? RadioState::AutoModePoint{} : it->second;
        return cmd + pad(p.hz, 11) + d1(p.mode) + ";";
    }
    if (code == "EX" && cmd.size() == 9 && isDigits(cmd, 2, 7)) {
        const auto& ex = s_.ex[s_.menuBank];
        // The item is looked up in the bank that MF selected. For "EX0560000" on a new TS-2000 the
        // stored 4 is added, giving EX05600004.
        auto it = ex.find(cmd.substr(2));
        if (it != ex.end()) return cmd + it->second + ";";
        return {};
    }
    if (code == "MR" && cmd.size() == 6 && isDigits(cmd, 2, 4) && (cmd[2] == '0' || cmd[2] == '1')) {
        const int ch = int(num(cmd, 3, 3));
        if (ch > (ts2000 ? 299 : 99)) return {};
        return mrAnswer(cmd[2] - '0', ch);
    }
    return {};
}

// Carries out one command without its semicolon. Set means that it was accepted, Answered that the
// text is in answer, and Error that the caller should refuse it. fromPanel opens the meter values,
// which a computer can read but not set.
RadioSim::Result RadioSim::execute(const std::string& cmd, std::string& answer, bool fromPanel) {
    const bool ts2000 = model_ == Model::TS2000;
    if (cmd.size() < 2 || !upper(cmd[0]) || !upper(cmd[1])) return Result::Error;
    const std::string code = cmd.substr(0, 2);
    const size_t n = cmd.size();

    // Reads.
    if (std::string a = answerFor(cmd); !a.empty()) {
        answer = a;
        return Result::Answered;
    }
    // The field is written only after the length and range have passed, so a refused command
    // leaves the old value in place.
    auto digit = [&](int lo, int hi, int& field) {
        if (n != 3 || !isDigits(cmd, 2, 1)) return Result::Error;
        const int v = cmd[2] - '0';
        if (v < lo || v > hi) return Result::Error;
        field = v;
        return Result::Set;
    };
    // The number must have exactly the given width: KS wants "KS025" and refuses "KS25". The
    // field's own type is used for the conversion, so one helper serves both the frequencies and
    // the small settings.
    auto number = [&](size_t width, long long lo, long long hi, auto& field) {
        if (n != 2 + width || !isDigits(cmd, 2, width)) return Result::Error;
        const long long v = num(cmd, 2, width);
        if (v < lo || v > hi) return Result::Error;
        field = static_cast<std::remove_reference_t<decltype(field)>>(v);
        return Result::Set;
    };
    const long long maxHz = 99999999999LL;

    if (code == "FA") return number(11, 0, maxHz, s_.vfo[0]);
    if (code == "FB") return number(11, 0, maxHz, s_.vfo[1]);
    if (code == "FC" && ts2000) return number(11, 0, maxHz, s_.vfo[2]);
    if (code == "AI") return digit(0, ts2000 ? 3 : 2, s_.ai);
    if (code == "PS") {
        int v = 1;
        const Result r = digit(0, 1, v);
        if (r == Result::Set) s_.power = v == 1;
        return r;
    }
    if (code == "MD") {
        // Read into a local first, because 8 lies within the range but is not a mode. Passing
        // s_.mode directly would have stored it before the test.
        int v = 0;
        const Result r = digit(1, 9, v);
        if (r != Result::Set || v == 8) return Result::Error;
        s_.mode = v;
        return r;
    }
    if (code == "FR") {
        const Result r = digit(0, ts2000 ? 3 : 2, s_.rxVfo);
        // Split therefore needs FR before FT: FR0 and then FT1 leaves A receiving and B
        // transmitting, while the other order ends in simplex.
        if (r == Result::Set) s_.txVfo = s_.rxVfo;  // FR selects simplex operation
        return r;
    }
    if (code == "FT") return digit(0, ts2000 ? 3 : 2, s_.txVfo);
    if (code == "MC") {
        if (n != 5) return Result::Error;
        std::string ch = cmd.substr(2);
        // The hundreds place may be blank, so "MC 37" and "MC037" choose the same channel.
        if (ch[0] == ' ') ch[0] = '0';
        if (!isDigits(ch, 0, 3)) return Result::Error;
        const int v = std::stoi(ch);
        if (v > (ts2000 ? 299 : 99)) return Result::Error;
        s_.memChannel = v;
        return Result::Set;
    }
    if (code == "MW") {
        // The 39 digits from position 2 to 40 are required, and the name after them may be
        // missing. This check covers all the conversions below.
        if (n < 41 || !isDigits(cmd, 2, 39)) return Result::Error;
        const int ch = int(num(cmd, 3, 3));
        if (ch > (ts2000 ? 299 : 99)) return Result::Error;
        Memory m;
        m.freq = num(cmd, 6, 11);
        m.mode = cmd[17] - '0';
        m.lockout = cmd[18] - '0';
        m.toneType = cmd[19] - '0';
        m.toneNr = int(num(cmd, 20, 2));
        m.ctcss = int(num(cmd, 22, 2));
        m.dcs = int(num(cmd, 24, 3));
        m.reverse = cmd[27] - '0';
        m.shift = cmd[28] - '0';
        m.offset = num(cmd, 29, 9);
        m.step = int(num(cmd, 38, 2));
        m.group = cmd[40] - '0';
        m.name = cmd.substr(41);
        // The whole record is replaced, so nothing from the channel's earlier contents remains.
        // Records are kept by channel alone, and MR gives the same one for selector 0 and 1.
        s_.memories[ch] = m;
        return Result::Set;
    }
    if (code == "SM" && fromPanel) {  // the meter moves (front-panel side only)
        if (n != 7 || !isDigits(cmd, 2, 5) || cmd[2] > (ts2000 ? '1' : '0')) return Result::Error;
        s_.sm[cmd[2] - '0'] = int(num(cmd, 3, 4));
        return Result::Set;
    }
    if (code == "RM") {
        if (n == 3 && cmd[2] >= '1' && cmd[2] <= '3') {
            s_.rmKind = cmd[2] - '0';
            return Result::Set;
        }
        if (fromPanel && n == 7 && isDigits(cmd, 2, 5) && cmd[2] >= '1' && cmd[2] <= '3') {
            s_.rm[cmd[2] - '0'] = int(num(cmd, 3, 4));
            return Result::Set;
        }
        return Result::Error;
    }
    if (code == "PC") return number(3, 5, ts2000 ? 100 : 200, s_.pc);
    if (code == "SH") return number(2, 0, 11, s_.sh);
    if (code == "SL") return number(2, 0, 11, s_.sl);
    if (code == "FW") return number(4, 0, 9999, s_.fw);
    if (code == "IS") {
        // The sign may be a blank, plus or minus and is stored as sent, so the answer gives back
        // the same character.
        if (n != 7 || (cmd[2] != ' ' && cmd[2] != '+' && cmd[2] != '-') || !isDigits(cmd, 3, 4)) return Result::Error;
        s_.isSign = cmd[2];
        s_.ifShift = int(num(cmd, 3, 4));
        return Result::Set;
    }
    if (code == "NB") return digit(0, 1, s_.nb);
    if (code == "PR") return digit(0, 1, s_.pr);
    if (code == "VX") return digit(0, 1, s_.vx);
    if (code == "PA") return digit(0, 1, s_.pa);
    if (code == "NR") return digit(0, 2, s_.nr);
    if (code == "BC") return digit(0, 2, s_.bc);
    if (code == "NT") return digit(0, 1, s_.nt);
    if (code == "AN") return digit(1, 2, s_.an);
    if (code == "RA") return number(2, 0, 99, s_.ra);
    if (code == "RT") { int v = 0; Result r = digit(0, 1, v); if (r == Result::Set) s_.rit = v; return r; }
    if (code == "XT") { int v = 0; Result r = digit(0, 1, v); if (r == Result::Set) s_.xit = v; return r; }
    if (code == "RC" && n == 2) { s_.ritOffset = 0; return Result::Set; }
    if (code == "RU" || code == "RD") {
        // Without a number the step is 10 Hz, and "RU00250" adds 250.
        int step = 10;
        if (n == 7 && isDigits(cmd, 2, 5)) step = int(num(cmd, 2, 5));
        else if (n != 2) return Result::Error;
        // The limits match the room for the offset in the IF answer: five digits on the TS-2000
        // and four on the TS-480.
        const int lim = ts2000 ? 99999 : 9999;
        s_.ritOffset = std::clamp(s_.ritOffset + (code == "RU" ? step : -step), -lim, lim);
        return Result::Set;
    }
    if (code == "UP" || code == "DN") {
        int steps = 1;
        if (n == 4 && isDigits(cmd, 2, 2)) steps = int(num(cmd, 2, 2));
        else if (n != 2) return Result::Error;
        long long& f = s_.vfo[s_.rxVfo == 1 ? 1 : 0];
        // Each step is 10 Hz, so "UP05" adds 50 Hz. The result is held between zero and the
        // largest frequency that eleven digits can show.
        f = std::clamp(f + (code == "UP" ? 10LL : -10LL) * steps, 0LL, maxHz);
        return Result::Set;
    }
    if ((code == "BU" || code == "BD") && n == 2) {
        moveBand(code == "BU");
        return Result::Set;
    }
    if (code == "CI" && n == 2) {
        // Copies the frequency in use to the call channel, which IF reports when the receive VFO
        // is 3.
        s_.callFreq = s_.vfo[s_.rxVfo == 1 ? 1 : 0];
        return Result::Set;
    }
    if (code == "TX" && (n == 2 || (n == 3 && cmd[2] >= '0' && cmd[2] <= '2'))) { s_.tx = true; return Result::Set; }
    if (code == "RX" && (n == 2 || (n == 3 && cmd[2] >= '0' && cmd[2] <= '1'))) { s_.tx = false; return Result::Set; }
    if (code == "KS") return number(3, 10, 60, s_.ks);
    if (code == "AC") return number(3, 0, 111, s_.ac);
    if (code == "MF") return digit(0, 1, s_.menuBank);
    if (code == "OF") return number(9, 0, 999999999, s_.repeaterOffset);
    if (code == "RG") return number(3, 0, 255, s_.rg);
    if (code == "MG") return number(3, 0, 100, s_.mg);
    if (code == "VG") return number(3, 0, 9, s_.vg);
    if (code == "ML") return number(3, 0, 9, s_.ml);
    if (code == "GT") return number(3, 0, 20, s_.agc);
    if (code == "FS") return digit(0, 1, s_.fs);
    if (code == "LK") {
        if (n == 4 && isDigits(cmd, 2, 2)) { s_.lk = cmd[2] - '0'; return Result::Set; }
        return digit(0, 1, s_.lk);
    }
    if (code == "AG" && n == 6 && (cmd[2] == '0' || cmd[2] == '1') && isDigits(cmd, 3, 3)) {
        // A value above 255 is lowered to 255 and accepted, unlike the settings made through
        // number, which refuse it. "AG0300" therefore reads back as AG0255.
        s_.ag[cmd[2] - '0'] = std::min(255, int(num(cmd, 3, 3)));
        return Result::Set;
    }
    if (code == "SQ" && n == 6 && cmd[2] == '0' && isDigits(cmd, 3, 3)) {
        s_.sq = std::min(255, int(num(cmd, 3, 3)));
        return Result::Set;
    }
    if (code == "KY" && n >= 3 && n <= 27) return Result::Set;  // keyer text: nothing to model
    if (code == "SD") return number(4, 0, 1000, s_.breakInMs);
    if (code == "LM") return digit(0, 3, s_.cwMemoryRecording);
    if (code == "AM") return digit(0, 1, s_.am);
    if (code == "NL") return number(3, 1, 10, s_.nl);
    if (code == "RL") return number(2, 0, 10, s_.rl);
    if (code == "SR" && n == 3 && (cmd[2] == '1' || cmd[2] == '2')) {
        // Resets are only counted by kind. The rest of the state stays as it was.
        ++s_.resets[cmd[2] - '0'];
        return Result::Set;
    }
    if (code == "EX" && n > 9 && isDigits(cmd, 2, n - 2)) {
        auto& ex = s_.ex[s_.menuBank];
        auto it = ex.find(cmd.substr(2, 7));
        const std::string value = cmd.substr(9);
        // Unknown items and values of another length are refused, so an item keeps its width for
        // good and its answers keep their length.
        if (it == ex.end() || value.size() != it->second.size()) return Result::Error;
        it->second = value;
        return Result::Set;
    }
    if (ts2000) {
        if (code == "DC") {
            if (n != 4 || (cmd[2] != '0' && cmd[2] != '1') || (cmd[3] != '0' && cmd[3] != '1')) return Result::Error;
            s_.dcTx = cmd[2] - '0';
            s_.dcCtrl = cmd[3] - '0';
            return Result::Set;
        }
        if (code == "SB") return digit(0, 1, s_.sb);
        if (code == "SA") {
            // Seven switches, then an optional name of up to eight characters.
            if (n < 9 || !isDigits(cmd, 2, 7)) return Result::Error;
            s_.satMode = cmd[2] == '1';
            s_.satChannel = cmd[3] - '0';
            auto& m = s_.satMemories[s_.satChannel];
            m.switches = cmd.substr(4, 5);
            // Without a name the stored one stays, so the switches can be changed alone. A name
            // that is given is filled to eight characters, because the SA answer adds it as it
            // stands.
            if (n > 9) {
                m.name = cmd.substr(9);
                m.name.resize(8, ' ');
            }
            return Result::Set;
        }
        if (code == "SI") {
            // A satellite memory's name: channel digit, then up to eight characters.
            if (n < 3 || !isDigits(cmd, 2, 1)) return Result::Error;
            auto& m = s_.satMemories[cmd[2] - '0'];
            m.name = cmd.substr(3);
            m.name.resize(8, ' ');
            return Result::Set;
        }
        if ((code == "UR" || code == "UT") && n == 130) {
            // All 128 characters must be digits or capital A to F. They are checked before
            // anything is stored, so a bad one leaves the old curve whole.
            for (size_t i = 2; i < n; ++i)
                if (!std::isxdigit(static_cast<unsigned char>(cmd[i])) || std::islower(static_cast<unsigned char>(cmd[i])))
                    return Result::Error;
            (code == "UR" ? s_.rxEqualizer : s_.txEqualizer) = cmd.substr(2);
            return Result::Set;
        }
        if (code == "CM") return digit(0, 1, s_.cm);
        if (code == "BP") return number(3, 0, 63, s_.bp);
        if (code == "AL") return number(3, 0, 4, s_.al);
        if (code == "PB") return digit(0, 3, s_.pb);
        if (code == "AS") {
            // Band, channel, eleven frequency digits, mode digit 1-9.
            if (n != 17 || !isDigits(cmd, 2, 15) || cmd[2] > '3' || cmd[16] == '0') return Result::Error;
            const int band = cmd[2] - '0', ch = int(num(cmd, 3, 2));
            // Band 0 has channels 0 to 31 and the others 0 to 9. Both stay below 100, so keys of
            // different bands cannot meet.
            if (ch > (band == 0 ? 31 : 9)) return Result::Error;
            s_.autoMode[band * 100 + ch] = {num(cmd, 5, 11), cmd[16] - '0'};
            return Result::Set;
        }
        if (code == "TC") {
            if (n != 4 || cmd[2] != ' ' || (cmd[3] != '0' && cmd[3] != '1')) return Result::Error;
            // The digit is reversed: 0 gives the port to the TNC. From then on receive stops
            // parsing commands, so the way back for the computer is the release text that it looks
            // for itself.
            s_.tnc = cmd[3] == '0';
            return Result::Set;
        }
    }
    // Unknown codes, TS-2000 codes on the TS-480 and known codes in a wrong form all end here.
    return Result::Error;
}

} // namespace zent::sim
