// The sorter keeps every key image in one arena and sorts small fixed-size
// entries that carry the first eight key bytes, so most comparisons never
// touch the arena. Equal keys are ordered by record number, which makes the
// result the same whatever order the records were added in.
//
// Stored images: text without trailing blanks; a double as 8 bytes, most
// significant first, with the sign bit set for values without it and all
// bytes inverted for values with it (so byte order is numeric order); a day
// number as 4 bytes with the sign bit flipped; raw bytes as given. Images
// are kept whole: dropping trailing zero bytes of doubles would let the
// record number decide between values that differ only in those bytes.
#include "zd6_sort.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace zent::dbf {

namespace {
constexpr uint8_t TagRaw = 16, TagText = 32, TagFloat = 48, TagJulian = 64;
}  // namespace

void EncodeDouble(double v, uint8_t out[8]) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    if (v == 0) bits = 0;  // -0 and 0 are one key
    if (bits >> 63)
        bits = ~bits;
    else
        bits |= uint64_t(1) << 63;
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
}

double DecodeDouble(const uint8_t in[8]) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | in[i];
    if (bits >> 63)
        bits &= ~(uint64_t(1) << 63);
    else
        bits = ~bits;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

namespace {
[[noreturn]] void LengthError(int32_t max, int32_t size) {
    throw EZedirizError(
        zdFormat("Sort key length must be 1-%d bytes, is %d", {std::to_string(max), std::to_string(size)}));
}
}  // namespace

// Index builds run one after another; the memory of the last sort is kept
// for the next one (up to a bound), so that a build does not pay again for
// fresh memory the previous one already had.
thread_local std::vector<uint8_t> TzdSort::SpareArena;
thread_local std::vector<TzdSort::Entry> TzdSort::SpareEntries;
thread_local std::unique_ptr<TzdSort::Entry[]> TzdSort::SpareBuffer;
thread_local size_t TzdSort::SpareBufferSize = 0;
namespace {
constexpr size_t SpareLimit = size_t(64) << 20;
}  // namespace

TzdSort::TzdSort(int32_t maxKeyLength, const uint8_t* collation, bool ascending, bool unique)
    : Unique(unique), Ascending(ascending), Collation(collation), MaxKeyLength(maxKeyLength) {
    if (maxKeyLength > MaxSortKey || maxKeyLength < 1) LengthError(MaxSortKey, maxKeyLength);
    Arena.swap(SpareArena);
    Arena.clear();
    Entries.swap(SpareEntries);
    Entries.clear();
}

TzdSort::~TzdSort() {
    if (Arena.capacity() <= SpareLimit && Arena.capacity() > SpareArena.capacity()) {
        Arena.clear();
        SpareArena.swap(Arena);
    }
    if (Entries.capacity() * sizeof(Entry) <= SpareLimit && Entries.capacity() > SpareEntries.capacity()) {
        Entries.clear();
        SpareEntries.swap(Entries);
    }
}

void TzdSort::Reserve(int32_t keys, int32_t bytesPerKey) {
    if (keys <= 0) return;
    Entries.reserve(static_cast<size_t>(keys));
    Arena.reserve(static_cast<size_t>(keys) * static_cast<size_t>(std::max(bytesPerKey, 1)));
}

