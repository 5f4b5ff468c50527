// Clipper-style index files.
//
// The header is read as other xBase programs write it: the signature 6
// (7 with a condition), unique at byte 278, descending at byte 280 and the
// half-page count at bytes 20-21; signatures with other flag bits (partial
// or compound indexes, other lock schemes, large files) are refused rather
// than misread. An empty date is eight blanks, before every date. Counts,
// item offsets, children and sizes are checked before use: a file that
// fails is refused as damaged.
#include "zd6_ntx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zd6_date.h"
#include "zd6_idxio.h"
#include "zd6_tool.h"

namespace zent::dbf {

using namespace idxio;

namespace {
// Each key costs its length, 8 bytes of child and record, and a 2-byte slot. One further item is
// kept free for an interior page's last child, and the result is rounded down to even so that half
// a page is a whole number. For 10-byte keys 1020 / 20 = 51, less one is 50, so 50 keys; with the
// spare item they take 2 + 51 * 20 = 1022 bytes.
uint16_t MaxKeysFor(int keyLength) { return static_cast<uint16_t>(2 * ((1020 / (keyLength + 10) - 1) / 2)); }
}  // namespace

// ---- tags ----

ZDobjNTXTag::ZDobjNTXTag(ZDobjNTXFile* file, int32_t headerOffset, const std::string& name)
    : ZDobjIndexTag(file, name.substr(0, 16)) {
    IndexKind = "NTX";
    KeyStrWidth = -1;
    // For a new tag AddTag has set NextPage to 0 beforehand, so this first allocation puts the
    // header at offset 0.
    if (headerOffset == -1) {
        HeaderPage = file->AllocatePage();
        TagDirty = true;
    } else {
        // Page numbers in this format are byte offsets, so they go to ReadBlock without being
        // multiplied.
        HeaderPage = headerOffset;
        if (!ReadTagHeader()) file->Corrupt = true;
    }
}

// Makes a fixed-width text whose byte order is the numeric order. With KeyLength 4 and no
// decimals, 5 becomes "0005", while -5 becomes ",,,'" because each digit c turns into 92 - c: '0'
// gives ',' and '9' gives '#'. All of these lie below '0', and a larger magnitude sorts lower.
std::string ZDobjNTXTag::NumberText(double v) const {
    const bool negative = v < 0;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%*.*f", int(KeyLength), int(KeyDecimals), std::fabs(v));
    std::string s(buf);
    // Infinity and NaN print as short words that fit the width, so they need their own test. With
    // length 5 and 2 decimals, 12345.6 prints as 8 characters and becomes "99.99".
    if (s.size() > KeyLength || !std::isfinite(v)) {
        // Too wide for the key: the widest number it holds.
        s.assign(KeyLength, '9');
        if (KeyDecimals > 0 && KeyDecimals < KeyLength) s[KeyLength - KeyDecimals - 1] = '.';
    }
    for (char& c : s) {
        if (c == ' ') c = '0';
        if (negative && c >= '0' && c <= '9') c = static_cast<char>(92 - c);  // negatives sort below, reversed
    }
    return s;
}

// Turns a value, in place, into the bytes the index compares. Character keys stay text and are
// trimmed, cut and upper-cased as asked; numbers and dates become raw images. A value that is
// already raw passes unchanged, so converting it twice does no harm.
void ZDobjNTXTag::KeyImage(TzdVariant& value, bool trim) {
    if (KeyType == 'C') {
        if (value.Kind != vkText) {
            const std::string text = value.AsString();
            value.PutString(text);
        }
        if (trim) value.TrimText();
        if (KeyLength > 0 && value.Size > KeyLength) value.SetSize(KeyLength);
        if (IndexFile->UpperKeys) value.UpperText();
        return;
    }
    std::string image;
    if (value.Kind == vkRaw) return;  // already an image
    if (KeyType == 'D') {
        if (value.Kind == vkText) {
            image = value.AsString();  // the stored form, or the start of it
        } else {
            // A value that is not a Julian date is taken as a day number. Zero or less means no
            // date and gives eight blanks, which sort before any digit.
            const int32_t jd = value.Kind == vkJulian ? value.AsJulian() : static_cast<int32_t>(value.AsFloat());
            image = jd > 0 ? DBFDate().JulianToDTOS(jd) : std::string(8, ' ');
        }
    } else {
        double v = 0;
        if (value.Kind == vkText)
            zdParseNumber(value.AsString(), v);
        else
            v = value.AsFloat();
        image = NumberText(v);
    }
    // An image longer than the key is cut, but a shorter one is not padded, so a partial date text
    // such as "202401" stays a prefix.
    if (image.size() > KeyLength) image.resize(KeyLength);
    value.PutRaw(image.data(), static_cast<int32_t>(image.size()));
}

// Reads the root offset afresh from the file instead of using RootPage. A failed read or an offset
// that ValidPage rejects gives 0, the header's own place and so never a tree page.
int32_t ZDobjNTXTag::ReadRootPage() {
    uint8_t h[PageSize];
    if (!IndexFile->ReadBlock(HeaderPage, h, PageSize)) return 0;
    const uint32_t root = le32(h + 4);
    return ValidPage(root) ? static_cast<int32_t>(root) : 0;
}

// Fills the tag from the header page, checking as it goes. A false result can leave some fields
// already set, so the tag must not be used then; the constructor marks the file corrupt.
bool ZDobjNTXTag::ReadTagHeader() {
    uint8_t h[PageSize];
    TagDirty = false;
    if (!IndexFile->ReadBlock(HeaderPage, h, PageSize)) return false;
    const uint16_t signature = le16(h);
    if (signature != 6 && signature != 7) return false;
    const uint32_t root = le32(h + 4);
    if (!ValidPage(root)) return false;
    // The root page must lie wholly inside the file, not just start there.
    if (IndexFile->IndexDisk && int64_t(root) + PageSize > IndexFile->IndexDisk->GetSize()) return false;
    RootPage = static_cast<int32_t>(root);
    static_cast<ZDobjNTXFile*>(IndexFile)->ChangeCounter = le16(h + 2);
    EntrySize = le16(h + 12);
    KeyLength = le16(h + 14);
    KeyDecimals = le16(h + 16);
    MaxKeys = le16(h + 18);
    // An entry is a 4-byte child, a 4-byte record and the key. Room is needed for MaxKeys + 1
    // slots and items, since an interior page stores one more child than keys: key length 10 and
    // 50 keys give 2 + 102 + 51 * 18 = 1022 bytes.
    if (KeyLength < 1 || KeyLength > MaxKeyLength || EntrySize != KeyLength + 8 || MaxKeys < 2 ||
        2 + 2 * (MaxKeys + 1) + (MaxKeys + 1) * EntrySize > PageSize || KeyDecimals >= KeyLength)
        return false;
    Unique = h[278] & 1;
    Ascending = (h[280] & 1) == 0;
    NegateCompare = !Ascending;
    const char* expr = reinterpret_cast<const char*>(h + 22);
    const size_t len = strnlen(expr, 256);
    // The text field runs from byte 22 up to the unique flag at 278. No terminator within those
    // 256 bytes means the expression has no end.
    if (len == 0 || len == 256) return false;
    KeyExpression.assign(expr, len);
    ForExpression.clear();
    HasFor = signature & 1;
    if (HasFor) {
        // The condition ends where the order's name begins.
        const char* f = reinterpret_cast<const char*>(h + 282);
        const size_t flen = strnlen(f, NameOffset - 282);
        ForExpression.assign(f, flen);
    }
    CompileKey();
    if (!ForExpression.empty()) CompileFor();
    if (IndexFile->Table) {
        // The header does not store the key type, so it is found by evaluating the expression
        // against the table.
        ZDobjIndexKeyData probe;
        if (!EvaluateKey(probe) || !KeyTypeOf(probe)) return false;
        KeyType = KeyTypeOf(probe);
        if (KeyType == 'D' && KeyLength != 8) return false;
    }
    return true;
}

// Builds the whole header page from zeroes and writes it if TagDirty is set. RootPage and the
// sizes must be final by then, which is why SetUpTag calls it after the tree is built.
bool ZDobjNTXTag::WriteTagHeader() {
    if (!TagDirty) return true;
    uint8_t h[PageSize] = {};
    putLe16(h, ForExpression.empty() ? 6 : 7);
    putLe16(h + 2, static_cast<ZDobjNTXFile*>(IndexFile)->ChangeCounter);
    putLe32(h + 4, static_cast<uint32_t>(RootPage));
    putLe16(h + 12, EntrySize);
    putLe16(h + 14, KeyLength);
    putLe16(h + 16, KeyDecimals);
    putLe16(h + 18, MaxKeys);
    putLe16(h + 20, MaxKeys / 2u);
    std::memcpy(h + 22, KeyExpression.data(), std::min(KeyExpression.size(), MaxExpression));
    h[278] = Unique ? 1 : 0;
    h[280] = Ascending ? 0 : 1;
    if (!ForExpression.empty())
        std::memcpy(h + 282, ForExpression.data(), std::min<size_t>(ForExpression.size(), MaxExpression));
    // Other programs name the order here and show it by that name.
    const std::string order = UpperStr(TagName).substr(0, MaxOrderName);
    std::memcpy(h + NameOffset, order.data(), order.size());
    IndexFile->WriteBlock(HeaderPage, h, PageSize);
    TagDirty = false;
    return true;
}

// Sets the offsets of all MaxKeys + 1 slots, used or not. ReadNodePage looks at slot 0 even when
// the count is 0, and at the slot after the last key on interior pages, so those offsets must be
// valid.
void ZDobjNTXTag::FreshPage(uint8_t* p) const {
    std::memset(p, 0, PageSize);
    for (int i = 0; i <= MaxKeys; ++i) putLe16(p + 2 + 2 * i, static_cast<uint32_t>(SlotOffset(i)));
}

// Blanks fill the key first, so a shorter key is padded to full width and an empty one, as used
// for a bare child pointer, leaves only blanks.
void ZDobjNTXTag::PutItem(uint8_t* p, int slot, int32_t child, int32_t record, std::string_view key) const {
    uint8_t* e = p + SlotOffset(slot);
    putLe32(e, static_cast<uint32_t>(child));
    putLe32(e + 4, static_cast<uint32_t>(record));
    std::memset(e + 8, ' ', KeyLength);
    if (!key.empty()) std::memcpy(e + 8, key.data(), std::min<size_t>(key.size(), KeyLength));
}

// Loads a page into a node whose last key bounds everything below it. On disk a separator stands
// only in the interior page, so it is added again here: a leaf holding A and B under separator C
// loads as A, B, C. Path must already hold the nodes above, each with its cursor on the entry
// being followed.
bool ZDobjNTXTag::ReadNodePage(int32_t page, ZDobjIndexKey& node) {
    uint8_t p[PageSize];
    if (!ValidPage(page) || !IndexFile->ReadBlock(page, p, PageSize)) return false;
    const int count = le16(p);
    if (count > MaxKeys) return false;
    // Items are reached through their slot offsets and need not lie in slot order. An offset that
    // would take the item outside the page yields null.
    auto item = [&](int i) -> const uint8_t* {
        const int off = le16(p + 2 + 2 * i);
        if (off < 2 || off + EntrySize > PageSize) return nullptr;
        return p + off;
    };
    const uint8_t* first = item(0);
    if (!first) return false;
    // The first item's child decides for the whole page: nonzero means interior. The loop below
    // refuses any counted item that disagrees, and a child that points back to its own page, which
    // would make a descent endless.
    const bool interior = le32(first) != 0;
    node.NodeKind = interior ? 2 : 3;
    node.LeftPage = node.RightPage = -1;
    node.Keys.clear();
    node.Records.clear();
    node.Links.clear();
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = item(i);
        if (!e) return false;
        const uint32_t child = le32(e), record = le32(e + 4);
        if (record == 0 || record > 0x7FFFFFFF) return false;
        if (interior ? (!ValidPage(child) || int32_t(child) == page) : child != 0) return false;
        size_t len = KeyLength;
        // Padding is dropped from character keys and put back by PutItem. Number and date images
        // keep their full width, so an empty date stays eight blanks.
        if (KeyType == 'C')
            while (len > 0 && e[8 + len - 1] == ' ') --len;
        node.Keys.emplace_back(reinterpret_cast<const char*>(e + 8), len);
        node.Records.push_back(static_cast<int32_t>(record));
        node.Links.push_back(static_cast<int32_t>(interior ? child : record));
    }
    // The node's place: on the right edge when every node above stands on
    // its last entry.
    bool edge = true;
    // With an empty Path this stays true, so the root counts as standing on the right edge.
    for (auto& n : Path) edge = edge && n->Cursor == n->Count() - 1;
    node.Rightmost = edge;
    if (interior) {
        // The slot after the counted ones holds the last child, which has no key of its own on the
        // page.
        const uint8_t* e = item(count);
        if (!e) return false;
        const uint32_t child = le32(e);
        if (!ValidPage(child) || int32_t(child) == page) return false;
        // The last child of the root has no upper bound, so a sentinel with record 0 stands in.
        // Further down, the bound is the parent's key at its cursor, which on the right edge is
        // that same sentinel handed down.
        if (Path.empty()) {
            node.Keys.push_back(Sentinel());
            node.Records.push_back(0);
        } else {
            const ZDobjIndexKey& parent = *Path.back();
            node.Keys.push_back(parent.Keys[static_cast<size_t>(parent.Cursor)]);
            node.Records.push_back(parent.Records[static_cast<size_t>(parent.Cursor)]);
        }
        node.Links.push_back(static_cast<int32_t>(child));
    } else if (!edge && !Path.empty()) {
        // The separator that follows this leaf stands as its last key.
        const ZDobjIndexKey& parent = *Path.back();
        // A separator above an inner leaf is a real index entry and must name a record.
        const int32_t record = parent.Records[static_cast<size_t>(parent.Cursor)];
        if (record <= 0) return false;
        node.Keys.push_back(parent.Keys[static_cast<size_t>(parent.Cursor)]);
        node.Records.push_back(record);
        node.Links.push_back(record);
    }
    return true;
}

