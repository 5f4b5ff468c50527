// Compound compact index files.
//
// Numeric and date keys are kept as their whole 8-byte order-preserving
// image everywhere (build, insert, seek); only the leaf's trailing count
// stands for their trailing zero bytes. So a key always compares equal to
// itself, negative numbers included. Leaves are decoded with the previous
// key's fill bytes in place, because other writers count duplicate bytes
// into the previous key's trailing blanks.
#include "zd6_cdx.h"

#include <algorithm>
#include <cstring>

#include "zd6_date.h"
#include "zd6_idxio.h"
#include "zd6_tool.h"

namespace zent::dbf {

using namespace idxio;

// Collation given to tags created from now on. Opening any CDX file sets it back to 1, so a caller
// has to set it after the open and before AddTag. SetUpTag refuses to build a keyed tag whose
// collation is 2.
uint8_t NewTagCollation = 1;

namespace {
// Halves v until it reaches 1 and counts the steps: 10 gives 3 and 240 gives 7. Zero and negative
// values give 0.
int Log2Floor(int v) {
    int r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}
// Counts equal leading bytes and stops at the end of the shorter key. Callers cap the result at
// the stored length, because the shared part can reach into trailing fill bytes that the leaf does
// not store.
size_t SharedPrefix(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}
// Bytes of a key the leaf stores: all but its trailing fill bytes.
size_t StoredLength(const std::string& k, uint8_t fill) {
    // A key made up of fill bytes alone yields 0, so its leaf entry has no key bytes at all.
    size_t n = k.size();
    while (n > 0 && static_cast<uint8_t>(k[n - 1]) == fill) --n;
    return n;
}
}  // namespace

// ---- tags ----

ZDobjCDXTag::ZDobjCDXTag(ZDobjCDXFile* file, int32_t headerOffset, const std::string& name)
    : ZDobjIndexTag(file, UpperStr(name)) {
    // A header is 1024 bytes, which is two consecutive pages, so a new tag allocates twice and
    // keeps only the first offset. For an existing tag a refused header marks the whole file
    // corrupt. Otherwise just the 0x80 bit of the options is kept beside 0x60; WriteTagHeader puts
    // the unique and filter bits back from the Unique and HasFor fields.
    IndexKind = "CDX";
    KeyStrWidth = 10;
    if (headerOffset == -1) {
        HeaderPage = file->AllocatePage();
        file->AllocatePage();
        TagDirty = true;
        Options = 0x60;
        Collation = NewTagCollation;
        // A tag added to a file another program made carries that file's marks.
        if (file->Directory) LayoutBytes = file->Directory->LayoutBytes;
    } else {
        HeaderPage = headerOffset;
        if (!ReadTagHeader())
            file->Corrupt = true;
        else
            Options = static_cast<uint8_t>(0x60 | (Options & 0x80));
    }
}

// The cast holds because the constructor accepts only a ZDobjCDXFile as the owner.
ZDobjCDXFile* ZDobjCDXTag::CDXFile() const { return static_cast<ZDobjCDXFile*>(IndexFile); }

// Width in bits of the duplicate count and of the trailing count in a leaf entry. It must be able
// to hold KeyLength itself: length 10 gives 4 bits, enough for 0 to 15.
int ZDobjCDXTag::CountBits() const { return Log2Floor(std::max<int>(KeyLength, 1)) + 1; }

// Finds the smallest entry size, from start bytes up, whose record field can hold maxRecord after
// both counts took their bits. With key length 10 the counts use 8 bits, so 2 bytes leave 8 bits
// for records up to 255, and record 300 needs 3 bytes. The search also ends once the mask covers
// 32 bits, since no record number is wider.
int ZDobjCDXTag::LeafEntryBytes(int start, uint32_t maxRecord) const {
    const int d = CountBits();
    int b = start;
    int r = 8 * b - 2 * d;
    auto mask = [](int bits) { return bits <= 0 ? 0u : (bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1); };
    while ((r < 0 || mask(r) < maxRecord) && mask(r) != 0xFFFFFFFFu) {
        ++b;
        r += 8;
    }
    return b;
}

// The record-number width of a leaf follows the records it holds, so that
// what fitted when a node changed still fits when it is written later.
uint32_t ZDobjCDXTag::LargestRecord(const ZDobjIndexKey& node) const {
    // Starting at 1 keeps the record field at least one bit wide, even for an empty node.
    uint32_t m = 1;
    for (int32_t r : node.Links) m = std::max(m, static_cast<uint32_t>(r));
    return m;
}

// Adds up what WriteNodePage will use: B bytes for each entry plus the key bytes that are neither
// shared with the previous key nor trailing fill. With B = 3, "ABC" followed by "ABD" costs 6 and
// then 4 bytes. This sum and the writer's must stay the same, or a node judged to fit would fail
// when it is written.
int ZDobjCDXTag::LeafBytes(const ZDobjIndexKey& node, int B) const {
    const uint8_t fill = FillByte();
    int total = 0;
    for (int i = 0; i < node.Count(); ++i) {
        const std::string& k = node.Keys[static_cast<size_t>(i)];
        const size_t stored = std::min<size_t>(StoredLength(k, fill), KeyLength);
        size_t dup = i == 0 ? 0 : SharedPrefix(k, node.Keys[static_cast<size_t>(i - 1)]);
        dup = std::min(dup, stored);
        total += B + static_cast<int>(stored - dup);
    }
    return total;
}

// A leaf has 512 - 24 = 488 bytes for entries and key bytes together, so its capacity depends on
// how well the keys compress. Interior entries have a fixed size and are limited by count alone.
bool ZDobjCDXTag::NodeFits(const ZDobjIndexKey& node) const {
    if (!node.IsLeaf()) return node.Count() <= MaxKeys;
    return LeafBytes(node, LeafEntryBytes(2, LargestRecord(node))) <= 488;
}

// Returns how many leading entries make up the first half. Interior nodes split by count, so 5
// entries give 3. Leaves split by bytes: entry costs of 6, 4, 4 and 6 total 20, and the third
// would pass 10, so the result is 2. The test n > 0 keeps at least one entry in the first half,
// and with two or more entries at least one is left for the second.
int ZDobjCDXTag::SplitPoint(const ZDobjIndexKey& node) const {
    if (!node.IsLeaf()) return node.Count() - node.Count() / 2;
    const int B = LeafEntryBytes(2, LargestRecord(node));
    const int total = LeafBytes(node, B);
    const uint8_t fill = FillByte();
    int running = 0, n = 0;
    for (int i = 0; i < node.Count(); ++i) {
        const std::string& k = node.Keys[static_cast<size_t>(i)];
        const size_t stored = std::min<size_t>(StoredLength(k, fill), KeyLength);
        size_t dup = i == 0 ? 0 : std::min(stored, SharedPrefix(k, node.Keys[static_cast<size_t>(i - 1)]));
        running += B + static_cast<int>(stored - dup);
        if (running > total / 2 && n > 0) break;
        n = i + 1;
    }
    return n;
}

// Turns a value into the form in which keys are stored and compared, in place. Text is cut to
// KeyLength and, in the directory, put in upper case. Other key types become the 8-byte image, and
// a value that KeyValueNumber does not turn into a number is left as it is, so calling this twice
// does no harm.
void ZDobjCDXTag::KeyImage(TzdVariant& value, bool trim) {
    if (KeyType == 'C') {
        if (value.Kind != vkText) {
            const std::string text = value.AsString();
            value.PutString(text);
        }
        if (IsDirectory()) value.UpperText();
        if (trim) value.TrimText();
        if (KeyLength > 0 && value.Size > KeyLength) value.SetSize(KeyLength);  // the page holds no more
        if (Collation == 2 && !IsDirectory())
            throw EZedirizError(zdFormat("Index tag %s uses a collation this engine does not order", {TagName}));
        return;
    }
    double v = 0;
    if (!KeyValueNumber(value, KeyType, v)) return;  // already an image
    uint8_t image[8];
    EncodeDouble(v, image);
    value.PutRaw(image, 8);
}

// Leaf entries of this format hold a single number, the record, which serves as the link too. Both
// fields are set alike here because interior entries store the record beside the child page.
bool ZDobjCDXTag::AddKey(ZDobjIndexKeyData& entry) {
    entry.KeyRecord = entry.KeyLink;
    return ZDobjIndexTag::AddKey(entry);
}

// Reads the root offset afresh from the file and leaves RootPage alone. 0 means that the header
// could not be read.
int32_t ZDobjCDXTag::ReadRootPage() {
    uint8_t h[1024];
    if (!IndexFile->ReadBlock(HeaderPage, h, 1024)) return 0;
    return static_cast<int32_t>(le32(h));
}

// Loads and checks the header, and returns false at the first thing this engine could not handle
// properly. Fields are filled in as the checks proceed, so after a false result the tag is only
// partly set and must not be used.
bool ZDobjCDXTag::ReadTagHeader() {
    uint8_t h[1024];
    // Cleared before the first check, so that a refused header is not left marked for writing
    // back.
    TagDirty = false;
    if (HeaderPage < 0 || !IndexFile->ReadBlock(HeaderPage, h, 1024)) return false;
    RootPage = static_cast<int32_t>(le32(h));
    // Page 0 begins the directory header, so no tree can have its root there, and offsets have to
    // fall on page boundaries.
    if (RootPage <= 0 || RootPage % PageSize != 0) return false;
    if (IndexFile->IndexDisk && int64_t(RootPage) + PageSize > IndexFile->IndexDisk->GetSize()) return false;
    KeyLength = le16(h + 12);
    if (KeyLength == 0 || KeyLength > MaxKeyLength) return false;
    // An interior page has 500 bytes after its 12-byte head, and each entry takes the key plus two
    // 4-byte numbers. Key length 10 allows 500 / 18 = 27 keys.
    MaxKeys = static_cast<uint16_t>(500 / (KeyLength + 8));
    EntrySize = static_cast<uint16_t>(KeyLength + 8);
    Options = h[14];
    // Formats other programs extended (larger pages, page numbers for
    // offsets, case folding, foreign collations) would be misread: they are
    // refused as damaged files. The standard layout that other writers mark
    // with header length 1024 and page length 512 (and their signature) is
    // the one we write, so it is read like our own.
    if ((Options & 0x20) == 0 || (Options & 0x16) != 0) return false;
    if (h[15] > 2) return false;
    // Either all eight bytes are zero, or the first two words must be 1024 and the page size. They
    // are kept in LayoutBytes so that WriteTagHeader can put them back unchanged.
    const bool plain = std::all_of(h + 16, h + 24, [](uint8_t b) { return b == 0; });
    if (!plain && (le16(h + 16) != 1024 || le16(h + 18) != PageSize)) return false;
    std::copy(h + 16, h + 24, LayoutBytes.begin());
    ChangeCounter = le32(h + 8);
    Unique = Options & 0x01;
    HasFor = Options & 0x08;
    Ascending = le16(h + 502) == 0;
    Descending = !Ascending;
    char coll[9] = {};
    std::memcpy(coll, h + 494, 8);
    const std::string cname = UpperStr(coll);
    // The name was read up to its first zero byte. Anything behind that byte would have gone
    // unnoticed, so a field that is not zero to its end is refused.
    for (size_t i = cname.size(); i < 8; ++i)
        if (h[494 + i] != 0) return false;
    if (cname.empty())
        Collation = 0;
    else if (cname == "MACHINE")
        Collation = 1;
    else
        return false;  // GENERAL and national orders: keys this engine cannot compare
    const char* expr = reinterpret_cast<const char*>(h + 512);
    // The 512 bytes hold the key expression, a zero byte, then the filter expression and its zero
    // byte. An expression without its terminator inside this area is refused, so the scan never
    // leaves the buffer.
    const size_t keyLen = strnlen(expr, 512);
    if (keyLen == 512) return false;
    KeyExpression.assign(expr, keyLen);
    if (!(Options & 0x80) && KeyExpression.empty()) return false;
    ForExpression.clear();
    if (HasFor) {
        const char* f = expr + keyLen + 1;
        // A key expression of 511 bytes leaves no room at all; forLen then equals room and the
        // header is refused if it claims a filter.
        const size_t room = 512 - keyLen - 1;
        const size_t forLen = strnlen(f, room);
        if (forLen == room) return false;
        ForExpression.assign(f, forLen);
    }
    // The directory has no expression to compile or evaluate; its keys are tag names.
    if (Options & 0x80) {
        KeyType = 'C';
        return true;
    }
    CompileKey();
    if (HasFor && !ForExpression.empty()) CompileFor();
    // The header does not say what type the keys have, so the expression is evaluated once and the
    // type taken from the result. If that fails, KeyType keeps the value it had. Types other than
    // text need the 8-byte image, hence the length check.
    ZDobjIndexKeyData probe;
    if (EvaluateKey(probe))
        if (const char type = KeyTypeOf(probe)) KeyType = type;
    if (KeyType != 'C' && KeyLength != 8) return false;
    TagDirty = false;
    return true;
}

// Writes both header pages at once, and only when something changed. SetUpTag limits the two
// expressions and their zero bytes to 512 bytes together, which is what makes the copies below fit
// the buffer.
bool ZDobjCDXTag::WriteTagHeader() {
    if (!TagDirty) return true;
    if (Unique) Options |= 0x01;
    if (HasFor) Options |= 0x08;
    uint8_t h[1024] = {};
    putLe32(h, static_cast<uint32_t>(RootPage));
    putLe32(h + 8, ChangeCounter);
    putLe16(h + 12, KeyLength);
    h[14] = Options;
    h[15] = 1;
    std::copy(LayoutBytes.begin(), LayoutBytes.end(), h + 16);
    if (!Ascending) putLe16(h + 502, 1);
    if (!IsDirectory() && Collation == 2) {
        std::memcpy(h + 494, "GENERAL", 7);
        h[15] = 2;
    }
    // These words count the terminating zero byte. A key of NAME with no filter stores 5 here, 1
    // for the empty filter and 5 again at offset 510.
    putLe16(h + 504, KeyExpression.empty() ? 0 : static_cast<uint32_t>(KeyExpression.size() + 1));
    putLe16(h + 506, ForExpression.empty() ? 1 : static_cast<uint32_t>(ForExpression.size() + 1));
    putLe16(h + 510, static_cast<uint32_t>(KeyExpression.size() + 1));
    std::memcpy(h + 512, KeyExpression.data(), KeyExpression.size());
    if (!ForExpression.empty())
        std::memcpy(h + 512 + KeyExpression.size() + 1, ForExpression.data(), ForExpression.size());
    IndexFile->WriteBlock(HeaderPage, h, 1024);
    TagDirty = false;
    return true;
}

// Decodes a page into whole keys, records and links. It returns false for a page whose numbers
// contradict each other, and the node may then be partly filled. Leaf links are record numbers;
// interior links are child page offsets.
bool ZDobjCDXTag::ReadNodePage(int32_t page, ZDobjIndexKey& node) {
    uint8_t p[PageSize];
    if (page <= 0 || page % PageSize != 0) return false;
    if (!IndexFile->ReadBlock(page, p, PageSize)) return false;
    const uint16_t attr = le16(p);
    if (attr > 3) return false;
    node.NodeKind = (attr & 2) ? 3 : 2;
    const int count = le16(p + 2);
    node.LeftPage = static_cast<int32_t>(le32(p + 4));
    node.RightPage = static_cast<int32_t>(le32(p + 8));
    node.Keys.resize(static_cast<size_t>(count));
    node.Records.resize(static_cast<size_t>(count));
    node.Links.resize(static_cast<size_t>(count));
    const uint8_t fill = FillByte();
    const int kl = KeyLength;
    if (node.IsLeaf()) {
        // The field widths come from the page and not from CountBits, because another writer may
        // have chosen different ones. They must fill the entry exactly, and an entry must fit the
        // 64-bit value it is gathered in.
        const int B = p[23], R = p[20], D = p[21], T = p[22];
        if (B < 1 || B > 8 || R + D + T != 8 * B || D > 16 || T > 16 || R > 32) return false;
        if (count * B > 488) return false;
        const uint32_t recMask = le32(p + 14);
        const uint32_t dMask = (1u << D) - 1, tMask = (1u << T) - 1;
        // Holds the previous key at full width. Each entry overwrites only what differs, so the
        // entries can be decoded only in order from the first.
        uint8_t work[MaxKeyLength];
        std::memset(work, fill, sizeof work);
        // Entries grow upwards from byte 24 while key bytes grow downwards from the page end. The
        // first key's bytes therefore lie last in the page.
        int tail = PageSize;
        const int entriesEnd = 24 + count * B;
        for (int i = 0; i < count; ++i) {
            uint64_t v = 0;
            for (int b = B - 1; b >= 0; --b) v = (v << 8) | p[24 + i * B + b];
            const uint32_t rec = static_cast<uint32_t>(v & (R >= 32 ? 0xFFFFFFFFull : ((1ull << R) - 1))) & recMask;
            const int dup = static_cast<int>((v >> R) & dMask);
            const int trail = static_cast<int>((v >> (R + D)) & tMask);
            if (dup + trail > kl) return false;
            // With key length 10, "ABD" after "ABC" has 2 duplicate and 7 trailing bytes, which
            // leaves 1 byte to copy, the D.
            const int n = kl - dup - trail;
            tail -= n;
            // Key bytes that would run into the entry table mean a damaged page.
            if (tail < entriesEnd) return false;
            std::memcpy(work + dup, p + tail, static_cast<size_t>(n));
            std::memset(work + kl - trail, fill, static_cast<size_t>(trail));
            // Only the copy handed to the node loses its trailing blanks. The work buffer keeps
            // them, since the next entry may count them as duplicates.
            size_t len = static_cast<size_t>(kl);
            if (KeyType == 'C')
                while (len > 0 && work[len - 1] == ' ') --len;
            node.Keys[static_cast<size_t>(i)].assign(reinterpret_cast<const char*>(work), len);
            node.Records[static_cast<size_t>(i)] = static_cast<int32_t>(rec);
            node.Links[static_cast<size_t>(i)] = static_cast<int32_t>(rec);
        }
    } else {
        if (count * (kl + 8) > 500) return false;
        for (int i = 0; i < count; ++i) {
            const uint8_t* e = p + 12 + i * (kl + 8);
            size_t len = static_cast<size_t>(kl);
            if (KeyType == 'C')
                while (len > 0 && (e[len - 1] == ' ' || e[len - 1] == 0)) --len;
            node.Keys[static_cast<size_t>(i)].assign(reinterpret_cast<const char*>(e), len);
            node.Records[static_cast<size_t>(i)] = static_cast<int32_t>(be32(e + kl));
            const uint32_t child = be32(e + kl + 4);
            // A child must be a page boundary other than 0 and fit a signed offset. A page naming
            // itself as its child would make a walk down the tree endless.
            if (child == 0 || child % PageSize != 0 || child == static_cast<uint32_t>(page) || child > 0x7FFFFFFF)
                return false;
            node.Links[static_cast<size_t>(i)] = static_cast<int32_t>(child);
        }
    }
    return true;
}

// Encodes a node, with counts and free space worked out as in LeafBytes. RootPage must already be
// right, because the root flag is derived from it. A node that does not fit throws before anything
// reaches the file.
bool ZDobjCDXTag::WriteNodePage(ZDobjIndexKey& node) {
    uint8_t p[PageSize] = {};
    const bool root = node.Page == RootPage;
    putLe16(p, (node.IsLeaf() ? 2 : 0) | (root ? 1 : 0));
    putLe16(p + 2, static_cast<uint32_t>(node.Count()));
    putLe32(p + 4, static_cast<uint32_t>(node.LeftPage));
    putLe32(p + 8, static_cast<uint32_t>(node.RightPage));
    const uint8_t fill = FillByte();
    const int kl = KeyLength;
    if (node.IsLeaf()) {
        const int D = CountBits();
        // Computed from the records in this node, so different leaves of a tag may use different
        // entry sizes; each page carries its own widths.
        const int B = LeafEntryBytes(2, LargestRecord(node));
        const int R = 8 * B - 2 * D;
        const uint32_t recMask = R >= 32 ? 0xFFFFFFFFu : (1u << R) - 1;
        putLe32(p + 14, recMask);
        p[18] = static_cast<uint8_t>((1u << D) - 1);
        p[19] = static_cast<uint8_t>((1u << D) - 1);
        p[20] = static_cast<uint8_t>(R);
        p[21] = static_cast<uint8_t>(D);
        p[22] = static_cast<uint8_t>(D);
        p[23] = static_cast<uint8_t>(B);
        int tail = PageSize, free = 488;
        for (int i = 0; i < node.Count(); ++i) {
            const std::string& k = node.Keys[static_cast<size_t>(i)];
            const size_t stored = std::min<size_t>(StoredLength(k, fill), static_cast<size_t>(kl));
            const size_t dup = i == 0 ? 0 : std::min(stored, SharedPrefix(k, node.Keys[static_cast<size_t>(i - 1)]));
            const int n = static_cast<int>(stored - dup);
            // A key shorter than KeyLength counts its missing bytes as trailing fill: "ABC" at
            // length 10 gives 7.
            const uint64_t trail = static_cast<uint64_t>(kl) - stored;
            // The record takes the low bits, then the duplicate count, then the trailing count.
            // Record 5, 2 duplicates and 7 trailing bytes with R = 8 and D = 4 give 0x7205,
            // written low byte first as 05 72.
            const uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(node.Links[static_cast<size_t>(i)])) & recMask) |
                               (static_cast<uint64_t>(dup) << R) | (trail << (R + D));
            tail -= n;
            free -= B + n;
            // Tested before the entry and its key bytes are stored, so the two areas never overlap
            // in the buffer.
            if (free < 0) throw EZedirizError(zdFormat("Index file %s is corrupted", {IndexFile->FileBaseName}));
            for (int b = 0; b < B; ++b) p[24 + i * B + b] = static_cast<uint8_t>(v >> (8 * b));
            std::memcpy(p + tail, k.data() + dup, static_cast<size_t>(n));
        }
        putLe16(p + 12, static_cast<uint32_t>(free));
    } else {
        if (node.Count() * (kl + 8) > 500)
            throw EZedirizError(zdFormat("Index file %s is corrupted", {IndexFile->FileBaseName}));
        std::memset(p + 12, fill, 500);
        for (int i = 0; i < node.Count(); ++i) {
            uint8_t* e = p + 12 + i * (kl + 8);
            const std::string& k = node.Keys[static_cast<size_t>(i)];
            std::memset(e, fill, static_cast<size_t>(kl));
            std::memcpy(e, k.data(), std::min<size_t>(k.size(), static_cast<size_t>(kl)));
            // Unlike the rest of the page, the record and child numbers of interior entries are
            // stored high byte first, just as ReadNodePage expects.
            putBe32(e + kl, static_cast<uint32_t>(node.Records[static_cast<size_t>(i)]));
            putBe32(e + kl + 4, static_cast<uint32_t>(node.Links[static_cast<size_t>(i)]));
        }
    }
    return IndexFile->WriteBlock(node.Page, p, PageSize);
}

