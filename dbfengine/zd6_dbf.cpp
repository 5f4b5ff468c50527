/*
 * Opens an xBase table file, checks its layout, and reads, appends and overwrites its fixed-length
 * records while other programs may share the file. GoRecord loads a record into CurrentRecord and
 * keeps a copy in SavedRecord; WriteRecord stores it back or hands over to AppendRecord. Changes
 * mark the header dirty, and it is written later under the header lock, or once a table lock is
 * released. Two guard classes take short byte-range locks unless a lock already held covers them,
 * and the lock protocol decides where those bytes lie.
 */
#include "zd6_dbf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <sys/time.h>
#include <unistd.h>

#include "zd6_date.h"
#include "zd6_tool.h"

namespace zent::dbf {

namespace {
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The top byte is widened to unsigned before the shift, as shifting it as an int could run into
// the sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
void putLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
bool knownVersion(uint8_t v) { return v == 0x03 || v == 0x30 || v == 0x83 || v == 0x8B || v == 0xF5; }
}  // namespace

// ---- lock guards ----

class ZDO_dBaseDBF::HeaderLockGuard {
public:
    // Takes the one-byte header lock only if the table is shared and no held lock covers it. A
    // guard made inside another just raises the counter, so the lock goes when the outermost guard
    // ends. When locking fails the constructor throws, the destructor does not run, and nothing is
    // unlocked that was never obtained.
    explicit HeaderLockGuard(ZDO_dBaseDBF& t) : t_(t) {
        if (!t.Shared || t.HeaderCovered() || t.TempHeaderLock > 0) {
            if (t.TempHeaderLock > 0) {
                ++t.TempHeaderLock;
                nested_ = true;
            }
            return;
        }
        if (!RetryLock([&] { return t.LockRange(t.HeaderLockOffset, 1); }))
            throw EZedirizError(zdFormat("Can not Lock file %s", {t.FileName}));
        t.TempHeaderLock = 1;
        held_ = true;
    }
    ~HeaderLockGuard() {
        if (nested_) --t_.TempHeaderLock;
        if (held_) {
            t_.UnlockRange(t_.HeaderLockOffset, 1);
            t_.TempHeaderLock = 0;
        }
    }

private:
    ZDO_dBaseDBF& t_;
    bool held_ = false, nested_ = false;
};

class ZDO_dBaseDBF::RecordLockGuard {
public:
    RecordLockGuard(ZDO_dBaseDBF& t, int32_t n) : t_(t) {
        // A guard for a record that is already locked here stays passive and leaves the release to
        // the outer one. SetDeletedFlagShared relies on this when it calls WriteRecord with its
        // own lock in place.
        if (!t.Shared || t.RecordCovered(n) || t.TempRecordLock == n) return;
        if (!t.RecordRegion(n, off_, len_)) return;  // a protocol without record locks
        if (!RetryLock([&] { return t.LockRange(off_, len_); }))
            throw EZedirizError("Record is locked by another user");
        t.TempRecordLock = n;
        held_ = true;
    }
    ~RecordLockGuard() {
        if (held_) {
            t_.UnlockRange(off_, len_);
            t_.TempRecordLock = 0;
        }
    }

private:
    ZDO_dBaseDBF& t_;
    // The range is kept from the time of locking, so exactly the same bytes are released even if
    // RecordRegion would now compute others.
    uint64_t off_ = 0, len_ = 0;
    bool held_ = false;
};

// ---- opening ----

ZDO_dBaseDBF::ZDO_dBaseDBF(const std::string& name, const std::string& password, bool readWrite, bool shared)
    : ZDO_DiskFile(ForceDefaultExt(name, ".DBF"), shared, readWrite) {
    if (!Exists) Fail("File %s could not be found");
    ReadKey = WriteKey = password;
    AliasName = UpperStr(BareFileName(name));
    SetLockProtocol(Default);
    Open();
    TableLocked = false;
    if (ReadAt(0, HeaderImage, 32) < 32) Fail("Error on Read of file %s");
    if (!knownVersion(HeaderImage[0])) Fail("Table Header for %s is invalid");
    TableType = HeaderImage[0];
    HeaderLength = le16(HeaderImage + 8);
    RecordLength = le16(HeaderImage + 10);
    // The three flags keep their bit positions in byte 28, so WriteHeader can join them again with
    // a plain OR.
    ProductionIndex = HeaderImage[28] & 1;
    MemoFlag = HeaderImage[28] & 2;
    ContainerFlag = HeaderImage[28] & 4;
    UpdateStamp = le32(HeaderImage + 16);
    Encrypted = HeaderImage[15] != 0;
    // Password and encryption flag must agree in both directions; a password for a plain table is
    // refused too.
    if (Encrypted && password.empty())
        throw EZedirizEncryption(zdFormat("No Password for encrypted file %s", {FileName}));
    if (!Encrypted && !password.empty())
        throw EZedirizEncryption(zdFormat("A Password is included for unencrypted file %s", {FileName}));
    // This must come before ValidateLayout, which may still switch HasMemo on but never off.
    HasMemo = TableType == 0x83 || TableType == 0x8B || TableType == 0xF5 || (TableType == 0x30 && MemoFlag);
    RecNo = 0;
    AtEOF = false;
    AtBOF = true;
    const int64_t size = GetSize();
    // Must precede the division below, as it rejects a RecordLength under 2, including zero.
    ValidateLayout(size);
    // The count comes from the file size, not from the header. With a header of 97 bytes, records
    // of 20 and a size of 158, 61 / 20 gives 3; the spare byte is the 0x1A end mark.
    RecordCount = static_cast<int32_t>((size - HeaderLength) / RecordLength);
    HeaderRecordCount = le32(HeaderImage + 4);
    // One byte more than a record, for the end mark that follows the last record in the file.
    RecordBuffer.assign(static_cast<size_t>(RecordLength) + 1, ' ');
    RecordBuffer.back() = 0x1A;
    SavedRecord.assign(static_cast<size_t>(RecordLength) + 1, ' ');
    CryptBuffer.assign(static_cast<size_t>(RecordLength) + 1, ' ');
    CurrentRecord = RecordBuffer.data();
    RefreshHeader();
    RecordEvent(2, 0);
}

// A damaged or crafted header must not make us read outside the file or
// the record: the layout is checked before anything else uses it.
void ZDO_dBaseDBF::ValidateLayout(int64_t fileSize) {
    const int32_t backLink = TableType == 0x30 ? 263 : 0;
    // Takes off the 32 fixed bytes and the terminator, and for type 0x30 another 263 bytes. The
    // smallest accepted header is therefore 65 bytes, or 328 for type 0x30, with room for one
    // 32-byte descriptor.
    const int32_t area = HeaderLength - 33 - backLink;
    if (HeaderLength > fileSize || area < 32 || RecordLength < 2) Fail("Table Header for %s is invalid");
    Descriptors.assign(static_cast<size_t>(area), 0);
    if (ReadAt(32, Descriptors.data(), area) < area) Fail("Error on Read of file %s");
    if (Encrypted) CryptBlock(ReadKey, Descriptors.data(), Descriptors.data(), Descriptors.size(), false);
    // Fields run to the end of the area or to the 0x0D terminator.
    int32_t n = 0;
    while ((n + 1) * 32 <= area && Descriptors[static_cast<size_t>(n) * 32] != 0x0D) ++n;
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* d = Descriptors.data() + i * 32;
        const char type = static_cast<char>(d[11]);
        int32_t len = d[16];
        // Character fields use byte 17 as the high byte of their length, so 44 and 1 mean 44 + 256
        // = 300. For other types that byte does not count towards the length.
        if (type == 'C') len += 256 * d[17];
        sum += len;
    }
    // The extra 1 is the deletion flag in front of the fields. A wrong password turns the
    // descriptors into noise whose lengths hardly ever add up, so this test comes before the
    // general one, which would blame the header. Plain tables may have records longer than their
    // fields.
    if (Encrypted && 1 + sum != RecordLength)
        throw EZedirizEncryption(zdFormat("Invalid password for file %s", {FileName}));
    if (n < 1 || 1 + sum > RecordLength) Fail("Table Header for %s is invalid");
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* d = Descriptors.data() + i * 32;
        const char type = static_cast<char>(d[11]);
        int32_t len = d[16];
        if (type == 'C') len += 256 * d[17];
        if (len < 1) Fail("Table Header for %s is invalid");
        // These types of a 0x30 table hold binary values of 4 or 8 bytes, so a shorter field would
        // let a value reach past its end.
        if (TableType == 0x30) {
            if ((type == 'I' || type == 'M' || type == 'G') && len < 4) Fail("Table Header for %s is invalid");
            if ((type == 'B' || type == 'T' || type == 'Y') && len < 8) Fail("Table Header for %s is invalid");
        }
    }
    FieldCount = n;
    // Some writers leave the memo flag of a visual table clear although
    // it has memo fields; their memo file is attached all the same.
    if (TableType == 0x30)
        for (int32_t i = 0; i < n; ++i) {
            const char type = static_cast<char>(Descriptors[static_cast<size_t>(i) * 32 + 11]);
            if (type == 'M' || type == 'G') HasMemo = true;
        }
}

