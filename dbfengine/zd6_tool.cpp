/*
 * Helpers that fold and compare single-byte text, translate code pages, turn numbers into text and
 * back, and take apart, resolve or invent file names. Case folding and translation go through
 * 256-entry byte tables from the included table file, so text keeps its length; the caseless
 * comparisons and the path lookup both build on UpperStr. The file name routines mostly edit
 * strings, but QualifyFileName reads the disk. The one piece of changing state is the last
 * generated file stem, which UniqueFileStem compares with before it returns a new one.
 */
#include "zd6_tool.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/time.h>

namespace zent::dbf {

#include "zd6_cptables.inc"

const uint8_t* AnsiUpperTable() { return kAnsiUpper; }

std::string UpperStr(std::string_view s) {
    std::string r(s);
    // The cast to unsigned char matters: where char is signed, bytes from 0x80 up would index
    // before the start of the table.
    for (auto& c : r) c = static_cast<char>(kAnsiUpper[static_cast<unsigned char>(c)]);
    return r;
}

std::string LowerStr(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(kAnsiLower[static_cast<unsigned char>(c)]);
    return r;
}

int CompareStrCase(std::string_view a, std::string_view b) {
    // Bytes compare as unsigned values and a prefix sorts before the longer text; the result is
    // narrowed to -1, 0 or 1.
    int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CompareStrNoCase(std::string_view a, std::string_view b) { return CompareStrCase(UpperStr(a), UpperStr(b)); }
// A null pointer compares as the empty string.
int ComparePCharCase(const char* a, const char* b) { return CompareStrCase(a ? a : "", b ? b : ""); }
int ComparePCharNoCase(const char* a, const char* b) { return CompareStrNoCase(a ? a : "", b ? b : ""); }

int FindText(std::string_view part, std::string_view text) {
    if (part.empty()) return 0;  // an empty part is found nowhere
    size_t p = text.find(part);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int MatchWildcard(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) return 0;
    // '*' stands for zero or more characters, so only the other pattern
    // characters must fit into the text ("K*" matches the call "K").
    size_t fixed = static_cast<size_t>(std::count_if(pattern.begin(), pattern.end(), [](char c) { return c != '*'; }));
    if (text.size() < fixed) return 0;
    bool leading = false;
    if (pattern.front() == '*') {
        leading = true;
        pattern.remove_prefix(1);
        if (pattern.empty()) return 1;
    }
    if (pattern.back() == '*') {
        pattern.remove_suffix(1);
        if (pattern.empty()) return 1;
    }
    if (leading) return text.find(pattern) != std::string_view::npos ? 1 : 0;
    if (text.size() < pattern.size()) return 0;
    std::string head(text.substr(0, pattern.size()));
    // Each '?' is copied over the text's character at that place, so plain equality then decides.
    // "A?C*" against "ABCD": the star is dropped, the head "ABC" becomes "A?C", and it matches.
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == '?') head[i] = '?';
    return head == pattern ? 1 : 0;
}

void AnsiToOem(const void* source, void* destination, size_t count) {
    auto* s = static_cast<const unsigned char*>(source);
    auto* d = static_cast<unsigned char*>(destination);
    // Each byte is read before the same index is written, which is why translating in place works.
    for (size_t i = 0; i < count; ++i) d[i] = kAnsiToOem[s[i]];
}

void OemToAnsi(const void* source, void* destination, size_t count) {
    auto* s = static_cast<const unsigned char*>(source);
    auto* d = static_cast<unsigned char*>(destination);
    for (size_t i = 0; i < count; ++i) d[i] = kOemToAnsi[s[i]];
}

std::string zdFormatNumber(double v, int width, int decimals) {
    if (v == 0) v = 0.0;  // no "-0.00"
    // These limits keep the text inside buf: the largest double has 309 integer digits, so with
    // sign, point and 60 decimals it needs 371 characters, and padding stops at 400.
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    if (width < 0) width = 0;
    if (width > 400) width = 400;
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
    if (n < 0) return {};
    if (static_cast<size_t>(n) >= sizeof buf) return std::string(static_cast<size_t>(n), '*');
    return std::string(buf, static_cast<size_t>(n));
}

bool zdParseNumber(std::string_view text, double& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars rejects a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // The whole text must be consumed, so "12x" fails; out keeps its old value on failure.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

std::string zdFloatText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s(buf);
    size_t e = s.find('e');
    // Rewrites the C exponent without plus sign or leading zeros: "1e+20" becomes "1E20" and
    // "1.5e-07" becomes "1.5E-7".
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e), ex = s.substr(e + 1);
        bool neg = !ex.empty() && ex[0] == '-';
        if (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) ex.erase(0, 1);
        while (ex.size() > 1 && ex[0] == '0') ex.erase(0, 1);
        s = mant + "E" + (neg ? "-" : "") + ex;
    }
    return s;
}

