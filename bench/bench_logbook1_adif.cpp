// zentLog's ADIF import of the 6,191-contact test file: the file's records
// into staging rows, the rows into log records, and the new log written with
// its seven index tags (target under 3 s).
#include "AdifLog.h"
#include "AdifSamples.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <filesystem>
#include <unistd.h>

using namespace zent::log1;

namespace {

void BM_ImportTestQsosIntoNewLog(benchmark::State& state) {
    const QByteArray bytes =
        QByteArray::fromStdString(zent::adif::testing::readSample("ADIF_316_test_QSOs_2025_08_27.adi"));
    if (bytes.isEmpty()) state.SkipWithError("the real ADIF files are not on this machine");
    const auto dir = std::filesystem::temp_directory_path() / ("bench_log1_adif_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string folder = dir.string() + "/";
    zent::dbf::TZedirizDataSet ds;
    for (auto _ : state) {
        const StagedAdif staged = StageAdif(bytes, QStringLiteral("test.adi"), false);
        const StagingConversion c = ConvertStaging(staged.rows, nullptr);
        std::string error;
        if (c.failedRow || !WriteNewLog(ds, folder, "test.dbf", c.records, nullptr, &error))
            state.SkipWithError("the log was not written");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ImportTestQsosIntoNewLog)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
