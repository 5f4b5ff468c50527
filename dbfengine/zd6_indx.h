// The generic index layer: index files holding tags, each tag a B-tree of
// key images ordered byte by byte. The tag keeps the path of nodes from the
// root to the current leaf entry in memory, reads nodes on demand and
// writes changed nodes when the path is released. Seeking, moving, ranges,
// inserting, deleting and the upkeep after record writes are done here; the
// file kind supplies the key image, the page format, the tag header and the
// page allocation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zd6_dbf.h"
#include "zdExpHandler.h"

namespace zent::dbf {

class ZDobjIndexFile;
class ZDobjIndexTag;
class TzdSort;

// Reads every record of the tags' table once, in natural order with deleted
// records included, and gives each tag's key image (when its FOR condition
// holds) to the sorter of the same place. The table's record buffer and
// position are as before afterwards.
void SortTableKeys(const std::vector<ZDobjIndexTag*>& tags, const std::vector<TzdSort*>& sorters);

// The number a numeric ('N') or date ('D', its day number) key value stands
// for; false when the value already is an 8-byte stored image.
bool KeyValueNumber(const TzdVariant& value, char keyType, double& v);

// A key with its record number (KeyRecord) and link (KeyLink: the child page
// in an interior entry, the record number in a leaf entry). For seeks the
// KeyLink is the wanted record number, or 0 / -1 for any record.
class ZDobjIndexKeyData : public TzdVariant {
public:
    ZDobjIndexKeyData() = default;
    int32_t KeyRecord = 0;
    int32_t KeyLink = 0;
    void CopyFrom(const ZDobjIndexKeyData& other) {
        Assign(&other);
        KeyRecord = other.KeyRecord;
        KeyLink = other.KeyLink;
    }
    std::unique_ptr<ZDobjIndexKeyData> Clone() const {
        auto c = std::make_unique<ZDobjIndexKeyData>();
        c->CopyFrom(*this);
        return c;
    }
};

// One node of a tag's B-tree in memory: stored key images in key order, with
// their record numbers and links.
class ZDobjIndexKey {
public:
    int32_t Page = 0;
    int32_t LeftPage = -1;
    int32_t RightPage = -1;
    uint8_t NodeKind = 3;  // below 3 interior, 3 and up leaf
    int32_t Cursor = -1;
    bool NodeDirty = false;
    // The node is the last child at every level up to the root (kinds that
    // store each separator once, in the tree above, need to know).
    bool Rightmost = false;
    uint32_t Generation = 0;  // the file's cache generation the entries hold for
    std::vector<std::string> Keys;
    std::vector<int32_t> Records;
    std::vector<int32_t> Links;

    bool IsLeaf() const { return NodeKind >= 3; }
    int Count() const { return static_cast<int>(Keys.size()); }
    void Clear() {
        Keys.clear();
        Records.clear();
        Links.clear();
        Cursor = -1;
    }
    void Insert(int at, std::string_view key, int32_t record, int32_t link);
    void Erase(int at);
};

class ZDobjIndexTag {
public:
    ZDobjIndexTag(ZDobjIndexFile* file, const std::string& name);
    virtual ~ZDobjIndexTag();
    ZDobjIndexTag(const ZDobjIndexTag&) = delete;
    ZDobjIndexTag& operator=(const ZDobjIndexTag&) = delete;

    static constexpr int32_t AfterEqualKeys = 0x7FFFFFFF;

    std::string IndexKind = "UNK";
    std::string TagName;
    std::string KeyExpression;
    std::string ForExpression;
    uint16_t KeyLength = 0;
    int16_t KeyStrWidth = 10;
    uint16_t EntrySize = 0;
    uint16_t MaxKeys = 0;
    std::string RangeLow, RangeHigh;  // stored images; empty = no bound
    int32_t RangePartial = -1;
    bool RangeLowInclusive = false;
    bool RangeHighFirst = false;
    ZDobjIndexFile* IndexFile;
    int32_t HeaderPage = 0;
    bool TagDirty = false;
    int32_t RootPage = 0;
    uint32_t RootGeneration = 0;  // the file's cache generation RootPage was read in
    bool Ascending = true;
    bool Unique = false;
    bool HasFor = false;
    char KeyType = 'C';
    ZDobjIndexKeyData CurrentEntry;
    bool TagBOF = false;
    bool TagEOF = false;
    bool TagChanged = false;
    bool NegateCompare = false;
    bool Descending = false;
    bool Updating = false;
    std::unique_ptr<TzdExpHandler> KeyEvaluator;
    std::unique_ptr<TzdExpHandler> ForEvaluator;