// Neighbour links are patched in a whole page, so that the page-wise
// scramble of protected tables stays aligned.
void ZDobjCDXTag::SetRightLink(int32_t page, int32_t right) {
    // A page that cannot be read is left alone and nothing is reported to the caller. A link of -1
    // stands for no neighbour on that side.
    uint8_t p[PageSize];
    if (!IndexFile->ReadBlock(page, p, PageSize)) return;
    putLe32(p + 8, static_cast<uint32_t>(right));
    IndexFile->WriteBlock(page, p, PageSize);
}

void ZDobjCDXTag::SetLeftLink(int32_t page, int32_t left) {
    uint8_t p[PageSize];
    if (!IndexFile->ReadBlock(page, p, PageSize)) return;
    putLe32(p + 4, static_cast<uint32_t>(left));
    IndexFile->WriteBlock(page, p, PageSize);
}

// Gives the tag a leaf with no keys as its root. RootPage is set before the write, otherwise the
// page would lack its root flag. The header still has to be written by the caller.
void ZDobjCDXTag::WriteEmptyRoot() {
    RootPage = IndexFile->AllocatePage();
    ZDobjIndexKey node;
    node.Page = RootPage;
    node.NodeKind = 3;
    WriteNodePage(node);
}

// Defines a tag and, unless DeferBuild is set, builds its tree. An empty key expression stands for
// the directory, whose keys are names of 10 bytes. If the key cannot be evaluated, it returns the
// base class result without writing any page.
int ZDobjCDXTag::SetUpTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                          bool ascending, bool unique) {
    if (keyExpression.size() + forExpression.size() + 2 > 512)
        throw EZedirizError(zdFormat("Index expression of tag %s is too long", {name}));
    int result = ZDobjIndexTag::SetUpTag(name, keyExpression, forExpression, ascending, unique);
    Descending = !ascending;
    if (!keyExpression.empty()) {
        ZDobjIndexKeyData probe;
        if (!EvaluateKey(probe)) return result;
        // The key length is taken from a single evaluated value. It stays 0 for a kind not handled
        // below, and that is refused together with empty text and keys that are too long.
        int32_t length = 0;
        if (probe.Kind == vkText || probe.Kind == vkBoolean) {
            KeyType = 'C';
            length = probe.Kind == vkBoolean ? 1 : probe.Size;
            if (Collation == 2) length *= 2;
        } else if (probe.Kind == vkFloat) {
            KeyType = 'N';
            length = 8;
        } else if (probe.Kind == vkJulian) {
            KeyType = 'D';
            length = 8;
        }
        if (length < 1 || length > MaxKeyLength)
            throw EZedirizError(zdFormat("Sort key length must be 1-%d bytes, is %d",
                                         {std::to_string(MaxKeyLength), std::to_string(length)}));
        KeyLength = static_cast<uint16_t>(length);
        if (Collation == 2)
            throw EZedirizError(zdFormat("Index tag %s uses a collation this engine does not order", {name}));
    } else {
        KeyType = 'C';
        KeyLength = 10;
    }
    MaxKeys = static_cast<uint16_t>(500 / (KeyLength + 8));
    EntrySize = static_cast<uint16_t>(KeyLength + 8);
    // Puts zeros over both header pages before the tree is built. Until the real header follows,
    // ReadTagHeader refuses the tag because its root is 0.
    uint8_t zero[1024] = {};
    IndexFile->WriteBlock(HeaderPage, zero, 1024);
    // The caller then has to build the tree and write the header itself, as RebuildTags does.
    if (DeferBuild) return 1;
    if (IsDirectory())
        WriteEmptyRoot();
    else
        BuildFromTable();
    // The header goes last because building the tree is what sets RootPage.
    TagDirty = true;
    WriteTagHeader();
    return 1;
}

