/*
 * Carries keys and expression results as typed byte buffers, fills message templates and keeps
 * sets of record numbers as bits. The Put methods size the buffer first and set the kind last,
 * because growing the buffer resets the kind; the As methods and Compare then read the same bytes
 * according to that kind. In the bit set, Change keeps the pages, the highest number and the
 * member count in step, and the lookups use the highest number to stop early.
 */
#include "zd6_glbl.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "zd6_date.h"
#include "zd6_tool.h"

namespace zent::dbf {

// Walks the template once and takes the next argument at each placeholder. A placeholder without
// an argument gives nothing, surplus arguments are ignored, and a percent sign before another
// letter or at the end is copied. "%s: 5%%" with "a" gives "a: 5%".
std::string zdFormat(std::string_view fmt, std::initializer_list<std::string> args) {
    std::string out;
    auto it = args.begin();
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == '%' && i + 1 < fmt.size()) {
            char c = fmt[i + 1];
            if (c == 's' || c == 'd') {
                if (it != args.end()) out += *it++;
                ++i;
                continue;
            }
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += fmt[i];
    }
    return out;
}

// ---- TzdVariant ----

TzdVariant::TzdVariant(uint16_t initialCapacity) {
    // Size stays 0, so a value with reserved capacity still counts as empty.
    if (initialCapacity > 0) Buffer.assign(initialCapacity, 0);
}

void TzdVariant::Clear() {
    // Swapping with a temporary gives the memory back, which clear() on the vector would not do.
    std::vector<uint8_t>().swap(Buffer);
    Size = 0;
    Kind = vkNone;
}

// The target is cleared before the copy, so other must be a different object. A null source leaves
// an empty value and returns false.
bool TzdVariant::Assign(const TzdVariant* other) {
    Clear();
    if (!other) return false;
    Buffer = other->Buffer;
    Size = other->Size;
    Kind = other->Kind;
    return true;
}

// Growing keeps the old bytes, zeroes the new ones and drops the kind; shrinking changes Size
// alone, so the capacity stays. From capacity 4, SetSize(8) leaves bytes 4 to 7 at zero.
void TzdVariant::SetSize(int32_t n) {
    if (n < 0) n = 0;
    if (n > Capacity()) {
        std::vector<uint8_t> nb(static_cast<size_t>(n), 0);
        std::copy(Buffer.begin(), Buffer.end(), nb.begin());
        Buffer.swap(nb);
        Kind = vkNone;
    }
    Size = n;
}

// The text must not point into this buffer: growing frees the old bytes before they are copied.
// UpperText passes a separate string for that reason.
void TzdVariant::PutString(std::string_view text) {
    SetSize(static_cast<int32_t>(text.size()));
    if (!text.empty()) std::memcpy(Buffer.data(), text.data(), text.size());
    Kind = vkText;
}

void TzdVariant::PutFloat(double v) {
    SetSize(8);
    std::memcpy(Buffer.data(), &v, 8);
    Kind = vkFloat;
}

void TzdVariant::PutJulian(int32_t jd) {
    SetSize(4);
    uint32_t u = static_cast<uint32_t>(jd);
    // Lowest byte first whatever the machine's own order; AsJulian puts the bytes together the
    // same way.
    for (int i = 0; i < 4; ++i) Buffer[i] = static_cast<uint8_t>(u >> (8 * i));
    Kind = vkJulian;
}

void TzdVariant::PutBoolean(uint8_t b) {
    SetSize(1);
    Buffer[0] = b;
    Kind = vkBoolean;
}

// With a null pointer and a positive count the size is set but the bytes stay as they were.
void TzdVariant::PutRaw(const void* bytes, int32_t count) {
    SetSize(count);
    if (count > 0 && bytes) std::memcpy(Buffer.data(), bytes, static_cast<size_t>(count));
    Kind = vkRaw;
}

void TzdVariant::AppendRaw(const void* bytes, int32_t count) {
    // Nothing to append leaves the value alone, its kind included; otherwise the result is raw,
    // even when it began as text.
    if (!bytes || count <= 0) return;
    int32_t old = Size;
    SetSize(old + count);
    std::memcpy(Buffer.data() + old, bytes, static_cast<size_t>(count));
    Kind = vkRaw;
}

void TzdVariant::UpperText() { PutString(UpperStr(AsString())); }

