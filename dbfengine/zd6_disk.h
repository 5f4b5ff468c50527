// Disk file layer: positioned reads and writes through POSIX descriptors,
// byte-range locks (open-file-description locks, so two objects in one
// process exclude each other too), share modes emulated with flock, and the
// process-wide registry of open files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "zd6_glbl.h"

namespace zent::dbf {

// How long a locking caller keeps trying, and the pause between attempts.
extern uint16_t LockWaitMs;   // 5000
extern uint16_t LockRetryMs;  // 50

// Tries lock() until it succeeds or LockWaitMs is used up; false then.
bool RetryLock(const std::function<bool()>& lock);
void PauseMs(unsigned ms);

class ZDO_DiskFile {
public:
    ZDO_DiskFile(const std::string& name, bool shared, bool readWrite);
    virtual ~ZDO_DiskFile();
    ZDO_DiskFile(const ZDO_DiskFile&) = delete;
    ZDO_DiskFile& operator=(const ZDO_DiskFile&) = delete;

    int Handle = -1;
    bool Exists = false;
    std::string FileName;
    int64_t Position = 0;
    bool Shared = false;
    bool ReadWrite = false;
    int64_t BytesDone = 0;
    int32_t LockCount = 0;
    uint64_t LockOffset = 0;
    uint64_t LockLength = 0;
    bool Dirty = false;
    bool Closed = true;

    virtual bool Close();
    virtual int64_t GetSize();
    virtual void Flush();
    virtual bool LockAll();
    virtual bool LockRegion(int64_t offset, int64_t length);
    // A read lock that other readers share and a writer's lock excludes.
    bool LockRangeShared(uint64_t offset, uint64_t length);
    virtual int64_t ReadAt(int64_t position, void* buffer, int64_t count);
    virtual bool Rename(const std::string& newName);
    virtual void Open();
    virtual void CreateNew();
    virtual void StatusUpdate(int32_t code, int32_t value, int32_t total);
    virtual void Truncate(int64_t newSize);
    virtual bool Unlock();
    virtual void WriteAt(int64_t position, const void* buffer, int64_t count);

    void NestLock() { ++LockCount; }
    bool HasFullAccess() const;

    // Platform byte-range locks without the one-region bookkeeping; the
    // table keeps its header and record locks apart with them.
    bool LockRange(uint64_t offset, uint64_t length);
    bool UnlockRange(uint64_t offset, uint64_t length);

protected:
    [[noreturn]] void Fail(const char* fmt) const;
};

// A read-only shared mapping of a file, looked at afresh at the start of
// each read-lock session: reads that fall inside the size seen then are
// copies from memory instead of one system call each. Writers change the
// file only under the lock, and on a local file system the mapping and
// pread read the same cached pages, so within a session it shows what pread
// would. On other file systems (network shares, where another machine's
// writes reach the mapping later than a read) it stays unused.
class ZDO_FileView {
public:
    ZDO_FileView() = default;
    ~ZDO_FileView() { Drop(); }
    ZDO_FileView(const ZDO_FileView&) = delete;
    ZDO_FileView& operator=(const ZDO_FileView&) = delete;

    // Takes the file's size now (the caller holds its lock); maps it again
    // when it grew past the mapping or is another file. Nothing is read
    // from the view after a failure.
    void Refresh(int handle);
    // Copies [position, position + count) when it lies within the size
    // seen at the last Refresh; false (nothing copied) otherwise.
    bool Read(int64_t position, void* buffer, int64_t count) const;
    // Reads go to the file until the next Refresh.
    void Forget() { Valid = 0; }
    void Drop();

private:
    const unsigned char* Base = nullptr;
    size_t Length = 0;  // mapped bytes (may reach past the end of the file)
    int64_t Valid = 0;  // readable bytes: the file's size at the last Refresh
    int Handle = -1;
    uint64_t Device = 0, Inode = 0;
    bool Local = false;
};

// Registry of open files; it never destroys a file object.
class ZDobjFileColl : public TzdCollection<ZDO_DiskFile> {
public:
    ~ZDobjFileColl() override { Items.clear(); }
    void FreeItem(ZDO_DiskFile*) override {}
    void RegisterFile(ZDO_DiskFile* f) { Add(f); }
    int IndexOfFile(const ZDO_DiskFile* f) const { return IndexOf(f); }
    void UnregisterFile(const ZDO_DiskFile* f) { Remove(f); }
};

ZDobjFileColl* OpenFiles();   // created on demand
void CloseAllFiles();         // engine end: unlock and close every open file

// The table password routine. It is a byte-wise XOR scramble kept for
// reading and writing tables of that format; it gives no protection.
int CryptBlock(const std::string& key, const void* source, void* destination, size_t count, bool encrypt);

// Creates a new, empty file folder/<stem><ext> with a name no other file
// has (O_EXCL); returns its full name.
std::string CreateUniqueFile(const std::string& folder, const std::string& ext);

}  // namespace zent::dbf