void TzdSort::AddSortKey(const TzdVariant& key, int32_t recordNumber) {
    if (!Accepting) throw EZedirizError("Cannot add sort keys after beginning retrieval");
    uint8_t image[MaxSortKey + 8];
    int32_t length = 0;
    uint8_t tag = 0;
    switch (key.Kind) {
    case vkText: {
        if (key.Size > MaxKeyLength) LengthError(MaxKeyLength, key.Size);
        length = std::max<int32_t>(key.Size, 0);
        while (length > 0 && key.Buffer[static_cast<size_t>(length - 1)] == ' ') --length;
        if (length) std::memcpy(image, key.Data(), static_cast<size_t>(length));
        tag = TagText;
        break;
    }
    case vkFloat:
        if (8 > MaxKeyLength) LengthError(MaxKeyLength, 8);
        EncodeDouble(key.AsFloat(), image);
        length = 8;
        tag = TagFloat;
        break;
    case vkJulian: {
        if (4 > MaxKeyLength) LengthError(MaxKeyLength, 4);
        const uint32_t v = static_cast<uint32_t>(key.AsJulian()) ^ 0x80000000u;
        for (int i = 0; i < 4; ++i) image[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
        length = 4;
        tag = TagJulian;
        break;
    }
    case vkRaw:
        if (key.Size > MaxKeyLength) LengthError(MaxKeyLength, key.Size);
        length = std::max<int32_t>(key.Size, 0);
        if (length) std::memcpy(image, key.Data(), static_cast<size_t>(length));
        tag = TagRaw;
        break;
    default: throw EZedirizError("Variant type cannot be sorted");
    }
    Entry e;
    e.Length = static_cast<uint8_t>(length);
    e.Tag = tag;
    e.Record = recordNumber;
    const bool collate = Collation && tag == TagText;
    uint8_t head[16] = {};
    const int headLength = std::min(length, 16);
    if (collate)
        for (int i = 0; i < headLength; ++i) head[i] = Collation[image[i]];
    else
        std::memcpy(head, image, static_cast<size_t>(headLength));
    for (int w = 0; w < 2; ++w) {
        uint64_t prefix = 0;
        for (int i = 8 * w; i < 8 * w + 8; ++i) prefix = (prefix << 8) | head[i];
        e.Prefix[w] = prefix;
    }
    // Short keys live in their prefix alone; longer (or collated) ones are
    // kept whole in the arena too.
    e.InArena = length > 16 || collate;
    e.Offset = static_cast<uint32_t>(Arena.size());
    if (e.InArena) Arena.insert(Arena.end(), image, image + length);
    Entries.push_back(e);
    ++KeyCount;
}

const uint8_t* TzdSort::KeyBytes(const Entry& e) {
    if (e.InArena) return Arena.data() + e.Offset;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < 8; ++i) Scratch[8 * w + i] = static_cast<uint8_t>(e.Prefix[w] >> (56 - 8 * i));
    return Scratch;
}

int TzdSort::CompareKeys(const Entry& a, const Entry& b) const {
    if (a.Prefix[0] != b.Prefix[0]) return a.Prefix[0] < b.Prefix[0] ? -1 : 1;
    if (a.Prefix[1] != b.Prefix[1]) return a.Prefix[1] < b.Prefix[1] ? -1 : 1;
    if (a.InArena && b.InArena) {
        const uint8_t* pa = Arena.data() + a.Offset;
        const uint8_t* pb = Arena.data() + b.Offset;
        const int n = std::min(a.Length, b.Length);
        const bool collate = Collation && a.Tag == TagText && b.Tag == TagText;
        for (int i = 16; i < n; ++i) {
            uint8_t x = pa[i], y = pb[i];
            if (collate) {
                x = Collation[x];
                y = Collation[y];
            }
            if (x != y) return x < y ? -1 : 1;
        }
    }
    if (a.Length != b.Length) return a.Length < b.Length ? -1 : 1;
    return 0;
}

namespace {
uint8_t ByteAt(const uint64_t prefix[2], int byte) {
    return static_cast<uint8_t>(prefix[byte >> 3] >> (56 - 8 * (byte & 7)));
}
}  // namespace

// A most-significant-byte-first radix sort on the 16-byte prefix. Each pass
// is a stable counting sort, so keys whose prefixes tie stay in the order
// they were added; ties are then settled by the full comparison, which is
// skipped when the group is already in order (the usual case: an index
// build adds records in record order).
template <class Less>
void TzdSort::RadixSort(Entry* a, Entry* buffer, size_t n, int byte, const Less& less) {
    constexpr size_t Small = 48;
    for (;;) {
        if (n <= Small) {
            for (size_t i = 1; i < n; ++i) {
                Entry e = a[i];
                size_t j = i;
                for (; j > 0 && less(e, a[j - 1]); --j) a[j] = a[j - 1];
                a[j] = e;
            }
            return;
        }
        if (byte == 16) {
            if (!std::is_sorted(a, a + n, less)) std::sort(a, a + n, less);
            return;
        }
        size_t count[256] = {};
        for (size_t i = 0; i < n; ++i) ++count[ByteAt(a[i].Prefix, byte)];
        if (count[ByteAt(a[0].Prefix, byte)] == n) {
            ++byte;  // every key has this byte: nothing to split here
            continue;
        }
        size_t start[256];
        size_t at = 0;
        for (int b = 0; b < 256; ++b) {
            start[b] = at;
            at += count[b];
        }
        for (size_t i = 0; i < n; ++i) buffer[start[ByteAt(a[i].Prefix, byte)]++] = a[i];
        std::memcpy(static_cast<void*>(a), buffer, n * sizeof(Entry));
        at = 0;
        for (int b = 0; b < 256; ++b) {
            if (count[b] > 1) RadixSort(a + at, buffer + at, count[b], byte + 1, less);
            at += count[b];
        }
        return;
    }
}