void ZDobjCDXTag::BuildFromTable() { BuildTogether({this}); }

// Builds several tags in one pass over the table. All tags must belong to the same index file,
// since the table is taken from the first one. Only the trees and RootPage are set here; writing
// the headers is left to the caller.
void ZDobjCDXTag::BuildTogether(const std::vector<ZDobjCDXTag*>& tags) {
    if (tags.empty()) return;
    ZDO_dBaseFld* t = tags[0]->IndexFile->Table;
    if (!t) {
        for (ZDobjCDXTag* tag : tags) tag->WriteEmptyRoot();
        return;
    }
    t->RefreshHeader();  // the sorters size record numbers by the count
    // The sorters are owned here and feed holds plain pointers to them. Both lists follow the
    // order of tags, so index k means the same tag in all three.
    std::vector<std::unique_ptr<ZDobjSortCDX>> sorters;
    std::vector<TzdSort*> feed;
    for (ZDobjCDXTag* tag : tags) {
        sorters.push_back(std::make_unique<ZDobjSortCDX>(tag));
        feed.push_back(sorters.back().get());
    }
    SortTableKeys(std::vector<ZDobjIndexTag*>(tags.begin(), tags.end()), feed);
    const int32_t count = t->RecordCount;
    t->StatusUpdate(-1, 2, count);
    for (size_t k = 0; k < tags.size(); ++k) {
        // Without keys a sorter never creates a level, so Finish would write no root; the empty
        // leaf is written separately.
        if (sorters[k]->KeyCount == 0) {
            tags[k]->WriteEmptyRoot();
        } else {
            sorters[k]->WriteSortedKeys();
            sorters[k]->Finish();
        }
        // Each sorter is released as soon as its tree is written, so its storage is not held while
        // the other trees are written.
        sorters[k].reset();
    }
    t->StatusUpdate(0, 0, 0);
}