ZDO_dBaseDBF::~ZDO_dBaseDBF() {
    try {
        if (HeaderDirty && ReadWrite && !Closed) {
            // Both header writers return early while TableLocked is set, so it is cleared to let
            // the last pending change out. Exceptions are swallowed because one leaving a
            // destructor would end the program.
            TableLocked = false;
            WriteHeaderUnderLock();
        }
    } catch (...) {
    }
    // The memo object was given a pointer to this table, so it goes while the table's members
    // still exist.
    Memo.reset();
}

// ---- header ----

void ZDO_dBaseDBF::RefreshHeader() {
    // Nobody else can change a table opened exclusively, so its values in memory stay valid.
    if (!Shared || Closed) return;
    uint8_t img[32];
    if (ReadAt(0, img, 32) < 32) Fail("Error on Read of file %s");
    std::memcpy(HeaderImage, img, 32);
    int64_t count = (GetSize() - HeaderLength) / RecordLength;
    // A file cut shorter than its header would give a negative count, which becomes 0.
    RecordCount = static_cast<int32_t>(std::clamp<int64_t>(count, 0, 0x7FFFFFFF));
    UpdateStamp = le32(HeaderImage + 16);
}

void ZDO_dBaseDBF::WriteHeader() {
    // Under a table lock the write is put off: HeaderDirty stays set and ReleaseLock writes once
    // at the end.
    if (!ReadWrite || !HeaderDirty || TableLocked || Closed) return;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    time_t secs = tv.tv_sec;
    localtime_r(&secs, &tm);
    // Packs the time of day into one number, with 10 bits for milliseconds and 6 each for seconds
    // and minutes. 13:05:09.250 gives ((13 * 64 + 5) * 64 + 9) * 1024 + 250 = 54863098.
    UpdateStamp = static_cast<uint32_t>(((tm.tm_hour * 64 + tm.tm_min) * 64 + tm.tm_sec) * 1024 + tv.tv_usec / 1000);
    HeaderImage[1] = static_cast<uint8_t>((tm.tm_year + 1900) % 100);
    HeaderImage[2] = static_cast<uint8_t>(tm.tm_mon + 1);
    HeaderImage[3] = static_cast<uint8_t>(tm.tm_mday);
    putLe32(HeaderImage + 4, static_cast<uint32_t>(RecordCount));
    HeaderImage[28] = static_cast<uint8_t>(ProductionIndex | MemoFlag | ContainerFlag);
    putLe32(HeaderImage + 16, UpdateStamp);
    HeaderImage[15] = Encrypted ? 1 : 0;
    putLe32(HeaderImage + 20, UserID);
    WriteAt(0, HeaderImage, 32);
    HeaderDirty = false;
}

