// The callbook on the licence files: indexing a million licences (the size
// of the real amateur dump) and looking calls up in the index.
#include <benchmark/benchmark.h>

#include "LicenceCallbook.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using namespace zent::log1;
namespace fs = std::filesystem;

namespace {

constexpr int kRows = 1000000;

std::string CallOf(int i) {
    // Distinct calls: two letters, a digit, three letters.
    std::string c = "QQ";
    c[1] = static_cast<char>('A' + i % 26);
    c += static_cast<char>('0' + (i / 26) % 10);
    int rest = i / 260;
    for (int k = 0; k < 3; ++k, rest /= 26) c += static_cast<char>('A' + rest % 26);
    return c;
}

// A folder of licence files with kRows licences, written once and reused.
std::string LicenceFolder() {
    const fs::path dir = fs::temp_directory_path() / "zent_bench_callbook";
    const fs::path done = dir / "generated";
    if (fs::exists(done)) return dir.string();
    fs::create_directories(dir);
    std::mt19937 rng(7);
    std::ofstream en(dir / "EN.dat", std::ios::binary), hd(dir / "HD.dat", std::ios::binary),
        am(dir / "AM.dat", std::ios::binary), gaz(dir / "2020_Gaz_zcta_national.txt", std::ios::binary);
    static const char* states[] = {"IL", "TX", "CA", "NY", "FL", "OH", "WA", "CO"};
    static const char* classes = "EAGTNP";
    static const char* statuses = "AAAAAAECT";
    char line[512];
    for (int i = 0; i < kRows; ++i) {
        const int usi = 100000 + i;
        const std::string call = CallOf(i);
        const int zip = 10000 + static_cast<int>(rng() % 30000);
        std::snprintf(line, sizeof line,
                      "EN|%d|||%s|L|L%08d|FIRST%d M LAST%d|FIRST%d|M|LAST%d||||||%d MAIN ST|CITY%d|%s|%05d|||000|"
                      "%010d|I||||||\r\n",
                      usi, call.c_str(), usi, i, i, i, i, i % 9999, i % 997, states[i % 8], zip, usi);
        en << line;
        std::snprintf(line, sizeof line, "HD|%d|||%s|%c|HA|%02d/%02d/%04d|%02d/%02d/%04d||||||||||||||||\r\n", usi,
                      call.c_str(), statuses[rng() % 9], 1 + i % 12, 1 + i % 28, 1990 + i % 35, 1 + i % 12,
                      1 + i % 28, 2000 + i % 35);
        hd << line;
        std::snprintf(line, sizeof line, "AM|%d|||%s|%c|D|1||||||||||\r\n", usi, call.c_str(), classes[i % 6]);
        am << line;
    }
    gaz << "GEOID\tALAND\tAWATER\tALAND_SQMI\tAWATER_SQMI\tINTPTLAT\tINTPTLONG\n";
    for (int z = 10000; z < 40000; ++z) gaz << z << "\t1\t1\t0.1\t0.1\t" << 25 + z % 20 << ".5\t-" << 70 + z % 50 << ".25\n";
    std::ofstream(done) << "ok";
    ::sync();
    return dir.string();
}

// The whole build, as the window runs it in steps of 40 ms; the longest
// step is what the window waits for at once.
void BM_IndexMillionLicences(benchmark::State& state) {
    const std::string dir = LicenceFolder();
    double longest = 0;
    int steps = 0;
    for (auto _ : state) {
        LicenceIndexBuild build(dir);
        while (true) {
            const auto t0 = std::chrono::steady_clock::now();
            const bool more = build.Step(40);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            longest = std::max(longest, ms);
            ++steps;
            if (!more) break;
        }
        if (build.Failed()) state.SkipWithError(build.FailureText().c_str());
    }
    state.counters["longest_step_ms"] = longest;
    state.counters["steps"] = steps;
    std::error_code ec;
    state.counters["index_MB"] = static_cast<double>(fs::file_size(fs::path(dir) / "CALLBOOK.DBF", ec) +
                                                     fs::file_size(fs::path(dir) / "CALLBOOK.CDX", ec)) / 1e6;
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_IndexMillionLicences)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One lookup as the window makes it: the folder checks, the seek and the
// record, for calls spread over the index (every tenth one not there).
void BM_LookupCall(benchmark::State& state) {
    const std::string dir = LicenceFolder();
    LicenceCallbook cb;
    if (auto job = cb.IndexJob(dir))
        while (job->Step()) {
        }
    std::mt19937 rng(3);
    std::vector<std::string> calls(4096);
    for (auto& c : calls) c = rng() % 10 == 0 ? "QQ9ZZZZ" : CallOf(static_cast<int>(rng() % kRows));
    size_t i = 0, found = 0;
    std::array<char, kCallbookRecordSize> buf{};
    for (auto _ : state) {
        int16_t error = 0;
        cb.GetCallInfo(error, buf, calls[i++ & 4095], dir);
        found += error == 0;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LookupCall)->Unit(benchmark::kMicrosecond);

}  // namespace