std::string ForceDefaultExt(const std::string& name, const std::string& ext) {
    std::filesystem::path p(name);
    if (p.has_extension()) return name;
    return name + ext;
}

std::string BareFileName(const std::string& name) {
    std::string s = name;
    size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos) s = s.substr(slash + 1);
    size_t dot = s.find_last_of('.');
    // A dot in first place is part of the name, so ".profile" stays whole; only the last extension
    // goes, "b.tar.gz" giving "b.tar".
    if (dot != std::string::npos && dot > 0) s = s.substr(0, dot);
    return s;
}

// The buffer must have room for n + 1 bytes; text already n or longer is left as it is.
void PadPChar(char* text, char c, int n) {
    size_t len = std::strlen(text);
    while (static_cast<int>(len) < n) text[len++] = c;
    text[len] = 0;
}

namespace {
bool equalNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && UpperStr(a) == UpperStr(b);
}
}  // namespace

std::string QualifyFileName(const std::string& name) {
    if (name.find("\\\\") != std::string::npos) return name;
    size_t colon = name.find(':');
    // A colon at index 2 or later returns the name untouched; a drive-style "C:" has it at index 1
    // and goes on.
    if (colon != std::string::npos && colon + 1 > 2) return name;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path abs = fs::absolute(fs::path(name), ec).lexically_normal();
    if (ec) return name;
    if (fs::exists(abs, ec)) return abs.string();
    // Walk the path and match each missing level without regard to case.
    fs::path cur = abs.root_path();
    auto it = abs.begin();
    if (abs.has_root_path()) ++it;
    // Once a level has no match, the remaining parts are appended as given, so a file yet to be
    // created still gets the real spelling of its existing folders.
    bool lost = false;
    for (; it != abs.end(); ++it) {
        const std::string part = it->string();
        if (part.empty()) continue;
        fs::path next = cur / part;
        if (!lost && !fs::exists(next, ec)) {
            std::string found;
            for (fs::directory_iterator di(cur, ec), end; !ec && di != end; di.increment(ec)) {
                std::string cand = di->path().filename().string();
                // Among several caseless matches the lowest in byte order wins, so the result does
                // not depend on the order the folder is listed in.
                if (equalNoCase(cand, part) && (found.empty() || cand < found)) found = cand;
            }
            // A folder that cannot be read counts as having no match.
            ec.clear();
            if (!found.empty())
                next = cur / found;
            else
                lost = true;
        }
        cur = next;
    }
    return cur.string();
}

namespace {
// Digits come out least significant first, and zero gives "0". The value must not be negative, or
// the digit index would be too.
void appendBase36(std::string& out, long long v) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    do {
        out += digits[v % 36];
        v /= 36;
    } while (v > 0);
}
std::string g_previousStem;
}  // namespace

std::string UniqueFileStemAt(int month, int day, int hour, int minute, int second, int ms) {
    // The added 10000 here and 10 hours below keep the digit counts constant, so valid dates and
    // times give eight characters. March 5, 14:30:15.250: c is 10305, giving 'J' (remainder 9) and
    // 396 as "0B"; t is 24301750, giving "MCVGE"; the stem is "J0BMCVGE".
    long long c = month * 100LL + 10000 + day;
    std::string s(1, static_cast<char>('A' + c % 26));
    appendBase36(s, c / 26);
    long long t = (hour + 10) * 1000000LL + minute * 10000LL + second * 100LL + ms;
    appendBase36(s, t);
    return s;
}

std::string UniqueFileStem() {
    for (;;) {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        std::tm tm{};
        time_t secs = tv.tv_sec;
        localtime_r(&secs, &tm);
        std::string s = UniqueFileStemAt(tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                                         static_cast<int>(tv.tv_usec / 1000));
        if (s != g_previousStem) {
            g_previousStem = s;
            return s;
        }
        // The stem changes at most once a millisecond, so wait 0.2 ms before reading the clock
        // again.
        struct timespec ts{0, 200000};
        nanosleep(&ts, nullptr);
    }
}

std::string WindowsFolder() {
    const char* x = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // An empty variable counts as unset.
    if (x && *x)
        base = x;
    else {
        const char* h = std::getenv("HOME");
        base = std::string(h ? h : ".") + "/.config";
    }
    return base + "/zent";
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // For a file directly under the root the slash itself is kept, so "/x" gives "/" and not an
    // empty string.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string ExtensionOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot);
}

}  // namespace zent::dbf
