// The dataset through which the logbook reads and writes its tables: a
// cursor over one table handler with typed field values, bookmarks,
// editing, filters, ranges, seek and locate, and the index, pack and
// reindex operations; beside it the table creator, the blob stream of memo
// fields and the folder aliases of "zediriz.cfg".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zd6_dbsy.h"

namespace zent::dbf {

// Failures the dataset itself reports (the engine's pass through).
class EDatabaseError : public EZedirizError {
public:
    using EZedirizError::EZedirizError;
};

enum class TFieldType { Unknown, String, Date, Smallint, Integer, Largeint, Float, Boolean, Memo, Blob, DateTime, Currency };
enum class TzdIntFields { asInteger, asLargeInt, asFloat };
// CalcFields: the calculated fields of a record are being computed.
enum class TDataSetState { Inactive, Browse, Edit, Insert, CalcFields };
// What an error event asks for: raise the error, abort quietly (EAbort) or
// try the operation again.
enum class TDataAction { Fail, Abort, Retry };

// The quiet failure of an operation that an error event aborted.
class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error("Operation aborted") {}
};

struct TZedirizFieldDef {
    std::string Name;
    char Letter = 'C';
    int Length = 0;
    int Decimals = 0;
    int Number = 0;  // 1-based field number in the table, 0 for a calculated field
    TFieldType Type = TFieldType::Unknown;
    bool Calculated = false;  // computed by OnCalcFields, not stored
};

// One index tag as the dataset describes it: a tag whose key expression
// calls a function has the expression; any other names its fields
// ("CALL;BAND").
struct TIndexDef {
    std::string Name;
    std::string Fields;
    std::string Expression;
    bool IsExpression = false;
};

// A date as year, month, day.
struct TDateValue {
    int Year = 0, Month = 0, Day = 0;
    bool operator==(const TDateValue&) const = default;
};

// A field's value: null, text, integer, number, logical or date.
using TFieldValue = std::variant<std::monostate, std::string, int64_t, double, bool, TDateValue>;

// The record number as 10 right-aligned digits and a zero byte.
using TBookmark = std::string;

struct TFilterOptions {
    bool CaseInsensitive = false;
    bool NoPartialCompare = false;
};
struct TLocateOptions {
    bool CaseInsensitive = false;
    bool PartialKey = false;
};

class TZedirizDataSet;

// The handler a dataset owns: it asks the dataset's record filter before
// its own filter set, and passes status reports on.
class DBFObject : public ZDO_dBHandler {
public:
    DBFObject(TZedirizDataSet* owner, const std::string& name, const std::string& password, bool readWrite,
              bool shared);
    TZedirizDataSet* Owner;
    bool RecordVisible() override;
    void StatusReport(int32_t stat1, int32_t stat2, int32_t stat3) override;
    // The stored image of record n, without moving.
    void ReadImage(int32_t n, uint8_t* into) { ReadRecordImage(n, into); }
};

class TZedirizDataSet {
public:
    TZedirizDataSet() = default;
    virtual ~TZedirizDataSet();
    TZedirizDataSet(const TZedirizDataSet&) = delete;
    TZedirizDataSet& operator=(const TZedirizDataSet&) = delete;