    // ---- operations of the file kind ----
    // Turns an evaluated key into its stored image (in place).
    virtual void KeyImage(TzdVariant& value, bool trim);
    virtual int SetUpTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                         bool ascending, bool unique);
    virtual bool AddKey(ZDobjIndexKeyData& entry);
    virtual int32_t ReadRootPage() { return RootPage; }
    virtual bool ReadNodePage(int32_t page, ZDobjIndexKey& node);
    virtual bool WriteNodePage(ZDobjIndexKey& node);
    virtual bool ReadTagHeader();
    virtual bool WriteTagHeader();
    // Whether a node's entries fit one page, and how many leading entries
    // go to a new left page when they do not.
    virtual bool NodeFits(const ZDobjIndexKey& node) const;
    virtual int SplitPoint(const ZDobjIndexKey& node) const;
    // Set the right (left) neighbour link of a page on disk.
    virtual void SetRightLink(int32_t page, int32_t right);
    virtual void SetLeftLink(int32_t page, int32_t left);
    // The node at `level` lost its last entry's child: the entry before
    // now names its last child.
    virtual void LastChildRemoved(size_t) {}

    virtual void CompileKey();
    virtual void CompileFor();
    // Keys made only of the record's own text fields and DTOS() of its date
    // fields joined by "+", or of one numeric field, are read straight from
    // the record: an index build spends most of its time evaluating keys.
    // The plan gives the same key as the expression; a date it cannot vouch
    // for sends that record through the expression.
    struct KeyPart {
        char Kind;  // 'C' text field, 'S' DTOS of a date field, 'N' numeric field
        int32_t Field, Offset, Length;
    };
    std::vector<KeyPart> KeyPlan;
    std::string PlanText;
    void PlanKey();
    bool PlannedKey(TzdVariant& entry);
    virtual bool EvaluateKey(TzdVariant& entry);
    virtual bool EvaluateFor();

    // ---- generic operations ----
    int32_t TagMove(int32_t code);
    int32_t TagSeek(const ZDobjIndexKeyData& entry);
    int32_t FindKeyKeepPosition(const ZDobjIndexKeyData& entry);
    int32_t SyncToRecord(int32_t recordNumber);
    int FindCurrentAgain();
    bool PathIsStale() const;
    bool UpdateForRecord(int32_t recordNumber, bool appending);
    bool SetTagRange(const TzdVariant* low, bool lowInclusive, const TzdVariant* high, bool highFirst, bool partial);
    bool RangeActive() const { return !RangeLow.empty() || !RangeHigh.empty(); }
    int RangePosition();
    void RangeStep();
    void ResetNodes(int mode);
    void ReleaseNodes();
    // Writes the changed nodes of the cached path, keeping the path.
    void FlushNodes();
    bool HasRoot() const { return !Path.empty(); }

    // ---- the cached path ----
    int SeekInNode(int32_t record, std::string_view key, int prefix);
    bool NodeFirst();
    bool NodeLast();
    bool NodeCurrent();
    bool NodeNext();
    bool NodePrior();
    // Steps of a descending compound tag. Its pages keep keys ascending and
    // equal keys in ascending record order; walked backwards key by key,
    // each run of equal keys is still walked in ascending record order.
    bool DescendingNext();
    bool DescendingPrior();
    int GetCurrent(ZDobjIndexKeyData& entry);
    // Inserts at the leaf cursor (after it with `after`); splits what no
    // longer fits one page and keeps the parents' separators.
    void InsertKey(std::string_view key, int32_t record, bool after);
    // Deletes the leaf entry at the cursor; an emptied node leaves the tree.
    bool DeleteCurrentKey();

