// Single index files.
//
// The header is checked when a file is opened: a root outside the file, key
// and entry sizes that do not fit a node, a key type that does not match
// what the key expression gives, or an expression without its end refuse
// the file as damaged instead of letting its numbers be used.
#include "zd6_ndx.h"

#include <algorithm>
#include <cstring>

#include "zd6_idxio.h"
#include "zd6_tool.h"

namespace zent::dbf {

using namespace idxio;

// ---- tags ----

ZDobjNDXTag::ZDobjNDXTag(ZDobjNDXFile* file, int32_t headerBlock, const std::string& name)
    : ZDobjFixedTag(file, name, 512, 4, true) {
    IndexKind = "NDX";
    KeyStrWidth = 1;
    if (headerBlock == -1) {
        HeaderPage = file->AllocatePage();
        TagDirty = true;
    } else {
        HeaderPage = headerBlock;
        if (!ReadTagHeader()) file->Corrupt = true;
    }
}

int32_t ZDobjNDXTag::ReadRootPage() {
    uint8_t h[512];
    if (!IndexFile->ReadBlock(int64_t(HeaderPage) * 512, h, 512)) return 0;
    const uint32_t root = le32(h);
    return root <= 0x7FFFFFFF && ValidBlock(static_cast<int32_t>(root)) ? static_cast<int32_t>(root) : 0;
}

bool ZDobjNDXTag::ReadTagHeader() {
    uint8_t h[512];
    TagDirty = false;
    if (!IndexFile->ReadBlock(int64_t(HeaderPage) * 512, h, 512)) return false;
    const uint32_t root = le32(h);
    if (root > 0x7FFFFFFF || !ValidBlock(static_cast<int32_t>(root))) return false;
    if (IndexFile->IndexDisk && int64_t(root) * 512 + 512 > IndexFile->IndexDisk->GetSize()) return false;
    RootPage = static_cast<int32_t>(root);
    KeyLength = le16(h + 12);
    MaxKeys = le16(h + 14);
    const uint16_t type = le16(h + 16);
    EntrySize = le16(h + 18);
    Unique = h[23] & 1;
    if (type > 1) return false;
    const char* expr = reinterpret_cast<const char*>(h + 24);
    const size_t len = strnlen(expr, 488);
    if (len == 0 || len == 488) return false;
    KeyExpression.assign(expr, len);
    ForExpression.clear();
    HasFor = false;
    Ascending = true;
    CompileKey();
    ZDobjIndexKeyData probe;
    if (IndexFile->Table) {
        if (!ProbeKeyType(probe)) return false;
    } else {
        KeyType = type == 1 ? 'N' : 'C';
    }
    if ((type == 1) != (KeyType != 'C')) return false;
    return SizesHold();
}

bool ZDobjNDXTag::WriteTagHeader() {
    if (!TagDirty) return true;
    if (IndexFile->NextPage == -1) IndexFile->ResetAllocation();
    uint8_t h[512] = {};
    putLe32(h, static_cast<uint32_t>(RootPage));
    putLe32(h + 4, static_cast<uint32_t>(IndexFile->NextPage));
    putLe16(h + 12, KeyType == 'C' ? KeyLength : 8);
    putLe16(h + 14, MaxKeys);
    putLe16(h + 16, KeyType == 'C' ? 0 : 1);
    putLe16(h + 18, EntrySize);
    h[23] = Unique ? 1 : 0;
    std::memcpy(h + 24, KeyExpression.data(), std::min(KeyExpression.size(), MaxExpression));
    IndexFile->WriteBlock(int64_t(HeaderPage) * 512, h, 512);
    TagDirty = false;
    return true;
}

int ZDobjNDXTag::SetUpTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                          bool ascending, bool unique) {
    // The format has no room for a condition or a direction: a tag that
    // quietly held every record, or ran the wrong way, would answer wrong.
    if (forExpression.find_first_not_of(' ') != std::string::npos)
        throw EZedirizError(zdFormat("Index tag %s cannot keep a FOR condition in an NDX file", {name}));
    if (!ascending) throw EZedirizError(zdFormat("Index tag %s cannot be descending in an NDX file", {name}));
    if (keyExpression.empty() || keyExpression.size() > MaxExpression)
        throw EZedirizError(zdFormat("Index expression of tag %s is too long", {name}));
    int result = ZDobjIndexTag::SetUpTag(name, keyExpression, "", true, unique);
    if (!ProbeKeyLength(MaxKeyLength, 12)) return result;
    EntrySize = static_cast<uint16_t>((KeyLength + 8 + 3) / 4 * 4);
    MaxKeys = static_cast<uint16_t>(504 / EntrySize);
    WriteNewTree();
    return 1;
}

