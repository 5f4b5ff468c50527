// Multiple index files.
//
// The header area and every tag header are checked when a file is opened:
// page sizes other than the standard ones, slot counts and tag counts that
// do not fit, tag headers outside the file, key types other than C, N and
// D, sizes that do not fit a page, and expressions without their end
// refuse the file as damaged instead of letting its numbers be used.
#include "zd6_mdx.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "zd6_date.h"
#include "zd6_idxio.h"
#include "zd6_tool.h"

namespace zent::dbf {

using namespace idxio;

namespace {
// The area before the tag pages is 2048 bytes, so slot 46 (544 + 32 * 46 = 2016) is the last one
// that fits in it whole.
constexpr int SlotBase = 544;  // slot k at SlotBase + 32 k; the list head just before
// Writes three bytes: the year within its century (2031 gives 31), the month and the day.
void PutToday(uint8_t* p) {
    uint16_t y, m, d;
    DBFDate().DecodeJulian(DBFDate().TodayJulian(), y, m, d);
    p[0] = static_cast<uint8_t>(y % 100);
    p[1] = static_cast<uint8_t>(m);
    p[2] = static_cast<uint8_t>(d);
}
}  // namespace

// ---- the decimal form of numbers ----

void EncodeDecimalKey(double v, uint8_t out[12]) {
    // Zero and NaN share one form, 52 and 1 followed by zeros. It is written first, so the early
    // returns below leave a valid zero behind.
    std::memset(out, 0, 12);
    out[0] = 52;
    out[1] = 1;
    if (std::isnan(v) || v == 0) return;
    const bool negative = v < 0;
    const double a = std::fabs(v);
    std::string digits;
    int e = 0;
    if (std::isinf(a)) {
        digits.assign(15, '9');
        e = 15;
    } else {
        char buf[64];
        // Fourteen places after the point give 15 significant digits. 123.45 becomes
        // 1.23450000000000e+02, so the digits are 12345 after the zeros are cut, and e is 3
        // because the form reads as 0.12345 times 10 to the 3rd.
        auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
        const std::string s(buf, r.ptr);  // d.ddddddddddddddde+XX
        const size_t ep = s.find('e');
        digits = s.substr(0, 1) + s.substr(2, ep - 2);
        e = std::atoi(s.c_str() + ep + 1) + 1;
        // Tested after rounding, so a value just below 1e15 that rounds up to it is caught too.
        // Anything this large, like infinity, is stored as fifteen nines.
        if (e > 15) {
            digits.assign(15, '9');
            e = 15;
        }
        if (e < -51) return;  // too small for the form: zero
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Two digits share a byte, so an odd count gets a closing zero. At most 16 digits result,
    // which fill out[2] to out[9].
    if (digits.size() % 2) digits += '0';
    out[0] = static_cast<uint8_t>(e + 52);
    // The length byte is 4 * digits + 1, at most 65, which leaves the top bit free for the sign.
    // For 123.45 the padded digits 123450 give 55, 25 and then the bytes 0x12, 0x34, 0x50.
    out[1] = static_cast<uint8_t>((4 * digits.size() + 1) | (negative ? 0x80 : 0));
    for (size_t i = 0; i < digits.size(); i += 2)
        out[2 + i / 2] = static_cast<uint8_t>(((digits[i] - '0') << 4) | (digits[i + 1] - '0'));
}

// Rebuilds the number as decimal text and parses that, so the result is the double nearest to the
// stored digits. A length byte of 25 gives 25 / 8 = 3 digit bytes, and 55 gives the exponent 3:
// "0.123450e3" is 123.45.
double DecodeDecimalKey(const uint8_t in[12]) {
    // The cap of 8 keeps a damaged length byte from reading past the digits. Below, each half byte
    // is held to 9 so that the text always parses.
    const int n = std::min((in[1] & 0x7F) / 8, 8);
    if (n == 0) return 0;
    std::string s = "0.";
    for (int i = 0; i < n; ++i) {
        s += static_cast<char>('0' + std::min(in[2 + i] >> 4, 9));
        s += static_cast<char>('0' + std::min(in[2 + i] & 15, 9));
    }
    s += "e" + std::to_string(int(in[0]) - 52);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return (in[1] & 0x80) ? -v : v;
}

// ---- tags ----

ZDobjMDXTag::ZDobjMDXTag(ZDobjMDXFile* file, int32_t headerBlock, const std::string& name)
    : ZDobjFixedTag(file, name, file->PageLength, 8, false) {
    IndexKind = "MDX";
    KeyStrWidth = 10;
    // A header block of -1 means a new tag: it only claims a page here, and SetUpTag fills in the
    // rest. An existing tag that fails its checks does not throw but marks the whole file corrupt.
    if (headerBlock == -1) {
        HeaderPage = file->AllocatePage();
        TagDirty = true;
    } else {
        HeaderPage = headerBlock;
        if (!ReadTagHeader()) file->Corrupt = true;
    }
}

// Gives the value a number has after a trip through the page form. Doubles that differ only beyond
// 15 digits come out equal: 0.30000000000000004 returns as 0.3.
double ZDobjMDXTag::StoredNumber(double v) const {
    uint8_t d[12];
    EncodeDecimalKey(v, d);
    return DecodeDecimalKey(d);
}

// In memory a numeric key is an 8-byte double image, on the page it is the 12-byte decimal form;
// other key types go through unchanged rules of the base class. An image that is not 8 bytes long
// is stored as zero.
void ZDobjMDXTag::StoreKey(std::string_view image, uint8_t* out) const {
    if (KeyType != 'N') {
        ZDobjFixedTag::StoreKey(image, out);
        return;
    }
    const double v = image.size() == 8 ? DecodeDouble(reinterpret_cast<const uint8_t*>(image.data())) : 0.0;
    EncodeDecimalKey(v, out);
}

// The reverse of StoreKey: numeric keys come back as 8-byte images, so node code never sees the
// decimal form.
std::string ZDobjMDXTag::LoadKey(const uint8_t* in) const {
    if (KeyType != 'N') return ZDobjFixedTag::LoadKey(in);
    uint8_t image[8];
    EncodeDouble(DecodeDecimalKey(in), image);
    return std::string(reinterpret_cast<const char*>(image), 8);
}

// A page carries no kind mark that is used here; a nonzero link in the entry after the last
// counted one makes it interior. A page with no room for that entry is taken as a leaf.
bool ZDobjMDXTag::InteriorPage(const uint8_t* p, uint32_t count) const {
    // The entry after the counted ones names the last child.
    if (count >= static_cast<uint32_t>(Capacity())) return false;
    return le32(p + NodeHead + count * static_cast<uint32_t>(EntrySize)) != 0;
}

// Chains the tag's pages backwards in the order they are first written. If pages 10 and 12 are the
// first two, 10 gets the link 0 and 12 gets the link 10. A page already known keeps its link
// however often it is rewritten; a new one also changes LastPage, which is stored in the tag
// header, hence TagDirty.
void ZDobjMDXTag::StampPage(int32_t page, uint8_t* p) {
    auto it = PrevLinks.find(page);
    int32_t prev;
    if (it != PrevLinks.end()) {
        prev = it->second;
    } else {
        prev = LastPage;
        LastPage = page;
        if (FirstPage == 0) FirstPage = page;
        PrevLinks[page] = prev;
        TagDirty = true;
    }
    putLe32(p + 4, static_cast<uint32_t>(prev));
}

// Records the link found on disk. Without it StampPage would take a page read from the file for a
// new one and chain it again at the end.
void ZDobjMDXTag::PageRead(int32_t page, const uint8_t* p) { PrevLinks[page] = static_cast<int32_t>(le32(p + 4)); }

// Reads the root from disk each time and leaves RootPage alone. A failed read or a block number
// out of range gives 0.
int32_t ZDobjMDXTag::ReadRootPage() {
    std::vector<uint8_t> h(static_cast<size_t>(NodeBytes));
    if (!IndexFile->ReadBlock(int64_t(HeaderPage) * 512, h.data(), NodeBytes)) return 0;
    const uint32_t root = le32(h.data());
    return root <= 0x7FFFFFFF && ValidBlock(static_cast<int32_t>(root)) ? static_cast<int32_t>(root) : 0;
}

// Fields are set as they are checked, so after a false result the tag is only partly filled and
// must not be used.
bool ZDobjMDXTag::ReadTagHeader() {
    TagDirty = false;
    // The fixed offsets used below, up to the FOR text at 762, need a page of at least this size.
    if (NodeBytes < 1024) return false;
    std::vector<uint8_t> buffer(static_cast<size_t>(NodeBytes));
    uint8_t* h = buffer.data();
    if (!ValidBlock(HeaderPage) || !IndexFile->ReadBlock(int64_t(HeaderPage) * 512, h, NodeBytes)) return false;
    const uint32_t root = le32(h);
    if (root > 0x7FFFFFFF || !ValidBlock(static_cast<int32_t>(root))) return false;
    // The root page must lie in the file with its full length, not just begin there.
    if (IndexFile->IndexDisk && int64_t(root) * 512 + NodeBytes > IndexFile->IndexDisk->GetSize()) return false;
    RootPage = static_cast<int32_t>(root);
    const char type = static_cast<char>(h[9]);
    if (type != 'C' && type != 'N' && type != 'D') return false;
    KeyType = type;
    KeyLength = le16(h + 12);
    MaxKeys = le16(h + 14);
    EntrySize = le16(h + 18);
    Unique = h[23] != 0;
    Ascending = (h[8] & 0x08) == 0;
    NegateCompare = !Ascending;
    FirstPage = static_cast<int32_t>(le32(h + 248) & 0x7FFFFFFF);
    LastPage = static_cast<int32_t>(le32(h + 252) & 0x7FFFFFFF);
    const char* expr = reinterpret_cast<const char*>(h + 24);
    // Looks one byte beyond the longest allowed text: a length of MaxExpression + 1 means no end
    // was found, and the tag is refused.
    const size_t len = strnlen(expr, MaxExpression + 1);
    if (len == 0 || len > MaxExpression) return false;
    KeyExpression.assign(expr, len);
    ForExpression.clear();
    HasFor = h[245] != 0;
    if (HasFor) {
        const char* f = reinterpret_cast<const char*>(h + 762);
        const size_t flen = strnlen(f, static_cast<size_t>(NodeBytes - 762));
        // The FOR text may run up to the end of the page, but its closing zero must lie inside it.
        if (flen == static_cast<size_t>(NodeBytes - 762)) return false;
        ForExpression.assign(f, flen);
    }
    // The lengths and counts just read come straight from the file, so they are checked before the
    // expressions are compiled and before any page is read with them.
    if (!SizesHold()) return false;
    CompileKey();
    if (!ForExpression.empty()) CompileFor();
    if (IndexFile->Table) {
        // Keys of another type than the expression gives would be misread.
        ZDobjIndexKeyData probe;
        // The probe can set KeyType from the expression, so the stored type is kept aside for the
        // comparison.
        const char stored = KeyType;
        if (!ProbeKeyType(probe) || KeyType != stored) return false;
    }
    return true;
}

// Does nothing for an unchanged tag, so callers that need the page written set TagDirty first. The
// page is built from zeros, not from what is on disk.
bool ZDobjMDXTag::WriteTagHeader() {
    if (!TagDirty) return true;
    std::vector<uint8_t> buffer(static_cast<size_t>(NodeBytes), 0);
    uint8_t* h = buffer.data();
    putLe32(h, static_cast<uint32_t>(RootPage));
    h[8] = static_cast<uint8_t>(0x10 | (Unique ? 0x40 : 0) | (Ascending ? 0 : 0x08));
    h[9] = static_cast<uint8_t>(KeyType);
    putLe16(h + 12, KeyLength);
    putLe16(h + 14, MaxKeys);
    putLe16(h + 18, EntrySize);
    h[23] = Unique ? 0x40 : 0;
    std::memcpy(h + 24, KeyExpression.data(), std::min(KeyExpression.size(), MaxExpression));
    if (!ForExpression.empty()) {
        h[245] = 1;
        std::memcpy(h + 762, ForExpression.data(), std::min(ForExpression.size(), MaxForExpression));
    }
    h[246] = 1;
    putLe32(h + 248, static_cast<uint32_t>(FirstPage));
    putLe32(h + 252, static_cast<uint32_t>(LastPage));
    IndexFile->WriteBlock(int64_t(HeaderPage) * 512, h, NodeBytes);
    TagDirty = false;
    return true;
}

int ZDobjMDXTag::SetUpTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                          bool ascending, bool unique) {
    // Checked before anything is changed, since WriteTagHeader would otherwise cut the text to the
    // space it has.
    if (keyExpression.empty() || keyExpression.size() > MaxExpression || forExpression.size() > MaxForExpression)
        throw EZedirizError(zdFormat("Index expression of tag %s is too long", {name}));
    int result = ZDobjIndexTag::SetUpTag(name, keyExpression, forExpression, ascending, unique);
    NegateCompare = !ascending;
    // When no key length can be found, no tree is written and the base class's result is passed
    // on.
    if (!ProbeKeyLength(MaxKeyLength, 12)) return result;
    // An entry is a 4-byte link and the key, rounded up to a multiple of 4: a 10-byte key gives 17
    // / 4 * 4 = 16.
    EntrySize = static_cast<uint16_t>((KeyLength + 4 + 3) / 4 * 4);
    // One entry less than fits, because an interior page needs a further entry for its last child.
    // With 1024-byte pages and 16-byte entries that is 1016 / 16 - 1 = 62.
    MaxKeys = static_cast<uint16_t>((NodeBytes - 8) / EntrySize - 1);
    // The page chain must be empty before WriteNewTree, so that the new root begins it.
    FirstPage = LastPage = 0;
    PrevLinks.clear();
    WriteNewTree();
    return 1;
}

std::unique_ptr<ZDobjSortFixed> ZDobjMDXTag::MakeSorter(int32_t maxKeyLength) {
    return std::make_unique<ZDobjSortMDX>(this, maxKeyLength);
}

// ---- files ----

ZDobjMDXFile::ZDobjMDXFile(ZDO_dBaseFld* table, const std::string& fileName, bool readWrite, bool shared, bool create,
                           bool overwrite)
    : ZDobjBlockFile(table, 2) {
    if (!OpenIndexDisk(table, fileName, overwrite, create, shared, readWrite, ".mdx")) return;
    FileChanged = false;
    // The header and the tag list are read under the read lock: another
    // program may be writing them. A new header is written without it.
    std::optional<ReadLockScope> lock(std::in_place, this);
    // Anything over 512 bytes is read as an existing file and an empty one gets a new header if
    // writing is intended. A size from 1 to 512 cannot hold the header and counts as corrupt.
    const int64_t size = IndexDisk->GetSize();
    if (size > 512) {
        ReadTagList();
    } else if (size == 0 && (create || readWrite)) {
        lock.reset();
        NewHeader();
    } else {
        Corrupt = true;
    }
    if (!Corrupt) MarkProductionIndex();
    Opened = !Corrupt;
}

// Releasing the nodes comes first: it may write pages, which sets FileChanged and can move the end
// of the file that StampHeader records. Exceptions are swallowed because a destructor must not
// throw, and the tags are freed while the file object still exists.
ZDobjMDXFile::~ZDobjMDXFile() {
    try {
        for (ZDobjIndexTag* t : Tags.Items) t->ReleaseNodes();
        if (FileChanged && IndexDisk && IndexDisk->ReadWrite) StampHeader();
    } catch (...) {
    }
    Tags.FreeAll();
}

void ZDobjMDXFile::NewHeader() {
    std::vector<uint8_t> h(HeaderAreaSize, 0);
    h[0] = 2;
    PutToday(h.data() + 1);
    if (Table) {
        const std::string bare = BareFileName(Table->FileName).substr(0, 8);
        std::memcpy(h.data() + 4, bare.data(), bare.size());
    }
    putLe16(h.data() + 20, static_cast<uint32_t>(BlocksPerPage));
    putLe16(h.data() + 22, PageLength);
    h[24] = 1;
    h[25] = static_cast<uint8_t>(SlotCount);
    putLe16(h.data() + 26, 32);
    // The next free block, 4, is the first one after the 2048-byte header area (2048 / 512).
    putLe32(h.data() + 32, 4);
    PutToday(h.data() + 44);
    NextPage = HeaderAreaSize / 512;
    HighWater = NextPage;
    WriteBlock(0, h.data(), HeaderAreaSize);
    StampedNext = NextPage;
}

void ZDobjMDXFile::ReadTagList() {
    uint8_t b[512];
    if (!ReadBlock(0, b, 512)) {
        Corrupt = true;
        return;
    }
    // Only the standard layout: 1024-byte pages of two blocks, 32-byte slots.
    if (le16(b + 20) != 2 || le16(b + 22) != 1024 || le16(b + 26) != 32 || b[25] == 0 || b[25] > 48) {
        Corrupt = true;
        return;
    }
    BlocksPerPage = 2;
    PageLength = 1024;
    HeaderAreaSize = 2048;
    SlotCount = b[25];
    // The count is held to the slots available before any slot is read, so the loop below stays
    // inside the header area.
    const int tags = le16(b + 28);
    if (tags > std::min<int>(SlotCount, MaxTags)) {
        Corrupt = true;
        return;
    }
    std::vector<uint8_t> h(HeaderAreaSize);
    if (!ReadBlock(0, h.data(), HeaderAreaSize)) {
        Corrupt = true;
        return;
    }
    ResetAllocation();
    // UpdateTags compares against this value and rewrites the header only once allocation has gone
    // beyond it.
    StampedNext = NextPage;
    const int64_t size = IndexDisk->GetSize();
    for (int k = 0; k < tags && !Corrupt; ++k) {
        const uint8_t* slot = h.data() + SlotBase + 32 * k;
        const uint32_t header = le32(slot);
        const char* name = reinterpret_cast<const char*>(slot + 4);
        const size_t len = strnlen(name, 11);
        // Blocks below 4 belong to the header area, and 0x3FFFFF is the last block that starts
        // below 2 GiB. A name without an end in its 11 bytes gives a length of 11 and is refused.
        if (header < 4 || header > 0x3FFFFF || int64_t(header) * 512 + PageLength > size || len == 0 || len > 10) {
            Corrupt = true;
            break;
        }
        // The tag joins the list even if its constructor found damage: the loop then stops, and
        // the destructor frees it with the others.
        auto* tag = new ZDobjMDXTag(this, static_cast<int32_t>(header), UpperStr(std::string(name, len)));
        Tags.Add(tag);
        // The key type is stored both in the slot and in the tag header, and the two must agree.
        if (tag->KeyType != static_cast<char>(slot[20])) Corrupt = true;
    }
}

// Marks the file as changed so that the destructor stamps the header. StampHeader calls the base
// version directly to stay out of this.
bool ZDobjMDXFile::WriteBlock(int64_t position, const void* buffer, int32_t count) {
    FileChanged = true;
    return ZDobjIndexFile::WriteBlock(position, buffer, count);
}

void ZDobjMDXFile::WriteSlots() {
    std::vector<uint8_t> h(HeaderAreaSize);
    if (!ReadBlock(0, h.data(), HeaderAreaSize)) throw EZedirizError(zdFormat("Index file %s is corrupted", {FileBaseName}));
    putLe16(h.data() + 28, static_cast<uint32_t>(Tags.Count()));
    // Cleared as a whole, so a deleted tag leaves no slot behind when the list gets shorter.
    std::fill(h.begin() + 512, h.end(), 0);
    // Slots follow the order of Tags. Byte 17 of the 32 bytes before a slot holds that slot's
    // number counted from 1: the list head gets 1, slot 0 gets 2, and the last slot keeps 0, which
    // ends the list.
    for (int k = 0; k < Tags.Count(); ++k) {
        ZDobjIndexTag* t = Tags.Items[static_cast<size_t>(k)];
        uint8_t* slot = h.data() + SlotBase + 32 * k;
        putLe32(slot, static_cast<uint32_t>(t->HeaderPage));
        std::memcpy(slot + 4, t->TagName.data(), std::min<size_t>(t->TagName.size(), 10));
        slot[19] = 2;
        slot[20] = static_cast<uint8_t>(t->KeyType);
        (slot - 32)[17] = static_cast<uint8_t>(k + 1);  // the list head before slot 0
    }
    // A NextPage of -1 means the end of the allocated pages is not known and has to be worked out
    // before it is stored.
    if (NextPage == -1) ResetAllocation();
    putLe32(h.data() + 32, static_cast<uint32_t>(std::max(NextPage, HighWater)));
    StampedNext = std::max(NextPage, HighWater);
    WriteBlock(0, h.data(), HeaderAreaSize);
}

// Refreshes only the date, the tag count and the next free block; the slots stay as they are. A
// failed read is passed over quietly, unlike in WriteSlots.
void ZDobjMDXFile::StampHeader() {
    std::vector<uint8_t> h(HeaderAreaSize);
    if (!ReadBlock(0, h.data(), HeaderAreaSize)) return;
    PutToday(h.data() + 1);
    putLe16(h.data() + 28, static_cast<uint32_t>(Tags.Count()));
    const int32_t next = ResetAllocation();
    putLe32(h.data() + 32, static_cast<uint32_t>(next));
    StampedNext = next;
    ZDobjIndexFile::WriteBlock(0, h.data(), HeaderAreaSize);
}

int ZDobjMDXFile::AddTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                         bool ascending, bool unique) {
    if (!IndexDisk) return 0;
    std::string upper = UpperStr(name);
    while (!upper.empty() && upper.back() == ' ') upper.pop_back();
    if (upper.empty() || upper.size() > 10)
        throw EZedirizError(zdFormat("Index tag name %s must have 1 to 10 characters", {name}));
    // A tag of the same name is replaced, which is why a full file still accepts the call in that
    // case.
    ZDobjIndexTag* old = nullptr;
    for (ZDobjIndexTag* t : Tags.Items)
        if (CompareStrNoCase(t->TagName, upper) == 0) old = t;
    if (!old && Tags.Count() >= MaxTags)
        throw EZedirizError(zdFormat("Index file %s holds no more than %d tags", {FileBaseName, std::to_string(MaxTags)}));
    if (old) {
        // Changed nodes are written while the tag still exists; its header is then marked as
        // having nothing to write, since the tag is going away.
        old->ReleaseNodes();
        old->TagDirty = false;
        Tags.FreeOne(old);
    }
    // Set before the constructor below allocates the header page, so that the end of the file is
    // worked out afresh.
    NextPage = -1;
    auto* tag = new ZDobjMDXTag(this, -1, upper);
    // Keeps the tags in name order, which is also the order of the slots on disk.
    size_t at = 0;
    while (at < Tags.Items.size() && CompareStrNoCase(Tags.Items[at]->TagName, upper) <= 0) ++at;
    Tags.Items.insert(Tags.Items.begin() + static_cast<std::ptrdiff_t>(at), tag);
    try {
        tag->SetUpTag(upper, keyExpression, forExpression, ascending, unique);
    } catch (...) {
        // A tag that could not be set up is taken out again and the slots are written without it,
        // then the error goes on to the caller. A tag it was to replace has already been freed by
        // then.
        tag->TagDirty = false;
        Tags.FreeOne(tag);
        WriteSlots();
        throw;
    }
    WriteSlots();
    return 1;
}

