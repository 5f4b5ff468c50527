// The table engine on logbook-shaped data: building the seven log index
// tags, seeking a call sign and appending contacts with index upkeep.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "zd6_cdx.h"
#include "zd6_mdx.h"
#include "zd6_ndx.h"
#include "zd6_ntx.h"

using namespace zent::dbf;

namespace {

struct Field {
    const char* name;
    char type;
    int length, decimals;
};
// The 27 fields of a log.
const Field kSchema[] = {
    {"DATE", 'D', 8, 0},     {"TIME", 'C', 6, 0},     {"NUMBER", 'N', 20, 4},  {"STATION", 'C', 15, 0},
    {"BAND", 'N', 20, 4},    {"QTH", 'C', 20, 0},     {"RST", 'C', 5, 0},      {"NRSENT", 'N', 20, 4},
    {"NRRCVD", 'N', 20, 4},  {"SPARE1", 'C', 20, 0},  {"MODE", 'C', 6, 0},     {"PREFIX", 'C', 5, 0},
    {"STATE", 'C', 3, 0},    {"CQZONE", 'C', 3, 0},   {"ITUZONE", 'C', 3, 0},  {"TENTEN", 'N', 20, 4},
    {"QSLS", 'C', 2, 0},     {"QSLR", 'C', 2, 0},     {"CITY", 'C', 30, 0},    {"REMARK", 'C', 100, 0},
    {"FREQ", 'C', 7, 0},     {"COUNTY", 'C', 20, 0},  {"CONTEST", 'C', 15, 0}, {"OPERATR", 'C', 8, 0},
    {"IOTA", 'C', 8, 0},     {"TXPWR", 'C', 4, 0},    {"GRIDSQR", 'C', 6, 0},
};
const std::pair<const char*, const char*> kTags[] = {{"DATE", "DTOS(DATE)+TIME"}, {"TIME", "(TIME)"},
                                                     {"STATION", "STATION"},       {"STATE", "STATE"},
                                                     {"NUMBER", "NUMBER"},         {"QTH", "QTH"},
                                                     {"BAND", "BAND"}};
const char* kPlaces[] = {"United States", "Canada", "Japan", "Germany", "England", "Italy", "Spain", "France",
                         "Brazil", "Argentina", "Australia", "New Zealand", "South Africa", "Russia", "Ukraine",
                         "Poland", "Czech Republic", "Netherlands", "Belgium", "Sweden", "Norway", "Finland"};
const double kBands[] = {160, 80, 40, 30, 20, 17, 15, 12, 10, 6, 2};

std::string BenchDir() {
    auto dir = std::filesystem::temp_directory_path() / "zent_bench_dbfengine";
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string Call(std::mt19937& rng) {
    static const char* heads[] = {"QQ", "QR", "QS", "QT", "QU", "QV", "QW", "QX"};
    std::string c = heads[rng() % 8];
    c += static_cast<char>('0' + rng() % 10);
    for (int i = 0, n = 1 + static_cast<int>(rng() % 3); i < n; ++i) c += static_cast<char>('A' + rng() % 26);
    return c;
}

void PutText(std::vector<char>& rec, int offset, int length, const std::string& text, bool right = false) {
    std::string t = text.substr(0, static_cast<size_t>(length));
    const int pad = length - static_cast<int>(t.size());
    std::memcpy(rec.data() + offset + (right ? pad : 0), t.data(), t.size());
}

// A log table of n contacts, written straight to disk once and reused.
std::string LogTable(int n) {
    const std::string path = BenchDir() + "/LOG" + std::to_string(n) + ".DBF";
    int recordLength = 1;
    for (auto& f : kSchema) recordLength += f.length;
    const int headerLength = 32 * static_cast<int>(std::size(kSchema)) + 33;
    if (std::filesystem::exists(path) &&
        std::filesystem::file_size(path) == static_cast<uintmax_t>(headerLength) + uintmax_t(n) * recordLength + 1)
        return path;
    {
        ZDO_DB4Build b(path);
        for (auto& f : kSchema) b.AddField(f.name, std::string(1, f.type), f.length, f.decimals);
        b.BuildTable();
    }
    std::vector<int> offsets;
    int at = 1;
    for (auto& f : kSchema) {
        offsets.push_back(at);
        at += f.length;
    }
    std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(headerLength);
    std::mt19937 rng(1);
    std::vector<char> rec(static_cast<size_t>(recordLength));
    char buf[64];
    for (int i = 1; i <= n; ++i) {
        std::fill(rec.begin(), rec.end(), ' ');
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", 1990 + static_cast<int>(rng() % 36), 1 + static_cast<int>(rng() % 12),
                      1 + static_cast<int>(rng() % 28));
        PutText(rec, offsets[0], 8, buf);
        std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(rng() % 24), static_cast<int>(rng() % 60));
        PutText(rec, offsets[1], 6, buf);
        std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(i));
        PutText(rec, offsets[2], 20, buf, true);
        PutText(rec, offsets[3], 15, Call(rng));
        std::snprintf(buf, sizeof buf, "%.4f", kBands[rng() % std::size(kBands)]);
        PutText(rec, offsets[4], 20, buf, true);
        PutText(rec, offsets[5], 20, kPlaces[rng() % std::size(kPlaces)]);
        PutText(rec, offsets[6], 5, "59");
        PutText(rec, offsets[10], 6, "SSB");
        PutText(rec, offsets[12], 3, std::string{static_cast<char>('A' + rng() % 26), static_cast<char>('A' + rng() % 26)});
        out.write(rec.data(), recordLength);
    }
    out.put('\x1A');
    out.seekp(4);
    const char count[4] = {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                           static_cast<char>(n >> 24)};
    out.write(count, 4);
    return path;
}

