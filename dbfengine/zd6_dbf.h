// One open dBase-family table file (.dbf) and the typed access to its
// fields. Records are read, written and appended here; the table handler
// adds indexes and filters on top.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zd6_disk.h"
#include "zd6_memo.h"
#include "zdFieldAccess.h"

namespace zent::dbf {

class ZDO_dBaseDBF : public ZDO_DiskFile {
public:
    // Opens the table; ".DBF" is added to a name without extension.
    ZDO_dBaseDBF(const std::string& name, const std::string& password, bool readWrite, bool shared);
    ~ZDO_dBaseDBF() override;

    uint8_t HeaderImage[32] = {};
    std::string AliasName;
    bool HeaderDirty = false;
    uint8_t TableState = 1;
    int32_t RecordCount = 0;
    // The record count the header gave when the table was opened. The
    // records are counted from the file size; a header counting more
    // tells that the file was cut short since it was last written.
    int64_t HeaderRecordCount = 0;
    int32_t HeaderLength = 0;
    int32_t RecordLength = 0;
    int32_t FieldCount = 0;
    std::vector<uint8_t> Descriptors;
    int32_t RecNo = 0;
    uint8_t* CurrentRecord = nullptr;
    std::vector<uint8_t> RecordBuffer, SavedRecord, CryptBuffer;
    bool AtEOF = false, AtBOF = true;
    uint8_t TableType = 0;
    bool TableLocked = false;
    uint8_t ProductionIndex = 0, MemoFlag = 0, ContainerFlag = 0;
    uint32_t UpdateStamp = 0;
    bool RecordModified = false;
    bool ShowDeleted = true;
    bool ExactMatch = false;
    bool AutoFlush = false;
    bool Encrypted = false;
    std::string ReadKey, WriteKey;
    uint32_t UserID = 0;
    bool HasMemo = false;
    // Set for a walk over many records: they are read from the file in large
    // blocks. Only a walk sets it (through the table handler, which starts
    // each walk with a fresh block), and any write of this object drops the block.
    bool ReadAheadOn = false;
    uint32_t RecordLockBase = 0x40000000, HeaderLockOffset = 0x7FFFFFFE, TableLockLength = 0x3FFFFFFF;
    uint8_t LockProtocol = Default;
    std::unique_ptr<ZDobjMemo> Memo;

    void Flush() override;
    bool Rename(const std::string& newName) override;
    void WriteAt(int64_t position, const void* buffer, int64_t count) override;
    void Truncate(int64_t newSize) override;
    void StatusUpdate(int32_t, int32_t, int32_t) override {}

    virtual void AppendRecord();
    virtual bool RecordEvent(uint8_t code, int32_t value);
    virtual void GoRecord(int32_t code);
    virtual bool LockHeader();
    virtual bool LockTable();
    virtual bool LockWholeTable();
    virtual bool ReleaseLock();
    virtual bool LockRecord();
    virtual void WriteRecord(int32_t n);
    virtual void SetLockProtocol(uint8_t protocol);
    virtual bool HasIndexFiles() { return false; }

    void RefreshHeader();
    void WriteHeader();
    ZDobjMemo* MemoFile();
    bool LockTableRegion(int64_t offset, int64_t length);
    void SetUserID(uint32_t id) { UserID = id; }
    bool IsDeleted() const { return CurrentRecord && CurrentRecord[0] != ' '; }

    // The byte-range lock of record n under the current protocol; false
    // for a protocol without record locks.
    bool RecordRegion(int32_t n, uint64_t& offset, uint64_t& length);

protected:
    // Takes the header lock for an update unless a lock already held
    // covers it; retried, raises "Can not Lock file %s".
    class HeaderLockGuard;
    class RecordLockGuard;
    bool HeaderCovered();
    bool RecordCovered(int32_t n);
    void ReadRecordImage(int32_t n, uint8_t* into);
    void DropReadAhead() { AheadBlock.clear(); }
    void WriteHeaderUnderLock();
    // Lock record RecNo, read it again, set its flag byte and write it.
    void SetDeletedFlagShared(char flag);
    int32_t TempRecordLock = 0;  // record locked by a write of this object
    int32_t TempHeaderLock = 0;  // nesting of the header lock taken for updates

private:
    void ValidateLayout(int64_t fileSize);
    // Record n as a walk reads it: from the read-ahead block when it is on.
    void ReadWalkedRecord(int32_t n, uint8_t* into);
    std::vector<uint8_t> AheadBlock;  // file bytes from AheadStart
    int64_t AheadStart = 0;
};

struct TzdFieldDesc {
    std::string Name;
    char Type = 'C';
    int32_t Length = 0;
    int32_t Decimals = 0;
    int32_t Offset = 0;
    int32_t Number = 0;
};

class ZDO_dBaseFld : public ZDO_dBaseDBF {
public:
    ZDO_dBaseFld(const std::string& name, const std::string& password, bool readWrite, bool shared);
    ~ZDO_dBaseFld() override;

    std::vector<TzdFieldDesc> Fields;