// Reverses ReadNodePage by leaving out the key that was added on loading. An inner leaf A, B, C is
// stored as A, B because C stands above it; a leaf on the right edge, or a root leaf, stores all
// its keys. An interior node without entries is written as an empty leaf.
bool ZDobjNTXTag::WriteNodePage(ZDobjIndexKey& node) {
    uint8_t p[PageSize];
    FreshPage(p);
    const int n = node.Count();
    const bool interior = !node.IsLeaf() && n > 0;
    const bool edge = node.Rightmost || node.Page == RootPage;
    // The last entry of an interior node is only its last child; the last
    // key of a leaf inside the tree is stored above it.
    const int items = interior || !edge ? std::max(n - 1, 0) : n;
    // More than MaxKeys items would run past the page buffer, so this must be checked before the
    // first PutItem.
    if (items > MaxKeys) throw EZedirizError(zdFormat("Index file %s is corrupted", {IndexFile->FileBaseName}));
    for (int i = 0; i < items; ++i) {
        const auto at = static_cast<size_t>(i);
        if (interior)
            PutItem(p, i, node.Links[at], node.Records[at], node.Keys[at]);
        else
            PutItem(p, i, 0, node.Links[at], node.Keys[at]);
    }
    // This item goes into the slot after the counted ones and is left out of the count written
    // below.
    if (interior) PutItem(p, items, node.Links.back(), 0, "");
    putLe16(p, static_cast<uint32_t>(items));
    return IndexFile->WriteBlock(node.Page, p, PageSize);
}