std::unique_ptr<ZDobjSortFixed> ZDobjNDXTag::MakeSorter(int32_t maxKeyLength) {
    return std::make_unique<ZDobjSortNdx>(this, maxKeyLength);
}

// ---- files ----

ZDobjNDXFile::ZDobjNDXFile(ZDO_dBaseFld* table, const std::string& fileName, bool readWrite, bool shared, bool create,
                           bool overwrite)
    : ZDobjBlockFile(table, 1) {
    if (!OpenIndexDisk(table, fileName, overwrite, create, shared, readWrite, ".ndx")) return;
    // The header is read under the read lock: another program may be writing it.
    ReadLockScope lock(this);
    if (IndexDisk->GetSize() == 0 && create) {
        NextPage = 0;
    } else {
        if (IndexDisk->GetSize() < 1024) {
            Corrupt = true;
        } else {
            auto* tag = new ZDobjNDXTag(this, 0, BareFileName(FileBaseName));
            Tags.Add(tag);
            ResetAllocation();
        }
    }
    Opened = !Corrupt;
}

int ZDobjNDXFile::AddTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                         bool ascending, bool unique) {
    if (!IndexDisk) return 0;
    // The file holds one tag: a new one replaces it and whatever it had.
    for (ZDobjIndexTag* t : Tags.Items) t->TagDirty = false;
    Tags.FreeAll();
    if (IndexDisk->GetSize() > 0) {
        idxio::WholeFileLock lock(IndexDisk.get(), FileBaseName);
        IndexDisk->Truncate(0);
    }
    NextPage = 0;
    HighWater = 0;
    ++CacheGeneration;
    auto* tag = new ZDobjNDXTag(this, -1, name);
    Tags.Add(tag);
    try {
        return tag->SetUpTag(name, keyExpression, forExpression, ascending, unique);
    } catch (...) {
        tag->TagDirty = false;
        Tags.FreeAll();
        throw;
    }
}

int32_t ZDobjNDXFile::AllocatePage() {
    const int32_t block = ZDobjBlockFile::AllocatePage();
    if (Tags.Count() > 0 && block != 0) Tags.Items[0]->TagDirty = true;
    return block;
}

void ZDobjNDXFile::EmptyIndex() {
    if (Tags.Count() == 0 || !IndexDisk) return;
    idxio::WholeFileLock lock(IndexDisk.get(), FileBaseName);
    auto* tag = static_cast<ZDobjNDXTag*>(Tags.Items[0]);
    tag->ReleaseNodes();
    IndexDisk->Truncate(512);
    ++CacheGeneration;
    NextPage = 1;
    HighWater = 0;
    tag->WriteEmptyRoot();
    tag->TagDirty = true;
    tag->WriteTagHeader();
}

void ZDobjNDXFile::RebuildTags() {
    if (Tags.Count() == 0 || !IndexDisk) return;
    EmptyIndex();
    idxio::WholeFileLock lock(IndexDisk.get(), FileBaseName);
    auto* tag = static_cast<ZDobjNDXTag*>(Tags.Items[0]);
    // The build's first node takes the place of the empty root.
    NextPage = 1;
    HighWater = 0;
    if (Table) Table->RefreshHeader();
    if (Table && Table->RecordCount > 0)
        tag->BuildFromTable();
    else
        tag->WriteEmptyRoot();
    tag->TagDirty = true;
    tag->WriteTagHeader();
}

}  // namespace zent::dbf
