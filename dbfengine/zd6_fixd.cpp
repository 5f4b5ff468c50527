// Fixed-entry B+ tree nodes of the single and multiple index files.
//
// Nodes read from a file are checked before their entries are used: a count
// that reaches past the node, a child outside the file's block range or
// pointing at its own node, or a leaf entry without a record makes the read
// fail, which the generic layer reports as a damaged index file. Depth is
// bounded there, so a child that points back up cannot loop.
#include "zd6_fixd.h"

#include <algorithm>
#include <cstring>

#include "zd6_idxio.h"
#include "zd6_tool.h"

namespace zent::dbf {

using namespace idxio;

// ---- tags ----

ZDobjFixedTag::ZDobjFixedTag(ZDobjIndexFile* file, const std::string& name, int32_t nodeBytes, int nodeHead,
                             bool recordField)
    : ZDobjIndexTag(file, name), NodeBytes(nodeBytes), NodeHead(nodeHead), RecordField(recordField) {}

// Turns a computed value into the key image used in memory. Text is cut to KeyLength, so a limit
// of 10 keeps the first 10 of 14 bytes; dates and numbers become the 8 bytes of EncodeDouble.
// StoreKey and LoadKey convert between this image and the bytes of an entry.
void ZDobjFixedTag::KeyImage(TzdVariant& value, bool trim) {
    if (KeyType == 'C') {
        if (value.Kind != vkText) {
            const std::string text = value.AsString();
            value.PutString(text);
        }
        if (trim) value.TrimText();
        if (KeyLength > 0 && value.Size > KeyLength) value.SetSize(KeyLength);  // the entry holds no more
        return;
    }
    double v = 0;
    if (!KeyValueNumber(value, KeyType, v)) return;  // already an image
    if (KeyType == 'D') {
        if (v < 0.1) v = 1e100;  // no date sorts after every date
    } else {
        v = StoredNumber(v);
    }
    uint8_t image[8];
    EncodeDouble(v, image);
    value.PutRaw(image, 8);
}

bool ZDobjFixedTag::AddKey(ZDobjIndexKeyData& entry) {
    entry.KeyRecord = 0;
    return ZDobjIndexTag::AddKey(entry);
}

std::string ZDobjFixedTag::Sentinel() const {
    // Seeks descend into the last child whatever its key; a key above (or,
    // in a descending tag, below) every other keeps binary searches right.
    return NegateCompare ? std::string() : std::string(1, '\xFF');
}

// Shorter text is padded with blanks to the fixed width. For the other key types an image that is
// not 8 bytes long is stored as 0.
void ZDobjFixedTag::StoreKey(std::string_view image, uint8_t* out) const {
    if (KeyType == 'C') {
        std::memset(out, ' ', KeyLength);
        std::memcpy(out, image.data(), std::min<size_t>(image.size(), KeyLength));
        return;
    }
    // A little-endian double.
    double v = image.size() == 8 ? DecodeDouble(reinterpret_cast<const uint8_t*>(image.data())) : 0.0;
    std::memcpy(out, &v, 8);
}

// Undoes the padding: an entry holding AB and three blanks loads as AB. Trailing blanks or zero
// bytes that belonged to the key are dropped too.
std::string ZDobjFixedTag::LoadKey(const uint8_t* in) const {
    if (KeyType == 'C') {
        size_t len = KeyLength;
        while (len > 0 && (in[len - 1] == ' ' || in[len - 1] == 0)) --len;
        return std::string(reinterpret_cast<const char*>(in), len);
    }
    double v;
    std::memcpy(&v, in, 8);
    uint8_t image[8];
    EncodeDouble(v, image);
    return std::string(reinterpret_cast<const char*>(image), 8);
}

// Looks at the first word of the first entry. An interior entry keeps its child number there,
// while a leaf entry with RecordField set leaves it 0 and puts the record 4 bytes further on. An
// empty leaf reads as 0 as well.
bool ZDobjFixedTag::InteriorPage(const uint8_t* p, uint32_t) const { return le32(p + NodeHead) != 0; }

// Tests the sizes before ReadNodePage computes offsets from them, so that a key stays inside its
// entry. Text keys stop one short of MaxSortKey, which leaves room for the extra byte
// BuildFromTable gives the sorter.
bool ZDobjFixedTag::SizesHold() const {
    const int keyBytes = StoredKeyBytes();
    if (KeyType == 'C' && (KeyLength < 1 || KeyLength > TzdSort::MaxSortKey - 1)) return false;
    if (KeyType != 'C' && KeyLength < keyBytes) return false;
    if (EntrySize < KeyOffset() + keyBytes || EntrySize > NodeBytes - NodeHead) return false;
    return MaxKeys >= 2 && MaxKeys <= Capacity();
}

// Page numbers count 512-byte blocks whatever NodeBytes is, so page 3 starts at byte 1536. A false
// result can leave node partly filled, and its entries must not be used then.
bool ZDobjFixedTag::ReadNodePage(int32_t page, ZDobjIndexKey& node) {
    if (!ValidBlock(page) || !SizesHold()) return false;
    std::vector<uint8_t> buffer(static_cast<size_t>(NodeBytes));
    uint8_t* p = buffer.data();
    if (!IndexFile->ReadBlock(int64_t(page) * 512, p, NodeBytes)) return false;
    const uint32_t count = le32(p);
    if (count > static_cast<uint32_t>(Capacity())) return false;
    const bool interior = InteriorPage(p, count);
    // The stored count is the number of keys, and an interior page has one child more: 4 means 5
    // entries there but 4 in a leaf. That extra entry is why the capacity is tested a second time.
    const int n = static_cast<int>(count) + (interior ? 1 : 0);
    if (n > Capacity()) return false;
    node.NodeKind = interior ? 2 : 3;
    node.LeftPage = node.RightPage = -1;
    node.Keys.resize(static_cast<size_t>(n));
    node.Records.resize(static_cast<size_t>(n));
    node.Links.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const uint8_t* e = p + NodeHead + i * EntrySize;
        const auto at = static_cast<size_t>(i);
        if (interior) {
            const uint32_t child = le32(e);
            if (child > 0x7FFFFFFF || !ValidBlock(static_cast<int32_t>(child)) || static_cast<int32_t>(child) == page)
                return false;
            node.Links[at] = static_cast<int32_t>(child);
            node.Records[at] = 0;
            // Key bytes in the last child's entry are ignored. The sentinel lives in memory only,
            // as WriteNodePage stores no key for that entry.
            node.Keys[at] = i == n - 1 ? Sentinel() : LoadKey(e + KeyOffset());
        } else {
            const uint32_t rec = le32(e + (RecordField ? 4 : 0));
            if (rec == 0 || rec > 0x7FFFFFFF) return false;
            // A leaf's link is the record number itself, so WriteNodePage can take Links for both
            // kinds of node.
            node.Links[at] = node.Records[at] = static_cast<int32_t>(rec);
            node.Keys[at] = LoadKey(e + KeyOffset());
        }
    }
    PageRead(page, p);
    return true;
}