    // ---- properties ----
    const std::string& TableName() const { return FTableName; }
    void SetTableName(const std::string& name);  // closed only
    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& name);  // closed only
    std::string EncryptionKey;                       // used at open
    bool Exclusive = false;                          // used at open
    bool ReadOnly = false;                           // used at open
    bool TranslateASCII = true;
    bool ExactCount = false;
    TzdIntFields LargeIntegerAs = TzdIntFields::asInteger;
    bool UseDeleted() const { return FUseDeleted; }
    void SetUseDeleted(bool show);
    bool AutoFlush() const { return FAutoFlush; }
    void SetAutoFlush(bool on);
    uint8_t LockProtocol() const { return FLockProtocol; }
    void SetLockProtocol(uint8_t protocol);
    const std::vector<std::string>& IndexFiles() const { return FIndexFiles; }
    void SetIndexFiles(const std::vector<std::string>& files);
    const std::string& IndexName() const { return FIndexName; }
    void SetIndexName(const std::string& tag);
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& text);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool on);
    TFilterOptions FilterOptions() const { return FFilterOptions; }
    void SetFilterOptions(TFilterOptions options);

    // Reads "Zediriz Version 6.96 (30 January 2005)"; writing is ignored.
    std::string About() const { return "Zediriz Version 6.96 (30 January 2005)"; }
    void SetAbout(const std::string&) {}

    // Events.
    std::function<void(int32_t, int32_t, int32_t)> OnStatus;
    // Computes the calculated fields of the record in hand (the dataset is
    // in the CalcFields state: those fields may be set, data fields read).
    std::function<void(TZedirizDataSet&)> OnCalcFields;
    // Recompute calculated fields on every field change while editing
    // (otherwise only when a record is read).
    bool AutoCalcFields = true;
    // A new record was started (Insert); values set here are defaults and
    // do not by themselves make the record worth posting.
    std::function<void(TZedirizDataSet&)> OnNewRecord;
    // Asked when posting, starting an edit or deleting fails; the action
    // starts as Fail.
    using TDataSetErrorEvent = std::function<void(TZedirizDataSet&, const EZedirizError&, TDataAction&)>;
    TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
    // Asked for each record before the filter expression; false hides it.
    std::function<bool(TZedirizDataSet&)> OnFilterRecord;
    // Whatever a view shows may have changed: order, filter, records.
    std::vector<std::function<void()>> DataChangedListeners;

    // ---- open and close ----
    void Open();
    void Close();
    bool Active() const { return Handler != nullptr; }
    // Table directory: the alias's folder, the named folder, or empty;
    // ends with "/" when not empty.
    std::string TableDirectory() const;
    DBFObject* TableHandler() const { return Handler.get(); }

    // ---- fields ----
    // Data fields first, then the calculated fields added while closed.
    const std::vector<TZedirizFieldDef>& FieldDefs() const { return FFieldDefs; }
    void AddCalcField(const std::string& name, TFieldType type, int size = 0);  // closed only
    int FieldIndex(const std::string& name) const;  // -1 when none
    TFieldValue FieldValue(int index) const;
    TFieldValue FieldValue(const std::string& name) const { return FieldValue(CheckedIndex(name)); }
    void SetFieldValue(int index, const TFieldValue& value);
    void SetFieldValue(const std::string& name, const TFieldValue& value) { SetFieldValue(CheckedIndex(name), value); }
    // The value as text for display (trimmed; dates "mm/dd/yyyy").
    std::string FieldText(int index) const;
    // Field values of record n (as FieldValue, read without moving).
    std::vector<TFieldValue> RecordValues(int32_t n) const;
    // The display texts of record n, read without moving.
    std::vector<std::string> RecordTexts(int32_t n) const;
    bool RecordDeleted(int32_t n) const;

    // ---- navigation ----
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int n);
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    bool IsEmpty() const;
    int32_t RecNo() const;
    void SetRecNo(int32_t n);
    int32_t RecordCount();
    bool IsSequenced() const;
    TDataSetState State() const { return FState; }

    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);
    bool BookmarkValid(const TBookmark& bookmark) const;
    static int CompareBookmarks(const TBookmark& a, const TBookmark& b);
    static TBookmark MakeBookmark(int32_t n);

    // ---- editing ----
    void Edit();
    void Insert();
    void Append() { Insert(); }
    void Post();
    void Cancel();
    void Delete();
    virtual void RecallRecord();
    void Refresh();
    bool CanModify() const { return !ReadOnly; }

    // ---- searching ----
    bool Locate(const std::string& keyFields, const std::vector<TFieldValue>& keyValues, TLocateOptions options);
    std::vector<TFieldValue> Lookup(const std::string& keyFields, const std::vector<TFieldValue>& keyValues,
                                    const std::string& resultFields);
    bool SeekKey(const std::string& key, bool exact, bool softSeek);
    void SetKeyRange(const std::string& low, const std::string& high);
    void ApplyKeyRange(const std::string& low, const std::string& high, uint8_t a, uint8_t b, uint8_t c);

    // ---- master link ----
    // The detail shows only the records whose active-tag key equals the
    // key built from the master's current MasterFields ("CALL;BAND").
    TZedirizDataSet* MasterSource() const { return FMaster; }
    void SetMasterSource(TZedirizDataSet* master);
    const std::string& MasterFields() const { return FMasterFields; }
    void SetMasterFields(const std::string& fields);
    // The key of the master's current record ("\x01" while it inserts).
    std::string MasterKey();

    // ---- indexes and upkeep ----
    // Name and fields (or expression) of every open tag.
    const std::vector<TIndexDef>& IndexDefs();
    void UpdateIndexDefs();
    void OpenIndexFiles(const std::string& fileList, const std::string& tag);
    void SelectIndexTag(const std::string& tag);
    void RebuildIndexes();
    void CreateIndexTag(const std::string& indexFile, const std::string& tag, const std::string& keyExpression,
                        const std::string& forExpression, uint8_t duplicates, uint8_t order);
    void PackTable();
    int IndexTagCount() const;
    std::string IndexTagName(int n) const;
    std::string IndexTagExpression(int n) const;
    bool Busy() const { return FBusy; }

    // Text of a string field translated as the dataset reads and writes
    // it (OEM on disk, ANSI in memory when TranslateASCII).
    std::string ToMemory(const std::string& stored) const;
    std::string ToStored(const std::string& text) const;