// The header of a shared table is only written under the header lock, with
// the count re-read, so a stale count never overwrites another's append.
void ZDO_dBaseDBF::WriteHeaderUnderLock() {
    if (!ReadWrite || !HeaderDirty || TableLocked) return;
    HeaderLockGuard guard(*this);
    RefreshHeader();
    WriteHeader();
}

// Creates the memo object on first use and keeps it for the table's lifetime. The result is null
// for type 0x03 and for a 0x30 table without memo fields, so callers must check it.
ZDobjMemo* ZDO_dBaseDBF::MemoFile() {
    if (!Memo) {
        switch (TableType) {
        case 0x83: Memo = std::make_unique<ZDobjMemo>(this, TableType, Shared, ReadWrite, ReadKey, FileName); break;
        case 0x8B: Memo = std::make_unique<ZDobjMemo4>(this, TableType, Shared, ReadWrite, ReadKey, FileName); break;
        case 0xF5: Memo = std::make_unique<ZDobjFXMemo20>(this, TableType, Shared, ReadWrite, ReadKey, FileName); break;
        case 0x30:
            if (HasMemo)
                Memo = std::make_unique<ZDobjFXMemo20>(this, TableType, Shared, ReadWrite, ReadKey, FileName);
            break;
        default: break;
        }
        if (Memo) {
            Memo->SetLockProtocol(LockProtocol);
            Memo->Encrypted = Encrypted && !ReadKey.empty();
            Memo->ReadKey = ReadKey;
            Memo->WriteKey = WriteKey;
        }
    }
    return Memo.get();
}