bool ZDobjMDXFile::DeleteTag(const std::string& name) {
    ZDobjIndexTag* found = nullptr;
    for (ZDobjIndexTag* t : Tags.Items)
        if (CompareStrNoCase(t->TagName, name) == 0) found = t;
    if (!found) return false;
    found->ReleaseNodes();
    found->TagDirty = false;
    Tags.FreeOne(found);
    WriteSlots();
    // With no tags left, the rebuild loop has nothing to do and the file is simply cut back to its
    // header area.
    if (Tags.Count() == 0) RebuildTags();
    return true;
}

void ZDobjMDXFile::RebuildTags() {
    if (!IndexDisk) return;
    idxio::WholeFileLock lock(IndexDisk.get(), FileBaseName);
    // Must come before the truncation: a changed node written later would land on top of the new
    // pages.
    for (ZDobjIndexTag* t : Tags.Items) t->ReleaseNodes();
    IndexDisk->Truncate(HeaderAreaSize);
    // Makes the nodes remembered from the old file count as outdated.
    ++CacheGeneration;
    NextPage = HeaderAreaSize / 512;
    HighWater = NextPage;
    // Brings the record count up to date, as it decides below between a full build and an empty
    // root.
    if (Table) Table->RefreshHeader();
    for (ZDobjIndexTag* t : Tags.Items) {
        auto* tag = static_cast<ZDobjMDXTag*>(t);
        tag->HeaderPage = AllocatePage();
        tag->FirstPage = tag->LastPage = 0;
        // The old links belong to pages that are gone; kept, they would make StampPage treat
        // reused page numbers as already chained.
        tag->ForgetPages();
        tag->ForgetNodes();
        tag->TagDirty = true;
        tag->WriteTagHeader();
        if (Table && Table->RecordCount > 0)
            tag->BuildFromTable();
        else
            tag->WriteEmptyRoot();
        // The first write cleared the mark, and the root and the ends of the page chain are
        // settled only after the build, so the header is written again.
        tag->TagDirty = true;
        tag->WriteTagHeader();
    }
    // Every tag header has moved to a new page, so the slots must name the new places.
    WriteSlots();
}

