// A 100,000-contact log in a table view: the first screen, and a scroll to
// the end, in the logbook's DATE order and in natural order.
#include "ZedirizTableModel.h"
#include "log_fixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <filesystem>
#include <unistd.h>

using namespace zent::dbf;
using namespace logtest;

namespace {

QApplication* App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

const std::string& BigLog() {
    static const std::string path = [] {
        auto dir = std::filesystem::temp_directory_path() / ("bench_dataset_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::string p = (dir / "BIG.DBF").string();
        WriteGeneratedLog(p, 100000);
        TZedirizDataSet log;
        log.SetTableName(p);
        log.Exclusive = true;
        log.Open();
        log.CreateIndexTag("BIG.cdx", "DATE", "DTOS(DATE)+TIME", "", 1, 0);
        return p;
    }();
    return path;
}

void OpenLog(TZedirizDataSet& log, bool dateOrder) {
    log.SetTableName(BigLog());
    if (dateOrder) {
        log.SetIndexFiles({"BIG.cdx"});
        log.SetIndexName("DATE");
    } else {
        log.SetUseDeleted(true);
    }
    log.Open();
}

// The log open in a table view on screen, its first screen drawn.
struct LogOnScreen {
    explicit LogOnScreen(bool dateOrder) : opened((OpenLog(log, dateOrder), true)) {
        view.resize(1000, 700);
        view.setModel(&model);
        view.show();
        QApplication::processEvents();
    }
    TZedirizDataSet log;
    bool opened;  // the log is open before the model sees it
    ZedirizTableModel model{&log};
    QTableView view;
};

void BM_FirstScreen(benchmark::State& state) {
    App();
    BigLog();  // made once, outside the timing
    const bool dateOrder = state.range(0) != 0;
    for (auto _ : state) {
        LogOnScreen screen(dateOrder);
        benchmark::DoNotOptimize(screen.model.data(screen.model.index(0, 3)));
        state.counters["reads"] = static_cast<double>(screen.model.recordsRead());
    }
}
BENCHMARK(BM_FirstScreen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ScrollToEnd(benchmark::State& state) {
    App();
    const bool dateOrder = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        LogOnScreen screen(dateOrder);
        ZedirizTableModel& model = screen.model;
        state.ResumeTiming();
        // The view fetches a chunk each time it reaches the bottom.
        do {
            screen.view.scrollToBottom();
            QApplication::processEvents();
        } while (model.canFetchMore());
        benchmark::DoNotOptimize(model.data(model.index(model.rowCount() - 1, 3)));
        state.counters["rows"] = model.rowCount();
        state.counters["reads"] = static_cast<double>(model.recordsRead());
    }
}
BENCHMARK(BM_ScrollToEnd)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace


