// A 5,000-line repeater list loaded into the repeater CSV tool's grid, the
// way the Generic import does it (file read, lines split, grid filled). The
// target is under one second.
#include "CSV.h"
#include "Clock.h"
#include "Dialogs.h"
#include "MemoryToolsLink.h"
#include "StringGrid.h"

#include "AnsiText.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Counts the header line too, so the file holds 4,999 repeaters.
constexpr int kLines = 5000;

QApplication* app() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps references to argc and argv for its whole life; the
    // platform must be chosen before it is constructed.
    static int argc = 1;
    static char name[] = "bench_memtools";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

// Stands in for the radio side: writes report success, answers are empty and there is no repeater
// grid.
class NoLink : public radiotools::MemoryToolsLink {
public:
    bool writeStr(const QString&) override { return true; }
    QString memoryAnswer() const override { return {}; }
    void clearMemoryAnswer() override {}
    zent::StringGrid* repeaterGrid() override { return nullptr; }
    void showRepeaterPage() override {}
};

void BM_RepeaterListIntoGrid(benchmark::State& state) {
    app();
    QTemporaryDir dir;
    QStringList lines{QStringLiteral("Name,RX,TX,Offset,Call,Tone,City,State,Notes")};
    for (int i = 1; i < kLines; ++i)
        lines << QStringLiteral("\"Repeater %1, North\",%2,-,0.6,W%3ABC,%4,Springfield,OK,open")
                     .arg(i)
                     .arg(144.0 + (i % 400) * 0.005, 0, 'f', 3)
                     .arg(i % 10)
                     .arg(i % 2 ? QStringLiteral("100.0") : QStringLiteral("88.5"));
    const QString file = QDir(dir.path()).filePath(QStringLiteral("list.csv"));
    zent::writeAnsiLines(file, lines);
    // Declared before the form, so link and dialogs are destroyed after it.
    NoLink link;
    zent::ScriptedDialogs dialogs;
    radiotools::TCSVForm form(link, dialogs, dir.path());
    for (auto _ : state) {
        // Set before the click, in every pass, so that the import finds its file name.
        dialogs.answerNextFile(file);
        form.Button7Click();
        benchmark::DoNotOptimize(form.StringGrid1->rowCount());
    }
    // Checks the last load only, header row included.
    if (form.StringGrid1->rowCount() != kLines) state.SkipWithError("the list did not load");
}
BENCHMARK(BM_RepeaterListIntoGrid)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