void TzdVariant::PadText(int32_t n) {
    if (Kind != vkText || n <= Size) return;
    int32_t old = Size;
    SetSize(n);
    std::fill(Buffer.begin() + old, Buffer.begin() + n, uint8_t(' '));
    // Set again because SetSize drops the kind when the buffer had to grow.
    Kind = vkText;
}

void TzdVariant::TrimText() {
    if (Kind != vkText) return;
    while (Size > 0 && Buffer[Size - 1] == ' ') --Size;
}

bool TzdVariant::AsBoolean() const {
    if (Empty()) return false;
    switch (Kind) {
    case vkText: return LogicalTrueChars.find(static_cast<char>(Buffer[0])) != std::string_view::npos;
    case vkFloat: {
        double d = AsFloat();
        // The fraction is cut off before the test, so 0.9 reads as false and -1.5 as true.
        return static_cast<long long>(d) != 0;
    }
    case vkJulian: return false;
    case vkBoolean: return Buffer[0] != 0;
    case vkRaw: return Buffer[0] != 0;
    default: return false;
    }
}

int32_t TzdVariant::AsJulian() const {
    if (Empty()) return 0;
    switch (Kind) {
    case vkText: return DBFDate().TextToJulian(AsString());
    case vkFloat: {
        double d = 0;
        std::memcpy(&d, Buffer.data(), std::min<int32_t>(8, Size));
        // The negated test also turns away NaN, and the upper limit keeps the cast below within
        // the range of int32_t.
        if (!(d > 0) || d > 2147483647.0) return 0;
        int32_t jd = static_cast<int32_t>(d);
        return DBFDate().TextToJulian(DBFDate().JulianToDTOS(jd));
    }
    case vkJulian:
    case vkRaw: {
        uint32_t u = 0;
        for (int i = 0; i < 4 && i < Size; ++i) u |= uint32_t(Buffer[i]) << (8 * i);
        return static_cast<int32_t>(u);
    }
    default: return 0;
    }
}

double TzdVariant::AsFloat() const {
    if (Empty()) return 0.0;
    switch (Kind) {
    case vkText: {
        double d = 0;
        std::string t = AsString();
        while (!t.empty() && t.back() == ' ') t.pop_back();
        // Text that is no number raises an error here instead of reading as zero.
        if (!zdParseNumber(t, d)) throw EZedirizError(zdFormat("'%s' is not a valid floating point value", {t}));
        return d;
    }
    case vkFloat:
    case vkRaw: {
        double d = 0;
        std::memcpy(&d, Buffer.data(), static_cast<size_t>(std::min<int32_t>(8, Size)));
        return d;
    }
    case vkJulian: return AsJulian();
    case vkBoolean: return Buffer[0] ? 1.0 : 0.0;
    default: return 0.0;
    }
}

std::string TzdVariant::AsString() const {
    if (Empty()) return {};
    switch (Kind) {
    case vkFloat: return zdFloatText(AsFloat());
    case vkJulian: return DBFDate().JulianToText(AsJulian());
    case vkBoolean: return std::string(1, Buffer[0] ? LogicalTrueChars[0] : LogicalFalseChars[0]);
    default: return std::string(reinterpret_cast<const char*>(Buffer.data()), static_cast<size_t>(Size));
    }
}

char* TzdVariant::AsPChar(char* buffer) const {
    std::string s = AsString();
    std::memcpy(buffer, s.data(), s.size());
    buffer[s.size()] = 0;
    return buffer;
}