// Expects the parent's last entry to be gone already. Say the entries were (P1, K) and (P2,
// sentinel) and P2 went: P1 is now written as a bare child, so K would vanish from the file unless
// the last leaf under P1 stores it.
void ZDobjNTXTag::LastChildRemoved(size_t level) {
    ZDobjIndexKey* parent = Path[level].get();
    if (!(parent->Rightmost || parent->Page == RootPage) || parent->Count() == 0) return;
    // The subtree of the new last entry is now the right edge: its last
    // leaf keeps the key the entry held, which no node above stores now.
    const std::string key = parent->Keys.back();
    const int32_t record = parent->Records.back();
    size_t l = level;
    while (!Path[l]->IsLeaf() && Path[l]->Count() > 0) {
        ZDobjIndexKey* n = Path[l].get();
        // The cursor must stand on the last entry before LoadNode, because ReadNodePage works out
        // from the cursors in Path whether the child is on the right edge.
        n->Cursor = n->Count() - 1;
        ZDobjIndexKey* child = LoadNode(l + 1, n->Links.back());
        // Marking each node on the way down as rightmost and dirty makes it be written again under
        // the edge rules, with a leaf's last key included.
        child->Rightmost = true;
        child->NodeDirty = true;
        ++l;
    }
    ZDobjIndexKey* leaf = Path[l].get();
    // A leaf loaded while it was inside the tree already ends with this key; one read as an edge
    // leaf lacks it. The comparison keeps the key from being entered twice, and record 0 is the
    // sentinel, which is never stored.
    if (leaf->IsLeaf() && record > 0 && (leaf->Count() == 0 || leaf->Records.back() != record || leaf->Keys.back() != key))
        leaf->Insert(leaf->Count(), key, record, record);
}

