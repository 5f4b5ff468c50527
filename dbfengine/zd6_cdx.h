// Compound compact index files (.cdx): 512-byte pages, a tag directory, one
// 1024-byte header per tag, interior nodes with full keys and leaves with
// prefix- and fill-compressed keys and bit-packed record numbers.
#pragma once

#include <array>

#include "zd6_indx.h"
#include "zd6_sort.h"

namespace zent::dbf {

class ZDobjCDXFile;

// The collation a newly created tag gets: 1 machine order, 2 GENERAL.
extern uint8_t NewTagCollation;

class ZDobjCDXTag : public ZDobjIndexTag {
public:
    // headerOffset -1 makes a new tag (its header pages are allocated).
    ZDobjCDXTag(ZDobjCDXFile* file, int32_t headerOffset, const std::string& name);

    static constexpr int32_t PageSize = 512;
    static constexpr int32_t MaxKeyLength = 240;

    uint8_t Options = 0x60;
    uint8_t Collation = 1;
    uint32_t ChangeCounter = 0;
    // Header bytes 16-23 as found: all zero in files of our own; other xBase
    // writers put their header length (1024), page length (512) and a
    // four-letter signature there. Written back unchanged, since those
    // programs check them.
    std::array<uint8_t, 8> LayoutBytes{};

    void KeyImage(TzdVariant& value, bool trim) override;
    int SetUpTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                 bool ascending, bool unique) override;
    bool AddKey(ZDobjIndexKeyData& entry) override;
    int32_t ReadRootPage() override;
    bool ReadNodePage(int32_t page, ZDobjIndexKey& node) override;
    bool WriteNodePage(ZDobjIndexKey& node) override;
    bool ReadTagHeader() override;
    bool WriteTagHeader() override;
    bool NodeFits(const ZDobjIndexKey& node) const override;
    int SplitPoint(const ZDobjIndexKey& node) const override;
    void SetRightLink(int32_t page, int32_t right) override;
    void SetLeftLink(int32_t page, int32_t left) override;

    bool IsDirectory() const { return (Options & 0x80) != 0; }
    uint8_t FillByte() const { return KeyType == 'C' ? ' ' : 0; }
    // Bits of the duplicate and trailing counts of this key length.
    int CountBits() const;
    // Bytes per leaf entry for record numbers up to maxRecord.
    int LeafEntryBytes(int start, uint32_t maxRecord) const;
    uint32_t LargestRecord(const ZDobjIndexKey& node) const;
    // The bytes a leaf's entries need with B bytes per entry.
    int LeafBytes(const ZDobjIndexKey& node, int B) const;
    void WriteEmptyRoot();
    void BuildFromTable();
    // Builds several tags of one table in a single pass over its records.
    static void BuildTogether(const std::vector<ZDobjCDXTag*>& tags);
    // Set up the tag without building it yet (see BuildTogether).
    bool DeferBuild = false;

    ZDobjCDXFile* CDXFile() const;
};

// Writes a new tag's pages bottom-up from the sorted keys.
class ZDobjSortCDX : public TzdSort {
public:
    explicit ZDobjSortCDX(ZDobjCDXTag* tag);
    ~ZDobjSortCDX() override;
    void WriteSortedKeys();
    // Writes the last page of every level; the top one becomes the root.
    void Finish();

private:
    struct Level {
        uint8_t Page[512];
        int Count = 0;
        int32_t Offset = 0;
        int Free = 0;
        int TailPos = 512;
        std::string Previous;
        std::string LastKey;
        int32_t LastRecord = 0;
    };
    ZDobjCDXTag* Tag;
    int32_t StartCount;
    int32_t KeysWritten = 0;
    std::vector<std::unique_ptr<Level>> Levels;
    int B = 3, R = 0, D = 0;
    uint32_t RecordMask = 0;
    bool Finished = false;

    Level& LevelAt(size_t i);
    void StartPage(size_t i, Level& lv, int32_t left);
    void ClosePage(size_t i, bool more);
    void AddLeaf(const std::string& key, int32_t record);
    void AddInterior(size_t i, const std::string& key, int32_t record, int32_t child);
};

class ZDobjCDXFile : public ZDobjIndexFile {
public:
    ZDobjCDXFile(ZDO_dBaseFld* table, const std::string& fileName, bool readWrite, bool shared, bool create,
                 bool overwrite);
    ~ZDobjCDXFile() override;

    std::unique_ptr<ZDobjCDXTag> Directory;

    int AddTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
               bool ascending, bool unique) override;
    bool DeleteTag(const std::string& name) override;
    int32_t AllocatePage() override;
    int32_t ResetAllocation() override;
    void RebuildTags() override;
    bool UpdateTags(int32_t recordNumber, bool appending) override;
    bool ChangedByOthers() override;
    void CheckChanges() override;
    bool UnchangedSinceLastLook() override;

private:
    int32_t HighWater = 0;  // end of the last page handed out
    uint8_t SeenHeader[12] = {};
    // The header page as the last look for changes read it; under the index
    // lock it is what the file holds until this object writes it.
    uint8_t LookedHeader[512] = {};
    bool HeaderLooked = false;
    bool ChangesChecked = false;
    int64_t SeenSize = -1;
    void NewDirectory();
    void ReadTagList();
};

}  // namespace zent::dbf