void TzdSort::BeginRetrieval() {
    Accepting = false;
    // Most keys are decided by their 16-byte prefix; the full compare runs
    // only for longer keys that tie there.
    auto less = [this](const Entry& a, const Entry& b) {
        if (a.Prefix[0] != b.Prefix[0]) return a.Prefix[0] < b.Prefix[0];
        if (a.Prefix[1] != b.Prefix[1]) return a.Prefix[1] < b.Prefix[1];
        if (a.InArena && b.InArena) {
            const int r = CompareKeys(a, b);
            if (r != 0) return r < 0;
        } else if (a.Length != b.Length) {
            return a.Length < b.Length;
        }
        return a.Record < b.Record;
    };
    if (Entries.size() > 1) {
        if (SpareBufferSize < Entries.size()) {
            SpareBuffer.reset();
            SpareBuffer.reset(new Entry[Entries.size()]);
            SpareBufferSize = Entries.size();
        }
        RadixSort(Entries.data(), SpareBuffer.get(), Entries.size(), 0, less);
        if (SpareBufferSize * sizeof(Entry) > SpareLimit) {
            SpareBuffer.reset();
            SpareBufferSize = 0;
        }
    }
    // Descending is the ascending order of the keys reversed; equal keys
    // stay in ascending record order, as other xBase programs keep them, so
    // a seek lands on the same record whoever built the index.
    if (!Ascending) {
        std::reverse(Entries.begin(), Entries.end());
        for (size_t i = 0; i < Entries.size();) {
            size_t j = i + 1;
            while (j < Entries.size() && CompareKeys(Entries[i], Entries[j]) == 0) ++j;
            std::reverse(Entries.begin() + static_cast<std::ptrdiff_t>(i), Entries.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    Next = 0;
}

bool TzdSort::NextImage(const uint8_t*& bytes, int32_t& length, uint8_t& tag, int32_t& recordNumber,
                        bool unique) {
    if (Accepting) BeginRetrieval();
    while (Next < Entries.size()) {
        const size_t i = Next++;
        const Entry& e = Entries[i];
        if (unique && HavePrevious && CompareKeys(Entries[Previous], e) == 0) continue;
        HavePrevious = true;
        Previous = i;
        bytes = KeyBytes(e);
        length = e.Length;
        tag = e.Tag;
        recordNumber = e.Record;
        return true;
    }
    return false;
}

void TzdSort::DecodeImage(const uint8_t* bytes, int32_t length, uint8_t tag, TzdVariant& key) {
    switch (tag) {
    case TagText: key.PutString(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length))); break;
    case TagFloat: key.PutFloat(DecodeDouble(bytes)); break;
    case TagJulian: {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | bytes[i];
        key.PutJulian(static_cast<int32_t>(v ^ 0x80000000u));
        break;
    }
    default: key.PutRaw(bytes, length); break;
    }
}

bool TzdSort::NextDecoded(TzdVariant& key, int32_t& recordNumber, bool unique) {
    const uint8_t* bytes;
    int32_t length;
    uint8_t tag;
    if (!NextImage(bytes, length, tag, recordNumber, unique)) return false;
    DecodeImage(bytes, length, tag, key);
    return true;
}

bool TzdSort::NextKey(TzdVariant& key, int32_t& recordNumber) { return NextDecoded(key, recordNumber, false); }

bool TzdSort::NextUniqueKey(TzdVariant& key, int32_t& recordNumber) { return NextDecoded(key, recordNumber, Unique); }

}  // namespace zent::dbf