// An empty tree is a single leaf page with count 0. RootPage changes in memory only, so the header
// has to be written afterwards.
void ZDobjNTXTag::WriteEmptyRoot() {
    RootPage = IndexFile->AllocatePage();
    uint8_t p[PageSize];
    FreshPage(p);
    IndexFile->WriteBlock(RootPage, p, PageSize);
}

// Works out the key's type and width from a sample evaluation, then writes the tree and, last, the
// header. If the key cannot be evaluated or its type is not handled, it returns the base class's
// result without writing any page.
int ZDobjNTXTag::SetUpTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                          bool ascending, bool unique) {
    if (keyExpression.empty() || keyExpression.size() > MaxExpression ||
        forExpression.size() > MaxExpression)
        throw EZedirizError(zdFormat("Index expression of tag %s is too long", {name}));
    int result = ZDobjIndexTag::SetUpTag(name, keyExpression, forExpression, ascending, unique);
    NegateCompare = !ascending;
    ZDobjIndexKeyData probe;
    if (!EvaluateKey(probe)) return result;
    int length = 0;
    KeyDecimals = 0;
    KeyType = KeyTypeOf(probe);
    if (KeyType == 'C') {
        length = probe.Kind == vkBoolean ? 1 : probe.Size;
    } else if (KeyType == 'D') {
        length = 8;
    } else if (KeyType == 'N') {
        // This is the width for a computed number. It gives 28 bytes per key with its slot, 1020 /
        // 28 = 36, and so 34 keys a page.
        length = 18;
        KeyDecimals = 4;
        // A key that is a numeric field takes the field's width.
        const std::string first = keyExpression.substr(0, keyExpression.find(' '));
        ZDO_dBaseFld* t = IndexFile->Table;
        if (t && t->FieldNumber(first) > 0) {
            const TzdFieldDesc* f = t->Field(t->FieldNumber(first));
            if (f && f->Length > 0) {
                length = f->Length;
                KeyDecimals = static_cast<uint16_t>(f->Decimals);
            }
        }
    } else {
        return result;
    }
    if (length < 1 || length > MaxKeyLength)
        throw EZedirizError(zdFormat("Sort key length must be 1-%d bytes, is %d",
                                     {std::to_string(MaxKeyLength), std::to_string(length)}));
    KeyLength = static_cast<uint16_t>(length);
    EntrySize = static_cast<uint16_t>(KeyLength + 8);
    MaxKeys = MaxKeysFor(KeyLength);
    uint8_t zero[PageSize] = {};
    // The zeroed header holds the header's place while the tree is written. Its signature 0 is
    // refused by ReadTagHeader, so a build that stops halfway does not pass for a finished index.
    IndexFile->WriteBlock(HeaderPage, zero, PageSize);
    ZDO_dBaseFld* t = IndexFile->Table;
    // The record count decides between an empty root and a build, so it is brought up to date
    // first.
    if (t) t->RefreshHeader();
    if (!t || t->RecordCount == 0)
        WriteEmptyRoot();
    else
        BuildFromTable();
    TagDirty = true;
    WriteTagHeader();
    return 1;
}