void ZDO_dBaseDBF::Flush() {
    ZDO_DiskFile::Flush();
    if (Memo) Memo->Flush();
    RecordEvent(8, RecNo);
}

bool ZDO_dBaseDBF::Rename(const std::string& newName) {
    // The memo file is found through FileName, so it has to be opened before the table takes its
    // new name.
    if (HasMemo) MemoFile();
    ZDO_DiskFile::Rename(newName);
    if (Memo) Memo->RenameMemo(FileName);
    return true;
}

// The calls here use 2 after opening, 4 and 6 around a read, 5 and 7 around a write, and 8 after a
// flush. Only 6 and 7 change anything: the buffer then matches the file, so the modified mark goes
// and any state but 5 returns to 1.
bool ZDO_dBaseDBF::RecordEvent(uint8_t code, int32_t) {
    if (code == 6 || code == 7) {
        RecordModified = false;
        if (TableState != 5) TableState = 1;
    }
    return true;
}

// ---- records ----

void ZDO_dBaseDBF::ReadRecordImage(int32_t n, uint8_t* into) {
    // Record numbers start at 1, so record 3 with a 97-byte header and 20-byte records lies at 97
    // + 2 * 20 = 137. The 64-bit product keeps large tables from overflowing.
    if (ReadAt(HeaderLength + int64_t(n - 1) * RecordLength, into, RecordLength) < RecordLength)
        Fail("Error on Read of file %s");
    if (Encrypted) CryptBlock(ReadKey, into, into, static_cast<size_t>(RecordLength), false);
}

void ZDO_dBaseDBF::ReadWalkedRecord(int32_t n, uint8_t* into) {
    if (!ReadAheadOn) {
        ReadRecordImage(n, into);
        return;
    }
    constexpr int64_t kBlockBytes = 64 * 1024;
    const int64_t at = HeaderLength + int64_t(n - 1) * RecordLength;
    // The whole record must lie inside the block. With 100-byte records a full 64 KB block serves
    // 655 of them; the next one straddles its end and starts a new block.
    auto held = [&] { return at >= AheadStart && at + RecordLength <= AheadStart + int64_t(AheadBlock.size()); };
    if (!held()) {
        AheadBlock.resize(static_cast<size_t>(std::max<int64_t>(kBlockBytes, RecordLength)));
        const int64_t got = ReadAt(at, AheadBlock.data(), int64_t(AheadBlock.size()));
        // Near the end of the file fewer bytes arrive; shrinking the block makes the second held()
        // test fail if the record is incomplete.
        AheadBlock.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
        AheadStart = at;
        if (!held()) {
            DropReadAhead();
            Fail("Error on Read of file %s");
        }
    }
    // The block keeps the bytes as they are in the file; only the caller's copy is decrypted.
    std::memcpy(into, AheadBlock.data() + (at - AheadStart), static_cast<size_t>(RecordLength));
    if (Encrypted) CryptBlock(ReadKey, into, into, static_cast<size_t>(RecordLength), false);
}

