// Setting, changing and removing a table's password. Every record, every
// memo block, the field descriptors and every open index file are
// re-scrambled with the new password. The work is done on copies beside the
// table; the originals are replaced only when every copy is whole, and any
// failure before the last replacement puts the originals back, so the table
// always opens with exactly one password.
#include "zd6_dbsy.h"

#include "zd6_tool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace zent::dbf {

namespace {

// A new file written through a plain descriptor, synced before it is used.
class NewFile {
public:
    explicit NewFile(const std::string& path) : Path(path) {
        Fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (Fd < 0) throw EZedirizError(zdFormat("Could not create file %s", {path}));
    }
    ~NewFile() {
        if (Fd >= 0) ::close(Fd);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    void Write(int64_t at, const void* data, size_t count) {
        const auto* p = static_cast<const char*>(data);
        size_t done = 0;
        while (done < count) {
            ssize_t n = ::pwrite(Fd, p + done, count - done, static_cast<off_t>(at + static_cast<int64_t>(done)));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw EZedirizError(zdFormat("Error writing to %s", {Path}));
            done += static_cast<size_t>(n);
        }
    }
    void Finish() {
        if (::fsync(Fd) != 0 || ::close(Fd) != 0) {
            Fd = -1;
            throw EZedirizError(zdFormat("Error on Flush for file %s", {Path}));
        }
        Fd = -1;
    }

private:
    std::string Path;
    int Fd = -1;
};

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// A file name in the folder that no file has yet, with the given extension.
std::string FreeName(const std::string& folder, const std::string& ext) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name = folder + "/" + UniqueFileStem() + ext;
        if (::access(name.c_str(), F_OK) != 0 && errno == ENOENT) return name;
    }
    throw EZedirizError(zdFormat("Could not create file %s", {folder + "/*" + ext}));
}

// The memo object of a table version on the memo file of tableFile.
std::unique_ptr<ZDobjMemo> MemoOfKind(ZDO_dBaseDBF* table, uint8_t version, const std::string& key,
                                      const std::string& tableFile) {
    switch (version) {
    case 0x8B: return std::make_unique<ZDobjMemo4>(table, version, false, true, key, tableFile);
    case 0xF5:
    case 0x30: return std::make_unique<ZDobjFXMemo20>(table, version, false, true, key, tableFile);
    default: return std::make_unique<ZDobjMemo>(table, version, false, true, key, tableFile);
    }
}

// What the table opens with after a failure, for the message.
std::string OpensWith(const std::string& password, const char* which) {
    return password.empty() ? std::string("it opens without a password")
                            : std::string("it opens only with the ") + which + " password";
}

}  // namespace

void ZDO_dBHandler::RecryptMemos(uint8_t* record, std::unique_ptr<ZDobjMemo>& target) {
    uint8_t* own = CurrentRecord;
    CurrentRecord = record;
    try {
        for (const auto& f : Fields) {
            if (f.Type != 'B' && f.Type != 'G' && f.Type != 'M') continue;
            const double stored = NumberByNumber(f.Number);
            if (!(stored >= 1 && stored <= 2147483647.0)) continue;
            int64_t length = MemoLength(f.Number);  // read with the old password
            std::vector<uint8_t> data(static_cast<size_t>(length) + 16);
            ReadMemo(f.Number, data.data(), length);
            // The new memo file takes the text at a fresh block; the
            // field layer stores that block number into the record.
            PutTextByNumber(f.Number, "");
            std::swap(Memo, target);
            try {
                WriteMemo(f.Number, data.data(), length);
            } catch (...) {
                std::swap(Memo, target);
                throw;
            }
            std::swap(Memo, target);
        }
    } catch (...) {
        CurrentRecord = own;
        throw;
    }
    CurrentRecord = own;
}