// Both WriteNodePage and the bottom-up build place entries through here, so a layout change must
// be matched in ReadNodePage.
void ZDobjFixedTag::PutEntry(uint8_t* p, int i, std::string_view image, int32_t link, bool interior) const {
    uint8_t* e = p + NodeHead + i * EntrySize;
    if (RecordField && !interior)
        putLe32(e + 4, static_cast<uint32_t>(link));
    else
        putLe32(e, static_cast<uint32_t>(link));
    StoreKey(image, e + KeyOffset());
}

bool ZDobjFixedTag::WriteNodePage(ZDobjIndexKey& node) {
    std::vector<uint8_t> buffer(static_cast<size_t>(NodeBytes), 0);
    uint8_t* p = buffer.data();
    const int n = node.Count();
    // The n > 0 test keeps the stored n - 1 from going below zero; an interior node without
    // children is written as an empty leaf.
    const bool interior = !node.IsLeaf() && n > 0;
    // Must come before the loop, because PutEntry does not check its index against the buffer.
    if (n > Capacity()) throw EZedirizError(zdFormat("Index file %s is corrupted", {IndexFile->FileBaseName}));
    putLe32(p, static_cast<uint32_t>(interior ? n - 1 : n));
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<size_t>(i);
        if (interior && i == n - 1) {
            // The last child's entry stores no key.
            putLe32(p + NodeHead + i * EntrySize, static_cast<uint32_t>(node.Links[at]));
        } else {
            PutEntry(p, i, node.Keys[at], node.Links[at], interior);
        }
    }
    StampPage(node.Page, p);
    return IndexFile->WriteBlock(int64_t(node.Page) * 512, p, NodeBytes);
}

bool ZDobjFixedTag::ProbeKeyType(ZDobjIndexKeyData& probe) {
    if (!EvaluateKey(probe)) return false;
    const char type = KeyTypeOf(probe);
    if (!type) return false;
    KeyType = type;
    return true;
}