// Collects and sorts the keys, then writes the pages from the leaves upward. Finish has to run
// before this returns, since it writes the partly filled pages and sets RootPage, which the caller
// then puts in the header.
void ZDobjNTXTag::BuildFromTable() {
    ZDO_dBaseFld* t = IndexFile->Table;
    ZDobjSortNTX sorter(this, std::min<int32_t>(KeyLength + 1, TzdSort::MaxSortKey));
    SortTableKeys({this}, {&sorter});
    t->StatusUpdate(-1, 2, t->RecordCount);
    sorter.WriteSortedKeys();
    sorter.Finish();
    t->StatusUpdate(0, 0, 0);
    // The table can have records and still yield no key, for example when the condition excludes
    // them all.
    if (!sorter.WroteAny()) WriteEmptyRoot();
}

// ---- bottom-up builds ----

ZDobjSortNTX::ZDobjSortNTX(ZDobjNTXTag* tag, int32_t maxKeyLength)
    : TzdSort(maxKeyLength, nullptr, !tag->NegateCompare, tag->Unique), Tag(tag) {}

// After a normal build Finish has already run and does nothing here. If an exception ends the
// build early it may still write pages, and whatever it throws must not leave a destructor.
ZDobjSortNTX::~ZDobjSortNTX() {
    try {
        Finish();
    } catch (...) {
    }
}

