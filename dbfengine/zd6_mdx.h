// Multiple index files (.mdx): up to 47 tags listed in a 2048-byte header
// area, each a B+ tree of 1024-byte pages addressed by 512-byte block
// numbers. Numbers are stored in a 12-byte decimal form of 15 significant
// digits, dates as little-endian doubles (no date as 1e100).
#pragma once

#include <unordered_map>

#include "zd6_fixd.h"

namespace zent::dbf {

class ZDobjMDXFile;

// The 12-byte decimal form of a number, and the number it stands for.
void EncodeDecimalKey(double v, uint8_t out[12]);
double DecodeDecimalKey(const uint8_t in[12]);

class ZDobjMDXTag : public ZDobjFixedTag {
public:
    // headerBlock -1 makes a new tag (its header page is allocated).
    ZDobjMDXTag(ZDobjMDXFile* file, int32_t headerBlock, const std::string& name);

    static constexpr int MaxKeyLength = 100;
    static constexpr size_t MaxExpression = 220;
    static constexpr size_t MaxForExpression = 261;

    int32_t FirstPage = 0;  // first and latest page given to the tree
    int32_t LastPage = 0;

    int SetUpTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                 bool ascending, bool unique) override;
    int32_t ReadRootPage() override;
    bool ReadTagHeader() override;
    bool WriteTagHeader() override;
    std::unique_ptr<ZDobjSortFixed> MakeSorter(int32_t maxKeyLength) override;

    int StoredKeyBytes() const override { return KeyType == 'N' ? 12 : ZDobjFixedTag::StoredKeyBytes(); }
    double StoredNumber(double v) const override;
    void StoreKey(std::string_view image, uint8_t* out) const override;
    std::string LoadKey(const uint8_t* in) const override;
    bool InteriorPage(const uint8_t* p, uint32_t count) const override;
    // Every page names the page given to the tag before it.
    void StampPage(int32_t page, uint8_t* p) override;
    void PageRead(int32_t page, const uint8_t* p) override;
    void ForgetPages() { PrevLinks.clear(); }

private:
    std::unordered_map<int32_t, int32_t> PrevLinks;
};

// Writes a new MDX tag bottom-up.
class ZDobjSortMDX : public ZDobjSortFixed {
public:
    using ZDobjSortFixed::ZDobjSortFixed;
};

class ZDobjMDXFile : public ZDobjBlockFile {
public:
    ZDobjMDXFile(ZDO_dBaseFld* table, const std::string& fileName, bool readWrite, bool shared, bool create,
                 bool overwrite);
    ~ZDobjMDXFile() override;

    static constexpr int MaxTags = 47;  // slots that fit the header area

    uint16_t PageLength = 1024;
    uint16_t HeaderAreaSize = 2048;
    uint16_t SlotCount = 48;
    bool FileChanged = false;

    int AddTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
               bool ascending, bool unique) override;
    bool DeleteTag(const std::string& name) override;
    bool WriteBlock(int64_t position, const void* buffer, int32_t count) override;
    void RebuildTags() override;
    bool RenameIndex(const std::string& newTableName) override;
    bool UpdateTags(int32_t recordNumber, bool appending) override;
    // Names the table in the header (its name without folder and
    // extension, upper-cased, at most 8 characters).
    void SetTableName(const std::string& tableFile);

private:
    int32_t StampedNext = -1;
    void NewHeader();
    void ReadTagList();
    // Writes the tag count, the slots and the next free block.
    void WriteSlots();
    void StampHeader();
};

}  // namespace zent::dbf
