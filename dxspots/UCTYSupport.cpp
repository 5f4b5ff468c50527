/*
 * Loads a country file into memory and finds the entity a callsign belongs to. Loading empties the
 * tables, cuts entity lines at fixed columns and files their items as prefixes or whole calls,
 * with the entity's index, the order in the file and any zone overrides. A lookup shortens the
 * call from its end until an item matches, so the longest match wins, and then applies the
 * overrides and, if asked, a call area position. Loading rebuilds the tables in place without a
 * lock, so it must not run during a lookup.
 */
#include "UCTYSupport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace zent {

namespace {

// Where char is signed, bytes above 127 are negative and would count as blanks without the cast,
// so trim would eat non-ASCII letters.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlankOrControl(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlankOrControl(s.back())) s.remove_suffix(1);
    return s;
}

// One fixed column of an entity line: cut, trimmed, one trailing ":" dropped.
std::string cutField(std::string_view line, std::size_t first1, std::size_t length) {
    const std::size_t start = first1 - 1;
    // substr throws when the start lies past the end, so a short line has to be caught here; its
    // absent columns become empty fields. A column that is merely cut short is fine, as substr
    // limits the length itself.
    if (start >= line.size()) return {};
    std::string_view f = trim(line.substr(start, length));
    // Works only after the trim, since padding may follow the colon: "Canada:   " becomes
    // "Canada".
    if (!f.empty() && f.back() == ':') f.remove_suffix(1);
    return std::string(f);
}

// The text between the first `open` and the first `close` after it.
std::optional<std::string> between(std::string_view item, char open, char close) {
    const auto a = item.find(open);
    if (a == std::string_view::npos) return std::nullopt;
    const auto b = item.find(close, a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    // An empty group such as "()" gives an empty text, not nothing, so it still counts as an
    // override in registerItem.
    return std::string(item.substr(a + 1, b - a - 1));
}

void removeGroup(std::string& s, char open, char close) {
    const auto a = s.find(open);
    if (a == std::string::npos) return;
    const auto b = s.find(close, a + 1);
    if (b == std::string::npos) return;
    // Takes out the first group only. Without a closing mark the text stays as it is, opening mark
    // included.
    s.erase(a, b - a + 1);
}

// The row index is the call area digit, so the order of rows in the tables carries meaning. Values
// are text because the entity's Lat and Lon are text too.
struct AreaRow { const char* lat; const char* lon; };
using AreaTable = std::array<AreaRow, 10>;   // a null lat means "the file's position"

// Positions per call area, in the file's convention (north and west positive).
const AreaTable kUnitedStates{{{"41.13", "98.29"}, {"43.41", "71.56"}, {"42.15", "74.51"}, {"39.07", "76.79"},
                               {"35.7", "86.74"}, {"31.1", "97.6"}, {"36.17", "119.7"}, {"44.24", "114.5"},
                               {"40.37", "82.77"}, {"40.3", "89.0"}}};
// Area 9 has no position of its own, so an entry there keeps the one from the file.
const AreaTable kCanada{{{"66.0", "85.0"}, {"45.1", "63.0"}, {"46.8", "71.25"}, {"43.66", "79.416"},
                         {"52.13", "106.666"}, {"49.88", "97.167"}, {"51.083", "114.08"}, {"49.25", "123.133"},
                         {nullptr, nullptr}, {"46.5", "66.3"}}};
// Longitudes are negative here because the file counts west as positive and these places lie east.
const AreaTable kAustralia{{{nullptr, nullptr}, {"-27.3", "-153.1"}, {"-34.0", "-151.0"}, {"-37.7", "-145.0"},
                            {"-16.9", "-145.76"}, {"-34.9", "-138.6"}, {"-31.9", "-115.83"}, {"-42.9", "-147.3"},
                            {"-12.46", "-130.83"}, {nullptr, nullptr}}};
// Area 8 is Magallanes, far south (Punta Arenas lies at 53.15 S).
const AreaTable kChile{{{nullptr, nullptr}, {"-22.5", "71.0"}, {"-30.0", "71.15"}, {"-38.4", "70.6"},
                        {"-35.3", "71.6"}, {"-36.83", "73.05"}, {"-39.8", "73.2"}, {"-45.5", "71.6"},
                        {"-53.15", "71.0"}, {nullptr, nullptr}}};
const AreaTable kJapan{{{nullptr, nullptr}, {"36.25", "-139.5"}, {"36.46", "-140.57"}, {"33.8", "-136.8"},
                        {"39.1", "-140.0"}, {"33.6", "-133.5"}, {"33.0", "-131.0"}, {"39.85", "-141.7"},
                        {"43.5", "-143.0"}, {nullptr, nullptr}}};
const AreaTable kBrazil{{{nullptr, nullptr}, {"-23.0", "42.0"}, {"-16.0", "48.0"}, {"-30.0", "53.0"},
                         {"-18.0", "44.0"}, {"-23.0", "51.0"}, {"-12.0", "42.0"}, {"-8.0", "38.0"},
                         {"-4.0", "54.0"}, {"-15.0", "55.0"}}};

// Compares the whole name, case included, as cutField leaves it. A name in any other spelling gets
// no table, and its entity keeps the file's position.
const AreaTable* areaTableFor(std::string_view name) {
    // The published file has called the entity both ways over the years.
    if (name == "United States" || name == "United States of America") return &kUnitedStates;
    if (name == "Canada") return &kCanada;
    if (name == "Australia") return &kAustralia;
    if (name == "Chile") return &kChile;
    if (name == "Japan") return &kJapan;
    if (name == "Brazil") return &kBrazil;
    return nullptr;
}

}  // namespace

