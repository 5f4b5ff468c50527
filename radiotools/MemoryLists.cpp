/*
 * Converts lists of memory channels, held as file lines or table rows, into command lists and back
 * into lines. Both kinds of list pass through MemoryWriteCommand, and a bad line or row is noted
 * with its number counted from 1 while the rest are still checked. Commands are handed out only
 * when the whole list passes. Check2k0Shape looks at the text alone, not at the fields.
 */
#include "MemoryLists.h"

#include <algorithm>

namespace radiotools {

namespace {

// Text of nothing but blanks gives an empty string. Blanks inside the text stay.
std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// The longest line a .2k0 memory line could be (47 characters), with room
// for trailing blanks.
constexpr size_t kMaxLineLength = 200;

} // namespace

// Lists at most max entries and then counts the rest: five faults with max 3 end in "(2 more)".
std::string DescribeBadLines(const std::vector<BadLine>& bad, size_t max) {
    std::string s;
    for (size_t i = 0; i < bad.size() && i < max; ++i) {
        if (!s.empty()) s += "; ";
        s += "line " + std::to_string(bad[i].line) + ": " + bad[i].reason;
    }
    if (bad.size() > max) s += "; ... (" + std::to_string(bad.size() - max) + " more)";
    return s;
}

std::vector<std::string> Build2k0Lines(const std::map<int, TMemoryChannel>& channels) {
    std::vector<std::string> lines(std::begin(k2k0Header), std::end(k2k0Header));
    // The map is ordered by its key, so lines come out in rising key order; unused channels are
    // left out.
    for (const auto& [n, ch] : channels)
        if (!ch.isEmpty()) lines.push_back(ch.params());
    return lines;
}

std::string Check2k0Shape(const std::vector<std::string>& lines) {
    bool header = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.size() > kMaxLineLength)
            return "line " + std::to_string(i + 1) + " is " + std::to_string(l.size()) +
                   " characters long, longer than any memory line";
        // Tabs are allowed, and unsigned char keeps bytes above 0x7f from looking like control
        // characters.
        for (unsigned char c : l)
            if ((c < 0x20 && c != '\t') || c == 0x7f)
                return "line " + std::to_string(i + 1) + " holds control characters (not a text file)";
        if (trimmed(l) == "MEMORY DATA") header = true;
    }
    return header ? std::string() : std::string("it has no \"MEMORY DATA\" line");
}

MwCommand MemoryLineCommand(std::string_view line, zent::FreqRange range) {
    // A line written alone is read as the whole-file write reads it, so the
    // same line never goes to the radio in two ways.
    return MemoryWriteCommand(ChannelFromParams(trimmed(line)), range);
}

CheckedWrite Check2k0Write(const std::vector<std::string>& lines, zent::FreqRange range) {
    CheckedWrite w;
    bool data = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string t = trimmed(lines[i]);
        // Everything up to and including the marker line is skipped; from then on each line that
        // is not blank must be a valid channel.
        if (!data) {
            data = t == "MEMORY DATA";
            continue;
        }
        if (t.empty()) continue;
        const MwCommand mw = MemoryLineCommand(t, range);
        if (mw.ok()) w.commands.push_back(mw.command);
        else w.bad.push_back({int(i + 1), mw.refusal->text()});
    }
    if (!data) w.bad.push_back({0, "no \"MEMORY DATA\" line"});
    if (!w.ok()) w.commands.clear();
    return w;
}

std::string MemoryLineInfo(std::string_view text) {
    const std::string line = trimmed(text);
    // Trimming first keeps leading blanks from shifting the positions: a line starting "0105"
    // shows channel 05, bank 1.
    if (line.size() <= 25) return {};
    return "Channel: " + line.substr(2, 2) + "   " + "Bank No. " + line.substr(1, 1);
}

bool IsBlankRow(const TMemoryChannel& row) {
    return std::all_of(row.fields.begin(), row.fields.end(), [](const std::string& f) { return trimmed(f).empty(); });
}

CheckedWrite BankWrite(const std::vector<TMemoryChannel>& rows, int bank, bool protectLastTen,
                       zent::FreqRange range) {
    CheckedWrite w;
    std::vector<std::pair<int, std::string>> byChannel;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (IsBlankRow(rows[i])) continue;
        TMemoryChannel ch = rows[i];
        // The bank asked for replaces the row's own, so rows can be written to another bank.
        ch[MemField::Bank] = std::to_string(bank);
        const MwCommand mw = MemoryWriteCommand(ch, range);
        if (!mw.ok()) {
            w.bad.push_back({int(i + 1), mw.refusal->text()});
            continue;
        }
        const int channel = ch.number() % 100;
        // Skipped only after the check, so a faulty row for channels 90-99 still stops the whole
        // write.
        if (bank == 2 && protectLastTen && channel >= 90) continue;
        byChannel.emplace_back(channel, mw.command);
    }
    if (!w.ok()) return w;
    // Highest channel first. The stable sort keeps rows with the same channel in table order, so
    // the lower row is sent last.
    std::stable_sort(byChannel.begin(), byChannel.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [ch, cmd] : byChannel) w.commands.push_back(std::move(cmd));
    return w;
}

} // namespace radiotools
