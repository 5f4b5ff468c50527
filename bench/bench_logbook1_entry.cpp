// Contact entry: each keystroke of a call filters the log to it and checks
// for a duplicate (on realistic logs of 10,000, 100,000 and 1,000,000
// contacts); Log It appends a contact with all seven index tags kept (on a
// 100,000-contact log).
#include "ContactLog.h"
#include "LogTable.h"
#include "log_fixture.h"
#include "realistic_log.h"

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

struct RealisticLog {
    TZedirizDataSet dbf1;
    LogTable log{dbf1};
    explicit RealisticLog(int n) {
        const std::string& dir = benchlog::LogFolder(n, [](const std::string& name) {
            TZedirizDataSet ds;
            LogTable first(ds);
            first.LoadDefault(name);  // the index file, as the first load makes it
        });
        std::filesystem::current_path(dir);
        log.LoadDefault("log" + std::to_string(n) + ".dbf");
    }
};

// One keystroke each, as the call field's handler runs them: the filter
// and the duplicate check for every prefix of a call worked often and of
// one worked once, with "Exact?" as given (checked at start).
void CallKeystroke(benchmark::State& state, bool exact, bool readScreen) {
    const int contacts = static_cast<int>(state.range(0));
    RealisticLog l(contacts);
    std::vector<std::string> typed;
    for (const std::string& call : {benchlog::FrequentCall(contacts), benchlog::RareCall(contacts)})
        for (std::size_t k = 1; k <= call.size(); ++k) typed.push_back(call.substr(0, k));
    std::size_t n = 0;
    for (auto _ : state) {
        const std::string& k = typed[n++ % typed.size()];
        FilterToCall(l.log, k, exact);
        benchmark::DoNotOptimize(IsDuplicate(l.dbf1, k, 20));
        if (readScreen) {
            // The grid's first screen of the filtered view.
            l.dbf1.First();
            for (int row = 0; row < 25 && !l.dbf1.Eof(); ++row) l.dbf1.Next();
        }
    }
    state.counters["keys"] = static_cast<double>(typed.size());
}
void BM_CallKeystroke(benchmark::State& state) { CallKeystroke(state, true, false); }
void BM_CallKeystrokeAndScreen(benchmark::State& state) { CallKeystroke(state, true, true); }
BENCHMARK(BM_CallKeystroke)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallKeystrokeAndScreen)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