// ---- building pages from sorted keys ----

ZDobjSortCDX::ZDobjSortCDX(ZDobjCDXTag* tag)
    : TzdSort(std::min<int32_t>(tag->KeyLength + 1, MaxSortKey), nullptr, true, tag->Unique),
      Tag(tag),
      StartCount(tag->IndexFile->Table ? tag->IndexFile->Table->RecordCount : 0) {
    // The entry size is fixed for the whole build, as keys go straight into page bytes before the
    // later records are known. The record count is the upper bound: with key length 10, 3 bytes
    // leave 16 bits for up to 65535 records, and 70000 records need 4 bytes.
    D = tag->CountBits();
    B = tag->LeafEntryBytes(3, static_cast<uint32_t>(std::max(StartCount, 0)));
    R = 8 * B - 2 * D;
    RecordMask = R >= 32 ? 0xFFFFFFFFu : (1u << R) - 1;
}

// Closes the pages that are still open if the build ended early; after a normal build Finish has
// nothing left to do. No exception may leave a destructor, so errors are dropped.
ZDobjSortCDX::~ZDobjSortCDX() {
    try {
        Finish();
    } catch (...) {
    }
}

// Creates the levels up to i on demand, level 0 being the leaves. Each new level gets its first
// page offset here; ClosePage supplies the later ones.
ZDobjSortCDX::Level& ZDobjSortCDX::LevelAt(size_t i) {
    while (Levels.size() <= i) {
        auto lv = std::make_unique<Level>();
        Levels.push_back(std::move(lv));
        StartPage(Levels.size() - 1, *Levels.back(), -1);
        Levels.back()->Offset = Tag->IndexFile->AllocatePage();
    }
    return *Levels[i];
}