    // The stored image of a key value as bytes.
    std::string ImageOf(const TzdVariant& value, bool trim);
    // Byte-wise compare of two images; a proper prefix `a` of `b` gives
    // `prefix`.
    static int CompareImages(std::string_view a, std::string_view b, int prefix);

    // Every node of the tag read through the generic path walk, for checks.
    const std::vector<std::unique_ptr<ZDobjIndexKey>>& CachedPath() const { return Path; }

    // Forget every node read so far (the file changed under us).
    void ForgetNodes() { Known.clear(); }
    // Seeks answered without the read lock, from remembered nodes alone
    // (counted for the tests).
    uint32_t SeeksFromMemory = 0;

protected:
    std::vector<std::unique_ptr<ZDobjIndexKey>> Path;  // Path[0] is the root
    std::vector<std::unique_ptr<ZDobjIndexKey>> Spare;
    // Nodes as last read or written, by page; dropped when the file tells
    // that another program changed it. A node on the path is lent out of
    // here (its entry keeps page 0 meanwhile) and given back when it
    // leaves the path, so walking the tree copies no keys.
    std::unordered_map<int32_t, ZDobjIndexKey> Known;
    uint32_t KnownGeneration = 0;
    void Remember(const ZDobjIndexKey& node);
    ZDobjIndexKey& KnownEntry(int32_t page);
    // Writes a node leaving the path when it changed, gives its entries
    // back to Known while they still hold, and keeps the node for reuse.
    void Retire(std::unique_ptr<ZDobjIndexKey> node);
    void LinkChanged(int32_t page, bool right, int32_t value);

    ZDobjIndexKey* LoadNode(size_t level, int32_t page);
    void DropBelow(size_t level);  // writes and drops the nodes below level
    void WriteNode(ZDobjIndexKey& node);
    int SeekLevel(size_t level, int32_t record, std::string_view key, int prefix);
    void DescendFirst(size_t level);
    void DescendLast(size_t level);
    void CopyLeafToCurrent();
    // The path stands on a leaf entry.
    bool OnLeafEntry() const;
    // Moves to the first (last) entry of the run of keys equal to the one
    // the path stands on.
    void RunStart();
    void RunEnd();
    // The key of the leaf entry the path stands on (OnLeafEntry() holds).
    const std::string& LeafKey() const;
    // Steps up to a few entries towards the run's start (end) over keys
    // equal to `key`; true when it met another key or the tag's edge and
    // stepped back onto the run's first (last) entry, false when the run
    // goes on (the caller seeks its edge).
    bool StepToRunEdge(const std::string& key, bool backwards);
    // From the place where an entry of key `key` stands or stood (the path
    // on the entry after it, or past the end): the next (prior) entry of
    // a descending walk.
    bool DescendingNextFrom(const std::string& key);
    bool DescendingPriorFrom(const std::string& key);
    void UpdateSeparators(size_t level);
    void FixOverflow(size_t level);
    void NewRoot();
    void RemoveEmptyNode(size_t level);
    bool PositionLost = false;
    int32_t SeekUnderLock(const ZDobjIndexKeyData& entry);
};

class ZDobjIndexFile {
public:
    explicit ZDobjIndexFile(ZDO_dBaseFld* table);
    virtual ~ZDobjIndexFile();
    ZDobjIndexFile(const ZDobjIndexFile&) = delete;
    ZDobjIndexFile& operator=(const ZDobjIndexFile&) = delete;