// Evaluates the key once to fix its type and length. Text takes the size of that one result, a
// boolean under type C takes 1, type N takes numberLength and the rest take 8. The range test
// precedes the cast, which would otherwise wrap a length above 65535.
bool ZDobjFixedTag::ProbeKeyLength(int maxKeyLength, int numberLength) {
    ZDobjIndexKeyData probe;
    if (!ProbeKeyType(probe)) return false;
    int32_t length = KeyType == 'N' ? numberLength : 8;
    if (KeyType == 'C') {
        length = probe.Kind == vkBoolean ? 1 : probe.Size;
        if (length < 1 || length > maxKeyLength)
            throw EZedirizError(zdFormat("Sort key length must be 1-%d bytes, is %d",
                                         {std::to_string(maxKeyLength), std::to_string(length)}));
    }
    KeyLength = static_cast<uint16_t>(length);
    return true;
}

void ZDobjFixedTag::WriteNewTree() {
    std::vector<uint8_t> zero(static_cast<size_t>(NodeBytes), 0);
    // A zeroed header goes out first and the real one last, because RootPage is known only after
    // the tree is built.
    IndexFile->WriteBlock(int64_t(HeaderPage) * 512, zero.data(), NodeBytes);
    ZDO_dBaseFld* t = IndexFile->Table;
    if (t) t->RefreshHeader();
    if (!t || t->RecordCount == 0)
        WriteEmptyRoot();
    else
        BuildFromTable();
    TagDirty = true;
    WriteTagHeader();
}

void ZDobjFixedTag::WriteEmptyRoot() {
    RootPage = IndexFile->AllocatePage();
    ZDobjIndexKey node;
    node.Page = RootPage;
    node.NodeKind = 3;
    WriteNodePage(node);
}

void ZDobjFixedTag::BuildFromTable() {
    ZDO_dBaseFld* t = IndexFile->Table;
    if (!t) {
        WriteEmptyRoot();
        return;
    }
    t->RefreshHeader();
    // One byte more than the image: KeyLength 10 gives 11, and an 8-byte number gives 9.
    const int32_t maxKey = KeyType == 'C' ? std::min<int32_t>(KeyLength + 1, TzdSort::MaxSortKey) : 9;
    std::unique_ptr<ZDobjSortFixed> sorter = MakeSorter(maxKey);
    SortTableKeys({this}, {sorter.get()});
    t->StatusUpdate(-1, 2, t->RecordCount);
    // WriteSortedKeys leaves the part-filled pages in memory. Finish writes them and sets
    // RootPage, so it must run before WroteAny is asked; if no key arrived, the tag still needs an
    // empty root.
    sorter->WriteSortedKeys();
    sorter->Finish();
    t->StatusUpdate(0, 0, 0);
    if (!sorter->WroteAny()) WriteEmptyRoot();
}

std::unique_ptr<ZDobjSortFixed> ZDobjFixedTag::MakeSorter(int32_t maxKeyLength) {
    return std::make_unique<ZDobjSortFixed>(this, maxKeyLength);
}

// ---- bottom-up builds ----

ZDobjSortFixed::ZDobjSortFixed(ZDobjFixedTag* tag, int32_t maxKeyLength)
    : TzdSort(maxKeyLength, nullptr, !tag->NegateCompare, tag->Unique), Tag(tag) {}

// Does nothing more if Finish already ran. Exceptions are held here because one leaving a
// destructor terminates the program.
ZDobjSortFixed::~ZDobjSortFixed() {
    try {
        Finish();
    } catch (...) {
    }
}

// Level 0 holds the leaves. Each level sits behind its own pointer, so the references in Add stay
// valid while the vector grows.
ZDobjSortFixed::Level& ZDobjSortFixed::LevelAt(size_t i) {
    while (Levels.size() <= i) {
        auto lv = std::make_unique<Level>();
        lv->Page.assign(static_cast<size_t>(Tag->NodeBytes), 0);
        Levels.push_back(std::move(lv));
    }
    return *Levels[i];
}

int32_t ZDobjSortFixed::WritePage(size_t i) {
    Level& lv = *Levels[i];
    // Above the leaves the last entry only names a child.
    putLe32(lv.Page.data(), static_cast<uint32_t>(i > 0 ? lv.Count - 1 : lv.Count));
    const int32_t page = Tag->IndexFile->AllocatePage();
    Tag->StampPage(page, lv.Page.data());
    Tag->IndexFile->WriteBlock(int64_t(page) * 512, lv.Page.data(), Tag->NodeBytes);
    Wrote = true;
    return page;
}