// Resets the page buffer for reuse. It leaves Offset to the caller and does not touch LastKey or
// LastRecord. Previous must be cleared, because a leaf has to be readable without the page before
// it.
void ZDobjSortCDX::StartPage(size_t i, Level& lv, int32_t left) {
    std::memset(lv.Page, 0, sizeof lv.Page);
    putLe32(lv.Page + 4, static_cast<uint32_t>(left));
    putLe32(lv.Page + 8, 0xFFFFFFFFu);
    lv.Count = 0;
    lv.Free = 488;
    lv.TailPos = 512;
    lv.Previous.clear();
    if (i == 0) {
        putLe32(lv.Page + 14, RecordMask);
        lv.Page[18] = lv.Page[19] = static_cast<uint8_t>((1u << D) - 1);
        lv.Page[20] = static_cast<uint8_t>(R);
        lv.Page[21] = lv.Page[22] = static_cast<uint8_t>(D);
        lv.Page[23] = static_cast<uint8_t>(B);
    } else {
        std::memset(lv.Page + 12, Tag->FillByte(), 500);
    }
}

// Writes the level's current page and enters its last key in the level above. If more keys follow,
// the next page is allocated first, so the right link is known and the page need not be written
// again. The last page of the highest level has no parent and becomes the root.
void ZDobjSortCDX::ClosePage(size_t i, bool more) {
    Level& lv = *Levels[i];
    const int32_t right = more ? Tag->IndexFile->AllocatePage() : -1;
    putLe32(lv.Page + 8, static_cast<uint32_t>(right));
    const bool top = !more && Levels.size() == i + 1;
    putLe16(lv.Page, (i == 0 ? 2 : 0) | (top ? 1 : 0));
    putLe16(lv.Page + 2, static_cast<uint32_t>(lv.Count));
    if (i == 0) putLe16(lv.Page + 12, static_cast<uint32_t>(lv.Free));
    Tag->IndexFile->WriteBlock(lv.Offset, lv.Page, 512);
    const int32_t written = lv.Offset;
    const std::string last = i == 0 ? lv.Previous : lv.LastKey;
    const int32_t lastRec = lv.LastRecord;
    if (top) {
        Tag->RootPage = written;
    } else {
        // May close a full page above in turn, and so on upwards, adding a new level when the old
        // top overflows.
        AddInterior(i + 1, last, lastRec, written);
    }
    Level& again = *Levels[i];
    StartPage(i, again, written);
    again.Offset = right;
}