void ZDO_dBHandler::SetPassword(const std::string& newPassword) {
    if (Shared || !ReadWrite)
        throw EZedirizError(zdFormat("%s requires full access to file %s", {"SetPassword", FileName}));
    if (Encrypted && newPassword == ReadKey) return;
    if (!Encrypted && newPassword.empty()) return;
    const std::string oldPassword = Encrypted ? ReadKey : std::string();
    auto step = [this](int n) {
        if (PasswordStepHook) PasswordStepHook(n);
    };

    // Everything pending goes to disk first; the index files are closed so
    // that their copies are whole, and opened again at the end.
    if (HeaderDirty && !TableLocked) WriteHeader();
    const std::string tagName = ActiveTagName;
    const int32_t savedRecord = RecNo;
    std::vector<std::string> indexNames;
    for (auto& f : IndexSlots)
        if (f && f->IndexDisk) indexNames.push_back(f->IndexDisk->FileName);
    Flush();
    CloseIndexFiles();
    const uint8_t oldState = TableState;
    TableState = 5;

    const std::string folder = FolderOf(FileName);
    struct Replacement {
        std::string temp, target, backup;
        bool targetGone = false;  // the original was moved aside or replaced
    };
    std::vector<Replacement> indexes;
    Replacement table, memo;

    auto removeLeftovers = [&] {
        for (const Replacement* r : {&table, &memo}) {
            if (!r->temp.empty()) std::remove(r->temp.c_str());
            if (!r->backup.empty()) std::remove(r->backup.c_str());
        }
        for (const auto& r : indexes) {
            if (!r.temp.empty()) std::remove(r.temp.c_str());
            if (!r.backup.empty()) std::remove(r.backup.c_str());
        }
    };
    auto reopenIndexes = [&] {
        for (const auto& n : indexNames) OpenIndexFile(n);
        if (!tagName.empty()) SelectTag(tagName, false);
        if (savedRecord >= 1 && savedRecord <= RecordCount) GoRecord(savedRecord);
    };

    try {
        // 1. The table copy: header with the new flag, descriptors and
        //    records scrambled with the new password, memos re-written.
        for (;;) {
            table.temp = CreateUniqueFile(folder, ".dbf");
            if (!HasMemo) break;
            memo.temp = ZDobjMemo::MemoFileName(table.temp, TableType);
            const int fd = ::open(memo.temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ::close(fd);
                break;
            }
            const int err = errno;
            std::remove(table.temp.c_str());
            table.temp.clear();
            memo.temp.clear();
            if (err != EEXIST) throw EZedirizError(zdFormat("Could not create file %s", {folder + "/*.dbf"}));
        }
        table.target = FileName;

        std::unique_ptr<ZDobjMemo> newMemo;
        if (HasMemo) {
            ZDobjMemo* old = MemoFile();
            if (!old) Fail("Memo record is bad in %s");
            memo.target = old->FileName;
            // The new memo file starts as the old one's header with no block
            // in use, so no text of the old password stays behind.
            const int64_t block = old->BlockSize;
            int64_t headerBytes = 512;
            if (TableType == 0x8B) headerBytes = block;
            if (block > 0 && headerBytes % block != 0) headerBytes = (headerBytes / block + 1) * block;
            std::vector<uint8_t> head(static_cast<size_t>(headerBytes), 0);
            old->ReadAt(0, head.data(), std::min<int64_t>(headerBytes, old->GetSize()));
            const uint32_t firstFree = static_cast<uint32_t>(block > 0 ? headerBytes / block : 1);
            for (int i = 0; i < 4; ++i) {
                const bool bigEndian = TableType == 0xF5 || TableType == 0x30;
                head[static_cast<size_t>(i)] =
                    static_cast<uint8_t>(firstFree >> (bigEndian ? 24 - 8 * i : 8 * i));
            }
            {
                NewFile out(memo.temp);
                out.Write(0, head.data(), head.size());
                out.Finish();
            }
            newMemo = MemoOfKind(this, TableType, newPassword, table.temp);
            newMemo->SetLockProtocol(LockProtocol);
        }

        {
            NewFile out(table.temp);
            std::vector<uint8_t> head(static_cast<size_t>(HeaderLength));
            if (ReadAt(0, head.data(), HeaderLength) < HeaderLength) Fail("Error on Read of file %s");
            head[15] = newPassword.empty() ? 0 : 1;
            std::vector<uint8_t> area(Descriptors);
            CryptBlock(newPassword, area.data(), area.data(), area.size(), true);
            std::memcpy(head.data() + 32, area.data(), std::min<size_t>(area.size(), head.size() - 32));
            out.Write(0, head.data(), head.size());

            const size_t rl = static_cast<size_t>(RecordLength);
            constexpr int32_t kBatch = 256;
            std::vector<uint8_t> batch(rl * kBatch);
            std::vector<uint8_t> record(rl + 1, ' ');
            for (int32_t first = 1; first <= RecordCount; first += kBatch) {
                const int32_t count = std::min(kBatch, RecordCount - first + 1);
                const int64_t at = HeaderLength + int64_t(first - 1) * RecordLength;
                if (ReadAt(at, batch.data(), int64_t(count) * RecordLength) < int64_t(count) * RecordLength)
                    Fail("Error on Read of file %s");
                for (int32_t i = 0; i < count; ++i) {
                    uint8_t* raw = batch.data() + static_cast<size_t>(i) * rl;
                    std::memcpy(record.data(), raw, rl);
                    CryptBlock(oldPassword, record.data(), record.data(), rl, false);
                    if (newMemo) RecryptMemos(record.data(), newMemo);
                    CryptBlock(newPassword, record.data(), raw, rl, true);
                }
                out.Write(at, batch.data(), static_cast<size_t>(count) * rl);
            }
            // Whatever follows the records (the end mark) is copied as it is.
            const int64_t end = HeaderLength + int64_t(RecordCount) * RecordLength;
            const int64_t size = GetSize();
            if (size > end) {
                std::vector<uint8_t> tail(static_cast<size_t>(size - end));
                ReadAt(end, tail.data(), size - end);
                out.Write(end, tail.data(), tail.size());
            }
            out.Finish();
        }
        if (newMemo) {
            newMemo->Flush();
            newMemo.reset();
        }

        // 2. Each index file re-scrambled page by page into its copy.
        for (const auto& name : indexNames) {
            Replacement r;
            r.target = name;
            r.temp = CreateUniqueFile(folder, ExtensionOf(name));
            indexes.push_back(r);
            ZDO_DiskFile in(name, false, false);
            in.Open();
            NewFile out(r.temp);
            const int64_t size = in.GetSize();
            std::vector<uint8_t> page(512);
            for (int64_t at = 0; at < size; at += 512) {
                const int64_t n = std::min<int64_t>(512, size - at);
                if (in.ReadAt(at, page.data(), n) < n) throw EZedirizError(zdFormat("Error on Read of file %s", {name}));
                CryptBlock(oldPassword, page.data(), page.data(), static_cast<size_t>(n), false);
                CryptBlock(newPassword, page.data(), page.data(), static_cast<size_t>(n), true);
                out.Write(at, page.data(), static_cast<size_t>(n));
            }
            out.Finish();
        }
        step(1);

        // 3. The swap. Each original keeps a second name until the end, so
        //    that a failure can put every one of them back. The old index
        //    files go first: a crash then leaves no index scrambled with the
        //    other password, only missing ones, which are built again.
        auto keepOriginal = [&](Replacement& r) {
            r.backup = FreeName(folder, ExtensionOf(r.target) + ".old");
            if (::link(r.target.c_str(), r.backup.c_str()) != 0) {
                r.backup.clear();
                throw EZedirizError(zdFormat("Could not replace file %s", {r.target}));
            }
        };
        for (auto& r : indexes) keepOriginal(r);
        if (!memo.temp.empty()) keepOriginal(memo);
        keepOriginal(table);
        for (auto& r : indexes) {
            if (::unlink(r.target.c_str()) != 0) throw EZedirizError(zdFormat("Could not replace file %s", {r.target}));
            r.targetGone = true;
        }
        step(2);
        if (!memo.temp.empty()) {
            if (::rename(memo.temp.c_str(), memo.target.c_str()) != 0)
                throw EZedirizError(zdFormat("Could not replace file %s", {memo.target}));
            memo.targetGone = true;
            memo.temp.clear();
        }
        step(3);
        if (::rename(table.temp.c_str(), table.target.c_str()) != 0)
            throw EZedirizError(zdFormat("Could not replace file %s", {table.target}));
        table.targetGone = true;
        table.temp.clear();
        step(4);
        for (auto& r : indexes) {
            if (::rename(r.temp.c_str(), r.target.c_str()) != 0)
                throw EZedirizError(zdFormat("Could not replace file %s", {r.target}));
            r.temp.clear();
        }
        step(5);
    } catch (const std::exception& e) {
        const std::string cause = e.what();
        // Put the originals back: the table last, and the memo only when the
        // table went back too, so the two never disagree.
        bool tableBack = !table.targetGone;
        if (table.targetGone && !table.backup.empty() &&
            ::rename(table.backup.c_str(), table.target.c_str()) == 0) {
            table.backup.clear();
            tableBack = true;
        }
        if (tableBack && memo.targetGone && !memo.backup.empty() &&
            ::rename(memo.backup.c_str(), memo.target.c_str()) == 0)
            memo.backup.clear();
        if (tableBack)
            for (auto& r : indexes)
                if (r.targetGone && !r.backup.empty() && ::rename(r.backup.c_str(), r.target.c_str()) == 0)
                    r.backup.clear();
        if (!tableBack) {
            // The new table stays: its memo and index copies stay with it.
            for (auto& r : indexes)
                if (!r.temp.empty() && ::rename(r.temp.c_str(), r.target.c_str()) == 0) r.temp.clear();
        }
        removeLeftovers();
        SyncFolder(folder);
        TableState = oldState;
        if (tableBack) {
            try {
                reopenIndexes();
            } catch (...) {
            }
            throw EZedirizError(zdFormat("Could not change the password of %s (%s); %s",
                                         {FileName, cause, OpensWith(oldPassword, "old")}));
        }
        // Too late to go back: the table goes on with the new files.
        ReopenWithPassword(newPassword);
        try {
            reopenIndexes();
        } catch (...) {
        }
        throw EZedirizError(zdFormat("Could not change the password of %s (%s); %s",
                                     {FileName, cause, OpensWith(newPassword, "new")}));
    }
    removeLeftovers();
    SyncFolder(folder);
    TableState = oldState;
    ReopenWithPassword(newPassword);
    reopenIndexes();
}

// Reads the replaced table file again under the new password.
void ZDO_dBHandler::ReopenWithPassword(const std::string& password) {
    Memo.reset();
    DropReadAhead();
    ZDO_DiskFile::Close();
    ZDO_DiskFile::Open();
    uint8_t head[32];
    if (ReadAt(0, head, 32) < 32) Fail("Error on Read of file %s");
    std::memcpy(HeaderImage, head, 32);
    Encrypted = !password.empty();
    ReadKey = WriteKey = password;
    HeaderDirty = false;
    RecNo = 0;
}

}  // namespace zent::dbf