std::string KeepCharsInSet(std::string_view text, std::string_view charSet) {
    if (text.empty()) return "11";
    std::string out;
    // Only the first four characters are looked at, so digits later in a call do not count:
    // "JA1ABC" is read as "JA1A" and gives "1" for the digit set.
    for (char c : text.substr(0, 4))
        if (charSet.find(c) != std::string_view::npos) out.push_back(c);
    return out;
}

std::string CallAreaDigits(std::string_view text) { return KeepCharsInSet(text, "0123456789"); }

// Turns "AB1(5)[8]" into "AB1". A leading "=" stays, and the caller has to deal with it.
std::string StripCtyOverrides(std::string_view item) {
    std::string s(item);
    removeGroup(s, '(', ')');
    removeGroup(s, '[', ']');
    return s;
}

bool MatchCtyPrefix(std::string_view call, std::string_view item) {
    // Keeps an empty item from matching an empty call.
    if (item.empty()) return false;
    return StripCtyOverrides(item) == call;
}

CountryEntry CutCtyEntityLine(std::string_view line) {
    CountryEntry e;
    // Columns count from 1, and each starts where the previous one ends (1 + 26 = 27, 27 + 5 =
    // 32), so changing one width shifts all those after it.
    e.Name = cutField(line, 1, 26);
    e.CQ = cutField(line, 27, 5);
    e.ITU = cutField(line, 32, 5);
    e.Continent = cutField(line, 37, 5);
    e.Lat = cutField(line, 42, 9);
    e.Lon = cutField(line, 51, 10);
    e.UtcOffset = cutField(line, 61, 9);
    e.Prefix = cutField(line, 70, 8);
    return e;
}

std::optional<std::pair<std::string, std::string>> CallAreaPosition(std::string_view entityName, int area) {
    const AreaTable* t = areaTableFor(entityName);
    // The range test guards the array index: Find passes -1 when the call has no digit, and can
    // pass numbers of two or more digits.
    if (!t || area < 0 || area > 9) return std::nullopt;
    const AreaRow& r = (*t)[static_cast<std::size_t>(area)];
    // Nothing is returned for such a row, which makes Find leave the file's position in place.
    if (!r.lat) return std::nullopt;
    return std::make_pair(std::string(r.lat), std::string(r.lon));
}

// ---------------------------------------------------------------------------

std::size_t CtySupport::Hash::operator()(std::string_view s) const noexcept {
    // Lookups pass pieces of the call as views, and std::hash gives a view and a string of equal
    // text the same value, so stored keys are found without building a string.
    return std::hash<std::string_view>{}(s);
}

bool CtySupport::LoadCtyFile(const std::string& folder, std::string* error) {
    // If no file is found the path is empty, and LoadCtyPath then clears the tables and reports
    // the failure.
    return LoadCtyPath(DefaultCtyPath(folder), error);
}

bool CtySupport::LoadCtyPath(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        // A failed load empties the tables too, so entries from an earlier file are not left to
        // answer lookups. The error text is written only on this path.
        LoadCtyText({});
        if (error) *error = "Cannot open file \"" + path + "\".";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    LoadCtyText(ss.str());
    return true;
}

void CtySupport::add(Map& map, std::string key, ItemRef ref) {
    map.try_emplace(std::move(key), std::move(ref));   // the first occurrence wins
}

void CtySupport::LoadCtyText(std::string_view text) {
    // The maps hold indices into entities_, so all of them have to be cleared together.
    // longestPrefix_ must restart as well, since it only grows during a load.
    entities_.clear();
    prefixes_.clear();
    exactCalls_.clear();
    longestPrefix_ = 0;

    // Lines end in LF, CR LF or a CR alone.
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        auto end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        // Views into the caller's text, used only within this call; whatever is kept is copied
        // into strings.
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
        // CR LF has to count as one line end. Otherwise an empty line would follow each line, and
        // an empty continuation line ends the entity because it has no comma.
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    lineCount_ = static_cast<int>(lines.size());

    std::uint32_t order = 0;
    std::size_t i = 0;
    while (i < lines.size()) {
        // A blank line where an entity line belongs (a trailing newline, an
        // empty line between entities) is not an entity.
        if (trim(lines[i]).empty()) { ++i; continue; }
        // The index is taken before the push and stays valid while the vector grows, which a
        // pointer would not.
        const auto entity = static_cast<std::uint32_t>(entities_.size());
        entities_.push_back(CutCtyEntityLine(lines[i++]));

        auto registerItem = [&](std::string_view item) {
            // The order number runs across both maps and all entities, so best can tell which of
            // two items came first. Items dropped below leave gaps, which do no harm.
            ItemRef ref{entity, order++, {}, {}, false, false};
            if (auto cq = between(item, '(', ')')) { ref.cq = *cq; ref.hasCq = true; }
            if (auto itu = between(item, '[', ']')) { ref.itu = *itu; ref.hasItu = true; }
            std::string key = StripCtyOverrides(item);
            if (key.empty()) return;
            if (key.front() == '=') {
                key.erase(0, 1);   // "=" names one whole callsign
                if (!key.empty()) add(exactCalls_, std::move(key), std::move(ref));
            } else {
                // Read before the key is moved away. Exact calls are not counted, because Find
                // uses this length to skip levels that no plain prefix can reach.
                longestPrefix_ = std::max(longestPrefix_, key.size());
                add(prefixes_, std::move(key), std::move(ref));
            }
        };

        // Continuation lines until the item that ends the entity; the end of
        // the file ends it as well.
        bool ended = false;
        while (!ended && i < lines.size()) {
            std::string_view rest = trim(lines[i++]);
            for (;;) {
                // A line "AB,CD(5)," registers two items, leaves nothing over and goes on to the
                // next line. "EF,GH;" registers EF, then finds no comma, takes GH up to the
                // semicolon and ends the entity.
                const auto comma = rest.find(',');
                if (comma != std::string_view::npos) {
                    registerItem(trim(rest.substr(0, comma)));
                    rest = rest.substr(comma + 1);
                    if (rest.empty()) break;          // next continuation line
                } else {
                    // The entity's last item ends in ";". Text with neither
                    // mark is no item the layout gives, so it matches nothing.
                    if (const auto semi = rest.find(';'); semi != std::string_view::npos)
                        registerItem(trim(rest.substr(0, semi)));
                    ended = true;
                    break;
                }
            }
        }
    }
}