// A full page is written only when the next entry arrives, and its last key and page number then
// become an entry one level up. With MaxKeys 3, the fourth key writes the leaf of keys 1 to 3,
// hands key 3 to level 1 and starts a new leaf. The step repeats upwards when that level is full
// too.
void ZDobjSortFixed::Add(size_t i, const std::string& key, int32_t value) {
    Level& lv = LevelAt(i);
    if (lv.Count >= Tag->MaxKeys) {
        const int32_t page = WritePage(i);
        const std::string last = lv.LastKey;
        std::fill(lv.Page.begin(), lv.Page.end(), 0);
        lv.Count = 0;
        Add(i + 1, last, page);
    }
    Level& cur = *Levels[i];
    Tag->PutEntry(cur.Page.data(), cur.Count, key, value, i > 0);
    ++cur.Count;
    cur.LastKey = key;
}

void ZDobjSortFixed::WriteSortedKeys() {
    const uint8_t* bytes;
    int32_t length;
    uint8_t tag;
    int32_t record;
    std::string key;
    // Add can only append, so the order delivered by the sorter becomes the order of the tree.
    while (NextImage(bytes, length, tag, record, Unique)) {
        key.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        ++KeysWritten;
        if ((KeysWritten & 0xFFF) == 0 && Tag->IndexFile->Table) Tag->IndexFile->Table->StatusUpdate(2, KeysWritten, 0);
        Add(0, key, record);
    }
}

// Writes the open pages from the leaves up. With MaxKeys 3 and 7 keys, two leaves are already out;
// the third, holding one key, is written and becomes the third entry of level 1, which is the top
// and so the root, with stored count 2.
void ZDobjSortFixed::Finish() {
    if (Finished) return;
    // Set before the writing, so the destructor does not repeat a Finish that threw.
    Finished = true;
    // The size is read anew on each pass because Add may open another level on top.
    for (size_t i = 0; i < Levels.size(); ++i) {
        if (Levels[i]->Count == 0) continue;
        const int32_t page = WritePage(i);
        if (i + 1 == Levels.size())
            Tag->RootPage = page;
        else
            Add(i + 1, Levels[i]->LastKey, page);
    }
}

// ---- files ----

int32_t ZDobjBlockFile::ResetAllocation() {
    const int64_t size = IndexDisk ? IndexDisk->GetSize() : 0;
    // Whole pages past a torn end; blocks handed out to nodes still in
    // memory are not in the file size yet and must not be handed out twice.
    int64_t blocks = (size + 511) / 512;
    // Rounds up to a whole page: 1300 bytes are 3 blocks, and with BlocksPerPage 2 the next page
    // starts at block 4.
    blocks = (blocks + BlocksPerPage - 1) / BlocksPerPage * BlocksPerPage;
    NextPage = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(blocks, HighWater), 0x3FFFFE));
    return NextPage;
}

// NextPage -1 means the end is not known yet. HighWater keeps the furthest block handed out, so a
// later ResetAllocation starts no lower than that, up to its cap.
int32_t ZDobjBlockFile::AllocatePage() {
    if (NextPage == -1) ResetAllocation();
    const int32_t page = NextPage;
    NextPage += BlocksPerPage;
    HighWater = std::max(HighWater, NextPage);
    return page;
}

bool ZDobjBlockFile::UpdateTags(int32_t recordNumber, bool appending) {
    CheckChanges();
    // Set after the check above, so CheckChanges calls made during the update leave
    // CacheGeneration alone. It is cleared on the exception path too, or later checks would stay
    // switched off.
    InUpdate = true;
    try {
        const bool changed = ZDobjIndexFile::UpdateTags(recordNumber, appending);
        InUpdate = false;
        return changed;
    } catch (...) {
        InUpdate = false;
        throw;
    }
}

// Advances CacheGeneration for a shared file, where another opener may have changed pages. Inside
// a read lock this happens once per session, since the lock keeps writers out; without one it
// happens on each call outside an update.
void ZDobjBlockFile::CheckChanges() {
    if (!IndexDisk || !IndexDisk->Shared || InUpdate) return;
    if (ReadLockDepth > 0) {
        if (CheckedSession == ReadLockSessions) return;
        CheckedSession = ReadLockSessions;
    }
    ++CacheGeneration;
}

}  // namespace zent::dbf
