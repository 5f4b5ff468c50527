// Contact entry on a 100,000-contact log: each keystroke of a call filters
// the log to it and checks for a duplicate; Log It appends a contact with
// all seven index tags kept.
#include "ContactLog.h"
#include "LogTable.h"
#include "log_fixture.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace zent::dbf;
using namespace zent::log1;

namespace {

constexpr int kContacts = 100000;

struct LoadedLog {
    TZedirizDataSet dbf1;
    LogTable log{dbf1};
    LoadedLog() {
        static const std::string dir = [] {
            auto d = std::filesystem::temp_directory_path() / ("bench_logbook1_entry_" + std::to_string(::getpid()));
            std::filesystem::create_directories(d);
            logtest::WriteGeneratedLog((d / "big.dbf").string(), kContacts);
            return d.string();
        }();
        std::filesystem::current_path(dir);
        log.LoadDefault("big.dbf");
    }
};

// One keystroke each: "Q", "QQ", ... "QQ1XAB", as the call field's handler
// runs them.
void BM_CallKeystroke(benchmark::State& state) {
    LoadedLog l;
    const std::string call = "QQ1XAB";
    std::size_t n = 0;
    for (auto _ : state) {
        const std::string typed = call.substr(0, n % call.size() + 1);
        FilterToCall(l.log, typed, true);
        benchmark::DoNotOptimize(IsDuplicate(l.dbf1, typed, 20));
        ++n;
    }
}
BENCHMARK(BM_CallKeystroke)->Unit(benchmark::kMillisecond);

void BM_LogIt(benchmark::State& state) {
    LoadedLog l;
    ContactEntry e;
    e.Call = "QQ9ZZ";
    e.Band = "20";
    e.Sent = "59";
    e.Rcvd = "59";
    e.Mode = "USB";
    e.Freq = "14.205";
    for (auto _ : state) {
        state.PauseTiming();
        FilterToCall(l.log, e.Call, true);  // the call typed before Log It
        state.ResumeTiming();
        const LogItOutcome out = LogContact(l.log, e, {2026, 12, 17}, "12:00");
        if (!out.Logged) state.SkipWithError(out.Refusal.c_str());
    }
}
BENCHMARK(BM_LogIt)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
