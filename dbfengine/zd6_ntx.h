// Clipper-style index files (.ntx): one tag per file, a 1024-byte header
// and a B-tree of 1024-byte pages addressed by byte offset, every key
// stored as text. Unlike the other kinds, an interior item is the key of a
// record in its own right: each key is stored once, in a leaf or in an
// interior item.
//
// The generic layer works with B+ trees whose leaves hold every key, so the
// pages are shown to it in that form: a node read below a parent gets the
// parent's separator (the item that follows it in key order) as its last
// entry, except on the tree's right edge; a node written drops that entry
// again (an interior node keeps only its child). The right edge is
// remembered per node (Rightmost), since an edge node keeps all its keys.
#pragma once

#include "zd6_indx.h"
#include "zd6_sort.h"

namespace zent::dbf {

class ZDobjNTXFile;

class ZDobjNTXTag : public ZDobjIndexTag {
public:
    // headerOffset -1 makes a new tag (its header page is allocated).
    ZDobjNTXTag(ZDobjNTXFile* file, int32_t headerOffset, const std::string& name);

    static constexpr int32_t PageSize = 1024;
    static constexpr size_t MaxExpression = 255;
    // The order's name, NUL-terminated, follows the 256 bytes of the
    // condition.
    static constexpr int NameOffset = 538;
    static constexpr size_t MaxOrderName = 10;
    static constexpr int MaxKeyLength = 250;

    uint16_t KeyDecimals = 0;

    void KeyImage(TzdVariant& value, bool trim) override;
    int SetUpTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                 bool ascending, bool unique) override;
    int32_t ReadRootPage() override;
    bool ReadNodePage(int32_t page, ZDobjIndexKey& node) override;
    bool WriteNodePage(ZDobjIndexKey& node) override;
    bool ReadTagHeader() override;
    bool WriteTagHeader() override;
    void LastChildRemoved(size_t level) override;

    // The text of a number as the keys store it.
    std::string NumberText(double v) const;
    // Offset of slot i in a fresh page.
    int SlotOffset(int i) const { return 2 * MaxKeys + 4 + i * EntrySize; }
    void PutItem(uint8_t* p, int slot, int32_t child, int32_t record, std::string_view key) const;
    void FreshPage(uint8_t* p) const;
    bool ValidPage(int64_t offset) const { return offset >= PageSize && offset % PageSize == 0 && offset < 0x7FFFFC00; }
    void WriteEmptyRoot();
    void BuildFromTable();
    std::string Sentinel() const { return NegateCompare ? std::string() : std::string(1, '\xFF'); }
};

// Writes a new NTX tag bottom-up: the keys are spread evenly over pages of
// the same number of items on each level.
class ZDobjSortNTX : public TzdSort {
public:
    ZDobjSortNTX(ZDobjNTXTag* tag, int32_t maxKeyLength);
    ~ZDobjSortNTX() override;
    void WriteSortedKeys();
    void Finish();
    bool WroteAny() const { return Wrote; }

private:
    struct Item {
        std::string Key;
        int32_t Record, Child;
    };
    struct Level {
        std::vector<Item> Items;
    };
    ZDobjNTXTag* Tag;
    int PerPage = 1;
    std::vector<Level> Levels;
    bool Finished = false;
    bool Wrote = false;

    int32_t WritePage(const std::vector<Item>& items, bool interior);
    // `last`: the last key of the build.
    void Add(size_t level, Item item, bool last = false);
};

class ZDobjNTXFile : public ZDobjIndexFile {
public:
    ZDobjNTXFile(ZDO_dBaseFld* table, const std::string& fileName, bool readWrite, bool shared, bool create,
                 bool overwrite);

    uint16_t ChangeCounter = 1;

    int AddTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
               bool ascending, bool unique) override;
    int32_t AllocatePage() override;
    int32_t ResetAllocation() override;
    void RebuildTags() override;
    bool UpdateTags(int32_t recordNumber, bool appending) override;
    bool ChangedByOthers() override;
    void CheckChanges() override;
    bool UnchangedSinceLastLook() override;
    // Cuts the file back to its header and an empty root.
    void EmptyIndex();

private:
    int32_t HighWater = 0;
    bool InUpdate = false;
    uint8_t Seen[4] = {};
    int64_t SeenSize = -1;
    void NoteOwnWrites();
    static uint16_t NextCounter(uint16_t counter);
    // The counter that follows the one in the file now (1 without one).
    uint16_t CounterAfterFile();
};

}  // namespace zent::dbf
