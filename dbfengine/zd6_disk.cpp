/*
 * Gives a file object positioned reads and writes, nested region locks and share modes, and keeps
 * the open objects in one process-wide registry. The constructor only looks the file up; Open or
 * CreateNew must follow before data can move. Open takes the descriptor and its flock and
 * registers the object, and Close releases the region lock, the registration and the descriptor.
 * LockRegion and Unlock track a single region through LockCount, and Truncate on a shared file
 * needs that region to be the whole file. ZDO_FileView is a separate read path that copies from a
 * mapping once Refresh has sized it.
 */
#include "zd6_disk.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "zd6_tool.h"

namespace zent::dbf {

uint16_t LockWaitMs = 5000;
uint16_t LockRetryMs = 50;

void PauseMs(unsigned ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep puts the unslept time back into ts, so after a signal the loop sleeps only the
    // remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

bool RetryLock(const std::function<bool()>& lock) {
    // 5000 and 50 give 100 attempts. Only pauses are counted, so slow lock calls stretch the total
    // wait. A zero pause, or a wait shorter than the pause, still gives one attempt.
    int attempts = LockRetryMs ? LockWaitMs / LockRetryMs : 1;
    if (attempts < 1) attempts = 1;
    for (int i = 0; i < attempts; ++i) {
        if (lock()) return true;
        PauseMs(LockRetryMs);
    }
    return false;
}

namespace {
// Returned by reference so that CloseAllFiles can empty the pointer itself; OpenFiles then builds
// a new collection on demand.
std::unique_ptr<ZDobjFileColl>& registry() {
    static std::unique_ptr<ZDobjFileColl> r = std::make_unique<ZDobjFileColl>();
    return r;
}
}  // namespace

ZDobjFileColl* OpenFiles() {
    auto& r = registry();
    if (!r) r = std::make_unique<ZDobjFileColl>();
    return r.get();
}

ZDO_DiskFile::ZDO_DiskFile(const std::string& name, bool shared, bool readWrite)
    : FileName(QualifyFileName(name)), Shared(shared), ReadWrite(readWrite) {
    struct stat st{};
    // A directory of that name counts as not existing. Open tests this stored result instead of
    // looking again.
    Exists = ::stat(FileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

ZDO_DiskFile::~ZDO_DiskFile() { ZDO_DiskFile::Close(); }

void ZDO_DiskFile::Fail(const char* fmt) const { throw EZedirizError(zdFormat(fmt, {FileName})); }

bool ZDO_DiskFile::Close() {
    if (Closed) return true;
    if (LockCount > 0) {
        // Nested locks collapse to one, so the single Unlock below really releases the range.
        LockCount = 1;
        try {
            ZDO_DiskFile::Unlock();
        } catch (...) {
            LockCount = 0;
        }
    }
    // Going through OpenFiles here would create a registry again after CloseAllFiles has dropped
    // it.
    if (registry()) registry()->UnregisterFile(this);
    if (Handle >= 0) ::close(Handle);  // also drops the flock share mode
    Handle = -1;
    Closed = true;
    Position = 0;
    return true;
}

int64_t ZDO_DiskFile::GetSize() {
    struct stat st{};
    if (Handle < 0 || ::fstat(Handle, &st) != 0) Fail("Error getting FileSize for file %s");
    return st.st_size;
}

void ZDO_DiskFile::Flush() {
    if (Closed) return;
    if (::fdatasync(Handle) != 0 && errno != EINVAL) Fail("Error on Flush for file %s");
    Dirty = false;
}

bool ZDO_DiskFile::LockAll() {
    if (!Shared) return true;
    // HasFullAccess compares against exactly this offset and length, so the two must change
    // together.
    return LockRegion(0, 2147483647);
}

namespace {
// One open-file-description lock request over a byte range.
bool SetRangeLock(int handle, short type, uint64_t offset, uint64_t length) {
    if (handle < 0) return false;
    struct flock fl{};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    // Open-file-description locks require l_pid to be 0. F_OFD_SETLK does not wait: a conflict
    // returns false at once, and waiting is left to RetryLock.
    fl.l_pid = 0;
    return ::fcntl(handle, F_OFD_SETLK, &fl) == 0;
}
}  // namespace

bool ZDO_DiskFile::LockRange(uint64_t offset, uint64_t length) {
    // A write lock needs a descriptor open for writing, so a read-only file asks for a read lock.
    return SetRangeLock(Handle, ReadWrite ? F_WRLCK : F_RDLCK, offset, length);
}

bool ZDO_DiskFile::LockRangeShared(uint64_t offset, uint64_t length) {
    return SetRangeLock(Handle, F_RDLCK, offset, length);
}

bool ZDO_DiskFile::UnlockRange(uint64_t offset, uint64_t length) {
    return SetRangeLock(Handle, F_UNLCK, offset, length);
}

// Holds one region at a time. Locking the same region twice gives LockCount 2 and needs two Unlock
// calls; on a shared file a different region is refused meanwhile. An unshared file only counts,
// because its exclusive flock already keeps other openers out.
bool ZDO_DiskFile::LockRegion(int64_t offset, int64_t length) {
    if (!Shared) {
        ++LockCount;
        LockOffset = static_cast<uint64_t>(offset);
        LockLength = static_cast<uint64_t>(length);
        return true;
    }
    if (LockCount <= 0) {
        if (!LockRange(static_cast<uint64_t>(offset), static_cast<uint64_t>(length))) return false;
        LockOffset = static_cast<uint64_t>(offset);
        LockLength = static_cast<uint64_t>(length);
        LockCount = 1;
        return true;
    }
    if (LockOffset == static_cast<uint64_t>(offset) && LockLength == static_cast<uint64_t>(length)) {
        ++LockCount;
        return true;
    }
    return false;
}

bool ZDO_DiskFile::Unlock() {
    if (LockCount <= 0) return true;
    // Only the outermost unlock frees the range. The count drops after that succeeds, so a failure
    // leaves the lock recorded.
    if (Shared && LockCount == 1) {
        if (!UnlockRange(LockOffset, LockLength)) Fail("Error in Unlock of file %s");
    }
    --LockCount;
    return true;
}

bool ZDO_DiskFile::HasFullAccess() const {
    if (!Shared) return true;
    return LockCount > 0 && LockOffset == 0 && LockLength == 2147483647;
}

// Loops because pread may return less than asked. The end of the file is no error: 100 bytes asked
// at 950 of a 1000-byte file return 50, with BytesDone 50 and Position 1050.
int64_t ZDO_DiskFile::ReadAt(int64_t position, void* buffer, int64_t count) {
    if (Handle < 0 || position < 0 || count < 0) Fail("Error on Read of file %s");
    int64_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t n = ::pread(Handle, p + done, static_cast<size_t>(count - done), position + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Error on Read of file %s");
        }
        if (n == 0) break;
        done += n;
    }
    BytesDone = done;
    Position = position + count;
    return done;
}

void ZDO_DiskFile::WriteAt(int64_t position, const void* buffer, int64_t count) {
    Dirty = false;
    if (Handle < 0 || position < 0 || count < 0 || !ReadWrite) Fail("Error writing to %s");
    int64_t done = 0;
    auto* p = static_cast<const char*>(buffer);
    while (done < count) {
        ssize_t n = ::pwrite(Handle, p + done, static_cast<size_t>(count - done), position + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Error writing to %s");
        }
        // Without this a write that makes no progress would loop forever.
        if (n == 0) Fail("Error writing to %s");
        done += n;
    }
    BytesDone = done;
    Position = position + count;
    Dirty = true;
}

namespace {
// File systems whose mapped pages are the pages pread reads.
bool LocalFileSystem(int handle) {
    struct statfs f {};
    if (::fstatfs(handle, &f) != 0) return false;
    switch (static_cast<unsigned long>(f.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}
}  // namespace

void ZDO_FileView::Refresh(int handle) {
    // Cleared first, so each early return below leaves a view that gives out no bytes.
    Valid = 0;
    struct stat st {};
    if (handle < 0 || ::fstat(handle, &st) != 0 || st.st_size <= 0) return;
    // The kernel reuses descriptor numbers, so an equal handle does not prove the same file;
    // device and inode settle it.
    const bool sameFile = handle == Handle && uint64_t(st.st_dev) == Device && uint64_t(st.st_ino) == Inode;
    if (!sameFile) {
        // Another file: its file system is asked once, not per session.
        Drop();
        Handle = handle;
        Device = uint64_t(st.st_dev);
        Inode = uint64_t(st.st_ino);
        Local = LocalFileSystem(handle);
    }
    if (!Local) return;
    const auto size = static_cast<uint64_t>(st.st_size);
    if (!Base || size > Length) {
        // Room to grow, so a file that gains pages is not mapped again for
        // each one; only bytes below the size seen are ever read.
        const uint64_t want = size + size / 4 + (1u << 20);
        // An 8 MiB file asks for 8 + 2 + 1 = 11 MiB, and is mapped again only when it outgrows
        // that.
        if (want > SIZE_MAX / 2) return;
        if (Base) ::munmap(const_cast<unsigned char*>(Base), Length);
        void* p = ::mmap(nullptr, static_cast<size_t>(want), PROT_READ, MAP_SHARED, handle, 0);
        Base = p == MAP_FAILED ? nullptr : static_cast<const unsigned char*>(p);
        Length = Base ? static_cast<size_t>(want) : 0;
        if (!Base) {
            Local = false;  // reads go to the file from now on
            return;
        }
    }
    // Touching a mapped page wholly past the end of the file raises SIGBUS, so Read is bounded by
    // Valid and not by Length.
    Valid = st.st_size;
}

bool ZDO_FileView::Read(int64_t position, void* buffer, int64_t count) const {
    // Comparing count with Valid - position avoids overflow in position + count. With Valid 1000,
    // 50 bytes at 950 pass and 51 do not.
    if (!Base || position < 0 || count < 0 || position > Valid || count > Valid - position) return false;
    std::memcpy(buffer, Base + position, static_cast<size_t>(count));
    return true;
}

void ZDO_FileView::Drop() {
    if (Base) ::munmap(const_cast<unsigned char*>(Base), Length);
    Base = nullptr;
    Length = 0;
    Valid = 0;
    Handle = -1;
}

bool ZDO_DiskFile::Rename(const std::string& newName) {
    // If the rename fails, the object stays closed under its old name.
    Close();
    std::string target = QualifyFileName(newName);
    // Never replaces another file of that name.
    if (::renameat2(AT_FDCWD, FileName.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        Fail("Error on Rename of file %s");
    FileName = target;
    Open();
    return true;
}

void ZDO_DiskFile::Open() {
    if (!Closed) return;
    if (!Exists) Fail("File %s could not be found");
    int fd = ::open(FileName.c_str(), (ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) Fail("File %s could not be found");
        Fail("Access denied to file %s");
    }
    // Share modes: a shared opener holds a shared flock, an exclusive one
    // an exclusive flock; either is refused while the other kind is held.
    if (::flock(fd, (Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        ::close(fd);
        Fail("Access denied to file %s");
    }
    Handle = fd;
    Position = 0;
    OpenFiles()->RegisterFile(this);
    Closed = false;
}

void ZDO_DiskFile::CreateNew() {
    Close();
    // No O_TRUNC here: an existing file must keep its content until the exclusive flock is held.
    int fd = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) Fail("Could not create file %s");
    // An existing file is emptied only when nobody else has it open.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        Fail("Could not create file %s");
    }
    ::close(fd);
    Exists = true;
    Open();
}

void ZDO_DiskFile::StatusUpdate(int32_t, int32_t, int32_t) {}

void ZDO_DiskFile::Truncate(int64_t newSize) {
    if (!ReadWrite || !HasFullAccess())
        throw EZedirizError(zdFormat("%s requires full access to file %s", {"Truncate", FileName}));
    if (Handle < 0 || newSize < 0 || ::ftruncate(Handle, newSize) != 0) Fail("Error in Truncate of file %s");
}

void CloseAllFiles() {
    auto& r = registry();
    if (!r) return;
    // Calling Close here would remove entries from Items while the loop walks it. The objects stay
    // alive with Handle -1, so a later Close finds no lock, registry or descriptor to release.
    for (ZDO_DiskFile* f : r->Items) {
        if (f->LockCount > 0) {
            f->LockCount = 1;
            if (f->Shared) f->UnlockRange(f->LockOffset, f->LockLength);
            f->LockCount = 0;
        }
        if (f->Handle >= 0) ::close(f->Handle);
        f->Handle = -1;
    }
    r->Items.clear();
    r.reset();
}

// XOR with the same pad undoes itself, so both directions run the same loop and encrypt only
// selects the result 1 or -1. The pad is the index's low byte OR the key byte: at i = 2 with key
// byte 0x41 it is 0x43. The index restarts at 0 with each call, so data must be decoded in the
// same blocks it was encoded in.
int CryptBlock(const std::string& key, const void* source, void* destination, size_t count, bool encrypt) {
    auto* s = static_cast<const uint8_t*>(source);
    auto* d = static_cast<uint8_t*>(destination);
    if (key.empty()) {
        if (s != d && count) std::memmove(d, s, count);
        return 0;
    }
    for (size_t i = 0; i < count; ++i)
        d[i] = s[i] ^ static_cast<uint8_t>((i & 255) | static_cast<uint8_t>(key[i % key.size()]));
    return encrypt ? 1 : -1;
}

std::string CreateUniqueFile(const std::string& folder, const std::string& ext) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name = folder + "/" + UniqueFileStem() + ext;
        int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Only a taken name is worth another stem; other errors, such as a missing folder, end the
        // search.
        if (errno != EEXIST) break;
    }
    throw EZedirizError(zdFormat("Could not create file %s", {folder + "/*" + ext}));
}

}  // namespace zent::dbf
