#include "AdifReader.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace zent::adif {
namespace {

bool isNameChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isAlnum(unsigned char c) { return isNameChar(c) && c != '_' && c != '-'; }

// One data specifier "<name>" or "<name:length[:type]>" starting at a "<".
struct Spec {
    std::string_view name, type;
    bool hasLength = false;
    std::size_t length = 0;
    std::size_t end = 0; // just after the ">"
};

bool readSpec(std::string_view s, std::size_t i, Spec& out) {
    const std::size_t n = s.size();
    std::size_t j = i + 1;
    const std::size_t nameStart = j;
    while (j < n && isNameChar(static_cast<unsigned char>(s[j]))) ++j;
    if (j == nameStart || j >= n) return false;
    out.name = s.substr(nameStart, j - nameStart);
    out.type = {};
    if (s[j] == '>') {
        out.hasLength = false;
        out.length = 0;
        out.end = j + 1;
        return true;
    }
    if (s[j] != ':') return false;
    ++j;
    const std::size_t digits = j;
    std::size_t len = 0;
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    while (j < n && isDigit(static_cast<unsigned char>(s[j]))) {
        const std::size_t d = std::size_t(s[j] - '0');
        len = len > (kMax - d) / 10 ? kMax : len * 10 + d; // saturate: clamped to the input below
        ++j;
    }
    if (j == digits || j >= n) return false;
    if (s[j] == ':') {
        const std::size_t typeStart = ++j;
        while (j < n && isAlnum(static_cast<unsigned char>(s[j]))) ++j;
        out.type = s.substr(typeStart, j - typeStart);
    }
    if (j >= n || s[j] != '>') return false;
    out.hasLength = true;
    out.length = len;
    out.end = j + 1;
    return true;
}

// Walks the specifiers from `from`; `visit(spec, position of "<")` returns
// false to stop. Values are skipped by their length, so a "<" inside a value
// is never taken for a specifier. Returns where the walk stopped.
template <class Visit>
std::size_t walk(std::string_view s, std::size_t from, bool& pastEnd, Visit&& visit) {
    std::size_t i = from;
    while (i < s.size()) {
        const void* lt = std::memchr(s.data() + i, '<', s.size() - i);
        if (!lt) return s.size();
        i = std::size_t(static_cast<const char*>(lt) - s.data());
        Spec sp;
        if (!readSpec(s, i, sp)) {
            ++i;
            continue;
        }
        if (sp.hasLength && sp.length > s.size() - sp.end) {
            sp.length = s.size() - sp.end;
            pastEnd = true;
        }
        if (!visit(sp, i)) return sp.end;
        i = sp.end + sp.length;
    }
    return s.size();
}

Field fieldOf(std::string_view s, const Spec& sp) { return Field{sp.name, sp.type, s.substr(sp.end, sp.length)}; }

} // namespace

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

std::span<const Field> Document::record(std::size_t i) const {
    if (i >= recordEnds.size()) return {};
    const std::size_t begin = i == 0 ? 0 : recordEnds[i - 1];
    return std::span<const Field>(fields).subspan(begin, recordEnds[i] - begin);
}

const Field* Document::find(std::span<const Field> fields, std::string_view name) {
    for (const Field& f : fields)
        if (equalsNoCase(f.name, name)) return &f;
    return nullptr;
}

Document parse(std::string_view s, bool noHeader) {
    Document d;
    std::size_t pos = 0;
    if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
        static_cast<unsigned char>(s[2]) == 0xBF) {
        d.bom = true;
        pos = 3;
    }
    const std::string_view body = s.substr(pos);
    bool nonAscii = false;
    for (char c : body)
        if (static_cast<unsigned char>(c) >= 0x80) {
            nonAscii = true;
            break;
        }
    d.utf8 = d.bom || (nonAscii && isValidUtf8(body));

    std::size_t start = pos;
    d.body = body;
    if (!noHeader && pos < s.size() && s[pos] != '<') {
        std::vector<Field> header;
        bool found = false;
        const std::size_t after = walk(s, pos, d.lengthPastEnd, [&](const Spec& sp, std::size_t at) {
            if (!sp.hasLength) {
                if (!equalsNoCase(sp.name, "EOH")) return true;
                d.headerText = s.substr(pos, at - pos);
                found = true;
                return false;
            }
            header.push_back(fieldOf(s, sp));
            return true;
        });
        if (found) {
            d.hasHeader = true;
            d.headerFields = std::move(header);
            start = after;
            d.body = s.substr(after);
        } else {
            d.lengthPastEnd = false; // nothing was header: the records pass reads it all again
        }
    }

    d.fields.reserve(body.size() / 24);
    walk(s, start, d.lengthPastEnd, [&](const Spec& sp, std::size_t at) {
        if (sp.hasLength) {
            d.fields.push_back(fieldOf(s, sp));
        } else if (equalsNoCase(sp.name, "EOR")) {
            d.recordEnds.push_back(d.fields.size());
        } else if (equalsNoCase(sp.name, "EOH") && !d.hasHeader && d.recordEnds.empty()) {
            // A header in a file that began with "<", or one read as records on request.
            d.hasHeader = true;
            d.headerText = s.substr(pos, at - pos);
            d.headerFields = std::move(d.fields);
            d.fields.clear();
            d.body = s.substr(sp.end);
        }
        return true;
    });
    const std::size_t kept = d.recordEnds.empty() ? 0 : d.recordEnds.back();
    d.trailingFields = d.fields.size() - kept;
    d.trailing.assign(d.fields.begin() + std::ptrdiff_t(kept), d.fields.end());
    d.fields.resize(kept);
    return d;
}

bool isValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (n - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

bool looksBinary(std::string_view s) {
    std::size_t controls = 0;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0) return true;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A) ++controls;
    }
    return controls > s.size() / 100 + 4;
}

std::string_view withoutCutCharacter(std::string_view v) {
    const auto* p = reinterpret_cast<const unsigned char*>(v.data());
    std::size_t k = v.size();
    std::size_t back = 0;
    while (k > 0 && back < 4 && (p[k - 1] & 0xC0) == 0x80) {
        --k;
        ++back;
    }
    if (k == 0 || back >= 4) return v;
    const unsigned char lead = p[k - 1];
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (need > 1 && back + 1 < need) return v.substr(0, k - 1);
    return v;
}

} // namespace zent::adif
