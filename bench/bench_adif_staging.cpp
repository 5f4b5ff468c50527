// Staging the 6,191-contact test file in both logbooks: the file's bytes into
// the rows of the staging grid's model (target under 30 ms each). Beside
// them, in the same run, the independent JavaScript reader adif-parser-ts
// on the same file, where node and the package are installed
// (scripts/install-deps), timed inside node so process start-up is not
// counted.
#include "AdifLog.h"
#include "AdifSamples.h"
#include "AdifStaging.h"
#include "StagingModel.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <vector>

namespace {

const char kTestFile[] = "ADIF_316_test_QSOs_2025_08_27.adi";

const QByteArray& testQsos() {
    static const QByteArray bytes = QByteArray::fromStdString(zent::adif::testing::readSample(kTestFile));
    return bytes;
}

void BM_Log2StageTestQsos(benchmark::State& state) {
    const QByteArray& bytes = testQsos();
    if (bytes.isEmpty()) state.SkipWithError("the real ADIF files are not on this machine");
    zent::log2::StagingModel model(zent::log2::stagingCaptions());
    for (auto _ : state) {
        model.clear();
        zent::log2::StagedFile staged = zent::log2::stageAdif(bytes, QStringLiteral("test.adi"), false);
        model.append(std::move(staged.rows));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["contacts"] = model.rowCount();
}
BENCHMARK(BM_Log2StageTestQsos)->Unit(benchmark::kMillisecond);

void BM_Log1StageTestQsos(benchmark::State& state) {
    const QByteArray& bytes = testQsos();
    if (bytes.isEmpty()) state.SkipWithError("the real ADIF files are not on this machine");
    zent::log2::StagingModel model(zent::log1::StagingTitles());
    for (auto _ : state) {
        model.clear();
        zent::log1::StagedAdif staged = zent::log1::StageAdif(bytes, QStringLiteral("test.adi"), false);
        model.append(std::move(staged.rows));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["contacts"] = model.rowCount();
}
BENCHMARK(BM_Log1StageTestQsos)->Unit(benchmark::kMillisecond);

// adif-parser-ts's parseAdi on the same text, `runs` times inside one node
// process; the milliseconds of each run, or nothing when node or the package
// is missing.
std::vector<double> adifParserTsMillis(int runs, QString* why) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        *why = QStringLiteral("node is not installed");
        return {};
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"),
               env.value(QStringLiteral("NODE_PATH")) + QStringLiteral(":/usr/lib/node_modules:/usr/local/lib/node_modules"));
    p.setProcessEnvironment(env);
    p.start(node, {QStringLiteral("-e"),
                   QStringLiteral("const {AdifParser} = require('adif-parser-ts');"
                                  "const t = require('fs').readFileSync(process.argv[1], 'latin1');"
                                  "for (let i = 0; i < +process.argv[2]; ++i) {"
                                  "  const a = process.hrtime.bigint();"
                                  "  const d = AdifParser.parseAdi(t);"
                                  "  const b = process.hrtime.bigint();"
                                  "  if (d.records.length < 6000) throw new Error('records: ' + d.records.length);"
                                  "  console.log(Number(b - a) / 1e6);"
                                  "}"),
                   QString::fromStdString(zent::adif::testing::samplePath(kTestFile)), QString::number(runs)});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        *why = QString::fromUtf8(p.readAllStandardError()).section(QLatin1Char('\n'), 0, 0);
        if (why->isEmpty()) *why = QStringLiteral("node did not finish");
        return {};
    }
    std::vector<double> ms;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty()) ms.push_back(line.trimmed().toDouble());
    return ms;
}

void BM_AdifParserTsTestQsos(benchmark::State& state) {
    if (testQsos().isEmpty()) {
        state.SkipWithError("the real ADIF files are not on this machine");
        return;
    }
    QString why;
    // The first runs warm node's compiler up and are not counted.
    constexpr int kWarm = 5, kRuns = 30;
    const std::vector<double> ms = adifParserTsMillis(kWarm + kRuns, &why);
    if (ms.size() < std::size_t(kWarm + kRuns)) {
        state.SkipWithError(("adif-parser-ts did not run: " + why.toStdString()).c_str());
        return;
    }
    std::size_t i = kWarm;
    for (auto _ : state) {
        state.SetIterationTime(ms[i] / 1000.0);
        if (++i == ms.size()) i = kWarm;
    }
}
BENCHMARK(BM_AdifParserTsTestQsos)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
