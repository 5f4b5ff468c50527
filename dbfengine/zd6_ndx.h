// Single index files (.ndx): one tag per file, a 512-byte header in block 0
// and a B+ tree of 512-byte nodes. Numbers and dates are stored as
// little-endian doubles (no date as 1e100, after every date).
#pragma once

#include "zd6_fixd.h"

namespace zent::dbf {

class ZDobjNDXFile;

class ZDobjNDXTag : public ZDobjFixedTag {
public:
    // headerBlock -1 makes a new tag (its header block is allocated).
    ZDobjNDXTag(ZDobjNDXFile* file, int32_t headerBlock, const std::string& name);

    static constexpr int MaxKeyLength = 100;
    static constexpr size_t MaxExpression = 487;

    int SetUpTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                 bool ascending, bool unique) override;
    int32_t ReadRootPage() override;
    bool ReadTagHeader() override;
    bool WriteTagHeader() override;
    std::unique_ptr<ZDobjSortFixed> MakeSorter(int32_t maxKeyLength) override;
};

// Writes a new NDX tag bottom-up.
class ZDobjSortNdx : public ZDobjSortFixed {
public:
    using ZDobjSortFixed::ZDobjSortFixed;
};

class ZDobjNDXFile : public ZDobjBlockFile {
public:
    ZDobjNDXFile(ZDO_dBaseFld* table, const std::string& fileName, bool readWrite, bool shared, bool create,
                 bool overwrite);

    int AddTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
               bool ascending, bool unique) override;
    void RebuildTags() override;
    // Readers take the header's next free block as the end of the tree:
    // every new block makes the header due for writing.
    int32_t AllocatePage() override;
    // Cuts the file back to its header and an empty root.
    void EmptyIndex();
};

}  // namespace zent::dbf
