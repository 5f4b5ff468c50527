// B+ trees of fixed-size entries addressed by 512-byte block numbers, as the
// single (.ndx) and multiple (.mdx) index files keep them. A node holds its
// key count, then entries of EntrySize bytes; an interior entry names a
// child and carries the highest key below it, and the last entry of an
// interior node names only a child (the count leaves it out).
//
// In memory every key is an image that orders byte by byte: character keys
// as their text without trailing blanks, numbers and dates as the 8-byte
// order-preserving form of their double. The kinds turn images into their
// stored form when a page is written and back when it is read.
#pragma once

#include <memory>
#include <vector>

#include "zd6_indx.h"
#include "zd6_sort.h"

namespace zent::dbf {

class ZDobjSortFixed;

class ZDobjFixedTag : public ZDobjIndexTag {
public:
    // nodeBytes: bytes of a node; nodeHead: bytes before its first entry;
    // recordField: entries keep child (0-3) and record (4-7) apart, else
    // one link (0-3) that is the child or the record.
    ZDobjFixedTag(ZDobjIndexFile* file, const std::string& name, int32_t nodeBytes, int nodeHead, bool recordField);

    int32_t NodeBytes;
    const int NodeHead;
    const bool RecordField;
    int KeyOffset() const { return RecordField ? 8 : 4; }
    // Entries a node has room for.
    int Capacity() const { return EntrySize ? (NodeBytes - NodeHead) / EntrySize : 0; }

    void KeyImage(TzdVariant& value, bool trim) override;
    bool AddKey(ZDobjIndexKeyData& entry) override;
    bool ReadNodePage(int32_t page, ZDobjIndexKey& node) override;
    bool WriteNodePage(ZDobjIndexKey& node) override;

    // Bytes of a stored key.
    virtual int StoredKeyBytes() const { return KeyType == 'C' ? KeyLength : 8; }
    // The number a numeric key stands for once stored.
    virtual double StoredNumber(double v) const { return v; }
    // A key image in its stored form (the entry's key field) and back.
    virtual void StoreKey(std::string_view image, uint8_t* out) const;
    virtual std::string LoadKey(const uint8_t* in) const;
    // Whether a page read is an interior node.
    virtual bool InteriorPage(const uint8_t* p, uint32_t count) const;
    // Called with every page before it is written and after it is read.
    virtual void StampPage(int32_t, uint8_t*) {}
    virtual void PageRead(int32_t, const uint8_t*) {}

    // One entry of a page being filled.
    void PutEntry(uint8_t* p, int i, std::string_view image, int32_t link, bool interior) const;
    // Evaluates the key on the current record and sets KeyType from its
    // kind; false when the key cannot be evaluated.
    bool ProbeKeyType(ZDobjIndexKeyData& probe);
    // The same, and KeyLength: a text key's own length (refused above
    // maxKeyLength), numberLength for numbers, 8 for dates.
    bool ProbeKeyLength(int maxKeyLength, int numberLength);
    // A zeroed header, the tree (built from the table's records, or an
    // empty root), then the header filled in.
    void WriteNewTree();
    // Checks the sizes read from a header: a key that fits its entry and
    // entries that fit a node. False when they cannot be right.
    bool SizesHold() const;
    bool ValidBlock(int32_t block) const { return block >= 1 && block < 0x3FFFFF; }
    // RootPage := a new block holding an empty leaf.
    void WriteEmptyRoot();
    // Builds the tree from the table's records (bottom-up).
    void BuildFromTable();
    virtual std::unique_ptr<ZDobjSortFixed> MakeSorter(int32_t maxKeyLength);
    // The key of an interior node's last entry, which stores none.
    std::string Sentinel() const;
};

// Writes a new tag's nodes bottom-up from the sorted keys: one node buffer
// per tree level, each node written once, left to right.
class ZDobjSortFixed : public TzdSort {
public:
    ZDobjSortFixed(ZDobjFixedTag* tag, int32_t maxKeyLength);
    ~ZDobjSortFixed() override;
    void WriteSortedKeys();
    // Writes the last node of every level; the top one becomes the root.
    void Finish();
    bool WroteAny() const { return Wrote; }

private:
    struct Level {
        std::vector<uint8_t> Page;
        int Count = 0;
        std::string LastKey;
    };
    ZDobjFixedTag* Tag;
    int32_t KeysWritten = 0;
    std::vector<std::unique_ptr<Level>> Levels;
    bool Finished = false;
    bool Wrote = false;

    Level& LevelAt(size_t i);
    int32_t WritePage(size_t i);
    void Add(size_t i, const std::string& key, int32_t value);
};

// Index files of 512-byte blocks, pages allocated at the end of the file.
class ZDobjBlockFile : public ZDobjIndexFile {
public:
    explicit ZDobjBlockFile(ZDO_dBaseFld* table, int32_t blocksPerPage) : ZDobjIndexFile(table), BlocksPerPage(blocksPerPage) {}
    int32_t BlocksPerPage;
    int32_t AllocatePage() override;
    int32_t ResetAllocation() override;
    bool UpdateTags(int32_t recordNumber, bool appending) override;
    // These formats keep no change counter: in shared mode what was read
    // under an earlier lock is never trusted again.
    void CheckChanges() override;

protected:
    int32_t HighWater = 0;  // block after the last one handed out
    bool InUpdate = false;
    uint32_t CheckedSession = 0;
};

}  // namespace zent::dbf