// Writes one finished page and returns its offset, which the level above needs as a child. On an
// interior page the last item is written as a bare child and not counted.
int32_t ZDobjSortNTX::WritePage(const std::vector<Item>& items, bool interior) {
    uint8_t p[ZDobjNTXTag::PageSize];
    Tag->FreshPage(p);
    const int counted = interior ? static_cast<int>(items.size()) - 1 : static_cast<int>(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const bool pointerOnly = interior && static_cast<int>(i) == counted;
        Tag->PutItem(p, static_cast<int>(i), items[i].Child, pointerOnly ? 0 : items[i].Record,
                     pointerOnly ? std::string_view() : std::string_view(items[i].Key));
    }
    putLe16(p, static_cast<uint32_t>(counted));
    const int32_t page = Tag->IndexFile->AllocatePage();
    Tag->IndexFile->WriteBlock(page, p, ZDobjNTXTag::PageSize);
    Wrote = true;
    return page;
}

void ZDobjSortNTX::Add(size_t level, Item item, bool last) {
    // Resizing can move the levels in memory, so the reference below is taken afterwards and must
    // not be used once Add has called itself for the next level.
    if (Levels.size() <= level) Levels.resize(level + 1);
    std::vector<Item>& items = Levels[level].Items;
    if (static_cast<int>(items.size()) < PerPage) {
        items.push_back(std::move(item));
        return;
    }
    if (level == 0) {
        if (!last) {
            // The full leaf is written and the key that did not fit goes up as its separator
            // instead of into the next leaf. With two keys a page, A and B form the leaf and C
            // goes up with that leaf as its child; D starts the next leaf.
            const int32_t page = WritePage(items, false);
            items.clear();
            Add(1, {std::move(item.Key), item.Record, page});
            return;
        }
        // The last key of all must not become a separator with nothing to
        // its right: the full leaf gives up its own last key instead.
        Item separator = std::move(items.back());
        // With two keys a page and C the last of all, the leaf keeps A, B goes up as separator,
        // and C starts the final leaf.
        items.pop_back();
        const int32_t page = WritePage(items, false);
        Levels[0].Items.clear();
        Levels[0].Items.push_back(std::move(item));
        Add(1, {std::move(separator.Key), separator.Record, page});
        return;
    }
    // The last item stays as the page's last child; its key goes up.
    Item up = items.back();
    // With three items a page, X, Y and Z are full when W arrives: the page stores X and Y and the
    // child of Z, the key of Z goes up with this page as its child, and W starts the next page.
    const int32_t page = WritePage(items, true);
    items.clear();
    Levels[level].Items.push_back(std::move(item));
    Add(level + 1, {std::move(up.Key), up.Record, page});
}

void ZDobjSortNTX::WriteSortedKeys() {
    // Pages of a level are filled evenly: n keys over n / MaxKeys + 1 pages.
    const int n = KeyCount;
    // The lower bound of 2 keeps the limits given to clamp in order.
    const int maxKeys = std::max<int>(Tag->MaxKeys, 2);
    // With 50 keys a page, 120 keys are spread over 120 / 50 + 1 = 3 pages, 40 on each; 100 keys
    // give 33 and a remainder, so 34.
    PerPage = n / (n / maxKeys + 1) + (n % (n / maxKeys + 1) ? 1 : 0);
    // At least two items are needed: a full interior page then has one key beside its last child,
    // and a leaf that gives up its last key still keeps one.
    PerPage = std::clamp(PerPage, 2, maxKeys);
    const uint8_t* bytes;
    int32_t length;
    uint8_t tag;
    int32_t record;
    int32_t written = 0;
    // One key is held back, so that the last one is known as such.
    Item pending;
    bool have = false;
    while (NextImage(bytes, length, tag, record, Unique)) {
        // Progress is reported once in 4096 keys.
        if ((++written & 0xFFF) == 0 && Tag->IndexFile->Table) Tag->IndexFile->Table->StatusUpdate(2, written, 0);
        if (have) Add(0, std::move(pending));
        // Child 0 is what marks an item as a leaf entry on the page.
        pending = {std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)), record, 0};
        have = true;
    }
    if (have) Add(0, std::move(pending), true);
}

void ZDobjSortNTX::Finish() {
    if (Finished) return;
    // Set before any page is written, so that the destructor does not start again after a failure
    // here.
    Finished = true;
    // Writes what is left on each level from the bottom up. Add can create a further level during
    // the loop, so the size is looked up again each time; the page of the topmost level becomes
    // the root.
    for (size_t level = 0; level < Levels.size(); ++level) {
        // The items are moved out first because the Add below may resize Levels.
        std::vector<Item> items = std::move(Levels[level].Items);
        Levels[level].Items.clear();
        if (items.empty()) continue;
        const int32_t page = WritePage(items, level > 0);
        if (level + 1 == Levels.size()) {
            Tag->RootPage = page;
        } else {
            // This entry is the last to reach the level above, so its key is not stored there; it
            // ends up as that page's bare last child.
            Item last = items.back();
            Add(level + 1, {std::move(last.Key), last.Record, page});
        }
    }
}

