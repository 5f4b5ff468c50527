// In-memory key sorter for index builds: keys with their record numbers go
// in, and come back in key order, equal keys in record-number order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zd6_glbl.h"

namespace zent::dbf {

// A double as 8 bytes whose byte order is the numeric order (-0 is 0).
void EncodeDouble(double v, uint8_t out[8]);
double DecodeDouble(const uint8_t in[8]);

class TzdSort {
public:
    // maxKeyLength 1..240; collation (256 bytes, not owned) maps text key
    // bytes before they are compared.
    TzdSort(int32_t maxKeyLength, const uint8_t* collation, bool ascending, bool unique);
    virtual ~TzdSort();
    TzdSort(const TzdSort&) = delete;
    TzdSort& operator=(const TzdSort&) = delete;

    static constexpr int32_t MaxSortKey = 240;

    bool Unique;
    bool Ascending;
    const uint8_t* Collation;
    int32_t KeyCount = 0;
    int32_t MaxKeyLength;
    bool Accepting = true;

    void AddSortKey(const TzdVariant& key, int32_t recordNumber);
    // Room for about this many keys of this many bytes, taken at once.
    void Reserve(int32_t keys, int32_t bytesPerKey);
    // The next key in order (text without trailing blanks, doubles and day
    // numbers in their own kind, raw bytes as given); false at the end.
    bool NextKey(TzdVariant& key, int32_t& recordNumber);
    // The same, delivering only the first of each group of equal keys when
    // Unique is set.
    bool NextUniqueKey(TzdVariant& key, int32_t& recordNumber);

protected:
    // The next key's stored image (see the encodings in the source) without
    // decoding it; tag is 16 raw, 32 text, 48 float, 64 day number.
    bool NextImage(const uint8_t*& bytes, int32_t& length, uint8_t& tag, int32_t& recordNumber, bool unique);
    static void DecodeImage(const uint8_t* bytes, int32_t length, uint8_t tag, TzdVariant& key);

private:
    struct Entry {
        uint64_t Prefix[2];  // first 16 (collated) bytes, most significant first
        uint32_t Offset;     // into Arena, for keys the prefix does not hold
        int32_t Record;
        uint8_t Length;
        uint8_t Tag;
        bool InArena;
    };
    std::vector<uint8_t> Arena;
    std::vector<Entry> Entries;
    // Memory of the previous sort of this thread, kept for the next one.
    static thread_local std::vector<uint8_t> SpareArena;
    static thread_local std::vector<Entry> SpareEntries;
    static thread_local std::unique_ptr<Entry[]> SpareBuffer;  // the radix sort's second array
    static thread_local size_t SpareBufferSize;
    size_t Next = 0;
    bool HavePrevious = false;
    size_t Previous = 0;

    void BeginRetrieval();
    bool NextDecoded(TzdVariant& key, int32_t& recordNumber, bool unique);
    template <class Less>
    static void RadixSort(Entry* a, Entry* buffer, size_t n, int byte, const Less& less);
    int CompareKeys(const Entry& a, const Entry& b) const;
    const uint8_t* KeyBytes(const Entry& e);
    uint8_t Scratch[MaxSortKey + 8];
};

}  // namespace zent::dbf