void ZDO_dBaseDBF::WriteAt(int64_t position, const void* buffer, int64_t count) {
    // The read-ahead block may cover the bytes being written, so it is dropped first, and even a
    // failed write leaves no stale copy behind.
    DropReadAhead();
    ZDO_DiskFile::WriteAt(position, buffer, count);
}

void ZDO_dBaseDBF::Truncate(int64_t newSize) {
    DropReadAhead();
    ZDO_DiskFile::Truncate(newSize);
}

// Moves by code: a positive number goes to that record, -5 rereads the current one, -4 and -3 go
// to the last and first, -2 and -1 to the previous and next. At either end only AtBOF or AtEOF
// changes, while RecNo and the buffer stay on the old record.
void ZDO_dBaseDBF::GoRecord(int32_t code) {
    // Another program may have added the first records since the count was last taken.
    if (RecordCount == 0) RefreshHeader();
    if (RecordCount == 0) {
        AtEOF = AtBOF = true;
        return;
    }
    if (code == 0) return;
    AtEOF = AtBOF = false;
    int64_t target;
    switch (code) {
    case -5: target = RecNo; break;
    case -4: target = RecordCount; break;
    case -3: target = 1; break;
    case -2:
        target = int64_t(RecNo) - 1;
        if (target == 0) {
            AtBOF = true;
            return;
        }
        break;
    case -1: target = int64_t(RecNo) + 1; break;
    default:
        if (code < 1)
            throw EZedirizError(zdFormat("Record number %d is not in table %s", {std::to_string(code), FileName}));
        target = code;
    }
    if (target < 1) {
        AtBOF = true;
        return;
    }
    if (target > RecordCount) {
        // The count is taken again before giving up. With 10 records, 11 means end of file, but 12
        // raises an error.
        RefreshHeader();
        if (target > RecordCount) {
            if (target > int64_t(RecordCount) + 1)
                throw EZedirizError(
                    zdFormat("Record number %d is not in table %s", {std::to_string(target), FileName}));
            AtEOF = true;
            return;
        }
    }
    RecordEvent(4, code);
    ReadWalkedRecord(static_cast<int32_t>(target), CurrentRecord);
    // RecNo only moves after the read has succeeded, and SavedRecord is filled last, so it holds
    // the record as it was loaded.
    RecNo = static_cast<int32_t>(target);
    RecordEvent(6, RecNo);
    std::memcpy(SavedRecord.data(), CurrentRecord, static_cast<size_t>(RecordLength));
}