const CtySupport::ItemRef* CtySupport::best(std::string_view text, bool wholeCall) const {
    const ItemRef* hit = nullptr;
    // A text longer than every stored prefix cannot be among them, so the search is skipped. The
    // returned pointer leads into the tables and is good only until the next load.
    if (text.size() <= longestPrefix_)
        if (auto it = prefixes_.find(text); it != prefixes_.end()) hit = &it->second;
    // Exact calls count only for the uncut call. If both maps match, the item earlier in the file
    // wins: an exact call with order 7 beats a prefix with order 12.
    if (wholeCall) {
        if (auto it = exactCalls_.find(text); it != exactCalls_.end())
            if (!hit || it->second.order < hit->order) hit = &it->second;
    }
    return hit;
}

std::optional<CtyMatch> CtySupport::Find(std::string_view call, bool callAreaPositions) const {
    for (std::size_t len = call.size(); len >= 1; --len) {
        // Levels longer than every plain item can only meet an exact call.
        if (len < call.size() && len > longestPrefix_) len = longestPrefix_;
        // With no prefixes loaded the jump above sets len to 0. Going on would let the loop's
        // decrement wrap around to a huge length.
        if (len == 0) break;
        const std::string_view level = call.substr(0, len);
        const ItemRef* ref = best(level, len == call.size());
        if (!ref) continue;
        CtyMatch m;
        // A copy, so the overrides and the area position below change this answer and not the
        // stored entity.
        m.entry = entities_[ref->entity];
        if (ref->hasCq) m.entry.CQ = ref->cq;
        if (ref->hasItu) m.entry.ITU = ref->itu;
        m.matchedText = std::string(level);
        // Keeps one character beyond the match, since the area digit often follows the prefix.
        // "JA1ABC" matched by "JA" gives "JA1", hence area 1, and for Japan the position 36.25,
        // -139.5.
        m.lookupCall = std::string(len == call.size() ? call : call.substr(0, len + 1));
        if (callAreaPositions) {
            const std::string digits = CallAreaDigits(m.lookupCall);
            int area = -1;
            // Without a digit area stays -1. Two digits are read as one number, such as 12, and
            // CallAreaPosition has no row for it.
            if (!digits.empty()) std::from_chars(digits.data(), digits.data() + digits.size(), area);
            if (auto pos = CallAreaPosition(m.entry.Name, area)) {
                m.entry.Lat = pos->first;
                m.entry.Lon = pos->second;
            }
        }
        return m;
    }
    return std::nullopt;
}

bool CtySupport::FindCtyEntity(std::string_view call, std::string& Name, std::string& CQ, std::string& ITU,
                               std::string& Continent, std::string& Lat, std::string& Lon,
                               std::string& UtcOffset, std::string& Prefix, bool callAreaPositions) const {
    auto m = Find(call, callAreaPositions);
    // Without a match the caller's strings keep what they held before.
    if (!m) return false;
    Name = m->entry.Name;
    CQ = m->entry.CQ;
    ITU = m->entry.ITU;
    Continent = m->entry.Continent;
    Lat = m->entry.Lat;
    Lon = m->entry.Lon;
    UtcOffset = m->entry.UtcOffset;
    Prefix = m->entry.Prefix;
    return true;
}

CtySupport& UCTYSupport() {
    // Built at the first call and kept until the program ends. UCTYSupportDX holds a second
    // instance with its own tables, so loading one does not fill the other.
    static CtySupport instance;
    return instance;
}

CtySupport& UCTYSupportDX() {
    static CtySupport instance;
    return instance;
}

const char* SystemCtyPath() { return "/usr/share/hamradio-files/cty.dat"; }

std::string DefaultCtyPath(const std::string& stationFolder) {
    struct stat st{};
    // The name is appended as is, so the folder must end in a separator: "/data/" gives
    // "/data/cty.dat", but "/data" gives "/datacty.dat".
    const std::string own = stationFolder + "cty.dat";
    // The station's own file comes before the system one. An empty folder is skipped, since the
    // bare name would point into the working directory, and a directory of that name does not
    // count as a file.
    if (!stationFolder.empty() && ::stat(own.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return own;
    if (::stat(SystemCtyPath(), &st) == 0 && S_ISREG(st.st_mode)) return SystemCtyPath();
    return {};
}

}  // namespace zent