static int sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// A raw value takes on the kind of the other side; two other differing kinds raise an error, even
// when one value is empty, since that test comes first. "ABC" against "ABD" gives -1 with position
// 3. "AB" against "ABC" also stops at position 3 and gives the sign of prefixResult.
int TzdVariant::Compare(const TzdVariant* other, int32_t& position, const uint8_t* table,
                        int prefixResult) const {
    position = 0;
    if (Kind == vkNone) return (other && other->Size > 0) ? -1 : 0;
    if (!other) return 1;
    uint8_t kind = Kind;
    if (Kind != other->Kind) {
        if (Kind == vkRaw)
            kind = other->Kind;
        else if (other->Kind == vkRaw)
            kind = Kind;
        else
            throw EZedirizError("Variant types mismatch for compare");
    }
    bool e1 = Empty(), e2 = other->Empty();
    if (e1 && !e2) return -1;
    if (e1 && e2) return 0;
    if (!e1 && e2) return 1;
    switch (kind) {
    case vkText:
    case vkRaw:
    case vkNone: {
        const bool text = kind == vkText;
        int32_t n = std::min(Size, other->Size);
        for (int32_t i = 0; i < n; ++i) {
            uint8_t a = Buffer[i], b = other->Buffer[i];
            if (text && table) {
                a = table[a];
                b = table[b];
            }
            if (a != b) {
                position = i + 1;
                return a < b ? -1 : 1;
            }
        }
        position = n + 1;
        if (text && Size < other->Size) return sign(prefixResult);
        return sign(static_cast<long long>(Size) - other->Size);
    }
    case vkFloat: {
        double a = AsFloat(), b = other->AsFloat();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    case vkJulian: {
        int32_t a = AsJulian(), b = other->AsJulian();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    case vkBoolean:
        if (Buffer[0] == other->Buffer[0]) return 0;
        return Buffer[0] ? 1 : -1;
    default: return 0;
    }
}

int TzdVariant::CompareRaw(const TzdVariant* other, int32_t& position, const uint8_t* table,
                           int prefixResult) {
    // The kind is changed for the duration of the call, so a float holding an image compares byte
    // by byte with a raw value. Both ways out put it back, since Compare can throw.
    uint8_t saved = Kind;
    if (Kind == vkFloat) Kind = vkRaw;
    try {
        int r = Compare(other, position, table, prefixResult);
        Kind = saved;
        return r;
    } catch (...) {
        Kind = saved;
        throw;
    }
}

// ---- TzdHugeSet ----

void TzdHugeSet::Clear() {
    // The pages stay allocated and are zeroed, ready for the next use of the set.
    for (auto& p : Pages) std::fill(p.begin(), p.end(), uint8_t(0));
    Highest = -1;
    Members = 0;
}

void TzdHugeSet::Change(int32_t n, int op) {
    if (n < 0) return;
    // Number 131080 falls on page 1, byte 1, bit 0: 131080 / 131072 is 1, and 131080 >> 3 is
    // 16385, which the mask cuts to 1.
    size_t page = static_cast<size_t>(n / PageBits);
    while (Pages.size() <= page) Pages.emplace_back(PageBytes, uint8_t(0));
    uint8_t& byte = Pages[page][(n >> 3) & (PageBytes - 1)];
    uint8_t bit = static_cast<uint8_t>(1u << (n & 7));
    const bool was = (byte & bit) != 0;
    switch (op) {
    case hsExclude: byte &= static_cast<uint8_t>(~bit); break;
    case hsInclude: byte |= bit; break;
    case hsToggle: byte ^= bit; break;
    default: break;
    }
    // Counts the difference between the bit before and after, so including a member twice counts
    // it once.
    Members += int32_t((byte & bit) != 0) - int32_t(was);
    // An upper bound, not always a member: excluding a number can raise it, and it falls only in
    // Clear.
    if (n > Highest) Highest = n;
}

int32_t TzdHugeSet::NextMember(int32_t from) const {
    if (from < 0) from = 0;
    for (int32_t n = from; n <= Highest;) {
        const size_t page = static_cast<size_t>(n / PageBits);
        if (page >= Pages.size()) return -1;
        const std::vector<uint8_t>& bytes = Pages[page];
        size_t at = static_cast<size_t>((n >> 3) & (PageBytes - 1));
        // The rest of the first byte, then whole zero bytes skipped.
        if (const unsigned rest = bytes[at] >> (n & 7); rest != 0) return n + std::countr_zero(rest);
        // Moves to the first number of the next byte; n and at must advance together from here on.
        n = (n | 7) + 1;
        ++at;
        while (at < bytes.size() && bytes[at] == 0 && (at & 7) != 0) ++at, n += 8;
        // Reached with at on a multiple of eight or on a nonzero byte. Zero words are passed 64
        // numbers at a time.
        while (at + 8 <= bytes.size()) {
            uint64_t word;
            std::memcpy(&word, &bytes[at], 8);
            if (word != 0) break;
            at += 8;
            n += 64;
        }
        if (at >= bytes.size()) continue;  // n is now the first number of the next page
        if (bytes[at] != 0) return n + std::countr_zero(static_cast<unsigned>(bytes[at]));
        // The word has a bit set but not in this byte, so the outer loop goes on with the next
        // one.
        n += 8;
    }
    return -1;
}

bool TzdHugeSet::Contains(int32_t n) const {
    if (n < 0 || n > Highest) return false;
    size_t page = static_cast<size_t>(n / PageBits);
    if (page >= Pages.size()) return false;
    return (Pages[page][(n >> 3) & (PageBytes - 1)] >> (n & 7)) & 1;
}

}  // namespace zent::dbf