void ZDO_dBaseDBF::AppendRecord() {
    // The header lock is taken (and retried) before anything changes; a
    // refused lock fails the append.
    HeaderLockGuard guard(*this);
    RecordEvent(5, 0);
    const int32_t oldCount = RecordCount, oldRecNo = RecNo;
    const bool oldModified = RecordModified;
    bool wrote = false;
    int64_t oldEnd = 0;
    try {
        RefreshHeader();  // the count as it is now, under the lock
        // The new record starts where the old end mark stood and overwrites it; the write brings
        // its own mark along.
        oldEnd = HeaderLength + int64_t(RecordCount) * RecordLength;
        RecordModified = true;
        HeaderDirty = true;
        CurrentRecord[0] = ' ';
        if (RecordCount == 0x7FFFFFFF) Fail("Error writing to %s");
        ++RecordCount;
        RecNo = RecordCount;
        const uint8_t* image = CurrentRecord;
        std::vector<uint8_t> plain;
        if (Encrypted) {
            // Encrypts into a separate buffer so that CurrentRecord stays readable for the caller.
            CryptBlock(WriteKey, CurrentRecord, CryptBuffer.data(), static_cast<size_t>(RecordLength), true);
            CryptBuffer[static_cast<size_t>(RecordLength)] = 0x1A;
            image = CryptBuffer.data();
        } else {
            plain.assign(CurrentRecord, CurrentRecord + RecordLength);
            plain.push_back(0x1A);
            image = plain.data();
        }
        // Set before the write, since a write that fails halfway may already have lengthened the
        // file.
        wrote = true;
        WriteAt(oldEnd, image, RecordLength + 1);
        // The guard above already covers the header, so the plain writer is enough; under a table
        // lock it waits for ReleaseLock.
        WriteHeader();
    } catch (...) {
        // No phantom record: the count goes back, and a partly written
        // record is cut off again (we still hold the header lock).
        RecordCount = oldCount;
        RecNo = oldRecNo;
        RecordModified = oldModified;
        if (wrote && ReadWrite && Handle >= 0) {
            // These system calls report failure by return value instead of throwing, so the error
            // rethrown below is still the original one.
            if (::ftruncate(Handle, oldEnd) == 0) {
                const uint8_t eof = 0x1A;
                (void)!::pwrite(Handle, &eof, 1, oldEnd);
            }
        }
        throw;
    }
    AtEOF = AtBOF = false;
    RecordEvent(7, 0);
    if (AutoFlush) Flush();
    std::memcpy(SavedRecord.data(), CurrentRecord, static_cast<size_t>(RecordLength));
}

void ZDO_dBaseDBF::WriteRecord(int32_t n) {
    RecordEvent(5, n);
    // State 3 forces an append whatever n is; the event 7 in AppendRecord then resets it to 1, so
    // a second write of the same record overwrites it.
    if (n > RecordCount || n <= 0 || TableState == 3) {
        AppendRecord();
        return;
    }
    {
        // A record is only overwritten under its lock.
        RecordLockGuard lock(*this, n);
        HeaderDirty = true;
        const uint8_t* image = CurrentRecord;
        if (Encrypted) {
            CryptBlock(WriteKey, CurrentRecord, CryptBuffer.data(), static_cast<size_t>(RecordLength), true);
            image = CryptBuffer.data();
        }
        // No end mark goes with it, because the byte after this record may belong to the next one.
        WriteAt(HeaderLength + int64_t(n - 1) * RecordLength, image, RecordLength);
    }
    // The guard of the block above has ended, so its record lock is released before the header
    // lock is requested.
    RecNo = n;
    WriteHeaderUnderLock();
    RecordEvent(7, n);
    if (AutoFlush) Flush();
    std::memcpy(SavedRecord.data(), CurrentRecord, static_cast<size_t>(RecordLength));
}

void ZDO_dBaseDBF::SetDeletedFlagShared(char flag) {
    RecordLockGuard lock(*this, RecNo);
    // Reading again under the lock keeps changes made by others to this record; edits in the
    // buffer that were not yet written are lost.
    ReadRecordImage(RecNo, CurrentRecord);
    std::memcpy(SavedRecord.data(), CurrentRecord, static_cast<size_t>(RecordLength));
    if (CurrentRecord[0] == static_cast<uint8_t>(flag)) return;
    CurrentRecord[0] = static_cast<uint8_t>(flag);
    RecordModified = true;
    WriteRecord(RecNo);
}

// ---- locks ----

