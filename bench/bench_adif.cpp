// ADIF on the 6,191-contact test file: the reader alone (target under 4.4 ms),
// and importing the file into staging rows plus building a logbook from them
// (target under 1 s).
#include "AdifReader.h"
#include "AdifSamples.h"
#include "AdifStaging.h"

#include <benchmark/benchmark.h>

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

} // namespace