// ---- files ----

ZDobjNTXFile::ZDobjNTXFile(ZDO_dBaseFld* table, const std::string& fileName, bool readWrite, bool shared, bool create,
                           bool overwrite)
    : ZDobjIndexFile(table) {
    if (!OpenIndexDisk(table, fileName, overwrite, create, shared, readWrite, ".ntx")) return;
    // The header is read under the read lock: another program may be writing it.
    ReadLockScope lock(this);
    // A new, empty file has no tag yet; AddTag supplies it.
    if (IndexDisk->GetSize() == 0 && create) {
        NextPage = 0;
        ChangeCounter = 1;
    } else if (IndexDisk->GetSize() < 2048) {
        Corrupt = true;
    } else {
        Tags.Add(new ZDobjNTXTag(this, 0, BareFileName(FileBaseName)));
        ResetAllocation();
    }
    Opened = !Corrupt;
}

// The end of the file is rounded up to a whole page, so 2500 bytes give 3072. HighWater keeps
// pages that were handed out but not yet written from being handed out again. The upper limit is a
// page boundary that still leaves room to add one page without overflowing.
int32_t ZDobjNTXFile::ResetAllocation() {
    const int64_t size = IndexDisk ? IndexDisk->GetSize() : 0;
    const int64_t pages = (size + ZDobjNTXTag::PageSize - 1) / ZDobjNTXTag::PageSize * ZDobjNTXTag::PageSize;
    NextPage = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(pages, HighWater), 0x7FFFF800));
    return NextPage;
}

// Only reserves the offset; the file does not grow until the caller writes the page. NextPage of
// -1 means that the end must be worked out first.
int32_t ZDobjNTXFile::AllocatePage() {
    if (NextPage == -1) ResetAllocation();
    const int32_t page = NextPage;
    NextPage += ZDobjNTXTag::PageSize;
    HighWater = std::max(HighWater, NextPage);
    return page;
}

int ZDobjNTXFile::AddTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                         bool ascending, bool unique) {
    if (!IndexDisk) return 0;
    // With the mark cleared, WriteTagHeader does nothing for the old tags, so they cannot put
    // their header into the new file.
    for (ZDobjIndexTag* t : Tags.Items) t->TagDirty = false;
    Tags.FreeAll();
    ChangeCounter = 1;
    if (IndexDisk->GetSize() > 0) {
        idxio::WholeFileLock lock(IndexDisk.get(), FileBaseName);
        // The old counter must be read before the file is cut to nothing.
        ChangeCounter = CounterAfterFile();
        IndexDisk->Truncate(0);
    }
    // Both values must go back to 0: NextPage places the new header at the start, and a remembered
    // HighWater would push later allocations past the end of the emptied file.
    NextPage = 0;
    HighWater = 0;
    ++CacheGeneration;
    auto* tag = new ZDobjNTXTag(this, -1, name);
    Tags.Add(tag);
    try {
        const int r = tag->SetUpTag(name, keyExpression, forExpression, ascending, unique);
        NoteOwnWrites();
        return r;
    } catch (...) {
        // The half-built tag must not write its header either.
        tag->TagDirty = false;
        Tags.FreeAll();
        throw;
    }
}

// Keeps the file and its tag but replaces the tree by an empty root at 1024. The header is written
// last, with the new root and a counter that has moved on.
void ZDobjNTXFile::EmptyIndex() {
    if (Tags.Count() == 0 || !IndexDisk) return;
    idxio::WholeFileLock lock(IndexDisk.get(), FileBaseName);
    auto* tag = static_cast<ZDobjNTXTag*>(Tags.Items[0]);
    tag->ReleaseNodes();
    ChangeCounter = CounterAfterFile();
    // What remains is the header page and the one page that the new root overwrites.
    IndexDisk->Truncate(2048);
    ++CacheGeneration;
    NextPage = 1024;
    HighWater = 0;
    tag->WriteEmptyRoot();
    tag->TagDirty = true;
    tag->WriteTagHeader();
}

void ZDobjNTXFile::RebuildTags() {
    if (Tags.Count() == 0 || !IndexDisk) return;
    EmptyIndex();
    idxio::WholeFileLock lock(IndexDisk.get(), FileBaseName);
    ZDobjIndexTag* tag = Tags.Items[0];
    // The build's first page takes the place of the empty root.
    NextPage = 1024;
    // EmptyIndex has moved NextPage on to 2048, so both values are set back for the build to start
    // at 1024 again.
    HighWater = 0;
    tag->SetUpTag(tag->TagName, tag->KeyExpression, tag->ForExpression, tag->Ascending, tag->Unique);
    NoteOwnWrites();
}

