// Logs of realistic contacts for the logbook benchmarks: calls of many
// countries drawn from a pool in which some stations are worked again and
// again, dates that run up to today in the order the contacts were made,
// bands and modes as an operator uses them. Each size is written once per
// process into a temporary folder (or into $ZENT_BENCH_LOG_DIR, kept and
// reused across runs) and indexed by one load, so what a benchmark times is
// the log as the operator has it on disk.
#pragma once

#include "log_fixture.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace benchlog {

using namespace zent::dbf;

// The station of pool entry i: a call of a real-looking shape.
inline std::string PoolCall(uint32_t i) {
    static const char* const us[] = {"K", "W", "N", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AI", "AJ", "AK",
                                     "KA", "KB", "KC", "KD", "KE", "KF", "KG", "KI", "KJ", "KK", "KN", "KO",
                                     "WA", "WB", "WD", "N0"};
    static const char* const dx[] = {"G", "M", "DL", "DK", "DJ", "F", "I", "IK", "EA", "JA", "JH", "VK", "VE", "VA",
                                     "PY", "LU", "UA", "RA", "SP", "OK", "HA", "YO", "LZ", "9A", "S5", "OH", "SM",
                                     "LA", "OZ", "ON", "PA", "ZL", "ZS", "EI", "GM", "CT", "HB9", "OE", "YU", "UR"};
    std::mt19937 r(i * 2654435761u + 17);
    std::string call = r() % 10 < 6 ? us[r() % std::size(us)] : dx[r() % std::size(dx)];
    if (call.back() < '0' || call.back() > '9') call += char('0' + r() % 10);
    const int letters = 1 + static_cast<int>(r() % 3);
    for (int k = 0; k < letters; ++k) call += char('A' + r() % 26);
    return call;
}

// How many distinct stations a log of n contacts holds.
inline uint32_t PoolSize(int n) { return static_cast<uint32_t>(std::max(50, n / 3)); }

// A station of the pool as the log's operator meets them: a few are worked
// very often, most once or twice.
inline uint32_t DrawStation(std::mt19937& r, uint32_t pool) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double x = u(r);
    return static_cast<uint32_t>(x * x * pool) % pool;
}

// Writes a log of n contacts at path, made straight in the file, the
// newest contact dated today.
inline void WriteRealisticLog(const std::string& path, int n) {
    logtest::CreateLog(path);
    static const int bands[] = {160, 80, 40, 30, 20, 20, 20, 17, 15, 15, 12, 10, 10, 6, 2};
    static const char* const modes[] = {"CW", "USB", "LSB", "USB", "CW", "RTTY", "PSK"};
    static const char* const states[] = {"AL", "TX", "CA", "NY", "OH", "FL", "WA", "MA", "  ", "  "};
    const uint32_t pool = PoolSize(n);
    std::mt19937 r(20261218);
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    // Spread over up to fifteen years, at least a hundred contacts a day.
    const int days = std::min(15 * 365, std::max(1, n / 100));
    const auto first = today - std::chrono::days(days - 1);
    ZDO_dBHandler h(path, "", true, false);
    std::vector<uint8_t> chunk;
    int64_t at = h.HeaderLength;
    for (int i = 1; i <= n; ++i) {
        const int dayIndex = static_cast<int>(int64_t(i - 1) * days / n);
        const int minuteOfDay = static_cast<int>((int64_t(i - 1) * days % n) * 1440 / n);
        const std::chrono::year_month_day d{first + std::chrono::days(dayIndex)};
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d%02u%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
        h.BlankRecord();
        h.PutTextByName("DATE", buf);
        std::snprintf(buf, sizeof buf, "%02d:%02d", minuteOfDay / 60, minuteOfDay % 60);
        h.PutTextByName("TIME", buf);
        h.PutNumberByName("NUMBER", i);
        const uint32_t station = DrawStation(r, pool);
        h.PutTextByName("STATION", PoolCall(station));
        const int band = bands[r() % std::size(bands)];
        h.PutNumberByName("BAND", band);
        const char* mode = modes[r() % std::size(modes)];
        h.PutTextByName("MODE", mode);
        h.PutNumberByName("NRSENT", mode[0] == 'C' ? 599 : 59);
        h.PutNumberByName("NRRCVD", mode[0] == 'C' ? 579 : 57);
        h.PutTextByName("QTH", station % 2 ? "United States" : "Fed Rep. of Germany");
        h.PutTextByName("STATE", states[station % std::size(states)]);
        std::snprintf(buf, sizeof buf, "%.3f", band == 20 ? 14.070 : 7.035);
        h.PutTextByName("FREQ", buf);
        h.PutTextByName("OPERATR", "QQ1OP");
        h.PutTextByName("TXPWR", "100");
        chunk.insert(chunk.end(), h.CurrentRecord, h.CurrentRecord + h.RecordLength);
        if (chunk.size() > (8u << 20) || i == n) {
            if (i == n) chunk.push_back(0x1A);
            h.WriteAt(at, chunk.data(), static_cast<int64_t>(chunk.size()));
            at += static_cast<int64_t>(chunk.size());
            chunk.clear();
        }
    }
    const uint8_t count[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                              static_cast<uint8_t>(n >> 24)};
    h.WriteAt(4, count, 4);
}

// A call the log of n contacts holds many times, and one it holds once or
// twice: what the operator types.
inline std::string FrequentCall(int n) { return PoolCall(0 % PoolSize(n)); }
inline std::string RareCall(int n) { return PoolCall(PoolSize(n) - 1); }

// The folder holding the log of n contacts ("log<n>.dbf"), written on first
// use; `prepare` runs once after writing (to index it).
template <class Prepare>
const std::string& LogFolder(int n, Prepare prepare) {
    static std::map<int, std::string> made;
    if (auto it = made.find(n); it != made.end()) return it->second;
    namespace fs = std::filesystem;
    const char* keep = std::getenv("ZENT_BENCH_LOG_DIR");
    const fs::path dir = keep && *keep ? fs::path(keep) / ("log" + std::to_string(n))
                                       : fs::temp_directory_path() / ("zent_bench_log" + std::to_string(n) + "_" +
                                                                      std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path log = dir / ("log" + std::to_string(n) + ".dbf");
    if (!fs::exists(log)) {
        WriteRealisticLog(log.string(), n);
        const fs::path here = fs::current_path();
        fs::current_path(dir);
        prepare(log.filename().string());
        fs::current_path(here);
    }
    if (!(keep && *keep)) {
        // A million contacts take some 400 MB: nothing stays behind.
        static std::vector<std::string> made_dirs;
        static const bool hooked = [] {
            std::atexit([] {
                std::error_code ec;
                for (const auto& d : made_dirs) fs::remove_all(d, ec);
            });
            return true;
        }();
        (void)hooked;
        made_dirs.push_back(dir.string());
    }
    return made.emplace(n, dir.string()).first->second;
}

}  // namespace benchlog
