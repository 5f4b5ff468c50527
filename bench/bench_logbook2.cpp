// Logbook II with 100,000 contacts: opening the logbook, one keystroke in
// the callsign field (grid filter, duplicate check and country look-up), a
// change of the sort order or the band filter, and the two tallies.
#include "LogCountry.h"
#include "LogbookStore.h"
#include "PSKUnit1.h"

#include "AnsiText.h"
#include "Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <random>

using namespace zent::log2;

namespace {

constexpr int kContacts = 100000;

QApplication* app() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_logbook2";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

// A station folder with a 100,000-contact logbook, made once.
struct Station {
    QTemporaryDir dir;
    QString programDir;
    Station() {
        programDir = dir.path() + QStringLiteral("/QORlog2/");
        QDir().mkpath(programDir + QStringLiteral("logbooks"));
        zent::writeAnsiLines(programDir + QStringLiteral("ConfigLog.cfg"),
                             {"N0CALL", "1111", "0", "0", "0", "AUTODXYES", "big.cds", "Default Screen"});
        const QString path = programDir + QStringLiteral("logbooks/big.cds");
        LogbookStore::create(path);
        LogbookStore s;
        s.open(path);
        std::mt19937 rng(42);
        const char* heads[] = {"K", "W", "N", "DL", "G", "JA", "VK", "F", "I", "EA", "UA", "PY", "VE", "ON", "OH"};
        const int bands[] = {160, 80, 40, 30, 20, 17, 15, 12, 10, 6, 2};
        const char* modes[] = {"USB", "CW", "FSK", "LSB"};
        const char* states[] = {"TX", "OH", "CA", "NY", "", "ME"};
        const char* prefixes[] = {"K", "DL", "G", "JA", "VK", "VP2E"};
        std::vector<TQsoRecord> rows;
        rows.reserve(kContacts);
        QDate day(2000, 1, 1);
        for (int i = 0; i < kContacts; ++i) {
            TQsoRecord r;
            QString call = QString::fromLatin1(heads[rng() % 15]) + QChar(char16_t('0' + rng() % 10));
            for (int k = 0, n = 2 + rng() % 2; k < n; ++k) call += QChar(char16_t('A' + rng() % 26));
            r.STATION = call;
            r.BAND = bands[rng() % 11];
            r.ID = i + 1;
            r.DATE = day.addDays(i / 20);
            r.TIME = QStringLiteral("%1:%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
            r.MODE = QString::fromLatin1(modes[rng() % 4]);
            r.STATE = QString::fromLatin1(states[rng() % 6]);
            r.PREFIX = QString::fromLatin1(prefixes[rng() % 6]);
            if (rng() % 3 == 0) r.QSLR = QStringLiteral("Y");
            r.NRSENT = r.NRRCVD = QStringLiteral("59");
            r.FREQ = QStringLiteral("14.200");
            r.SPARE1 = QStringLiteral("OPERATOR");
            r.QTH = QStringLiteral("United States");
            r.OPERATR = QStringLiteral("N0CALL");
            r.TXPWR = QStringLiteral("100");
            rows.push_back(std::move(r));
        }
        s.appendMany(rows);
    }
    QString path() const { return programDir + QStringLiteral("logbooks/big.cds"); }
};

Station& station() {
    static Station s;
    return s;
}

void BM_OpenLogbook100k(benchmark::State& state) {
    app();
    Station& st = station();
    for (auto _ : state) {
        LogbookStore s;
        s.open(st.path());
        LogGridModel model(s);
        model.reload();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_OpenLogbook100k)->Unit(benchmark::kMillisecond);

// A logbook window on the benchmark station, talking to no radio.
Log2Services BenchServices(Station& st, zent::ScriptedDialogs& dialogs) {
    Log2Services svc;
    svc.programDir = st.programDir;
    svc.dialogs = &dialogs;
    svc.radioService = QStringLiteral("bench-no-radio");
    return svc;
}

// One keystroke per iteration: the call sign field grows by one letter, then
// starts again.
void TypeRepeatedly(benchmark::State& state, TForm1& form, const QString& call) {
    form.show();
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        const int len = n++ % (call.size() + 1);
        form.LogEdit3->setText(call.left(len));
        benchmark::DoNotOptimize(form.model().rowCount());
    }
}

void BM_TypeCallsignKeystroke(benchmark::State& state) {
    app();
    zent::ScriptedDialogs dialogs;
    Log2Services svc = BenchServices(station(), dialogs);
    svc.country = loadCountryLookup(countryFilePath(QString()));
    TForm1 form(svc);
    TypeRepeatedly(state, form, QStringLiteral("DL1ABC"));
    state.SetLabel(QStringLiteral("%1 contacts").arg(form.store().count()).toStdString());
}
BENCHMARK(BM_TypeCallsignKeystroke)->Unit(benchmark::kMicrosecond);

void BM_TypeCallsignPartial(benchmark::State& state) {
    app();
    zent::ScriptedDialogs dialogs;
    TForm1 form(BenchServices(station(), dialogs));
    form.CheckBox10->setChecked(false); // callsigns beginning with the text: "K" matches many
    TypeRepeatedly(state, form, QStringLiteral("K1ABC"));
}
BENCHMARK(BM_TypeCallsignPartial)->Unit(benchmark::kMicrosecond);

// The sort box and the band filter as the operator uses them: one change per iteration.
void ChooseRepeatedly(benchmark::State& state, zent::ComboBox* TForm1::*box, void (TForm1::*change)(), const QStringList& items) {
    app();
    zent::ScriptedDialogs dialogs;
    TForm1 form(BenchServices(station(), dialogs));
    int n = 0;
    for (auto _ : state) {
        (form.*box)->setText(items[n++ % items.size()]);
        (form.*change)();
        benchmark::DoNotOptimize(form.model().rowCount());
    }
}

void BM_SortOrderChange(benchmark::State& state) {
    ChooseRepeatedly(state, &TForm1::ComboBox5, &TForm1::ComboBox5Change, {"BAND", "STATION", "NUMBER", "DATE"});
}
BENCHMARK(BM_SortOrderChange)->Unit(benchmark::kMillisecond);

void BM_BandFilterChange(benchmark::State& state) {
    ChooseRepeatedly(state, &TForm1::ComboBox8, &TForm1::ComboBox8Change, {"20", "NONE", "40", "160"});
}
BENCHMARK(BM_BandFilterChange)->Unit(benchmark::kMillisecond);

// A whole tally from the page: reference, pass over the logbook, grid and lists.
void BM_Tally(benchmark::State& state, bool states) {
    app();
    zent::ScriptedDialogs dialogs;
    TForm1 form(BenchServices(station(), dialogs));
    for (auto _ : state) {
        if (states) form.Button5Click();
        else form.Button7Click();
        benchmark::DoNotOptimize(form.lastTally());
    }
}
BENCHMARK_CAPTURE(BM_Tally, States, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tally, Dxcc, false)->Unit(benchmark::kMillisecond);

} // namespace