// Tables just generated and indexes just built leave hundreds of megabytes
// waiting to be written; that write-back must not be timed as part of the
// next build or seek.
void SettleDisk() { ::sync(); }

// The record writes of a table handler: index upkeep under the index lock.
class LogTableFile : public ZDO_dBaseFld {
public:
    using ZDO_dBaseFld::ZDO_dBaseFld;
    ~LogTableFile() override { Cdx.reset(); }
    std::unique_ptr<ZDobjCDXFile> Cdx;
    bool RecordEvent(uint8_t code, int32_t value) override {
        if (code == 7 && Cdx) {
            Cdx->LockIndexFile();
            Cdx->UpdateTags(RecNo, value == 0);
            Cdx->UnlockIndexFile();
        }
        return ZDO_dBaseFld::RecordEvent(code, value);
    }
};

void BuildSeven(ZDO_dBaseFld& t, const std::string& dir, int n) {
    ZDobjCDXFile cdx(&t, dir + "/LOG" + std::to_string(n) + ".cdx", true, false, true, true);
    for (auto& [name, expr] : kTags) cdx.AddTag(name, expr, "", true, false);
}

void BM_BuildSevenTags(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = LogTable(n);
    ZDO_dBaseFld t(path, "", true, false);
    SettleDisk();
    for (auto _ : state) BuildSeven(t, BenchDir(), n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuildSevenTags)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReindexSevenTags(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = LogTable(n);
    ZDO_dBaseFld t(path, "", true, false);
    BuildSeven(t, BenchDir(), n);
    ZDobjCDXFile cdx(&t, BenchDir() + "/LOG" + std::to_string(n) + ".cdx", true, false, false, false);
    SettleDisk();
    for (auto _ : state) cdx.RebuildTags();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReindexSevenTags)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Seeks of random call signs on a tag; counts how many were found.
void TimeSeeks(benchmark::State& state, ZDobjIndexTag* tag) {
    std::mt19937 rng(5);
    std::vector<ZDobjIndexKeyData> keys(4096);
    for (auto& k : keys) {
        k.PutString(Call(rng));
        k.KeyLink = -1;
    }
    size_t i = 0, found = 0;
    SettleDisk();
    const uint32_t fromMemory = tag->SeeksFromMemory;
    for (auto _ : state) found += tag->TagSeek(keys[i++ & 4095]) != 0;
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["mem"] = static_cast<double>(tag->SeeksFromMemory - fromMemory) / static_cast<double>(state.iterations());
}

void BM_SeekStationShared(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = LogTable(n);
    {
        ZDO_dBaseFld t(path, "", true, false);
        BuildSeven(t, BenchDir(), n);
    }
    ZDO_dBaseFld t(path, "", true, true);
    ZDobjCDXFile cdx(&t, BenchDir() + "/LOG" + std::to_string(n) + ".cdx", true, true, false, false);
    TimeSeeks(state, cdx.FindTag("STATION"));
}
BENCHMARK(BM_SeekStationShared)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_AppendSharedSevenTags(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string source = LogTable(n);
    const std::string path = BenchDir() + "/APPEND.DBF";
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    {
        ZDO_dBaseFld t(path, "", true, false);
        ZDobjCDXFile cdx(&t, BenchDir() + "/APPEND.cdx", true, false, true, true);
        for (auto& [name, expr] : kTags) cdx.AddTag(name, expr, "", true, false);
    }
    SettleDisk();
    LogTableFile t(path, "", true, true);
    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "APPEND", true, true, false, false);
    std::mt19937 rng(9);
    int number = n;
    for (auto _ : state) {
        t.BlankRecord();
        t.PutTextByName("DATE", "20261217");
        t.PutTextByName("TIME", "04:20");
        t.PutNumberByName("NUMBER", ++number);
        t.PutTextByName("STATION", Call(rng));
        t.PutNumberByName("BAND", kBands[rng() % std::size(kBands)]);
        t.PutTextByName("QTH", kPlaces[rng() % std::size(kPlaces)]);
        t.PutTextByName("STATE", "NY");
        t.AppendRecord();
    }
}
BENCHMARK(BM_AppendSharedSevenTags)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The single and multiple index kinds, by number: 0 NDX, 1 MDX, 2 NTX.
const char* const kKindExt[] = {".ndx", ".mdx", ".ntx"};
std::unique_ptr<ZDobjIndexFile> OpenKind(int kind, ZDO_dBaseFld* t, const std::string& base, bool shared, bool create) {
    const std::string file = base + kKindExt[kind];
    if (kind == 0) return std::make_unique<ZDobjNDXFile>(t, file, true, shared, create, create);
    if (kind == 2) return std::make_unique<ZDobjNTXFile>(t, file, true, shared, create, create);
    return std::make_unique<ZDobjMDXFile>(t, file, true, shared, create, create);
}

