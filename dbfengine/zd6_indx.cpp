// Generic B-tree logic of the index tags.
//
// Each interior entry carries the last key (and its record number) of the
// child it points to, so a search descends into the first child whose last
// key is not below the key sought. Nodes that no longer fit one page are
// split at once, the new page taking the leading entries and standing to
// the left of the old one; the root keeps its page, named in the tag header.
#include "zd6_indx.h"

#include <algorithm>
#include <cstring>

#include "zd6_date.h"
#include "zd6_sort.h"
#include "zdExpFunctions.h"
#include "zdExpTableLink.h"
#include "zd6_tool.h"

namespace zent::dbf {

namespace {
// Ends a seek from remembered nodes that needs a node from the file.
struct NotInMemory {};
}  // namespace

// ---- nodes ----

void ZDobjIndexKey::Insert(int at, std::string_view key, int32_t record, int32_t link) {
    // Keys, Records and Links run in parallel, one position naming one entry, so the three change
    // together. The cursor is not moved; callers such as InsertKey and FixOverflow set it
    // themselves.
    Keys.insert(Keys.begin() + at, std::string(key));
    Records.insert(Records.begin() + at, record);
    Links.insert(Links.begin() + at, link);
    NodeDirty = true;
}

void ZDobjIndexKey::Erase(int at) {
    // As with Insert, the cursor stays where it was and may now lie past the last entry; the
    // caller corrects it.
    Keys.erase(Keys.begin() + at);
    Records.erase(Records.begin() + at);
    Links.erase(Links.begin() + at);
    NodeDirty = true;
}

// ---- tags ----

ZDobjIndexTag::ZDobjIndexTag(ZDobjIndexFile* file, const std::string& name) : TagName(name), IndexFile(file) {}

// Virtual calls made from here reach this class's own WriteNodePage, which writes nothing. A
// descendant therefore has to release its nodes while it is still whole, or changed nodes are
// lost.
ZDobjIndexTag::~ZDobjIndexTag() {
    try {
        ReleaseNodes();
        if (TagDirty) WriteTagHeader();
    } catch (...) {
        // Nothing can be reported from a destructor; the caller releases
        // the nodes itself when it needs to see failures.
    }
}

// Orders by unsigned bytes, then by length. The prefix argument is the answer when a is a proper
// prefix of b: "SMI" against "SMITH" gives 0 with prefix 0 and -1 with prefix -1, while "SMITH"
// against "SMI" gives 1 with either.
int ZDobjIndexTag::CompareImages(std::string_view a, std::string_view b, int prefix) {
    const size_t n = std::min(a.size(), b.size());
    if (n) {
        int r = std::memcmp(a.data(), b.data(), n);
        if (r) return r < 0 ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? prefix : 1;
}

void ZDobjIndexTag::KeyImage(TzdVariant&, bool) {}

// Works on a copy because KeyImage rewrites the value it is given, and callers still need theirs.
std::string ZDobjIndexTag::ImageOf(const TzdVariant& value, bool trim) {
    TzdVariant v;
    v.Assign(&value);
    KeyImage(v, trim);
    return std::string(reinterpret_cast<const char*>(v.Data()), static_cast<size_t>(std::max<int32_t>(v.Size, 0)));
}

int ZDobjIndexTag::SetUpTag(const std::string&, const std::string& keyExpression, const std::string& forExpression,
                            bool ascending, bool unique) {
    KeyExpression = keyExpression;
    ForExpression = forExpression;
    Ascending = ascending;
    Unique = unique;
    HasFor = !forExpression.empty();
    // Both compile steps read the expressions from the members, so these are stored first.
    CompileKey();
    CompileFor();
    return 0;
}

// The base knows no page layout; false here makes LoadNode report the file as corrupted.
bool ZDobjIndexTag::ReadNodePage(int32_t, ZDobjIndexKey&) { return false; }
bool ZDobjIndexTag::WriteNodePage(ZDobjIndexKey&) { return false; }
bool ZDobjIndexTag::ReadTagHeader() {
    TagDirty = false;
    return false;
}
bool ZDobjIndexTag::WriteTagHeader() {
    TagDirty = false;
    return false;
}
// The limit is at least 2, so a node that has to be split holds three or more entries under this
// rule and both halves get some.
bool ZDobjIndexTag::NodeFits(const ZDobjIndexKey& node) const { return node.Count() <= std::max<int>(MaxKeys, 2); }
// The number of leading entries that go to the new left page: of 5 entries 3 move and 2 stay.
int ZDobjIndexTag::SplitPoint(const ZDobjIndexKey& node) const { return node.Count() - node.Count() / 2; }
void ZDobjIndexTag::SetRightLink(int32_t, int32_t) {}
void ZDobjIndexTag::SetLeftLink(int32_t, int32_t) {}

// Without a table or an expression no evaluator is left, and EvaluateKey then returns false.
void ZDobjIndexTag::CompileKey() {
    KeyEvaluator.reset();
    if (!IndexFile->Table || KeyExpression.empty()) return;
    TzdExpUserLink* link = IndexFile->ExpressionLink();
    // The link is shared by the tags of the file, so its width is set to this tag's before each
    // use.
    link->StrWidth = KeyStrWidth;
    KeyEvaluator = std::make_unique<TzdExpHandler>(link, KeyExpression, IndexFile->Table->AliasName);
    PlanKey();
}

// Recognizes keys that can be copied from the record without running the expression: character
// fields and DTOS() of 8-byte date fields, alone or joined by plus, or a single numeric field. A
// character field of 10 plus DTOS() of a date gives two parts, of 10 and 8 bytes. An empty plan
// means the evaluator does the work.
void ZDobjIndexTag::PlanKey() {
    KeyPlan.clear();
    ZDO_dBaseFld* t = IndexFile->Table;
    if (!KeyEvaluator || !KeyEvaluator->Root || !t) return;
    auto bare = [](const TzdExpBaseObject* n) {
        while (n && n->NodeClass == ncGroup) n = n->Right.get();
        return n;
    };
    // The record field a node reads, when it is a plain field of this table.
    auto field = [&](const TzdExpBaseObject* n) -> const TzdFieldDesc* {
        auto* v = dynamic_cast<const TzdExpFieldvar*>(bare(n));
        auto* f = v ? dynamic_cast<const TzdlDBFFieldVars*>(v->Variable) : nullptr;
        // A field of another table would be read at an offset that belongs to a different record.
        if (!f || &f->Access() != &t->FieldAccess()) return nullptr;
        return t->Field(f->FieldNumber());
    };
    // Collected apart from KeyPlan, so an expression that fails halfway leaves no partial plan
    // behind.
    std::vector<KeyPart> parts;
    // The lambda receives itself as an argument so that it can recurse into both sides of a plus.
    auto text = [&](auto& self, const TzdExpBaseObject* n) -> bool {
        n = bare(n);
        if (!n) return false;
        if (auto* op = dynamic_cast<const TzdExpOperator*>(n))
            return op->OpCode == opPlus && op->Left && op->Right && self(self, op->Left.get()) &&
                   self(self, op->Right.get());
        if (auto* call = dynamic_cast<const TzdExpFunction*>(n)) {
            if (!dynamic_cast<const TzdUDFDTOS*>(call->Func) || call->Args.size() != 1) return false;
            const TzdFieldDesc* f = field(call->Args[0].get());
            if (!f || f->Type != 'D' || f->Length != 8) return false;
            parts.push_back({'S', f->Number, f->Offset, 8});
            return true;
        }
        const TzdFieldDesc* f = field(n);
        if (!f || f->Type != 'C') return false;
        parts.push_back({'C', f->Number, f->Offset, f->Length});
        return true;
    };
    if (text(text, KeyEvaluator->Root.get())) {
        KeyPlan = std::move(parts);
        return;
    }
    const TzdFieldDesc* f = field(KeyEvaluator->Root.get());
    // Offset and length stay 0 because PlannedKey fetches numbers by field number. Fields stored
    // in binary are left to the evaluator.
    if (f && (f->Type == 'N' || f->Type == 'F') && !t->IsBinary(*f)) KeyPlan.push_back({'N', f->Number, 0, 0});
}

namespace {
// Stored date text that DTOS() gives back unchanged: blanks, or a real day.
bool DtosKeepsDate(const char* p) {
    if (std::all_of(p, p + 8, [](char c) { return c == ' '; })) return true;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        // A date with other characters in it, such as a partly blank one, sends the key to the
        // evaluator.
        if (p[i] < '0' || p[i] > '9') return false;
        v[i] = p[i] - '0';
    }
    const int year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    return year >= 1 && TzdDBFDate::ValidDate(year, v[4] * 10 + v[5], v[6] * 10 + v[7]);
}
}  // namespace

// Needs a non-empty plan and a current record, both checked by EvaluateKey. It returns false
// before touching entry when DTOS() might not give the stored date text back, and the evaluator
// then produces the key.
bool ZDobjIndexTag::PlannedKey(TzdVariant& entry) {
    ZDO_dBaseFld* t = IndexFile->Table;
    const char* record = reinterpret_cast<const char*>(t->CurrentRecord);
    if (KeyPlan[0].Kind == 'N') {
        entry.PutFloat(t->NumberByNumber(KeyPlan[0].Field));
        return true;
    }
    if (KeyPlan.size() == 1 && KeyPlan[0].Kind == 'C') {
        entry.PutString(std::string_view(record + KeyPlan[0].Offset, static_cast<size_t>(KeyPlan[0].Length)));
        return true;
    }
    // PlanText lives on between calls, so joining the parts reuses its memory from record to
    // record.
    PlanText.clear();
    for (const KeyPart& part : KeyPlan) {
        const char* p = record + part.Offset;
        if (part.Kind == 'S' && !DtosKeepsDate(p)) return false;
        PlanText.append(p, static_cast<size_t>(part.Length));
    }
    entry.PutString(PlanText);
    return true;
}

void ZDobjIndexTag::CompileFor() {
    ForEvaluator.reset();
    if (!IndexFile->Table || ForExpression.empty()) return;
    TzdExpUserLink* link = IndexFile->ExpressionLink();
    link->StrWidth = KeyStrWidth;
    ForEvaluator = std::make_unique<TzdExpHandler>(link, ForExpression, IndexFile->Table->AliasName);
}

// Fills entry from the plan when there is one and it applies, else from the compiled expression.
// False means there is no evaluator, and entry is then unchanged.
bool ZDobjIndexTag::EvaluateKey(TzdVariant& entry) {
    if (!KeyEvaluator) return false;
    if (!KeyPlan.empty() && IndexFile->Table->CurrentRecord && PlannedKey(entry)) return true;
    // Another tag may have left its own width on the shared link since this key was compiled.
    IndexFile->ExpressionLink()->StrWidth = KeyStrWidth;
    KeyEvaluator->EvaluateTo(entry);
    return true;
}

// A missing condition and a result that is not logical both count as false. Callers therefore test
// for an empty ForExpression before they ask.
bool ZDobjIndexTag::EvaluateFor() {
    if (!ForEvaluator) return false;
    TzdExpValue v;
    ForEvaluator->Evaluate(v);
    return ForEvaluator->ResultType == etBoolean && ExpBool(v);
}

// ---- the cached path ----

ZDobjIndexKey& ZDobjIndexTag::KnownEntry(int32_t page) {
    // Remembered nodes are good for one cache generation; the first access after a change drops
    // them all.
    if (KnownGeneration != IndexFile->CacheGeneration) {
        Known.clear();
        KnownGeneration = IndexFile->CacheGeneration;
    }
    if (Known.size() >= 16384) Known.clear();  // bounded memory
    return Known[page];
}

// Copies the contents because the node stays in use on the path, whereas Retire hands them over.
void ZDobjIndexTag::Remember(const ZDobjIndexKey& node) {
    ZDobjIndexKey& k = KnownEntry(node.Page);
    k.Page = node.Page;
    k.LeftPage = node.LeftPage;
    k.RightPage = node.RightPage;
    k.NodeKind = node.NodeKind;
    k.Rightmost = node.Rightmost;
    k.Keys = node.Keys;
    k.Records = node.Records;
    k.Links = node.Links;
}

// Takes a node off the path for good: writes it if changed, gives its contents to the remembered
// nodes, and keeps the emptied object in Spare for LoadNode.
void ZDobjIndexTag::Retire(std::unique_ptr<ZDobjIndexKey> node) {
    if (node->NodeDirty) {
        // A node without a page gets one at its first write.
        if (node->Page == 0) node->Page = IndexFile->AllocatePage();
        WriteNodePage(*node);
        node->NodeDirty = false;
        // What was just written is the current state of the page, so the node may be remembered
        // under this generation.
        node->Generation = IndexFile->CacheGeneration;
    }
    // Entries read before another program changed the file are not kept.
    if (node->Page > 0 && node->Generation == IndexFile->CacheGeneration) {
        ZDobjIndexKey& k = KnownEntry(node->Page);
        k.Page = node->Page;
        k.LeftPage = node->LeftPage;
        k.RightPage = node->RightPage;
        k.NodeKind = node->NodeKind;
        k.Rightmost = node->Rightmost;
        // Swapped, not copied; the node is given up here, and LoadNode clears whatever it receives
        // in exchange.
        k.Keys.swap(node->Keys);
        k.Records.swap(node->Records);
        k.Links.swap(node->Links);
    }
    Spare.push_back(std::move(node));
}

// Changes a neighbour's link on its page and then in both places that may hold the node in memory.
// A copy left with the old link would put it back on the page at its next write.
void ZDobjIndexTag::LinkChanged(int32_t page, bool right, int32_t value) {
    if (right)
        SetRightLink(page, value);
    else
        SetLeftLink(page, value);
    auto it = Known.find(page);
    if (it != Known.end()) (right ? it->second.RightPage : it->second.LeftPage) = value;
    for (auto& n : Path)
        if (n->Page == page) (right ? n->RightPage : n->LeftPage) = value;
}

// Used for nodes that stay on the path, so the remembered version has to be a separate copy.
void ZDobjIndexTag::WriteNode(ZDobjIndexKey& node) {
    if (node.Page == 0) node.Page = IndexFile->AllocatePage();
    WriteNodePage(node);
    node.NodeDirty = false;
    node.Generation = IndexFile->CacheGeneration;
    Remember(node);
}

void ZDobjIndexTag::DropBelow(size_t level) {
    // Works from the deepest node upwards and keeps levels 0 to level; changed nodes are written
    // by Retire.
    while (Path.size() > level + 1) {
        std::unique_ptr<ZDobjIndexKey> n = std::move(Path.back());
        Path.pop_back();
        Retire(std::move(n));
    }
}

// Makes the given page the node at this level of the path. If it already stands there, its cursor
// and the levels below are kept; otherwise this level and those below it are retired first. The
// returned pointer belongs to Path.
ZDobjIndexKey* ZDobjIndexTag::LoadNode(size_t level, int32_t page) {
    if (Path.size() > level && Path[level]->Page == page) return Path[level].get();
    // A damaged file could chain pages in a loop; no real tree is this deep.
    if (level >= 48) throw EZedirizError(zdFormat("Index file %s is corrupted", {IndexFile->FileBaseName}));
    while (Path.size() > level) {
        std::unique_ptr<ZDobjIndexKey> n = std::move(Path.back());
        Path.pop_back();
        Retire(std::move(n));
    }
    std::unique_ptr<ZDobjIndexKey> node;
    if (!Spare.empty()) {
        node = std::move(Spare.back());
        Spare.pop_back();
    } else {
        node = std::make_unique<ZDobjIndexKey>();
    }
    // A node taken from Spare still holds the contents of an earlier page.
    node->Clear();
    node->Page = page;
    node->NodeDirty = false;
    node->Rightmost = false;
    if (KnownGeneration != IndexFile->CacheGeneration) {
        Known.clear();
        KnownGeneration = IndexFile->CacheGeneration;
    }
    auto known = Known.find(page);
    // A remembered entry whose page number is 0 has lent its contents to the path and must not be
    // used.
    if (known != Known.end() && known->second.Page == page) {
        ZDobjIndexKey& k = known->second;
        node->LeftPage = k.LeftPage;
        node->RightPage = k.RightPage;
        node->NodeKind = k.NodeKind;
        node->Rightmost = k.Rightmost;
        node->Keys.swap(k.Keys);
        node->Records.swap(k.Records);
        node->Links.swap(k.Links);
        k.Page = 0;  // lent to the path
    } else {
        // Ends a seek that may not read the file; TagSeek catches this and starts again under the
        // lock.
        if (IndexFile->MemoryOnly) throw NotInMemory{};
        if (!ReadNodePage(page, *node))
            throw EZedirizError(zdFormat("Index file %s is corrupted", {IndexFile->FileBaseName}));
    }
    node->Generation = IndexFile->CacheGeneration;
    // No position yet; a seek or a descent has to set one before an entry can be read.
    node->Cursor = -1;
    Path.push_back(std::move(node));
    return Path.back().get();
}

// Writes what changed and empties the path, children before the root, then the header if it is
// marked. The tag stands on no entry afterwards, though the key bytes in CurrentEntry remain.
void ZDobjIndexTag::ReleaseNodes() {
    if (!Path.empty()) {
        DropBelow(0);
        std::unique_ptr<ZDobjIndexKey> root = std::move(Path.back());
        Path.pop_back();
        Retire(std::move(root));
    }
    PositionLost = false;
    if (TagDirty) WriteTagHeader();
    CurrentEntry.KeyLink = 0;
    CurrentEntry.KeyRecord = 0;
}

void ZDobjIndexTag::FlushNodes() {
    // From the leaf up to the root; unlike ReleaseNodes the path and its cursors stay in place.
    for (size_t l = Path.size(); l-- > 0;)
        if (Path[l]->NodeDirty) WriteNode(*Path[l]);
    if (TagDirty) WriteTagHeader();
}

// Starts again from the root. Mode 2 loads the root and stops there, mode 1 looks for the entry of
// the table's current record, and mode 0, or a failed mode 1, goes to the first entry. TagMove in
// turn asks for mode 2, which ends the mutual calls.
void ZDobjIndexTag::ResetNodes(int mode) {
    // A seek from memory keeps the path it stands on: its nodes are the
    // remembered ones, and the search reuses each that lies on its way.
    const bool keepPath = IndexFile->MemoryOnly && !Path.empty() && Path[0]->Page == RootPage && !PathIsStale() &&
                          std::none_of(Path.begin(), Path.end(), [](const auto& n) { return n->NodeDirty; });
    if (keepPath) {
        PositionLost = false;
        CurrentEntry.KeyLink = 0;
        CurrentEntry.KeyRecord = 0;
    } else {
        ReleaseNodes();
    }
    // A seek from memory has had this answered by TagSeek just before, and holds no lock to look
    // under.
    if (!IndexFile->MemoryOnly) IndexFile->CheckChanges();
    // Another program may have split the root since it was read.
    if (IndexFile->IndexDisk && IndexFile->IndexDisk->Shared && RootGeneration != IndexFile->CacheGeneration &&
        !TagDirty) {
        // The header is read only while our own is unchanged, since a root not yet written would
        // be lost. A page number of 0 or less leaves RootPage as it is.
        if (const int32_t root = ReadRootPage(); root > 0) RootPage = root;
        RootGeneration = IndexFile->CacheGeneration;
    }
    // Callers find out about a missing root by testing for an empty path.
    if (RootPage <= 0) return;
    LoadNode(0, RootPage);
    if (mode == 2) return;
    ZDO_dBaseFld* t = IndexFile->Table;
    if (mode == 1 && KeyEvaluator && t && t->RecNo >= 1 && t->RecNo <= t->RecordCount && Path[0]->Count() > 0) {
        TzdVariant key;
        EvaluateKey(key);
        const std::string image = ImageOf(key, true);
        // Seeking with the record number finds this record among equal keys; the move that follows
        // checks the range, and an entry outside it falls through to the first entry.
        if (SeekInNode(t->RecNo, image, -1) == 0) {
            GetCurrent(CurrentEntry);
            TagMove(-5);
            if (CurrentEntry.KeyLink != 0) return;
        }
    }
    TagMove(-3);
}

// Searches from this level down. It returns 0 on a matching entry, -1 on the next greater one and
// 1 past the end, with the cursors set to that place. In an interior node with last keys F, M and
// T, key K halves to M and descends into that child. A child that answers 1 sends the walk on to
// the next entry here.
int ZDobjIndexTag::SeekLevel(size_t level, int32_t record, std::string_view key, int prefix) {
    ZDobjIndexKey* node = Path[level].get();
    node->Cursor = 0;
    const int count = node->Count();
    if (count == 0) return 1;
    const bool ordered = IndexFile->RecordOrdered;
    // Where the key stands against entry c: above it (1), at it (0), below (-1).
    auto against = [&](int c) {
        int r = CompareImages(key, node->Keys[static_cast<size_t>(c)], prefix);
        // Some tags order their keys the other way round; equal keys are not affected.
        if (NegateCompare) r = -r;
        // Equal keys count as passed, so the search ends just behind the last of them.
        if (r == 0 && record == AfterEqualKeys) r = 1;
        // In files that keep equal keys in record order the record number takes part in the order;
        // -1 asks for the first equal key.
        if (r == 0 && record != -1 && ordered) {
            const int32_t e = node->Records[static_cast<size_t>(c)];
            r = record > e ? 1 : (record < e ? -1 : 0);
        }
        return r;
    };
    // The entries of a node are in order, so the ones the key stands above
    // come first; the walk below would only pass them by. Halve to the
    // first entry it does not stand above (or the last entry).
    int low = 0, high = count - 1;
    while (low < high) {
        // Rounds down, so mid stays below high and each turn shortens the span.
        const int mid = low + (high - low) / 2;
        if (against(mid) <= 0)
            high = mid;
        else
            low = mid + 1;
    }
    node->Cursor = low;
    int result = 1;
    while (result > 0 && node->Cursor < count) {
        const int c = node->Cursor;
        int r = against(c);
        // The last entry is followed even when the key stands above it, so that the path reaches a
        // leaf. There the search ends past the last entry, where a greater key belongs.
        if (r <= 0 || c == count - 1) {
            if (!node->IsLeaf()) {
                LoadNode(level + 1, node->Links[static_cast<size_t>(c)]);
                node = Path[level].get();
                // The child's answer replaces the comparison made with its separator.
                r = SeekLevel(level + 1, record, key, prefix);
            } else if (r == 0 && record != -1 && !ordered && record != node->Links[static_cast<size_t>(c)]) {
                // Equal keys are not in record order here, so the walk passes them one by one
                // until the link names the wanted record.
                r = 1;
            }
        }
        result = r;
        if (result > 0) ++node->Cursor;
    }
    // An interior cursor always names the child that is loaded.
    if (!node->IsLeaf() && node->Cursor >= count) node->Cursor = count - 1;
    return result;
}

int ZDobjIndexTag::SeekInNode(int32_t record, std::string_view key, int prefix) {
    if (Path.empty()) return 1;
    if (record == 0) record = -1;  // record numbers start at 1: 0 asks for any
    // A seek sets the cursors anew, which ends an earlier loss of position.
    PositionLost = false;
    return SeekLevel(0, record, key, prefix);
}

// Needs a leaf cursor that stands on an entry. Character keys become text and the rest raw bytes,
// because the image of a number orders by bytes and is no plain double.
void ZDobjIndexTag::CopyLeafToCurrent() {
    ZDobjIndexKey* leaf = Path.back().get();
    const auto& k = leaf->Keys[static_cast<size_t>(leaf->Cursor)];
    if (KeyType == 'C')
        CurrentEntry.PutString(k);
    else
        CurrentEntry.PutRaw(k.data(), static_cast<int32_t>(k.size()));
    CurrentEntry.KeyLink = leaf->Links[static_cast<size_t>(leaf->Cursor)];
    CurrentEntry.KeyRecord = leaf->Records[static_cast<size_t>(leaf->Cursor)];
}

// Sets the cursors from this level down to their first entry, loading each child on the way. An
// empty node ends the descent, so callers check that they reached a filled leaf.
void ZDobjIndexTag::DescendFirst(size_t level) {
    for (;;) {
        ZDobjIndexKey* node = Path[level].get();
        node->Cursor = 0;
        if (node->IsLeaf() || node->Count() == 0) return;
        LoadNode(level + 1, node->Links[0]);
        ++level;
    }
}

void ZDobjIndexTag::DescendLast(size_t level) {
    for (;;) {
        ZDobjIndexKey* node = Path[level].get();
        // An empty node gets cursor -1, from which InsertKey with after set arrives at position 0.
        node->Cursor = node->Count() - 1;
        if (node->IsLeaf() || node->Count() == 0) return;
        LoadNode(level + 1, node->Links[static_cast<size_t>(node->Cursor)]);
        ++level;
    }
}

// False for an empty tree or path, with CurrentEntry unchanged.
bool ZDobjIndexTag::NodeFirst() {
    if (Path.empty()) return false;
    DescendFirst(0);
    ZDobjIndexKey* leaf = Path.back().get();
    if (!leaf->IsLeaf() || leaf->Count() == 0) return false;
    CopyLeafToCurrent();
    return true;
}

bool ZDobjIndexTag::NodeLast() {
    if (Path.empty()) return false;
    DescendLast(0);
    ZDobjIndexKey* leaf = Path.back().get();
    if (!leaf->IsLeaf() || leaf->Count() == 0) return false;
    CopyLeafToCurrent();
    return true;
}

// Follows the cursors from the root and reloads children that are no longer on the path. Where a
// child had to be loaded its cursor is unknown, so the position becomes its first entry.
bool ZDobjIndexTag::NodeCurrent() {
    if (Path.empty() || PositionLost) return false;
    for (size_t l = 0; l < Path.size(); ++l) {
        ZDobjIndexKey* n = Path[l].get();
        if (n->Cursor < 0 || n->Cursor >= n->Count()) return false;
        if (n->IsLeaf()) break;
        const int32_t link = n->Links[static_cast<size_t>(n->Cursor)];
        // Has to be asked before LoadNode, after which the child is on the path in either case.
        const bool had = Path.size() > l + 1 && Path[l + 1]->Page == link;
        LoadNode(l + 1, link);
        if (!had) {
            DescendFirst(l + 1);
            break;
        }
    }
    if (!Path.back()->IsLeaf() || Path.back()->Cursor < 0 || Path.back()->Cursor >= Path.back()->Count()) return false;
    CopyLeafToCurrent();
    return true;
}

// Within a leaf this moves the cursor; at its end it climbs to the nearest ancestor with a further
// entry and descends to the first entry below that. It goes through the parents, not the sibling
// links, so the path remains complete.
bool ZDobjIndexTag::NodeNext() {
    if (Path.empty() || PositionLost) return false;
    ZDobjIndexKey* leaf = Path.back().get();
    if (!leaf->IsLeaf()) return false;
    if (leaf->Cursor + 1 < leaf->Count()) {
        ++leaf->Cursor;
        CopyLeafToCurrent();
        return true;
    }
    size_t l = Path.size() - 1;
    while (l > 0) {
        ZDobjIndexKey* p = Path[l - 1].get();
        if (p->Cursor + 1 < p->Count()) {
            ++p->Cursor;
            LoadNode(l, p->Links[static_cast<size_t>(p->Cursor)]);
            DescendFirst(l);
            if (Path.back()->Count() == 0) return false;
            CopyLeafToCurrent();
            return true;
        }
        --l;
    }
    // One past the last entry, so that a following NodePrior returns to the last one.
    leaf->Cursor = leaf->Count();
    return false;
}

bool ZDobjIndexTag::NodePrior() {
    if (Path.empty() || PositionLost) return false;
    ZDobjIndexKey* leaf = Path.back().get();
    if (!leaf->IsLeaf()) return false;
    // Also accepts a cursor one past the last entry, which is where NodeNext leaves it at the end.
    if (leaf->Cursor - 1 >= 0 && leaf->Cursor - 1 < leaf->Count()) {
        --leaf->Cursor;
        CopyLeafToCurrent();
        return true;
    }
    size_t l = Path.size() - 1;
    while (l > 0) {
        ZDobjIndexKey* p = Path[l - 1].get();
        if (p->Cursor > 0) {
            --p->Cursor;
            LoadNode(l, p->Links[static_cast<size_t>(p->Cursor)]);
            DescendLast(l);
            if (Path.back()->Count() == 0) return false;
            CopyLeafToCurrent();
            return true;
        }
        --l;
    }
    // One before the first entry, so that a following NodeNext returns to the first one.
    leaf->Cursor = -1;
    return false;
}

bool ZDobjIndexTag::OnLeafEntry() const {
    if (Path.empty() || PositionLost) return false;
    const ZDobjIndexKey* leaf = Path.back().get();
    return leaf->IsLeaf() && leaf->Cursor >= 0 && leaf->Cursor < leaf->Count();
}

namespace {
// Steps taken one by one through a run of equal keys before a seek to its
// edge is cheaper.
constexpr int RunSteps = 24;
}  // namespace

const std::string& ZDobjIndexTag::LeafKey() const { return Path.back()->Keys[static_cast<size_t>(Path.back()->Cursor)]; }

// Moves to the first or last entry of a run of equal keys. False means that the run went on for
// all 24 steps; the path then stands inside it and the caller seeks the edge instead.
bool ZDobjIndexTag::StepToRunEdge(const std::string& key, bool backwards) {
    for (int i = 0; i < RunSteps; ++i) {
        if (!(backwards ? NodePrior() : NodeNext()) || LeafKey() != key) {
            // The step went past the run or off the end of the tree; one step the other way
            // returns to its edge.
            if (backwards) NodeNext();
            else NodePrior();
            return true;
        }
    }
    return false;
}

void ZDobjIndexTag::RunStart() {
    if (!OnLeafEntry()) return;
    // A copy, because stepping can retire the node that holds the string LeafKey refers to.
    const std::string key = LeafKey();
    // Record -1 asks for any record and so stops at the first equal key. The seek does not fill
    // CurrentEntry, hence the copy.
    if (!StepToRunEdge(key, true) && SeekInNode(-1, key, -1) == 0) CopyLeafToCurrent();
}

void ZDobjIndexTag::RunEnd() {
    if (!OnLeafEntry()) return;
    const std::string key = LeafKey();
    if (StepToRunEdge(key, false)) return;
    // Stands just behind the run, from where one step back reaches its last entry and fills
    // CurrentEntry.
    SeekInNode(AfterEqualKeys, key, -1);
    NodePrior();
}

// Expects the path just behind the entry that was left. With A1 A2 B3 B4 in the tree a descending
// walk gives B3 B4 A1 A2. After B4 the step back meets B again, RunStart goes to B3, the next step
// back to A2, and the last RunStart to A1.
bool ZDobjIndexTag::DescendingNextFrom(const std::string& key) {
    // A later record of the same key comes next; after the run, the first
    // record of the next lower key.
    if (OnLeafEntry() && LeafKey() == key) return true;
    if (!NodePrior()) return false;
    if (LeafKey() == key) {
        RunStart();
        if (!NodePrior()) return false;
    }
    RunStart();
    return true;
}

// Expects the path on the entry that was left, or just behind its place if it has gone. With A1 A2
// B3 B4 in the tree, going back from A1 finds no earlier A, so RunEnd goes to A2, the next step to
// B3, and the last RunEnd to B4.
bool ZDobjIndexTag::DescendingPriorFrom(const std::string& key) {
    // An earlier record of the same key comes before; before the run, the
    // last record of the next higher key.
    if (NodePrior()) {
        if (LeafKey() == key) return true;
        if (!NodeNext()) return false;
    } else if (!NodeNext()) {
        return false;
    }
    if (LeafKey() == key) {
        RunEnd();
        if (!NodeNext()) return false;
    }
    RunEnd();
    return true;
}

bool ZDobjIndexTag::DescendingNext() {
    // Off an entry, as after reaching an end, the walk resumes with the run before the cursor. The
    // comma makes the answer true once RunStart has run.
    if (!OnLeafEntry()) return NodePrior() && (RunStart(), true);
    const std::string key = LeafKey();
    // Steps behind the current entry, as DescendingNextFrom expects.
    NodeNext();
    return DescendingNextFrom(key);
}

bool ZDobjIndexTag::DescendingPrior() {
    if (!OnLeafEntry()) return NodeNext() && (RunEnd(), true);
    const std::string key = LeafKey();
    return DescendingPriorFrom(key);
}

// Copies the current entry and tells where it lies: 1 for the first of the tree, 2 for the last, 3
// when it is the single entry. 0 means somewhere between, or no entry at all.
int ZDobjIndexTag::GetCurrent(ZDobjIndexKeyData& entry) {
    if (Path.empty()) return 0;
    ZDobjIndexKey* leaf = Path.back().get();
    if (!leaf->IsLeaf() || leaf->Cursor < 0 || leaf->Cursor >= leaf->Count()) return 0;
    bool first = true, last = true;
    for (auto& n : Path) {
        // An entry is the first of the tree when the cursor is 0 on each level, and the last when
        // each cursor is on the last entry.
        if (n->Cursor != 0) first = false;
        if (n->Cursor != n->Count() - 1) last = false;
    }
    CopyLeafToCurrent();
    if (&entry != &CurrentEntry) entry.CopyFrom(CurrentEntry);
    return (first ? 1 : 0) | (last ? 2 : 0);
}

// ---- changing the tree ----

void ZDobjIndexTag::UpdateSeparators(size_t level) {
    // The node at `level` has a new last entry: its parent's entry follows,
    // and so on up while that entry is the parent's last.
    while (level > 0) {
        ZDobjIndexKey* child = Path[level].get();
        ZDobjIndexKey* parent = Path[level - 1].get();
        // An empty child has no last key to pass on; RemoveEmptyNode deals with that case.
        if (child->Count() == 0) return;
        const size_t c = static_cast<size_t>(parent->Cursor);
        parent->Keys[c] = child->Keys.back();
        // The record number goes up with the key, since seeks in record-ordered files compare it
        // in interior nodes too.
        parent->Records[c] = child->Records.back();
        parent->NodeDirty = true;
        if (parent->Cursor != parent->Count() - 1) return;
        --level;
    }
}

void ZDobjIndexTag::NewRoot() {
    // The root keeps its page; its entries move to a new page below it.
    ZDobjIndexKey* old = Path[0].get();
    auto root = std::make_unique<ZDobjIndexKey>();
    root->Page = old->Page;
    root->NodeKind = 0;
    old->Page = IndexFile->AllocatePage();
    // The old root is alone on its level, so it has no neighbours.
    old->LeftPage = old->RightPage = -1;
    old->NodeDirty = true;
    if (old->Count() > 0)
        root->Insert(0, old->Keys.back(), old->Records.back(), old->Page);
    else
        root->Insert(0, std::string_view(), 0, old->Page);
    root->Cursor = 0;
    root->NodeDirty = true;
    // Each level of the path moves down by one, so level numbers held by a caller are now one too
    // small; FixOverflow corrects its own.
    Path.insert(Path.begin(), std::move(root));
    TagDirty = true;
}

void ZDobjIndexTag::FixOverflow(size_t level) {
    // Goes up towards the root because each split adds an entry to the parent, which may then be
    // too full itself.
    for (size_t l = level + 1; l-- > 0;) {
        // Repeated because the entries that remain after one split may still not fit.
        while (!NodeFits(*Path[l])) {
            if (l == 0) {
                NewRoot();
                // The overfull node now lies at level 1; the new root is checked when the outer
                // loop comes down to 0.
                l = 1;
            }
            ZDobjIndexKey* node = Path[l].get();
            int n = SplitPoint(*node);
            // Leaves at least one entry on each side, whatever split point a kind of tag chooses.
            n = std::clamp(n, 1, node->Count() - 1);
            ZDobjIndexKey left;
            left.NodeKind = node->NodeKind;
            left.Page = IndexFile->AllocatePage();
            left.LeftPage = node->LeftPage;
            left.RightPage = node->Page;
            left.Keys.assign(node->Keys.begin(), node->Keys.begin() + n);
            left.Records.assign(node->Records.begin(), node->Records.begin() + n);
            left.Links.assign(node->Links.begin(), node->Links.begin() + n);
            // The left node is not on the path, so nothing later would write it; it goes to the
            // file now and is remembered.
            WriteNodePage(left);
            Remember(left);
            // The former left neighbour has to point to the new page, or a walk along the links
            // would skip it.
            if (node->LeftPage != -1) LinkChanged(node->LeftPage, true, left.Page);
            node->Keys.erase(node->Keys.begin(), node->Keys.begin() + n);
            node->Records.erase(node->Records.begin(), node->Records.begin() + n);
            node->Links.erase(node->Links.begin(), node->Links.begin() + n);
            node->LeftPage = left.Page;
            node->NodeDirty = true;
            // With 3 entries moved away, cursor 4 becomes 1 and still names the same entry. Cursor
            // 1 becomes -2: its entry is now on the left page.
            node->Cursor -= n;
            if (node->Cursor < 0) PositionLost = true;
            ZDobjIndexKey* parent = Path[l - 1].get();
            // The new page comes just before this node. The parent's entry for the node itself
            // stays right because its last key did not move, and the cursor steps on to name it
            // again.
            parent->Insert(parent->Cursor, left.Keys.back(), left.Records.back(), left.Page);
            ++parent->Cursor;
        }
    }
    if (PositionLost) {
        // The entry at the cursor moved to a page the path does not hold:
        // write what changed and let the caller search again.
        DropBelow(0);
    }
}

// Inserts at the leaf cursor left by a seek, or behind it. In a leaf the record number is also the
// link. The position may be lost through a split, so callers seek again before they use it.
void ZDobjIndexTag::InsertKey(std::string_view key, int32_t record, bool after) {
    if (Path.empty()) return;
    ZDobjIndexKey* leaf = Path.back().get();
    int c = leaf->Cursor;
    if (after) ++c;
    c = std::clamp(c, 0, leaf->Count());
    leaf->Insert(c, key, record, record);
    leaf->Cursor = c;
    // Done before the split, which counts on the parent already naming this node's last key.
    if (c == leaf->Count() - 1) UpdateSeparators(Path.size() - 1);
    FixOverflow(Path.size() - 1);
}

void ZDobjIndexTag::RemoveEmptyNode(size_t level) {
    // The node at `level` has no entries left: unlink it from its
    // neighbours and from its parent (which may empty in turn).
    while (level > 0 && Path[level]->Count() == 0) {
        ZDobjIndexKey* node = Path[level].get();
        if (node->LeftPage != -1) LinkChanged(node->LeftPage, true, node->RightPage);
        if (node->RightPage != -1) LinkChanged(node->RightPage, false, node->LeftPage);
        node->NodeDirty = false;  // the page is abandoned
        // The remembered copy goes too, or the abandoned page could be taken for a live node.
        Known.erase(node->Page);
        Path.erase(Path.begin() + static_cast<std::ptrdiff_t>(level), Path.end());
        ZDobjIndexKey* parent = Path[level - 1].get();
        const int c = parent->Cursor;
        parent->Erase(c);
        // The last child went, so the parent ends with a smaller key, which the levels above have
        // to learn.
        if (parent->Count() > 0 && c >= parent->Count()) {
            parent->Cursor = parent->Count() - 1;
            UpdateSeparators(level - 1);
            LastChildRemoved(level - 1);
        } else {
            // Now at the child that followed the removed one, or -1 if the parent has become empty
            // and is next to go.
            parent->Cursor = std::min(c, parent->Count() - 1);
        }
        // No leaf is left on the path below the parent, so steps are refused until a new seek.
        PositionLost = true;
        --level;
    }
    if (Path[0]->Count() == 0 && !Path[0]->IsLeaf()) {
        // An empty tree is an empty leaf root.
        Path[0]->NodeKind = 3;
        // Without the change of kind InsertKey would put record numbers into a node that is read
        // as holding child pages.
        Path[0]->NodeDirty = true;
    }
}

// Removes the entry at the leaf cursor. The cursor then names the entry that followed, or the new
// last one of the leaf, while CurrentEntry still holds the removed key.
bool ZDobjIndexTag::DeleteCurrentKey() {
    if (Path.empty() || PositionLost) return false;
    ZDobjIndexKey* leaf = Path.back().get();
    if (!leaf->IsLeaf() || leaf->Cursor < 0 || leaf->Cursor >= leaf->Count()) return false;
    const int c = leaf->Cursor;
    leaf->Erase(c);
    const size_t level = Path.size() - 1;
    if (leaf->Count() == 0) {
        RemoveEmptyNode(level);
    } else if (c >= leaf->Count()) {
        leaf->Cursor = leaf->Count() - 1;
        UpdateSeparators(level);
    }
    return true;
}

// ---- tag operations ----


// The file changed since the path was read: find the current entry again
// from the root. 0 stands on it, -1 on the next greater entry (it left),
// 1 past the end, 2 nothing to find again.
int ZDobjIndexTag::FindCurrentAgain() {
    if (CurrentEntry.KeyLink == 0) return 2;
    // A copy, because ResetNodes clears the link and record number in CurrentEntry.
    ZDobjIndexKeyData saved;
    saved.CopyFrom(CurrentEntry);
    ResetNodes(2);
    if (Path.empty()) return 1;
    // The record number goes along so that the same record is found among equal keys.
    return SeekInNode(saved.KeyLink,
                      std::string_view(reinterpret_cast<const char*>(saved.Data()),
                                       static_cast<size_t>(std::max(saved.Size, 0))),
                      -1);
}

bool ZDobjIndexTag::PathIsStale() const {
    return !Path.empty() && Path.front()->Generation != IndexFile->CacheGeneration;
}

// Moves by code: -1 next, -2 prior, -3 first, -4 last, -5 current. It returns the record number of
// the entry reached, or 0 with TagBOF or TagEOF telling which end was met. Taking the read lock
// comes first, as it notices changes by other programs.
int32_t ZDobjIndexTag::TagMove(int32_t code) {
    ReadLockScope lock(IndexFile);
    // A step from a path another program has changed under us starts from
    // the entry we stand on, found again.
    int again = -2;
    std::string goneKey;
    if ((code == -1 || code == -2 || code == -5) && !Updating && PathIsStale()) {
        // The descending steps need the key itself to tell whether the entries around the gap
        // belong to the same run.
        if (Descending)
            goneKey.assign(reinterpret_cast<const char*>(CurrentEntry.Data()),
                           static_cast<size_t>(std::max(CurrentEntry.Size, 0)));
        again = FindCurrentAgain();
    }
    // Cleared before the move, so a move that fails leaves no old record number behind.
    CurrentEntry.KeyLink = 0;
    CurrentEntry.KeyRecord = 0;
    if (again == 2) return 0;
    if (Descending && (again == -1 || again == 1) && (code == -1 || code == -2)) {
        // The entry we stood on has gone; the path stands after where it was.
        TagBOF = TagEOF = false;
        const bool found = code == -1 ? DescendingNextFrom(goneKey) : DescendingPriorFrom(goneKey);
        if (found) {
            GetCurrent(CurrentEntry);
            RangeStep();
        } else {
            (code == -1 ? TagEOF : TagBOF) = true;
        }
        if (TagEOF || TagBOF) {
            CurrentEntry.KeyLink = 0;
            CurrentEntry.KeyRecord = 0;
        }
        return CurrentEntry.KeyLink;
    }
    if (again == -1 || again == 1) {
        // The entry we stood on has gone: the next one is where the seek
        // stopped, the prior one is before it.
        if (Descending ? (code == -2) : (code == -1)) {
            if (again == 1) {
                TagEOF = !Descending;
                TagBOF = Descending;
                return 0;
            }
            TagBOF = TagEOF = false;
            // The seek stopped on the next greater entry, which is already the one asked for, so
            // no further step is taken.
            GetCurrent(CurrentEntry);
            RangeStep();
            if (TagEOF || TagBOF) {
                CurrentEntry.KeyLink = 0;
                CurrentEntry.KeyRecord = 0;
                if (Descending) std::swap(TagBOF, TagEOF);
            }
            return CurrentEntry.KeyLink;
        }
        if (again == 1) {
            // The entry was beyond what is now the last one, so the prior entry is that last one.
            ResetNodes(2);
            if (!NodeLast()) return 0;
            // Stand on the last entry; the prior step below moves from one past it.
            Path.back()->Cursor = Path.back()->Count();
        }
    }
    // First and last load the root themselves; the other moves need a path to start from.
    if (Path.empty() && code != -3 && code != -4) return 0;
    if (Descending) {
        // From here on the code and both end flags speak of the tree's own order; the flags are
        // swapped back at the end. A descending next thus arrives at case -2.
        if (code == -4) code = -3;
        else if (code == -3) code = -4;
        else if (code == -2) code = -1;
        else if (code == -1) code = -2;
    }
    TagBOF = TagEOF = false;
    const bool range = !Updating;
    switch (code) {
    case -5: {
        bool found = NodeCurrent();
        TagEOF = TagBOF = !found;
        RangeStep();
        break;
    }
    case -4:
        ResetNodes(2);
        if (Path.empty()) return 0;
        if (RangeHigh.empty() || !range) {
            TagEOF = !NodeLast();
        } else {
            // Looks for the place behind the range. With a partial high bound "SM" and keys SMITH,
            // SMYTH and SNOW it stops on SNOW, and one step back gives SMYTH. If no key lies above
            // the range, the last entry is taken.
            int r = SeekInNode(AfterEqualKeys, RangeHigh, RangePartial);
            if (r == -1)
                TagBOF = !NodePrior();
            else if (r == 0)
                GetCurrent(CurrentEntry);
            else
                TagEOF = !NodeLast();
        }
        // A descending walk starts at the first record of the highest key.
        if (Descending && !TagBOF && !TagEOF) RunStart();
        RangeStep();
        if (TagBOF) TagEOF = true;
        // Meeting either end here means there is no entry to stand on, so both flags are set.
        TagBOF = TagEOF;
        break;
    case -3:
        ResetNodes(2);
        if (Path.empty()) return 0;
        if (RangeLow.empty() || !range) {
            TagBOF = !NodeFirst();
        } else {
            // Stops on the first entry not below the low bound; if there is none, the range holds
            // nothing.
            int r = SeekInNode(-1, RangeLow, 0);
            TagEOF = r == 1;
            if (!TagEOF) GetCurrent(CurrentEntry);
        }
        // ... and ends at the last record of the lowest key.
        if (Descending && !TagBOF && !TagEOF) RunEnd();
        RangeStep();
        if (TagEOF) TagBOF = true;
        TagEOF = TagBOF;
        break;
    case -2:
        TagBOF = !(Descending ? DescendingNext() : NodePrior());
        RangeStep();
        break;
    case -1:
        TagEOF = !(Descending ? DescendingPrior() : NodeNext());
        RangeStep();
        break;
    default: break;
    }
    if (TagEOF || TagBOF) {
        CurrentEntry.KeyLink = 0;
        CurrentEntry.KeyRecord = 0;
        if (Descending) std::swap(TagBOF, TagEOF);
    }
    return CurrentEntry.KeyLink;
}

// Checks the entry just reached against the bounds and sets TagEOF above the high one or TagBOF
// below the low one. It clears nothing itself; TagMove drops the entry once a flag is set. Key
// upkeep ignores the range.
void ZDobjIndexTag::RangeStep() {
    if (!RangeActive() || TagBOF || TagEOF || Updating) return;
    std::string_view cur(reinterpret_cast<const char*>(CurrentEntry.Data()), static_cast<size_t>(std::max(CurrentEntry.Size, 0)));
    if (!RangeHigh.empty()) {
        int h = CompareImages(RangeHigh, cur, RangePartial);
        if (NegateCompare) h = -h;
        if (h == -1) {
            TagEOF = true;
            return;
        }
    }
    if (!RangeLow.empty()) {
        int l = CompareImages(RangeLow, cur, 0);
        if (l == 1) TagBOF = true;
    }
}

// Gives 0 for an entry between the two bounds. With low C and high M, both inclusive, F gives 0. P
// lies above the high bound and gives -1 at once. B passes the high test, then compares as 1 with
// the low bound and gives 2.
int ZDobjIndexTag::RangePosition() {
    if (TagBOF) return -1;
    if (TagEOF) return 1;
    if (!RangeActive()) return 0;
    std::string_view cur(reinterpret_cast<const char*>(CurrentEntry.Data()), static_cast<size_t>(std::max(CurrentEntry.Size, 0)));
    int h = 0;
    if (!RangeHigh.empty()) {
        h = CompareImages(RangeHigh, cur, RangePartial);
        if (NegateCompare) h = -h;
        if (RangeHighFirst && h == 0) h = 1;
    }
    if (h <= 0) return h;
    int l = RangeLow.empty() ? -1 : CompareImages(RangeLow, cur, 0);
    if (NegateCompare) l = -l;
    if (RangeLowInclusive && l == 0) l = -1;
    return l + 1;
}

bool ZDobjIndexTag::SetTagRange(const TzdVariant* low, bool lowInclusive, const TzdVariant* high, bool highFirst,
                                bool partial) {
    // Turns a bound into a key image; a null one becomes the empty string, which stands for no
    // bound.
    auto bound = [this](const TzdVariant* v) {
        if (!v) return std::string();
        TzdVariant t;
        t.Assign(v);
        std::string trimmed = t.Kind == vkText ? t.AsString() : std::string("x");
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        return ImageOf(*v, !trimmed.empty());
    };
    const std::string lo = bound(low), hi = bound(high);
    // 0 makes a bound equal to the keys that begin with it; -1 orders it before them.
    const int32_t partialResult = partial ? 0 : -1;
    if (lo == RangeLow && hi == RangeHigh && partialResult == RangePartial && lowInclusive == RangeLowInclusive &&
        highFirst == RangeHighFirst)
        return false;
    RangeLow = lo;
    RangeHigh = hi;
    RangePartial = partialResult;
    RangeLowInclusive = lowInclusive;
    RangeHighFirst = highFirst;
    // The old position may lie outside the new range, so the tag goes to its first entry. An
    // unchanged range returned earlier and keeps its position.
    TagMove(-3);
    return true;
}

int32_t ZDobjIndexTag::TagSeek(const ZDobjIndexKeyData& entry) {
    // In shared mode an unchanged file with every node of the way
    // remembered needs neither the lock nor a page read: one look at the
    // change marks answers for all of them. Otherwise the seek runs again
    // from the root under the read lock.
    if (!Updating && !TagDirty && !IndexFile->MemoryOnly && IndexFile->UnchangedSinceLastLook() &&
        RootGeneration == IndexFile->CacheGeneration) {
        // Cleared on each way out below; left set, later loads would throw instead of reading the
        // file.
        IndexFile->MemoryOnly = true;
        try {
            const int32_t r = SeekUnderLock(entry);
            IndexFile->MemoryOnly = false;
            ++SeeksFromMemory;
            return r;
        } catch (const NotInMemory&) {
            // Some node on the way was not remembered. The seek below resets the path itself, so
            // nothing of the first try has to be undone.
            IndexFile->MemoryOnly = false;
        } catch (...) {
            IndexFile->MemoryOnly = false;
            throw;
        }
    }
    ReadLockScope lock(IndexFile);
    return SeekUnderLock(entry);
}

// Returns the record number of the match, or 0. When the key is missing, the path stays on the
// next greater entry, and TagEOF tells that there is none within reach.
int32_t ZDobjIndexTag::SeekUnderLock(const ZDobjIndexKeyData& entry) {
    ZDO_dBaseFld* t = IndexFile->Table;
    IndexFile->ExactKeys = t ? t->ExactMatch : true;
    CurrentEntry.KeyLink = 0;
    CurrentEntry.KeyRecord = 0;
    // The seek descends from the root itself; walking to the first key
    // beforehand would only read pages it leaves at once.
    ResetNodes(2);
    if (Path.empty()) return 0;
    const std::string image = ImageOf(entry, true);
    TagBOF = TagEOF = false;
    // With prefix 0 a shorter key matches those that begin with it, so "SM" finds SMITH; with -1
    // the whole key must agree, as it must while keys are being updated.
    const int r = SeekInNode(entry.KeyLink, image, (IndexFile->ExactKeys || Updating) ? -1 : 0);
    if (r == 0) {
        GetCurrent(CurrentEntry);
        // Key upkeep finds its own keys whatever range is set.
        if (Updating || RangePosition() == 0) return CurrentEntry.KeyLink;
        // The key exists but lies outside the range, which counts as not found.
        TagEOF = true;
    } else if (r == 1) {
        TagEOF = true;
    } else {
        GetCurrent(CurrentEntry);
        // The next greater entry lies above the high bound, so nothing within the range follows
        // either.
        if (!Updating && RangePosition() == -1) TagEOF = true;
    }
    CurrentEntry.KeyLink = 0;
    CurrentEntry.KeyRecord = 0;
    return 0;
}

int32_t ZDobjIndexTag::FindKeyKeepPosition(const ZDobjIndexKeyData& entry) {
    ReadLockScope lock(IndexFile);
    IndexFile->ExactKeys = true;
    // Write what the path changed, then search, then come back.
    ZDobjIndexKeyData saved;
    saved.CopyFrom(CurrentEntry);
    const bool bof = TagBOF, eof = TagEOF;
    const bool exact = IndexFile->Table ? IndexFile->Table->ExactMatch : true;
    // The seek takes its exactness from the table, so that flag is set for the call and put back
    // on both ways out.
    if (IndexFile->Table) IndexFile->Table->ExactMatch = true;
    int32_t found = 0;
    try {
        found = TagSeek(entry);
    } catch (...) {
        if (IndexFile->Table) IndexFile->Table->ExactMatch = exact;
        throw;
    }
    if (IndexFile->Table) IndexFile->Table->ExactMatch = exact;
    // Drops the path of the search, after which the saved entry is sought from the root. Without a
    // saved entry the path stays empty.
    ReleaseNodes();
    if (saved.KeyLink != 0 && RootPage > 0) {
        LoadNode(0, RootPage);
        SeekInNode(saved.KeyLink, std::string_view(reinterpret_cast<const char*>(saved.Data()),
                                                   static_cast<size_t>(std::max(saved.Size, 0))),
                   -1);
    }
    // Releasing the nodes cleared the link and record number, so the whole entry is put back.
    CurrentEntry.CopyFrom(saved);
    TagBOF = bof;
    TagEOF = eof;
    return found;
}

int32_t ZDobjIndexTag::SyncToRecord(int32_t recordNumber) {
    ReadLockScope lock(IndexFile);
    // The search goes by the table's own current record, so recordNumber has to be that record. If
    // its key is not in the tree, the tag ends on its first entry and another number is returned.
    if (CurrentEntry.KeyLink != recordNumber) ResetNodes(1);
    return CurrentEntry.KeyLink;
}

// Adds the key of entry for record entry.KeyLink and leaves the tag standing on it. It returns
// false without a root or, in a unique tag, when the key is already there.
bool ZDobjIndexTag::AddKey(ZDobjIndexKeyData& entry) {
    if (!Updating) ResetNodes(0);
    if (Path.empty()) return false;
    const std::string image = ImageOf(entry, true);
    TagBOF = TagEOF = false;
    const int32_t rec = entry.KeyLink;
    // A new duplicate goes after its equal keys, whichever the order.
    int32_t R = IndexFile->RecordOrdered ? rec : AfterEqualKeys;
    if (Unique) {
        // Asked for any record, since in a unique tag a key held by another record also counts.
        if (SeekInNode(-1, image, -1) == 0) return false;
        R = rec;
    }
    int r = SeekInNode(R, image, -1);
    if (r <= 0) {
        // The cursor stands on the first entry that comes after the new one, so it goes in front
        // of that.
        InsertKey(image, rec, false);
    } else {
        // The key belongs behind everything: go to the last entry and insert after it. In an empty
        // tree the cursor is -1, which makes the position 0.
        ResetNodes(2);
        NodeLast();
        InsertKey(image, rec, true);
    }
    if (!Updating) ResetNodes(0);
    // Stand on the new key.
    r = SeekInNode(IndexFile->RecordOrdered || Unique ? rec : AfterEqualKeys, image, -1);
    // The search stopped behind the equal keys, and the new key is the last of them.
    if (!IndexFile->RecordOrdered && !Unique) NodePrior();
    GetCurrent(CurrentEntry);  // the tag stands on the new key
    return true;
}

// Brings one tag in line with a changed record by comparing the key of the saved record with that
// of the current one. It returns whether the tree was changed.
bool ZDobjIndexTag::UpdateForRecord(int32_t recordNumber, bool appending) {
    TagChanged = false;
    ZDO_dBaseFld* t = IndexFile->Table;
    // Without the saved record there is no old key to look for.
    if (!t || t->SavedRecord.empty()) return false;
    // An unmodified record is passed over unless the tag has a condition.
    if (!HasFor && !t->RecordModified) return false;
    struct Flag {
        bool& f;
        explicit Flag(bool& x) : f(x) { f = true; }
        ~Flag() { f = false; }
    } updating(Updating);
    // A tag without a condition takes every record.
    bool newFor = ForExpression.empty() ? true : EvaluateFor();
    ZDobjIndexKeyData entry;
    EvaluateKey(entry);
    entry.KeyLink = recordNumber;
    const bool wasCached = !Path.empty();
    if (appending) {
        if (newFor) {
            ResetNodes(2);
            AddKey(entry);
            TagChanged = true;
        }
    } else {
        ZDobjIndexKeyData old;
        uint8_t* const own = t->CurrentRecord;
        // The evaluator reads whatever CurrentRecord points to, so the old key comes from pointing
        // it at the saved bytes for one call. It has to be put back even when the evaluation
        // fails.
        t->CurrentRecord = t->SavedRecord.data();
        try {
            EvaluateKey(old);
        } catch (...) {
            t->CurrentRecord = own;
            throw;
        }
        t->CurrentRecord = own;
        old.KeyLink = recordNumber;
        const int32_t found = TagSeek(old);
        const bool differ = ImageOf(old, true) != ImageOf(entry, true);
        // A changed key, or a condition that no longer holds, removes the old entry. If key A
        // becomes B and the condition holds, A is deleted here and B added below.
        if (differ || (!ForExpression.empty() && !newFor)) {
            if (found) {
                DeleteCurrentKey();
                TagChanged = true;
            }
        } else {
            // The key is the same and the condition holds, so it is added only if it is missing,
            // as when the condition has just become true.
            newFor = found == 0;
        }
        if (newFor) {
            AddKey(entry);
            TagChanged = true;
        }
    }
    if (!wasCached) {
        // The tag held no nodes before the update, so it writes them out and gives them up again.
        ReleaseNodes();
    } else if (IndexFile->IndexDisk && IndexFile->IndexDisk->Shared) {
        // Other programs read the file as soon as the index lock is given
        // back: nothing changed may stay behind in memory.
        FlushNodes();
    }
    return TagChanged;
}

// ---- builds ----

bool KeyValueNumber(const TzdVariant& value, char keyType, double& v) {
    // Takes a number from a key value. Text is read as a date for date keys and as a number
    // otherwise. Raw bytes of length 8 have the size of a finished image, so false is returned for
    // them; kinds that have no rule give 0.
    v = 0;
    switch (value.Kind) {
    case vkJulian: v = value.AsJulian(); break;
    case vkFloat: v = value.AsFloat(); break;
    case vkText: {
        const std::string t = value.AsString();
        if (keyType == 'D')
            v = DBFDate().TextToJulian(t);
        else
            zdParseNumber(t, v);
        break;
    }
    case vkRaw:
        if (value.Size == 8) return false;
        break;
    default: break;
    }
    return true;
}

// Reads the table once and feeds the keys of each tag to the sorter at the same index, so the two
// lists must run in parallel and the tags must belong to one table.
void SortTableKeys(const std::vector<ZDobjIndexTag*>& tags, const std::vector<TzdSort*>& sorters) {
    if (tags.empty()) return;
    ZDO_dBaseFld* t = tags[0]->IndexFile->Table;
    if (!t) return;
    // Brings the record count up to date before the loop relies on it.
    t->RefreshHeader();
    const int32_t count = t->RecordCount;
    const int32_t rl = t->RecordLength;
    uint8_t* const ownRecord = t->CurrentRecord;
    const int32_t ownRecNo = t->RecNo;
    std::vector<uint8_t> saved(t->RecordBuffer);
    for (size_t k = 0; k < tags.size(); ++k) sorters[k]->Reserve(count, std::min<int32_t>(tags[k]->KeyLength, 16));
    t->StatusUpdate(-1, 1, count);
    // As many whole records as fit 65536 bytes, but at least one: length 200 gives 327 records to
    // a chunk.
    const int32_t perChunk = std::max<int32_t>(1, (1 << 16) / std::max<int32_t>(rl, 1));
    std::vector<uint8_t> chunk(static_cast<size_t>(perChunk) * static_cast<size_t>(rl));
    TzdVariant key;
    // The evaluators read through the table's own record pointer and number, so these are lent to
    // the scan and have to be put back on both ways out.
    auto restore = [&] {
        t->CurrentRecord = ownRecord;
        t->RecNo = ownRecNo;
        t->RecordBuffer = saved;
    };
    try {
        for (int32_t first = 1; first <= count; first += perChunk) {
            const int32_t n = std::min(perChunk, count - first + 1);
            const int64_t want = int64_t(n) * rl;
            // A short read is an error, since the rest of the chunk would still hold records of
            // the previous round.
            if (t->ReadAt(t->HeaderLength + int64_t(first - 1) * rl, chunk.data(), want) < want)
                throw EZedirizError(zdFormat("Error on Read of file %s", {t->FileName}));
            for (int32_t i = 0; i < n; ++i) {
                uint8_t* rec = chunk.data() + size_t(i) * size_t(rl);
                if (t->Encrypted) CryptBlock(t->ReadKey, rec, rec, static_cast<size_t>(rl), false);
                // The expressions read the record in place in the chunk; RecNo goes along for
                // those that ask for it.
                t->CurrentRecord = rec;
                t->RecNo = first + i;
                for (size_t k = 0; k < tags.size(); ++k) {
                    ZDobjIndexTag* tag = tags[k];
                    if (!tag->ForExpression.empty() && !tag->EvaluateFor()) continue;
                    tag->EvaluateKey(key);
                    // Trailing blanks are dropped for character keys only.
                    tag->KeyImage(key, tag->KeyType == 'C');
                    sorters[k]->AddSortKey(key, first + i);
                }
            }
            t->StatusUpdate(1, first + n - 1, 0);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    t->StatusUpdate(0, 0, 0);
}

// ---- files ----

ZDobjIndexFile::ZDobjIndexFile(ZDO_dBaseFld* table) : Table(table), ExactKeys(table ? table->ExactMatch : true) {}

ZDobjIndexFile::~ZDobjIndexFile() {
    // Tags still write changed nodes while they are being freed, so they go before the disk file
    // does.
    Tags.FreeAll();
    IndexDisk.reset();
}

// Made on first use and shared by the tags of this file, which is why they set its width before
// each use. Without a table it stays null.
TzdExpUserLink* ZDobjIndexFile::ExpressionLink() {
    if (!Link && Table) Link = MakeTableLink(Table->FieldAccess());
    return Link.get();
}

int ZDobjIndexFile::AddTag(const std::string&, const std::string&, const std::string&, bool, bool) { return 0; }
bool ZDobjIndexFile::DeleteTag(const std::string&) { return false; }
int32_t ZDobjIndexFile::AllocatePage() { return -1; }
int32_t ZDobjIndexFile::ResetAllocation() { return -1; }

bool ZDobjIndexFile::ReadBlock(int64_t position, void* buffer, int32_t count) {
    if (!IndexDisk) return false;
    // Under the read lock nobody changes the file; under our own lock we
    // may be the one changing its size, so the file itself is read.
    const bool mapped = ReadLockDepth > 0 && IndexDisk->LockCount == 0 && View.Read(position, buffer, count);
    const bool ok = mapped || IndexDisk->ReadAt(position, buffer, count) == count;
    if (Table && Table->Encrypted) {
        auto* p = static_cast<uint8_t*>(buffer);
        // Each 512-byte piece is decrypted on its own, just as WriteBlock encrypts it, so a page
        // of several blocks can also be read in parts that begin on a block.
        for (int32_t at = 0; at < count; at += 512)
            CryptBlock(Table->ReadKey, p + at, p + at, static_cast<size_t>(std::min(512, count - at)), false);
    }
    return ok;
}

bool ZDobjIndexFile::WriteBlock(int64_t position, const void* buffer, int32_t count) {
    if (!IndexDisk) return false;
    if (Table && Table->Encrypted) {
        // A copy is encrypted because the caller goes on using its page in plain form.
        std::vector<uint8_t> copy(static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + count);
        for (int32_t at = 0; at < count; at += 512)
            CryptBlock(Table->WriteKey, copy.data() + at, copy.data() + at, static_cast<size_t>(std::min(512, count - at)),
                       true);
        IndexDisk->WriteAt(position, copy.data(), count);
    } else {
        IndexDisk->WriteAt(position, buffer, count);
    }
    return true;
}

void ZDobjIndexFile::RecryptFile() {
    if (!IndexDisk || !Table) return;
    const int64_t size = IndexDisk->GetSize();
    uint8_t page[512];
    // Each block is opened with ReadKey and closed with WriteKey, in the same 512-byte pieces that
    // ReadBlock and WriteBlock use.
    for (int64_t at = 0; at + 512 <= size; at += 512) {
        IndexDisk->ReadAt(at, page, 512);
        CryptBlock(Table->ReadKey, page, page, 512, false);
        CryptBlock(Table->WriteKey, page, page, 512, true);
        IndexDisk->WriteAt(at, page, 512);
    }
}

// Takes the new table name and keeps the index's own extension: index a/old.mdx and table name
// a/new.dbf give a/new.mdx.
bool ZDobjIndexFile::RenameIndex(const std::string& newTableName) {
    if (!IndexDisk) return false;
    std::string ext;
    const std::string& cur = IndexDisk->FileName;
    size_t dot = cur.find_last_of('.');
    size_t slash = cur.find_last_of('/');
    // A dot before the last slash belongs to a directory name and is no extension.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ext = cur.substr(dot);
    std::string n = newTableName;
    dot = n.find_last_of('.');
    slash = n.find_last_of('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) n.erase(dot);
    IndexDisk->Rename(n + ext);
    slash = IndexDisk->FileName.find_last_of('/');
    FileBaseName = slash == std::string::npos ? IndexDisk->FileName : IndexDisk->FileName.substr(slash + 1);
    return true;
}

bool ZDobjIndexFile::UpdateTags(int32_t recordNumber, bool appending) {
    NextPage = -1;
    // Notes a change without stopping there, since the remaining tags need the update as well.
    bool any = false;
    for (ZDobjIndexTag* t : Tags.Items)
        if (t->UpdateForRecord(recordNumber, appending)) any = true;
    return any;
}

// Chooses the lock positions that programs sharing the file have to agree on. An unknown protocol
// is stored but leaves the positions as they were.
void ZDobjIndexFile::SetIndexLockProtocol(uint8_t protocol) {
    IndexLockProtocol = protocol;
    switch (protocol) {
    case Default:
    case FoxLock:
        IndexLockOffset = 0x7FFFFFFE;
        IndexLockBase = 0x40000000;
        break;
    case DB4Lock:
        IndexLockOffset = 0xEFFFFFFF;
        IndexLockBase = 0x40000000;
        break;
    case ClipLock:
        IndexLockOffset = 1000000000;
        IndexLockBase = 1000000000;
        break;
    default: break;
    }
}

// Gives the bytes that stand for the whole index; writers and readers lock the same ones and so
// exclude each other. The DB4 kind takes 2 bytes from 0xEFFFFFFE, the default kind 1 byte from
// 0x7FFFFFFD. The arithmetic is done in 64 bits.
void ZDobjIndexFile::IndexLockRegion(int64_t& offset, int64_t& length) const {
    switch (IndexLockProtocol) {
    case DB4Lock:
        offset = int64_t(IndexLockOffset) - 1;
        length = 2;
        break;
    case ClipLock:
        offset = IndexLockBase;
        length = 1;
        break;
    default:
        offset = int64_t(IndexLockOffset) - 1;
        length = 1;
        break;
    }
}

bool ZDobjIndexFile::LockIndexFile() {
    if (!IndexDisk) return false;
    // A file opened for this program alone needs no lock.
    if (!IndexDisk->Shared) return true;
    // What this object writes may change the file's size: until the next
    // read-lock session, pages come from the file.
    View.Forget();
    int64_t offset, length;
    IndexLockRegion(offset, length);
    if (RetryLock([&] { return IndexDisk->LockRegion(offset, length); })) return true;
    throw EZedirizError(zdFormat("Can not Lock file %s", {FileBaseName}));
}

// Takes the shared lock, or counts one more user if it is already held. False means that nothing
// was taken, because the file is not shared or our own lock already covers it, and then nothing
// must be given back.
bool ZDobjIndexFile::ReadLockIndexFile() {
    if (!IndexDisk || !IndexDisk->Shared || IndexDisk->LockCount > 0) return false;
    if (ReadLockDepth > 0) {
        ++ReadLockDepth;
        return true;
    }
    int64_t offset, length;
    IndexLockRegion(offset, length);
    if (!RetryLock([&] { return IndexDisk->LockRangeShared(uint64_t(offset), uint64_t(length)); }))
        throw EZedirizError(zdFormat("Can not Lock file %s", {FileBaseName}));
    ReadLockDepth = 1;
    ++ReadLockSessions;
    // Both steps come after the lock, when writers can no longer change the file; looking earlier
    // could miss a change made in between.
    View.Refresh(IndexDisk->Handle);
    CheckChanges();
    return true;
}

void ZDobjIndexFile::ReadUnlockIndexFile() {
    // Only the last of the nested users goes on to release the lock.
    if (ReadLockDepth <= 0 || --ReadLockDepth > 0) return;
    // The view goes before the lock does, since afterwards others may change the file's size.
    View.Forget();
    int64_t offset, length;
    IndexLockRegion(offset, length);
    if (IndexDisk) IndexDisk->UnlockRange(uint64_t(offset), uint64_t(length));
}

// Opens or creates the index file and keeps it in IndexDisk; the returned pointer does not pass
// ownership. Null means that the file does not exist and was not to be created.
ZDO_DiskFile* ZDobjIndexFile::OpenIndexDisk(ZDO_dBaseFld* table, const std::string& name, bool overwrite, bool create,
                                            bool shared, bool readWrite, const std::string& defaultExt) {
    std::string n = name;
    while (!n.empty() && n.back() == ' ') n.pop_back();
    while (!n.empty() && n.front() == ' ') n.erase(n.begin());
    n = ForceDefaultExt(n, defaultExt);
    size_t slash = n.find_last_of('/');
    FileBaseName = slash == std::string::npos ? n : n.substr(slash + 1);
    if (table && slash == std::string::npos) {
        // A name without a directory is looked for beside the table.
        const std::string& tf = table->FileName;
        size_t ts = tf.find_last_of('/');
        if (ts != std::string::npos) n = tf.substr(0, ts + 1) + n;
    }
    auto disk = std::make_unique<ZDO_DiskFile>(n, shared, readWrite);
    if (create && (overwrite || !disk->Exists)) {
        // Created for exclusive writing whatever mode was asked for, then closed and opened again
        // if that mode is shared or read-only.
        disk = std::make_unique<ZDO_DiskFile>(n, false, true);
        disk->CreateNew();
        if (shared || !readWrite) {
            disk.reset();
            disk = std::make_unique<ZDO_DiskFile>(n, shared, readWrite);
            disk->Open();
        }
    } else {
        if (!disk->Exists) return nullptr;
        disk->Open();
    }
    IndexDisk = std::move(disk);
    // The open reads headers under the read lock: it must be the region the
    // table's writers lock.
    if (table) SetIndexLockProtocol(table->LockProtocol);
    return IndexDisk.get();
}

void ZDobjIndexFile::MarkProductionIndex() {
    ZDO_dBaseFld* table = Table;
    if (IndexDisk && table && table->ProductionIndex == 0 && table->ReadWrite) {
        std::string asTable = IndexDisk->FileName;
        size_t dot = asTable.find_last_of('.');
        size_t tdot = table->FileName.find_last_of('.');
        if (dot != std::string::npos && tdot != std::string::npos) {
            asTable = asTable.substr(0, dot) + table->FileName.substr(tdot);
            if (CompareStrNoCase(asTable, table->FileName) == 0) {
                table->ProductionIndex = 1;
                table->HeaderDirty = true;
                table->WriteHeader();
            }
        }
    }
}

// Compares names without their directories and without regard to case, so the same name in another
// directory matches too.
bool ZDobjIndexFile::IsFile(const std::string& name) const {
    size_t slash = name.find_last_of('/');
    return CompareStrNoCase(slash == std::string::npos ? name : name.substr(slash + 1), FileBaseName) == 0;
}

// Letter case does not matter; null means that there is no such tag.
ZDobjIndexTag* ZDobjIndexFile::FindTag(const std::string& name) const {
    for (ZDobjIndexTag* t : Tags.Items)
        if (CompareStrNoCase(t->TagName, name) == 0) return t;
    return nullptr;
}

}  // namespace zent::dbf