void ZDO_dBaseDBF::SetLockProtocol(uint8_t protocol) {
    // In each protocol the table range includes the header byte: 0x40000000 + 0x3FFFFFFF ends just
    // after 0x7FFFFFFE, and 0x40000000 + 0xB0000000 just after 0xEFFFFFFF. Programs sharing a
    // table must use the same protocol, or their locks do not meet.
    switch (protocol) {
    case Default:
    case FoxLock:
        RecordLockBase = 0x40000000;
        HeaderLockOffset = 0x7FFFFFFE;
        TableLockLength = 0x3FFFFFFF;
        break;
    case DB4Lock:
        RecordLockBase = 0x40000000;
        HeaderLockOffset = 0xEFFFFFFF;
        TableLockLength = 0xB0000000;
        break;
    case ClipLock:
        RecordLockBase = 1000000000;
        HeaderLockOffset = 1000000000;
        TableLockLength = 1000000000;
        break;
    default: break;
    }
    LockProtocol = protocol;
    if (Memo) Memo->SetLockProtocol(protocol);
}

bool ZDO_dBaseDBF::LockTableRegion(int64_t offset, int64_t length) {
    // The table lock already covers the request, so only the nesting count rises, and it needs its
    // own ReleaseLock.
    if (TableLocked) {
        NestLock();
        return true;
    }
    return LockRegion(offset, length);
}

bool ZDO_dBaseDBF::LockHeader() { return LockTableRegion(HeaderLockOffset, 1); }

bool ZDO_dBaseDBF::LockTable() {
    if (TableLocked) {
        NestLock();
        return true;
    }
    TableLocked = LockRegion(RecordLockBase, TableLockLength);
    // Others may have appended until the lock was granted, so the count is read once more.
    if (TableLocked) RefreshHeader();
    return TableLocked;
}

bool ZDO_dBaseDBF::LockWholeTable() {
    if (TableLocked) {
        NestLock();
        return true;
    }
    // Unlike LockTable, this range starts at 0 and so takes in the bytes of the file itself.
    TableLocked = LockRegion(0, 0x7FFFFFFF);
    if (TableLocked) RefreshHeader();
    return TableLocked;
}

bool ZDO_dBaseDBF::ReleaseLock() {
    bool r = Unlock();
    // Only the last nested release ends the table lock. The flag must be cleared first, or
    // WriteHeaderUnderLock would return without writing the header changes held back so far.
    if (TableLocked && LockCount <= 0) {
        TableLocked = false;
        WriteHeaderUnderLock();
    }
    return r;
}

bool ZDO_dBaseDBF::RecordRegion(int32_t n, uint64_t& offset, uint64_t& length) {
    length = 1;
    switch (LockProtocol) {
    case Default:
    case FoxLock:
        // With index files the lock bytes run down from the header byte, so record 5 uses
        // 0x7FFFFFF9. Without them the byte is the record's own file position raised by
        // 0x40000000.
        if (HasIndexFiles())
            offset = uint64_t(HeaderLockOffset) - uint64_t(n);
        else
            offset = uint64_t(RecordLockBase) + uint64_t(HeaderLength) + uint64_t(n - 1) * uint64_t(RecordLength);
        return true;
    case DB4Lock: offset = uint64_t(HeaderLockOffset) - uint64_t(n) - 1; return true;
    case ClipLock: offset = uint64_t(RecordLockBase) + uint64_t(n); return true;
    default: return false;
    }
}

bool ZDO_dBaseDBF::LockRecord() {
    uint64_t off, len;
    if (!RecordRegion(RecNo, off, len)) return false;
    return LockTableRegion(static_cast<int64_t>(off), static_cast<int64_t>(len));
}

bool ZDO_dBaseDBF::HeaderCovered() {
    if (TableLocked) return true;
    if (LockCount <= 0) return false;
    // The held region is half-open: its end, offset plus length, is no longer part of it.
    return LockOffset <= HeaderLockOffset && HeaderLockOffset < LockOffset + LockLength;
}

bool ZDO_dBaseDBF::RecordCovered(int32_t n) {
    if (TableLocked) return true;
    if (LockCount <= 0) return false;
    uint64_t off, len;
    // Where the protocol has no record locks the record counts as covered, so no guard tries to
    // lock it.
    if (!RecordRegion(n, off, len)) return true;
    return LockOffset <= off && off + len <= LockOffset + LockLength;
}

}  // namespace zent::dbf