void ZDobjSortCDX::AddLeaf(const std::string& key, int32_t record) {
    Level& lv = LevelAt(0);
    const int kl = Tag->KeyLength;
    // Leaves some space unused on every page but the last, so that later inserts need not split at
    // once. With key length 10 and B = 3 the page is closed when fewer than 42 bytes are free,
    // while the largest entry takes 13, so the new key always fits.
    if (lv.Count > 0 && lv.Free < 2 * (B + kl + 8)) ClosePage(0, true);
    // ClosePage may have started a new page in the same level, so Count and Previous are read only
    // from here on. The first key of a page is stored without duplicates.
    Level& cur = *Levels[0];
    const uint8_t fill = Tag->FillByte();
    const size_t stored = std::min<size_t>(StoredLength(key, fill), static_cast<size_t>(kl));
    const size_t dup = cur.Count == 0 ? 0 : std::min(stored, SharedPrefix(key, cur.Previous));
    const int n = static_cast<int>(stored - dup);
    const uint64_t trail = static_cast<uint64_t>(kl) - stored;
    const uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(record)) & RecordMask) |
                       (static_cast<uint64_t>(dup) << R) | (trail << (R + D));
    uint8_t* e = cur.Page + 24 + cur.Count * B;
    for (int b = 0; b < B; ++b) e[b] = static_cast<uint8_t>(v >> (8 * b));
    cur.TailPos -= n;
    std::memcpy(cur.Page + cur.TailPos, key.data() + dup, static_cast<size_t>(n));
    cur.Free -= B + n;
    ++cur.Count;
    cur.Previous = key;  // also the page's last key
    cur.LastRecord = record;
}

// Parent entries hold the highest key of the child, its record and the child's offset. A full page
// is closed first: at key length 10 the 28th entry starts a new page.
void ZDobjSortCDX::AddInterior(size_t i, const std::string& key, int32_t record, int32_t child) {
    Level& lv = LevelAt(i);
    if (lv.Count >= Tag->MaxKeys) ClosePage(i, true);
    Level& cur = *Levels[i];
    const int kl = Tag->KeyLength;
    uint8_t* e = cur.Page + 12 + cur.Count * (kl + 8);
    std::memset(e, Tag->FillByte(), static_cast<size_t>(kl));
    std::memcpy(e, key.data(), std::min<size_t>(key.size(), static_cast<size_t>(kl)));
    putBe32(e + kl, static_cast<uint32_t>(record));
    putBe32(e + kl + 4, static_cast<uint32_t>(child));
    ++cur.Count;
    cur.LastKey = key;
    cur.LastRecord = record;
}

// Keys must arrive in ascending order, since AddLeaf only appends and compares with the key
// before. Progress is reported every 4096 keys. The table must exist here; BuildTogether does not
// come this far without one.
void ZDobjSortCDX::WriteSortedKeys() {
    const uint8_t* bytes;
    int32_t length;
    uint8_t tag;
    int32_t record;
    std::string key;
    while (NextImage(bytes, length, tag, record, Unique)) {
        key.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        ++KeysWritten;
        if ((KeysWritten & 0xFFF) == 0) Tag->IndexFile->Table->StatusUpdate(2, KeysWritten, 0);
        AddLeaf(key, record);
    }
}

void ZDobjSortCDX::Finish() {
    if (Finished) return;
    Finished = true;
    // Goes from the leaves up, because closing a level adds the last entry to the one above.
    // Levels can grow during the loop, so its size is read again each time.
    for (size_t i = 0; i < Levels.size(); ++i) {
        if (Levels[i]->Count > 0) ClosePage(i, false);
    }
}

// ---- files ----

ZDobjCDXFile::ZDobjCDXFile(ZDO_dBaseFld* table, const std::string& fileName, bool readWrite, bool shared, bool create,
                           bool overwrite)
    : ZDobjIndexFile(table) {
    // If the disk file cannot be opened, the constructor stops here, and neither Directory nor any
    // tag exists.
    if (!OpenIndexDisk(table, fileName, overwrite, create, shared, readWrite, ".cdx")) return;
    RecordOrdered = true;
    // Another program may be writing the tag list or a tag header: they are
    // read under the read lock, and a lock not granted is not damage.
    ReadLockScope lock(this);
    // A file of at most one page cannot hold a 1024-byte header, so it is treated as new and gets
    // an empty directory.
    if (IndexDisk->GetSize() > 512) {
        ReadTagList();
    } else {
        NewDirectory();
    }
    NewTagCollation = 1;
    if (!Corrupt) MarkProductionIndex();
    Opened = !Corrupt;
}

ZDobjCDXFile::~ZDobjCDXFile() {
    try {
        // Done while the tags and the disk still exist. An error is dropped because it must not
        // leave the destructor.
        if (Directory) Directory->ReleaseNodes();
    } catch (...) {
    }
    Directory.reset();
    Tags.FreeAll();
}

void ZDobjCDXFile::NewDirectory() {
    // Makes the directory header land at offset 0, the place where ReadTagList looks for it.
    NextPage = 0;
    Directory = std::make_unique<ZDobjCDXTag>(this, -1, BareFileName(FileBaseName));
    // Set before SetUpTag, which asks IsDirectory to choose between an empty root and a build from
    // the table. The 0x80 bit is also what lets ReadTagHeader accept a header without a key
    // expression.
    Directory->Options = 0xE0;
    Directory->SetUpTag(Directory->TagName, "", "", true, false);
    Directory->ResetNodes(0);
}