    // What expressions evaluate against (fields of CurrentRecord).
    TzdFieldAccess& FieldAccess() { return *Access; }

    virtual const TzdFieldDesc& FieldByName(const std::string& name);
    virtual bool BlankRecord();
    virtual int32_t DateByName(const std::string& name);
    virtual int32_t DateByNumber(int n);
    virtual bool PutDateByName(const std::string& name, int32_t jd);
    virtual bool PutDateByNumber(int n, int32_t jd);
    virtual void MarkDeleted();
    virtual std::string TextByName(const std::string& name);
    virtual std::string TextByNumber(int n);
    virtual bool PutTextByName(const std::string& name, const std::string& text);
    virtual bool PutTextByNumber(int n, const std::string& text);
    virtual int FieldDecimals(int n) const;
    virtual int FieldLength(int n) const;
    virtual int FieldOffset(int n) const;
    virtual std::string FieldName(int n) const;
    virtual char FieldType(int n) const;
    virtual bool LogicalByName(const std::string& name);
    virtual bool LogicalByNumber(int n);
    virtual bool PutLogicalByName(const std::string& name, bool v);
    virtual bool PutLogicalByNumber(int n, bool v);
    virtual double NumberByName(const std::string& name);
    virtual double NumberByNumber(int n);
    virtual bool PutNumberByName(const std::string& name, double v);
    virtual bool PutNumberByNumber(int n, double v);
    virtual std::string DisplayByName(const std::string& name);
    virtual std::string DisplayByNumber(int n);
    virtual bool PutValueByName(const std::string& name, const std::string& text);
    virtual bool PutValueByNumber(int n, const std::string& text);
    virtual void MarkUndeleted();

    bool FieldIndex(const std::string& name, int& number) const;
    int FieldNumber(const std::string& name) const;
    const TzdFieldDesc& TypedField(const std::string& name, char wanted);
    std::string GetFieldText(const TzdFieldDesc& f, const uint8_t* record) const;
    void PutFieldText(const TzdFieldDesc& f, const std::string& text, uint8_t* record);
    ZDobjMemo* MemoFor(int n);
    int64_t MemoLength(int n);
    bool ReadMemo(int n, void* buffer, int64_t& length);
    int32_t WriteMemo(int n, const void* buffer, int64_t length);
    std::string MemoTextByNumber(int n);
    // Fills the record block from "NAME1;NAME2" and one value per name (a
    // missing value counts as empty text).
    void StoreFields(uint8_t* record, const std::string& names, const std::vector<std::optional<std::string>>& values);
    static std::string SplitName(const std::string& list, size_t& position);
    // Field n (1-based) or null; whether it holds binary data.
    const TzdFieldDesc* Field(int n) const;
    bool IsBinary(const TzdFieldDesc& f) const;

private:
    std::string FieldRef(const TzdFieldDesc& f) const;  // "TABLE->FIELD"
    void SetDeletedFlag(char flag);
    std::unique_ptr<TzdFieldAccess> Access;
};

// One 32-byte field descriptor of a table being built.
struct TzdFieldBlock {
    uint8_t Bytes[32] = {};
};

// Writes a new, empty table file (and its empty memo file when a memo field
// was added): dBase III and Clipper tables.
class ZDO_DBFBuild : public TzdCollection<TzdFieldBlock> {
public:
    explicit ZDO_DBFBuild(const std::string& fileName);
    ~ZDO_DBFBuild() override;

    bool HasMemoField = false;
    uint8_t PlainVersion = 0x03;
    uint8_t MemoVersion = 0x83;
    std::unique_ptr<ZDO_DiskFile> TableFile;
    std::unique_ptr<ZDO_DiskFile> MemoDisk;
    uint8_t NewHeader[32] = {};
    std::string TableFileName;
    int32_t BuildRecordLength = 1;
    std::string TableBaseName;

    virtual void BuildTable();
    // Type letters, lengths and duplicate names are taken as given; an
    // empty name adds nothing.
    virtual void AddField(const std::string& name, const std::string& type, int32_t length, int32_t decimals);
    virtual void WriteTableHeader();
    // The memo file of the table's kind, chosen by MemoVersion so that a
    // build run from the destructor still writes the right one.
    virtual void CreateMemoFile();

protected:
    std::string MemoName(const std::string& ext) const;
    void WriteMemoImage(const std::string& ext, const std::vector<uint8_t>& image);
    bool Built = false;
};

// dBase IV tables (memo version 0x8B, dBase IV memo file).
class ZDO_DB4Build : public ZDO_DBFBuild {
public:
    explicit ZDO_DB4Build(const std::string& fileName) : ZDO_DBFBuild(fileName) { MemoVersion = 0x8B; }
};

// FoxPro 2 tables (memo version 0xF5, .fpt memo file).
class ZDO_DBFoxBuild : public ZDO_DBFBuild {
public:
    explicit ZDO_DBFoxBuild(const std::string& fileName) : ZDO_DBFBuild(fileName) { MemoVersion = 0xF5; }
};

}  // namespace zent::dbf