bool ZDobjNTXFile::UpdateTags(int32_t recordNumber, bool appending) {
    if (Tags.Count() == 0) return false;
    // This must come before InUpdate is set, since CheckChanges returns at once during an update.
    CheckChanges();
    InUpdate = true;
    // Clears the flag on every way out, exceptions included.
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{InUpdate};
    // Every record write moves the change counter, counted on from the
    // file (another program may have moved it meanwhile).
    uint8_t h[ZDobjNTXTag::PageSize];
    if (!ReadBlock(0, h, ZDobjNTXTag::PageSize))
        throw EZedirizError(zdFormat("Index file %s is corrupted", {FileBaseName}));
    // The header page is written back with just the counter changed. ChangeCounter takes the same
    // value, so a later WriteTagHeader does not put an older one back. The counter moves even if
    // no key turns out to change.
    ChangeCounter = NextCounter(le16(h + 2));
    putLe16(h + 2, ChangeCounter);
    WriteBlock(0, h, ZDobjNTXTag::PageSize);
    const bool changed = ZDobjIndexFile::UpdateTags(recordNumber, appending);
    NoteOwnWrites();
    return changed;
}

// Runs from 1 to 32767 and then starts at 1 again, so it never gives 0.
uint16_t ZDobjNTXFile::NextCounter(uint16_t counter) {
    return counter >= 0x7FFF ? 1 : static_cast<uint16_t>(counter + 1);
}

uint16_t ZDobjNTXFile::CounterAfterFile() {
    // A file written anew still moves its counter on: a reader that
    // remembers pages by the counter must never find the old value on
    // different pages.
    uint8_t h[ZDobjNTXTag::PageSize];
    // A file too short for a header, or one that cannot be read, has no counter to go on from and
    // starts at 1.
    if (IndexDisk->GetSize() < ZDobjNTXTag::PageSize || !ReadBlock(0, h, ZDobjNTXTag::PageSize)) return 1;
    return NextCounter(le16(h + 2));
}

// Remembers the file's first four bytes, the signature and counter, and its size after this
// program's own writes, so that CheckChanges does not take them for another program's. Files that
// are not shared need no such record.
void ZDobjNTXFile::NoteOwnWrites() {
    if (!IndexDisk || !IndexDisk->Shared) return;
    IndexDisk->ReadAt(0, Seen, 4);
    SeenSize = IndexDisk->GetSize();
}

// Compares the start and size of a shared file with what was last seen. A difference moves the
// cache generation on and becomes the new state to compare with.
void ZDobjNTXFile::CheckChanges() {
    if (!IndexDisk || !IndexDisk->Shared || InUpdate || LookedThisSession()) return;
    uint8_t now[4] = {};
    IndexDisk->ReadAt(0, now, 4);
    const int64_t size = IndexDisk->GetSize();
    if (size != SeenSize || std::memcmp(now, Seen, 4) != 0) {
        ++CacheGeneration;
        std::memcpy(Seen, now, 4);
        SeenSize = size;
    }
}

// True means that a fresh read matched the remembered bytes. False also covers the cases where the
// question is not answered: an unshared file, a lock held, an update under way, nothing remembered
// yet or a short read.
bool ZDobjNTXFile::UnchangedSinceLastLook() {
    if (!IndexDisk || !IndexDisk->Shared || IndexDisk->LockCount > 0 || ReadLockDepth > 0 || InUpdate || SeenSize < 0)
        return false;
    // The counter alone: every write moves it, a file written anew too, as
    // other programs that share these files rely on.
    uint8_t now[sizeof Seen] = {};
    if (IndexDisk->ReadAt(0, now, sizeof now) != int64_t(sizeof now)) return false;
    return std::memcmp(now, Seen, sizeof now) == 0;
}

// Compares the counter on disk with the one this object last read or set, not with the bytes in
// Seen. A header that cannot be read counts as changed.
bool ZDobjNTXFile::ChangedByOthers() {
    if (!IndexDisk || !IndexDisk->Shared) return false;
    uint8_t h[ZDobjNTXTag::PageSize];
    if (!ReadBlock(0, h, ZDobjNTXTag::PageSize)) return true;
    return le16(h + 2) != ChangeCounter;
}

}  // namespace zent::dbf
