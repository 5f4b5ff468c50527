// The logbook: a load until the first screen of the grid stands on the
// newest contact (realistic logs of 10,000, 100,000 and 1,000,000 contacts
// whose index file the first load made), and on a 100,000-contact log a
// change of the sort order and scrolling a few screens (records read stay
// few).
#include "LogDataSource.h"
#include "LogTable.h"
#include "ThemedDBGrid.h"
#include "TestApp.h"
#include "log_fixture.h"
#include "realistic_log.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <filesystem>
#include <unistd.h>

using namespace zent::dbf;
using namespace zent::log1;

namespace {

constexpr int kContacts = 100000;

// The log is made once; each run works in the log's folder.
const std::string& Folder() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("bench_logbook1_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        logtest::WriteGeneratedLog((d / "big.dbf").string(), kContacts);
        std::filesystem::current_path(d);
        return d.string();
    }();
    return dir;
}

struct Screen {
    TZedirizDataSet dbf1;
    LogTable log{dbf1};
    LogDataSource source{dbf1};
    TDBGrid grid{QStringLiteral("DBGrid1")};
    Screen() {
        grid.resize(1000, 600);
        grid.setDataSource(&source);
        grid.show();
    }
    void settle() {
        source.changed();
        QApplication::processEvents();
    }
};

void BM_LoadToFirstScreen(benchmark::State& state) {
    testApp();
    const int contacts = static_cast<int>(state.range(0));
    const std::string& dir = benchlog::LogFolder(contacts, [](const std::string& name) {
        TZedirizDataSet ds;
        LogTable first(ds);
        first.LoadDefault(name);
    });
    const std::string name = "log" + std::to_string(contacts) + ".dbf";
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    for (auto _ : state) {
        Screen s;
        s.log.LoadDefault(name);
        s.settle();
        benchmark::DoNotOptimize(s.source.model()->currentRow());
        state.counters["reads"] = static_cast<double>(s.source.model()->recordsRead());
    }
    std::filesystem::current_path(here);
}
BENCHMARK(BM_LoadToFirstScreen)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortChange(benchmark::State& state) {
    testApp();
    Folder();
    Screen s;
    s.log.LoadDefault("big.dbf");
    s.settle();
    const char* tags[] = {"BAND", "STATION", "DATE"};
    int i = 0;
    for (auto _ : state) {
        s.log.SortBy(tags[i++ % 3]);
        s.settle();
    }
}
BENCHMARK(BM_SortChange)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScrollFromTheTop(benchmark::State& state) {
    testApp();
    Folder();
    Screen s;
    s.log.LoadDefault("big.dbf");
    s.source.first();
    s.settle();
    for (auto _ : state) {
        const int64_t before = s.source.model()->recordsRead();
        for (int page = 0; page < 20; ++page) {
            s.grid.verticalScrollBar()->setValue(s.grid.verticalScrollBar()->value() + s.grid.visibleRowCount());
            QApplication::processEvents();
        }
        state.counters["reads"] = static_cast<double>(s.source.model()->recordsRead() - before);
        s.grid.verticalScrollBar()->setValue(0);
    }
}
BENCHMARK(BM_ScrollFromTheTop)->Unit(benchmark::kMillisecond);

}  // namespace