// Reads the directory header at offset 0, then walks its keys and opens a tag for each. Any damage
// found sets Corrupt and ends the walk; tags opened by then stay in Tags and are freed with the
// file.
void ZDobjCDXFile::ReadTagList() {
    Directory = std::make_unique<ZDobjCDXTag>(this, 0, BareFileName(FileBaseName));
    if (Corrupt || !Directory->IsDirectory()) {
        Corrupt = true;
        return;
    }
    Directory->Options = 0xE0;
    Directory->KeyType = 'C';
    ResetAllocation();
    try {
        Directory->ResetNodes(0);
        int guard = 0;
        // Each directory key is a tag name and its link the offset of that tag's header. A link of
        // 0 ends the walk, as offset 0 is the directory's own header.
        while (Directory->CurrentEntry.KeyLink != 0 && !Corrupt) {
            const int32_t header = Directory->CurrentEntry.KeyLink;
            const std::string name = Directory->CurrentEntry.AsString();
            // The whole 1024-byte header must lie within the file. The guard ends the walk in a
            // damaged directory whose pages form a circle.
            if (header % 512 != 0 || int64_t(header) + 1024 > IndexDisk->GetSize() || ++guard > 100000) {
                Corrupt = true;
                break;
            }
            auto* tag = new ZDobjCDXTag(this, header, name);
            // Added before the Corrupt test, so that a tag with a refused header has an owner too.
            Tags.Add(tag);
            if (Corrupt) break;
            Directory->TagMove(-1);
        }
    } catch (const EZedirizError&) {
        Corrupt = true;
    }
}

int32_t ZDobjCDXFile::ResetAllocation() {
    // The cap is the highest page boundary in a signed 32-bit offset, and adding 511 for the
    // rounding still does not overflow it. A size of 1300 is rounded up to 1536.
    NextPage = IndexDisk ? static_cast<int32_t>(std::min<int64_t>(IndexDisk->GetSize(), 0x7FFFFE00)) : 0;
    // Pages start on 512-byte boundaries even after a torn write.
    NextPage = (NextPage + 511) / 512 * 512;
    // Pages handed out to nodes still waiting in memory are not in the
    // file size yet; they must not be handed out twice.
    NextPage = std::max(NextPage, HighWater);
    return NextPage;
}

// Hands out the next offset without writing anything, so the file grows only when the page is
// written. A NextPage of -1 means that the position must first be taken from the file size.
int32_t ZDobjCDXFile::AllocatePage() {
    if (NextPage == -1) ResetAllocation();
    const int32_t page = NextPage;
    NextPage += 512;
    HighWater = std::max(HighWater, NextPage);
    return page;
}

// Creates a tag, replacing one of the same name. The arguments are checked before the directory is
// touched, so a bad name or an overlong expression leaves an existing tag in place. The name is
// limited to 10 bytes because that is the directory's key length.
int ZDobjCDXFile::AddTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                         bool ascending, bool unique) {
    if (!Directory) throw EZedirizError(zdFormat("Index file %s is corrupted", {FileBaseName}));
    std::string upper = UpperStr(name);
    while (!upper.empty() && upper.back() == ' ') upper.pop_back();
    if (upper.empty() || upper.size() > 10)
        throw EZedirizError(zdFormat("Index tag name %s must have 1 to 10 characters", {name}));
    if (keyExpression.empty()) throw EZedirizError(zdFormat("Index tag %s has no key expression", {name}));
    if (keyExpression.size() + forExpression.size() + 2 > 512)
        throw EZedirizError(zdFormat("Index expression of tag %s is too long", {name}));
    Directory->ResetNodes(0);
    ZDobjIndexTag* old = nullptr;
    for (ZDobjIndexTag* t : Tags.Items)
        if (CompareStrNoCase(t->TagName, upper) == 0) old = t;
    if (old) {
        ZDobjIndexKeyData e;
        e.PutString(upper);
        // The link is part of the entry sought, so the seek is for this tag's own directory entry.
        e.KeyLink = old->HeaderPage;
        Directory->Updating = true;
        if (Directory->TagSeek(e)) Directory->DeleteCurrentKey();
        Directory->Updating = false;
        Directory->ReleaseNodes();
        Tags.FreeOne(old);
    }
    // Makes the next allocation look at the file size again, as the file may have grown since.
    NextPage = -1;
    auto* tag = new ZDobjCDXTag(this, -1, upper);
    tag->Collation = NewTagCollation;
    try {
        tag->SetUpTag(upper, keyExpression, forExpression, ascending, unique);
    } catch (...) {
        // Keeps the header of a tag that was not completed from being marked for writing.
        tag->TagDirty = false;
        delete tag;
        throw;
    }
    Tags.Add(tag);
    ZDobjIndexKeyData e;
    e.PutString(upper);
    e.KeyLink = tag->HeaderPage;
    // Entered only after the tree and header are written, so the directory never names a tag that
    // is still being built.
    Directory->AddKey(e);
    Directory->ReleaseNodes();
    return 1;
}

// Returns false when the tag is not there. Otherwise the directory entry is removed before the tag
// object is freed, because the entry is built from the object's name and header offset.
bool ZDobjCDXFile::DeleteTag(const std::string& name) {
    if (Tags.Count() == 0 || !Directory) return false;
    ZDobjIndexTag* found = nullptr;
    for (ZDobjIndexTag* t : Tags.Items)
        if (CompareStrNoCase(t->TagName, name) == 0) found = t;
    if (!found) return false;
    Directory->ResetNodes(0);
    ZDobjIndexKeyData e;
    e.PutString(found->TagName);
    e.KeyLink = found->HeaderPage;
    Directory->Updating = true;
    if (Directory->TagSeek(e)) Directory->DeleteCurrentKey();
    Directory->Updating = false;
    Directory->ReleaseNodes();
    found->TagDirty = false;
    Tags.FreeOne(found);
    // With no tags left, the rebuild cuts the file down to an empty directory.
    if (Tags.Count() == 0) RebuildTags();
    return true;
}