    std::string FileBaseName;
    TzdCollection<ZDobjIndexTag> Tags;
    ZDO_dBaseFld* Table;
    std::unique_ptr<ZDO_DiskFile> IndexDisk;
    bool RecordOrdered = false;
    bool UpperKeys = false;
    int32_t NextPage = -1;
    bool ExactKeys = true;
    bool Opened = false;
    bool Corrupt = false;
    uint8_t IndexLockProtocol = Default;
    uint32_t IndexLockOffset = 0x7FFFFFFE;
    uint32_t IndexLockBase = 0x40000000;
    // Raised whenever the file is found changed by another program; the
    // tags then forget the nodes they remember.
    uint32_t CacheGeneration = 0;
    // Checks (in shared mode) whether another program changed the file.
    virtual void CheckChanges() {}
    // Without taking the lock: whether the file's change marks are still
    // what this object last saw under the lock (or wrote itself). A writer
    // raises them under the lock once its pages are written, so while they
    // stand still the nodes remembered since are a whole, consistent
    // picture of the file and a seek may be answered from them alone.
    // False whenever it cannot tell.
    virtual bool UnchangedSinceLastLook() { return false; }
    // Set while a seek is answered from remembered nodes only: a node that
    // would have to be read from the file ends that attempt.
    bool MemoryOnly = false;
    // The expression link of the table the tags' expressions compile over.
    std::unique_ptr<TzdExpUserLink> Link;

    virtual int AddTag(const std::string& name, const std::string& keyExpression, const std::string& forExpression,
                       bool ascending, bool unique);
    virtual bool DeleteTag(const std::string& name);
    virtual int32_t AllocatePage();
    virtual int32_t ResetAllocation();
    virtual bool ReadBlock(int64_t position, void* buffer, int32_t count);
    virtual bool WriteBlock(int64_t position, const void* buffer, int32_t count);
    virtual void RebuildTags() {}
    virtual bool RenameIndex(const std::string& newTableName);
    virtual bool UpdateTags(int32_t recordNumber, bool appending);
    virtual bool ChangedByOthers() { return false; }
    virtual void SetIndexLockProtocol(uint8_t protocol);
    virtual void RecryptFile();

    ZDO_DiskFile* OpenIndexDisk(ZDO_dBaseFld* table, const std::string& name, bool overwrite, bool create,
                                bool shared, bool readWrite, const std::string& defaultExt);
    bool LockIndexFile();
    bool UnlockIndexFile() { return IndexDisk && IndexDisk->Unlock(); }
    // In shared mode a reader holds the index lock as a read lock while it
    // seeks or steps: a writer changes the pages only under the lock, so
    // the reader never sees a change half done, and it looks at the change
    // counter under the lock to know whether what it remembers still holds.
    // Nests; does nothing while this object holds the index lock itself.
    bool ReadLockIndexFile();
    void ReadUnlockIndexFile();
    int ReadLockDepth = 0;
    uint32_t ReadLockSessions = 0;  // counts the read locks taken afresh
    // Pages read inside a read-lock session come from a mapping of the file
    // when they can: a seek then costs the lock and one look at the size.
    ZDO_FileView View;
    // While this object holds the read lock nobody writes the file, so one
    // look for changes serves the whole session: true when this session
    // has already looked (the first call marks it as looked).
    bool LookedThisSession() {
        if (ReadLockDepth <= 0) return false;
        if (LookedSession == ReadLockSessions) return true;
        LookedSession = ReadLockSessions;
        return false;
    }
    uint32_t LookedSession = 0;
    void IndexLockRegion(int64_t& offset, int64_t& length) const;
    bool IsFile(const std::string& name) const;
    // An index file of the table's own folder and base name is its
    // production index: the table header's flag says so.
    void MarkProductionIndex();
    int TagCount() const { return Tags.Count(); }
    ZDobjIndexTag* FindTag(const std::string& name) const;
    ZDobjIndexTag* TagAt(int i) const { return i >= 0 && i < Tags.Count() ? Tags.Items[static_cast<size_t>(i)] : nullptr; }
    TzdExpUserLink* ExpressionLink();
};

// Holds an index file's read lock for one seek, one step or a whole walk of
// steps (nested holds are counted, so the file is locked and checked for
// changes by other programs once per walk, not once per step).
struct ReadLockScope {
    ZDobjIndexFile* File;
    bool Held;
    explicit ReadLockScope(ZDobjIndexFile* f) : File(f), Held(f && f->ReadLockIndexFile()) {}
    ~ReadLockScope() {
        if (Held) File->ReadUnlockIndexFile();
    }
    ReadLockScope(const ReadLockScope&) = delete;
    ReadLockScope& operator=(const ReadLockScope&) = delete;
};

}  // namespace zent::dbf
