// The navigable table: one table file with its open index files, an active
// tag that orders navigation, a filter kept as a set of record numbers, and
// the table-wide operations seek, skip, locate, tag creation, reindex, copy
// and pack. Relative moves follow the active tag and pass over records that
// are hidden (deleted while deleted records are hidden, or outside the
// filter).
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zd6_dbf.h"
#include "zd6_indx.h"
#include "zdExpHandler.h"

namespace zent::dbf {

// The index file object of the kind the file's extension names (.cdx, .mdx,
// .ndx, .ntx), or none for another extension.
std::unique_ptr<ZDobjIndexFile> OpenIndexKind(ZDO_dBaseFld* table, const std::string& path, bool readWrite,
                                              bool shared, bool create, bool overwrite);

class ZDO_dBHandler : public ZDO_dBaseFld {
public:
    static constexpr int MaxIndexFiles = 63;

    ZDO_dBHandler(const std::string& name, const std::string& password, bool readWrite, bool shared);
    ~ZDO_dBHandler() override;

    ZDobjIndexTag* ActiveTag = nullptr;
    std::string ActiveTagName;
    bool ReadAheadAllowed = true;
    bool Found = false;
    bool SoftSeek = false;
    bool PositionValid = false;
    bool PositionLost = false;
    bool FilterRequested = false;
    bool FilterActive = false;
    std::string FilterText;

    // ---- overrides of the table file ----
    bool Rename(const std::string& newName) override;
    void AppendRecord() override;
    bool RecordEvent(uint8_t code, int32_t value) override;
    void GoRecord(int32_t code) override;
    void WriteRecord(int32_t n) override;
    void SetLockProtocol(uint8_t protocol) override;
    bool HasIndexFiles() override { return IndexSlots[0] != nullptr; }

    // ---- navigation ----
    virtual bool Seek(const std::string& key);
    // Record number of the key in the named tag (exact match), without
    // moving; -1 when no open index file has the tag, 0 when not found.
    virtual int32_t KeyRecordInTag(const std::string& tagName, const std::string& key);
    virtual void Skip(int32_t count);
    virtual bool RecordVisible();
    virtual bool LockIndexes();
    void UnlockIndexes();

    void AllowReadAhead(bool allowed);
    void SetReadAhead(bool on);

    void ClearRange();
    // Option bytes: highFirst, lowInclusive, partial (non-zero = on).
    bool SetRange(const std::string& low, const std::string& high, uint8_t highFirst, uint8_t lowInclusive,
                  uint8_t partial);
    // The same with keys of any type (a missing bound is no bound).
    bool SetRange(const TzdVariant* low, const TzdVariant* high, uint8_t highFirst, uint8_t lowInclusive,
                  uint8_t partial);

    void SetFilterExpression(const std::string& expression, bool caseInsensitive, bool partialCompare);
    void SetFilterActive(bool requested);
    void RefreshFilter();
    bool InFilterSet(int32_t n) const { return FilterSet && FilterSet->Contains(n); }
    // The filter set's members in record-number order: the first at or
    // after `from` (-1 when none), and how many there are.
    int32_t NextInFilterSet(int32_t from) const { return FilterSet ? FilterSet->NextMember(from) : -1; }
    int32_t FilterSetCount() const { return FilterSet ? FilterSet->Count() : 0; }

    // ---- index files ----
    int OpenIndexList(const std::string& fileList, const std::string& tagName);
    std::string IndexFilePath(const std::string& fileName) const;
    int FindIndexFile(const std::string& fileName) const;
    ZDobjIndexTag* TagByNumber(int n) const;
    int TagCount() const;
    int OpenIndexFile(const std::string& fileName);
    void CloseIndexFiles();
    int AddIndexFile(std::unique_ptr<ZDobjIndexFile> file);
    ZDobjIndexFile* IndexFileAt(int slot) const {
        return slot >= 1 && slot <= MaxIndexFiles ? IndexSlots[static_cast<size_t>(slot - 1)].get() : nullptr;
    }
    void CreateTag(const std::string& indexFile, const std::string& tagName, const std::string& keyExpression,
                   const std::string& forExpression, uint8_t duplicates, uint8_t order);
    int SelectTag(const std::string& tagName, bool keepPosition);
    void Reindex();

    // ---- copies ----
    void CopyStructure(const std::string& newFile);
    // Copies the records the positioning shows (hidden deleted and
    // filtered records stay behind); memo block numbers are copied as they
    // are when copyMemos is false.
    void CopyFile(const std::string& newFile, const std::string& password, bool copyMemos = true);
    // Removes the deleted records. The packed table and its indexes are
    // built beside the table and renamed over it; until the renames the
    // old files stay untouched.
    void Pack();
    // Sets, changes (or, with an empty text, removes) the table's
    // password. Needs the table opened exclusively. The table, its memo and
    // its open index files are rewritten as copies and swapped in at the end;
    // a failure leaves the table as it was (the error says which password it
    // opens with).
    virtual void SetPassword(const std::string& newPassword);

    bool LocateRecord(const std::string& fieldNames, const std::vector<std::optional<std::string>>& values,
                      bool partial, bool caseInsensitive);

    // Field names a tag's key expression uses, each followed by ";".
    static std::string TagFieldList(ZDobjIndexTag* tag);

    // Long-operation reports: (-1, operation, total), (operation, current,
    // 0), (0, 0, 0).
    void StatusUpdate(int32_t stat1, int32_t stat2, int32_t stat3) override { StatusReport(stat1, stat2, stat3); }
    virtual void StatusReport(int32_t, int32_t, int32_t) {}

    // Test hook: called between the steps of a pack that change files.
    std::function<void(int step)> PackStepHook;
    // Test hook: called between the steps of a password change.
    std::function<void(int step)> PasswordStepHook;

private:
    std::array<std::unique_ptr<ZDobjIndexFile>, MaxIndexFiles> IndexSlots;
    std::unique_ptr<TzdHugeSet> FilterSet;
    std::unique_ptr<TzdExpUserLink> FilterLink;
    std::unique_ptr<TzdExpHandler> FilterExpr;
    int IndexLockDepth = 0;
    std::vector<ZDobjIndexFile*> LockedIndexes;

    void BuildFilterSet();
    bool FilterCandidatesFromTag(std::vector<int32_t>& records);
    int32_t NextFilterMember(int32_t code);

    // A small filter set walked in the active tag's order: its members
    // with their key images, sorted as the tag keeps them, so a step goes
    // straight to the next member instead of walking every key between.
    struct MemberOrder {
        ZDobjIndexTag* Tag = nullptr;
        uint64_t Version = 0;
        uint32_t Generation = 0;
        int32_t Records = -1;
        std::vector<std::pair<std::string, int32_t>> Entries;  // key image, record
        std::vector<std::pair<int32_t, int32_t>> ByRecord;     // record, place in Entries
        bool Built = false;
        bool Usable = false;
    } Members;
    // Raised whenever the filter set, a record's keys or the open tags may
    // have changed: the member order is made again after it.
    uint64_t FilterVersion = 0;
    bool MemberOrderUsable();
    // The record the step `code` (-1 next, -2 prior, -3 first, -4 last,
    // -5 current) reaches in the member order, or 0 past either end.
    int32_t OrderedMemberStep(int32_t code);
    void CopyMemos(ZDO_dBHandler& target);
    // Moves the memos of one raw record (plain) into the target memo file
    // and stores their new block numbers in the record.
    void RecryptMemos(uint8_t* record, std::unique_ptr<ZDobjMemo>& target);
    void ReopenWithPassword(const std::string& password);
};

}  // namespace zent::dbf
