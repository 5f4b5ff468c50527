// ADIF on the 6,191-contact test file: the reader alone (target under 4.4 ms),
// and importing the file into staging rows plus building a logbook from them
// (target under 1 s), alone and through the ADIF window.
#include "AdifReader.h"
#include "AdifSamples.h"
#include "AdifStaging.h"
#include "QOR_ADIF.h"

#include "Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const std::string& testQsos() {
    static const std::string bytes = zent::adif::testing::readSample("ADIF_316_test_QSOs_2025_08_27.adi");
    return bytes;
}

void BM_ReadTestQsos(benchmark::State& state) {
    const std::string& bytes = testQsos();
    if (bytes.empty()) state.SkipWithError("the real ADIF files are not on this machine");
    for (auto _ : state) {
        const zent::adif::Document d = zent::adif::parse(bytes);
        benchmark::DoNotOptimize(d.recordCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadTestQsos)->Unit(benchmark::kMillisecond);

void BM_ImportAndBuildTestQsos(benchmark::State& state) {
    const QByteArray bytes = QByteArray::fromStdString(testQsos());
    if (bytes.isEmpty()) state.SkipWithError("the real ADIF files are not on this machine");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("test.cds"));
    for (auto _ : state) {
        const zent::log2::StagedFile staged = zent::log2::stageAdif(bytes, QStringLiteral("test.adi"), false);
        const zent::log2::StagingBuild built = zent::log2::contactsOfStaging(staged.rows);
        if (!zent::log2::writeNewLogbook(path, built.records)) state.SkipWithError("the logbook was not written");
    }
}
BENCHMARK(BM_ImportAndBuildTestQsos)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WindowImportAndBuildTestQsos(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_adif";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    if (testQsos().empty()) state.SkipWithError("the real ADIF files are not on this machine");
    const QString file = QString::fromStdString(zent::adif::testing::samplePath("ADIF_316_test_QSOs_2025_08_27.adi"));
    QTemporaryDir dir;
    const QString programDir = dir.path() + QStringLiteral("/");
    QDir().mkpath(programDir + QStringLiteral("logbooks"));
    zent::ScriptedDialogs dialogs;
    zent::log2::TADIFform window(programDir, dialogs);
    window.show();
    for (auto _ : state) {
        QFile::remove(programDir + QStringLiteral("logbooks/ADIF_316_test_QSOs_2025_08_27.cds"));
        dialogs.answerNextFiles(QStringList{file});
        window.BitBtn3Click();
        window.Button3Click();
        state.PauseTiming();
        // The raw text goes into its memo slice by slice while the window stays usable.
        while (window.rawTextLoading()) QCoreApplication::processEvents();
        if (window.staging().rowCount() != 6191) state.SkipWithError("the file was not read");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowImportAndBuildTestQsos)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