// Writes the whole file anew from the tag definitions, under a lock on the entire file. The
// definitions are copied first, because the tag objects are freed before the file is truncated.
void ZDobjCDXFile::RebuildTags() {
    if (!IndexDisk) return;
    idxio::WholeFileLock lock(IndexDisk.get(), FileBaseName);
    struct Def {
        std::string name, key, filter;
        bool ascending, unique;
    };
    std::vector<Def> defs;
    for (ZDobjIndexTag* t : Tags.Items) {
        t->ReleaseNodes();
        t->TagDirty = false;
        defs.push_back({t->TagName, t->KeyExpression, t->ForExpression, t->Ascending, t->Unique});
    }
    // The rebuilt file moves the change counter on from the one it had: a
    // reader that remembers pages by the counter must never find the old
    // value on different pages.
    uint32_t counter = Directory ? Directory->ChangeCounter : 0;
    // The counter in the file takes precedence over the remembered one, which another program may
    // have overtaken.
    if (uint8_t h[512]; ReadBlock(0, h, 512)) counter = le32(h + 8);
    std::array<uint8_t, 8> marks{};
    if (Directory) {
        marks = Directory->LayoutBytes;
        Directory->ReleaseNodes();
        Directory->TagDirty = false;
        Directory.reset();
    }
    Tags.FreeAll();
    IndexDisk->Truncate(0);
    // Without this, ResetAllocation would go on behind the old end of the file and leave a gap.
    HighWater = 0;
    ++CacheGeneration;
    NewDirectory();
    // The old directory was gone when the new one was constructed, so its layout marks have to be
    // put back by hand.
    if (marks != decltype(marks){}) Directory->LayoutBytes = marks;
    Directory->ChangeCounter = counter + 1;
    Directory->TagDirty = true;
    Directory->WriteTagHeader();
    // All tags are built in one pass over the table, then entered in the
    // directory in their old order.
    std::vector<ZDobjCDXTag*> fresh;
    try {
        for (const Def& d : defs) {
            auto* tag = new ZDobjCDXTag(this, -1, d.name);
            tag->Collation = NewTagCollation;
            tag->DeferBuild = true;
            // Tags takes ownership at once, so a tag whose SetUpTag throws is still freed below.
            Tags.Add(tag);
            tag->SetUpTag(d.name, d.key, d.filter, d.ascending, d.unique);
            tag->DeferBuild = false;
            fresh.push_back(tag);
        }
        ZDobjCDXTag::BuildTogether(fresh);
    } catch (...) {
        for (ZDobjCDXTag* tag : fresh) tag->TagDirty = false;
        Tags.FreeAll();
        throw;
    }
    // Headers are written only now, when BuildTogether has set each RootPage, and each tag enters
    // the directory after its header.
    for (ZDobjCDXTag* tag : fresh) {
        tag->TagDirty = true;
        tag->WriteTagHeader();
        ZDobjIndexKeyData e;
        e.PutString(tag->TagName);
        e.KeyLink = tag->HeaderPage;
        Directory->AddKey(e);
        Directory->ReleaseNodes();
    }
}

// Updates all tags for one record and, if anything changed, raises the change counter at offset 8
// of the file so that others notice.
bool ZDobjCDXFile::UpdateTags(int32_t recordNumber, bool appending) {
    // One look for changes by others serves every tag of this update: the
    // caller holds the index lock, so nobody else writes meanwhile.
    HeaderLooked = false;
    CheckChanges();
    // Stops further looks while the tags are updated. It must be cleared on the error path as
    // well, or later walks would trust old nodes.
    ChangesChecked = IndexDisk && IndexDisk->Shared;
    // The header bytes from CheckChanges are used again to save a read. With an encrypted table
    // they are the raw disk bytes, so ReadBlock has to supply the readable ones.
    const bool headerKnown = HeaderLooked && !(Table && Table->Encrypted);
    bool changed = false;
    try {
        changed = ZDobjIndexFile::UpdateTags(recordNumber, appending);
    } catch (...) {
        ChangesChecked = false;
        throw;
    }
    ChangesChecked = false;
    if (changed && Directory) {
        // Count on from what is in the file now: another program may have
        // raised the counter since this one last looked.
        uint8_t h[512];
        if (headerKnown) std::memcpy(h, LookedHeader, 512);
        if (headerKnown || ReadBlock(0, h, 512)) {
            Directory->ChangeCounter = le32(h + 8) + 1;
            putLe32(h + 8, Directory->ChangeCounter);
            WriteBlock(0, h, 512);
        }
        // What this object wrote itself does not make its nodes stale. The
        // file grew by no more than the pages handed out (a guess too large
        // only costs the remembered nodes at the next look).
        if (IndexDisk->Shared) {
            // SeenHeader holds bytes as they are on disk, since CheckChanges compares raw reads.
            // For an encrypted table they are therefore read back after the write.
            std::memcpy(SeenHeader, h, 12);
            if (Table && Table->Encrypted) IndexDisk->ReadAt(0, SeenHeader, 12);
            SeenSize = headerKnown ? std::max<int64_t>(SeenSize, HighWater) : IndexDisk->GetSize();
        }
    }
    return changed;
}

// In shared mode every fresh walk from a root first looks whether the file
// changed (its change counter or its size): the nodes the tags remember are
// used only while it did not.
void ZDobjCDXFile::CheckChanges() {
    if (!IndexDisk || !IndexDisk->Shared || ChangesChecked || LookedThisSession()) return;
    uint8_t* const h = LookedHeader;
    // After a short read the missing bytes are zero instead of left over from an earlier look.
    std::memset(h, 0, sizeof LookedHeader);
    HeaderLooked = IndexDisk->ReadAt(0, h, sizeof LookedHeader) == int64_t(sizeof LookedHeader);
    const int64_t size = IndexDisk->GetSize();
    // The first 12 bytes contain the root offset and the change counter. A new CacheGeneration
    // makes the nodes remembered by all tags stale at once.
    if (size != SeenSize || std::memcmp(h, SeenHeader, 12) != 0) {
        ++CacheGeneration;
        std::memcpy(SeenHeader, h, 12);
        SeenSize = size;
    }
}

// A cheap test of 12 bytes, made without taking a lock. It answers true only when certain: a file
// not shared, a lock held, no earlier look or an encrypted table all give false.
bool ZDobjCDXFile::UnchangedSinceLastLook() {
    if (!IndexDisk || !IndexDisk->Shared || IndexDisk->LockCount > 0 || ReadLockDepth > 0 || SeenSize < 0 ||
        (Table && Table->Encrypted))
        return false;
    uint8_t h[sizeof SeenHeader];
    if (IndexDisk->ReadAt(0, h, sizeof h) != int64_t(sizeof h)) return false;
    // The root and counter alone: every write moves the counter, a rebuild
    // too, as other programs that share these files rely on.
    return std::memcmp(h, SeenHeader, sizeof h) == 0;
}

// Compares the counter in the file with the directory's own. An unreadable header counts as a
// change, and a file that is not shared never does.
bool ZDobjCDXFile::ChangedByOthers() {
    if (!IndexDisk || !IndexDisk->Shared || !Directory) return false;
    uint8_t h[512];
    if (!ReadBlock(0, h, 512)) return true;
    return le32(h + 8) != Directory->ChangeCounter;
}

}  // namespace zent::dbf
