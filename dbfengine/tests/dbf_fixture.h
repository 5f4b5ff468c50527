// Small helpers for the engine tests: a private folder and hand-built
// table and memo files, byte for byte as the table format lays them out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "zd6_disk.h"
#include "zd6_glbl.h"

namespace dbftest {

// The message of the engine error that f() raises, or "(no error)".
template <class F>
std::string ErrorMessage(F&& f) {
    try {
        f();
    } catch (const zent::dbf::EZedirizError& e) {
        return e.what();
    }
    return "(no error)";
}

// Sets the engine's lock wait and retry times for one scope and puts back
// what was there: cases share one process when run together, and a short
// wait left behind turns the next case's waits into refusals.
struct LockTimes {
    explicit LockTimes(uint16_t waitMs, uint16_t retryMs = 50) {
        zent::dbf::LockWaitMs = waitMs;
        zent::dbf::LockRetryMs = retryMs;
    }
    ~LockTimes() {
        zent::dbf::LockWaitMs = wait;
        zent::dbf::LockRetryMs = retry;
    }
    LockTimes(const LockTimes&) = delete;
    LockTimes& operator=(const LockTimes&) = delete;
    uint16_t wait = zent::dbf::LockWaitMs, retry = zent::dbf::LockRetryMs;
};

// True when another open file description may lock the byte at offset.
inline bool OtherCanLock(const std::string& file, uint64_t offset) {
    int fd = ::open(file.c_str(), O_RDWR);
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    bool ok = ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
    ::close(fd);
    return ok;
}

struct FieldSpec {
    std::string name;
    char type;
    int length;
    int decimals = 0;
};

inline std::string TempDir(const std::string& tag) {
    const char* home = std::getenv("ZENT_HOME");
    std::filesystem::path base = home ? home : std::filesystem::temp_directory_path();
    auto dir = base / ("dbf_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void PutLe(std::string& s, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// A table image: header, descriptors, 0x0D, records (each record given
// without its flag byte, deleted when it starts with '*' in `flags`), 0x1A.
inline std::string MakeTable(uint8_t version, const std::vector<FieldSpec>& fields,
                             const std::vector<std::string>& records = {}, const std::string& flags = "") {
    const int n = static_cast<int>(fields.size());
    const int headerLength = 32 * n + 33 + (version == 0x30 ? 263 : 0);
    int recordLength = 1;
    for (auto& f : fields) recordLength += f.length;
    std::string s(32, '\0');
    s[0] = static_cast<char>(version);
    s[1] = 26;
    s[2] = 12;
    s[3] = 17;
    PutLe(s, 4, static_cast<uint32_t>(records.size()), 4);
    PutLe(s, 8, static_cast<uint32_t>(headerLength), 2);
    PutLe(s, 10, static_cast<uint32_t>(recordLength), 2);
    for (auto& f : fields) {
        std::string d(32, '\0');
        for (size_t i = 0; i < f.name.size() && i < 10; ++i) d[i] = f.name[i];
        d[11] = f.type;
        d[16] = static_cast<char>(f.length & 0xFF);
        d[17] = static_cast<char>(f.type == 'C' ? (f.length >> 8) : f.decimals);
        s += d;
    }
    s += '\x0D';
    if (version == 0x30) s += std::string(263, '\0');
    for (size_t r = 0; r < records.size(); ++r) {
        std::string rec = records[r];
        rec.resize(static_cast<size_t>(recordLength - 1), ' ');
        s += (r < flags.size() && flags[r] == '*') ? '*' : ' ';
        s += rec;
    }
    s += '\x1A';
    return s;
}

// Empty memo files as the table creator makes them.
inline std::string EmptyDbt3() {
    std::string s(513, '\0');
    s[0] = 1;
    s[512] = 0x1A;
    return s;
}
inline std::string EmptyDbt4(const std::string& name) {
    std::string s(24, '\0');
    for (size_t i = 0; i < name.size() && i < 8; ++i) s[8 + i] = name[i];
    s[18] = 2;
    s[19] = 1;
    s[20] = 0x00;
    s[21] = 0x02;  // 512, little-endian
    return s;
}
inline std::string EmptyFpt(int blockSize = 64) {
    std::string s(512, '\0');
    s[3] = 8;  // next free block 8, big-endian
    s[6] = static_cast<char>(blockSize >> 8);
    s[7] = static_cast<char>(blockSize & 0xFF);
    return s;
}

}  // namespace dbftest