bool ZDobjMDXFile::RenameIndex(const std::string& newTableName) {
    if (!ZDobjIndexFile::RenameIndex(newTableName)) return false;
    SetTableName(newTableName);
    return true;
}

void ZDobjMDXFile::SetTableName(const std::string& tableFile) {
    uint8_t h[512];
    if (!ReadBlock(0, h, 512)) return;
    // Nine bytes are cleared and at most eight filled, so no part of a longer old name remains and
    // a closing zero is kept.
    std::memset(h + 4, 0, 9);
    const std::string bare = UpperStr(BareFileName(tableFile)).substr(0, 8);
    std::memcpy(h + 4, bare.data(), bare.size());
    WriteBlock(0, h, 512);
}

bool ZDobjMDXFile::UpdateTags(int32_t recordNumber, bool appending) {
    const bool changed = ZDobjBlockFile::UpdateTags(recordNumber, appending);
    // Readers take the header's next free block as the end of the file.
    for (ZDobjIndexTag* t : Tags.Items)
        if (t->TagDirty) t->WriteTagHeader();
    // Record updates that take no new page skip the header write; only growth beyond the stored
    // end needs it.
    if (std::max(NextPage, HighWater) > StampedNext) StampHeader();
    return changed;
}

}  // namespace zent::dbf