private:
    friend class DBFObject;
    friend class THCBlobStream;
    std::string FTableName, FDatabaseName, FIndexName, FFilter;
    std::vector<std::string> FIndexFiles;
    bool FUseDeleted = false, FAutoFlush = false, FFiltered = false, FBusy = false;
    uint8_t FLockProtocol = Default;
    TFilterOptions FFilterOptions;
    std::unique_ptr<DBFObject> Handler;
    std::vector<TZedirizFieldDef> FFieldDefs;
    TDataSetState FState = TDataSetState::Inactive;
    bool FBof = true, FEof = true;
    int32_t FCurrent = 0;     // record the cursor stands on, 0 when none
    int32_t FBeforeInsert = 0;
    bool FInFilterEvent = false;
    bool FModified = false;
    // Master link.
    TZedirizDataSet* FMaster = nullptr;
    std::string FMasterFields;
    std::vector<TZedirizDataSet*> FDetails;
    int FQuietDetails = 0;  // no detail follows while positive
    // Index definitions, built again when out of date.
    std::vector<TIndexDef> FIndexDefs;
    bool FIndexDefsValid = false;
    // Calculated fields: their definitions, the values of the record in
    // hand and what they were computed for.
    std::vector<TZedirizFieldDef> FCalcDefs;
    size_t FDataFields = 0;
    std::vector<TFieldValue> FCalcValues;
    std::vector<TFieldValue>* FCalcTarget = nullptr;
    bool FCalcValid = false;
    int32_t FCalcFor = 0;
    TDataSetState FCalcState = TDataSetState::Inactive;
    int32_t FCalcRecNo = 0;

    void CheckActive() const;
    void CheckBrowse();       // leaves edit mode by posting what changed
    int CheckedIndex(const std::string& name) const;
    void Settle(bool forward);  // cursor from the handler after a move
    void GoEnd(bool last);      // First and Last
    void Step(bool forward);    // Next and Prior
    // Applies the filter when asked, then goes to the first record shown;
    // the move and the notification happen even when the filter is refused.
    void Refilter(bool apply);
    // Marks the current record deleted or recalled (deleted records shown
    // meanwhile); a refusal by the table raises `refusal`.
    void SetDeletedMark(bool deleted, const char* refusal);
    void StandOn(int32_t n);    // handler to record n again
    void OpenIndexList(bool changedWhileOpen);
    void ActivateTag(const std::string& name, bool returnToRecord);
    void ApplyFilter();
    void NotifyChanged();
    void FieldsFromTable();
    TFieldValue ValueFrom(const TZedirizFieldDef& d) const;
    // Master link: the detail datasets follow a move of this one.
    void NotifyDetails();
    void MasterChanged();
    void ApplyMasterRange(bool move);
    bool MasterKeyValue(TzdVariant& key, std::string* covered);
    // Calculated fields.
    void EnsureCalcFields() const;
    void ComputeCalcFields(std::vector<TFieldValue>& into, int32_t recno) const;
    void InvalidateCalcFields() { FCalcValid = false; }
    TFieldValue CalcValue(size_t slot) const;
    // Runs op; on an engine error asks the event (fail, abort or retry).
    void CheckOperation(const std::function<void()>& op, const TDataSetErrorEvent& event);
};

// Builds a new table from "NAME;T;LEN;DEC" lines and opens it.
class TCreateZedirizDataSet {
public:
    enum class TzdDBFTypes { Clipper, DBaseIII, DBaseIV, FoxPro2 };
    std::vector<std::string> CreateFields;
    TZedirizDataSet* DBFTable = nullptr;
    TzdDBFTypes DBFType = TzdDBFTypes::DBaseIV;
    bool AutoOverwrite = false;
    // Asked "Table exists.  Do you want to overwrite?" when the file exists
    // and AutoOverwrite is off; false (Cancel) keeps the file. Without an
    // answerer the file is kept.
    std::function<bool(const std::string& question)> ConfirmOverwrite;

    bool CreateTable();
};

// A memo or blob field's content as a stream: read from the memo file when
// made, written back when destroyed while the dataset edits or inserts.
class THCBlobStream {
public:
    enum class Mode { Read, Write, ReadWrite };
    THCBlobStream(TZedirizDataSet& dataset, int fieldIndex, Mode mode);
    ~THCBlobStream();
    THCBlobStream(const THCBlobStream&) = delete;
    THCBlobStream& operator=(const THCBlobStream&) = delete;

    int64_t Read(void* buffer, int64_t count);
    int64_t Write(const void* buffer, int64_t count);
    enum class Origin { Beginning, Current, End };
    int64_t Seek(int64_t offset, Origin origin);
    int64_t Size() const { return static_cast<int64_t>(Data.size()); }
    // Writes the content now (what destruction would do); done once.
    void Commit();

private:
    TZedirizDataSet& DataSet;
    int Field;
    std::vector<uint8_t> Data;
    int64_t Position = 0;
    bool Modified = false;
    bool Committed = false;
};

// NAME=FOLDER lines; the first entry is "Default Directory".
std::vector<std::string>& AliasList();
// Reads section "Alias" of "zediriz.cfg" in the engine's configuration
// folder (or the given file) into the alias list; a missing file adds
// nothing.
void LoadAliasConfig(const std::string& file = {});
// The folder of an alias, or nothing when the name is no alias.
std::optional<std::string> AliasFolder(const std::string& name);

}  // namespace zent::dbf