// One STATION tag over the log, built bottom-up.
void BM_BuildOneTag(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const std::string path = LogTable(n);
    ZDO_dBaseFld t(path, "", true, false);
    SettleDisk();
    for (auto _ : state) {
        auto f = OpenKind(kind, &t, BenchDir() + "/ONE" + std::to_string(n), false, true);
        f->AddTag("STATION", "STATION", "", true, false);
    }
    state.SetLabel(kKindExt[kind]);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuildOneTag)->Args({0, 100000})->Args({1, 100000})->Args({2, 100000})->Unit(benchmark::kMillisecond)->UseRealTime();

// A seek on that tag in shared mode, the file opened by a second object.
void BM_SeekOneTagShared(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const std::string path = LogTable(n);
    const std::string base = BenchDir() + "/SEEK" + std::to_string(n);
    {
        ZDO_dBaseFld t(path, "", true, false);
        OpenKind(kind, &t, base, false, true)->AddTag("STATION", "STATION", "", true, false);
    }
    ZDO_dBaseFld t(path, "", true, true);
    auto f = OpenKind(kind, &t, base, true, false);
    state.SetLabel(kKindExt[kind]);
    TimeSeeks(state, f->TagAt(0));
}
BENCHMARK(BM_SeekOneTagShared)->Args({0, 100000})->Args({1, 100000})->Args({2, 100000})->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// The key sorter alone: 1,000,000 call-sign keys in, in order out.
void BM_SortCallSigns(benchmark::State& state) {
    std::mt19937 rng(3);
    std::vector<TzdVariant> keys(1000000);
    for (auto& k : keys) k.PutString(Call(rng));
    for (auto _ : state) {
        TzdSort s(16, nullptr, true, false);
        s.Reserve(1000000, 15);
        for (int32_t i = 0; i < 1000000; ++i) s.AddSortKey(keys[static_cast<size_t>(i)], i + 1);
        TzdVariant v;
        int32_t r;
        int64_t n = 0;
        while (s.NextKey(v, r)) ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_SortCallSigns)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
