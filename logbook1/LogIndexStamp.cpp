#include "LogIndexStamp.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace zent::log1 {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStampHead = "zentLog index stamp 1\n";

// Size, modification time (nanoseconds) and the first `head` bytes in hex;
// empty when the file cannot be read.
std::string FileMarks(const std::string& path, std::size_t head) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return {};
    const auto time = fs::last_write_time(path, ec);
    if (ec) return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes(head, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(head))) return {};
    std::ostringstream out;
    out << fs::path(path).filename().string() << ' ' << size << ' ' << time.time_since_epoch().count() << ' ';
    static const char* const hex = "0123456789abcdef";
    for (unsigned char c : bytes) out << hex[c >> 4] << hex[c & 15];
    out << '\n';
    return out.str();
}

// A file's time comes from a clock that moves in ticks of a few
// milliseconds, so a write in the tick of the one before leaves the time
// as it was. The stamp is taken once the clock has passed the files'
// times: any write after it shows as a new time.
void WaitPastFileTimes(const std::string& a, const std::string& b) {
    using Clock = fs::file_time_type::clock;
    constexpr auto kTick = std::chrono::milliseconds(20);
    for (const std::string* f : {&a, &b}) {
        std::error_code ec;
        const auto t = fs::last_write_time(*f, ec);
        if (ec) continue;
        const auto age = Clock::now() - t;
        if (age < kTick) std::this_thread::sleep_for(kTick - age);
    }
}

}  // namespace

std::string LogIndexStamp(const std::string& table, const std::string& index) {
    // The table's header ends its fixed part at byte 32 (count, update date
    // and time); the index file's first 16 bytes hold its root, free list,
    // change counter and key length.
    const std::string t = FileMarks(table, 32), i = FileMarks(index, 16);
    if (t.empty() || i.empty()) return {};
    return kStampHead + t + i;
}

std::string LogIndexStampFile(const std::string& index) {
    return fs::path(index).replace_extension(".ver").string();
}

bool LogIndexStampHolds(const std::string& table, const std::string& index) {
    const std::string now = LogIndexStamp(table, index);
    if (now.empty()) return false;
    std::ifstream in(LogIndexStampFile(index), std::ios::binary);
    const std::string was((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return was == now;
}

void WriteLogIndexStamp(const std::string& table, const std::string& index) {
    WaitPastFileTimes(table, index);
    const std::string stamp = LogIndexStamp(table, index);
    const std::string file = LogIndexStampFile(index), fresh = file + ".new";
    std::error_code ec;
    if (stamp.empty()) {
        fs::remove(file, ec);
        return;
    }
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << stamp;
        if (!out.flush()) {
            out.close();
            fs::remove(fresh, ec);
            fs::remove(file, ec);
            return;
        }
    }
    fs::rename(fresh, file, ec);
    if (ec) {
        fs::remove(fresh, ec);
        fs::remove(file, ec);
    }
}

void DropLogIndexStamp(const std::string& index) {
    std::error_code ec;
    fs::remove(LogIndexStampFile(index), ec);
}

}  // namespace zent::log1
