// Logbook II at 10,000, 100,000 and 1,000,000 contacts: opening the logbook
// to its first screen, Log It of a contact dated before the newest and of one
// dated newest, one keystroke in the callsign field (grid filter, duplicate
// check and country look-up), a change of the sort order or the band filter,
// and the two tallies.
//
// The logbooks are generated once (realistic callsigns, dates over the ten
// years up to today, in logging order) into a folder under the system's
// temporary folder and reused by later runs; Log It takes its contacts out
// again when it is done, so the files stay as generated.
#include "LogCountry.h"
#include "LogbookStore.h"
#include "PSKUnit1.h"

#include "AnsiText.h"
#include "Dialogs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <map>
#include <memory>
#include <random>

using namespace zent::log2;

namespace {

QApplication* app() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_logbook2";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

// The newest contact of every generated logbook is dated today, before this hour.
constexpr int kLastHourOfToday = 20;

// A station folder with a generated logbook of `contacts` contacts.
struct Station {
    int contacts;
    QString programDir;
    QDate newest;

    explicit Station(int n) : contacts(n) {
        const QString root = QDir::tempPath() + QStringLiteral("/zent-bench-logbook2-v1/");
        programDir = root + QStringLiteral("station-%1/").arg(n);
        newest = QDate::currentDate();
        const QString done = programDir + QStringLiteral("generated-") + newest.toString(Qt::ISODate);
        if (QFile::exists(done)) return;
        QDir(programDir).removeRecursively();
        QDir().mkpath(programDir + QStringLiteral("logbooks"));
        zent::writeAnsiLines(programDir + QStringLiteral("ConfigLog.cfg"),
                             {"N0CALL", "1111", "0", "0", "0", "AUTODXYES", "big.cds", "Default Screen"});
        LogbookStore::create(path());
        LogbookStore s;
        s.open(path());
        generate(s);
        QFile marker(done);
        marker.open(QIODevice::WriteOnly);
    }
    QString path() const { return programDir + QStringLiteral("logbooks/big.cds"); }

    // Contacts spread evenly over the ten years up to today, in logging order.
    void generate(LogbookStore& s) const {
        std::mt19937 rng(42);
        const char* heads[] = {"K", "W", "N", "AA", "KD", "DL", "G", "JA", "VK", "F", "I", "EA", "UA", "PY",
                               "VE", "ON", "OH", "SM", "LU", "ZL", "HB9", "OK", "SP", "YO", "9A", "EI", "VU"};
        const int bands[] = {160, 80, 40, 30, 20, 17, 15, 12, 10, 6, 2};
        const char* modes[] = {"USB", "CW", "FSK", "LSB", "PSK"};
        const char* states[] = {"TX", "OH", "CA", "NY", "", "ME", "", "WA"};
        const char* prefixes[] = {"K", "DL", "G", "JA", "VK", "VP2E", "F", "I", "EA", "UA"};
        const char* names[] = {"JOHN", "HANS", "PETE", "YURI", "MARIA", "KEN", "ALDO", ""};
        const QDate first = newest.addYears(-10);
        const qint64 days = first.daysTo(newest) + 1;
        const qint64 span = days * 24 * 60 - (24 - kLastHourOfToday) * 60; // minutes up to the last hour of today
        std::vector<TQsoRecord> rows;
        const int batch = 50000;
        rows.reserve(batch);
        for (int i = 0; i < contacts; ++i) {
            const qint64 minute = span * i / contacts;
            TQsoRecord r;
            QString call = QString::fromLatin1(heads[rng() % std::size(heads)]) + QChar(char16_t('0' + rng() % 10));
            for (int k = 0, n = 1 + rng() % 3; k < n; ++k) call += QChar(char16_t('A' + rng() % 26));
            r.STATION = call;
            r.BAND = bands[rng() % std::size(bands)];
            r.ID = i + 1;
            r.DATE = first.addDays(minute / (24 * 60));
            r.TIME = QStringLiteral("%1:%2").arg(minute / 60 % 24, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
            r.MODE = QString::fromLatin1(modes[rng() % std::size(modes)]);
            r.STATE = QString::fromLatin1(states[rng() % std::size(states)]);
            r.PREFIX = QString::fromLatin1(prefixes[rng() % std::size(prefixes)]);
            if (rng() % 3 == 0) r.QSLR = QStringLiteral("Y");
            if (rng() % 2 == 0) r.QSLS = QStringLiteral("Y");
            r.NRSENT = r.NRRCVD = QStringLiteral("59");
            r.FREQ = QStringLiteral("14.200");
            r.SPARE1 = QString::fromLatin1(names[rng() % std::size(names)]);
            r.QTH = QStringLiteral("United States");
            r.OPERATR = QStringLiteral("N0CALL");
            r.TXPWR = QStringLiteral("100");
            rows.push_back(std::move(r));
            if (int(rows.size()) == batch || i + 1 == contacts) {
                s.appendMany(rows);
                rows.clear();
            }
        }
    }
};

Station& station(int contacts) {
    static std::map<int, std::unique_ptr<Station>> made;
    auto& s = made[contacts];
    if (!s) s = std::make_unique<Station>(contacts);
    return *s;
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(10000)->Arg(100000)->Arg(1000000); }
void LargeSizes(benchmark::internal::Benchmark* b) { b->Arg(100000)->Arg(1000000); }

// Open the logbook and show its first screen: the grid starts on the newest contacts.
void BM_OpenLogbook(benchmark::State& state) {
    app();
    Station& st = station(int(state.range(0)));
    constexpr int kScreenRows = 40;
    for (auto _ : state) {
        LogbookStore s;
        s.open(st.path());
        LogGridModel model(s);
        model.reload();
        const int rows = model.rowCount();
        for (int r = std::max(0, rows - kScreenRows); r < rows; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
    }
}
BENCHMARK(BM_OpenLogbook)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

// A logbook window on the benchmark station, talking to no radio.
Log2Services BenchServices(Station& st, zent::ScriptedDialogs& dialogs) {
    Log2Services svc;
    svc.programDir = st.programDir;
    svc.dialogs = &dialogs;
    svc.radioService = QStringLiteral("bench-no-radio");
    return svc;
}

// Takes the contacts a benchmark logged out of the generated logbook again.
void dropContactsAfter(const Station& st) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(st.path()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const QByteArray sql = "DELETE FROM contacts WHERE \"ID\" > " + QByteArray::number(st.contacts);
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

// Log It ("Cnfm Log" checked: no question) of a contact logged at `when`
// (local time, UTC offset 0), as the operator does it: the callsign is
// typed, then Log It.
void LogItAt(benchmark::State& state, QDateTime when) {
    app();
    Station& st = station(int(state.range(0)));
    dropContactsAfter(st);
    {
        zent::ScriptedDialogs dialogs;
        Log2Services svc = BenchServices(st, dialogs);
        svc.localNow = [&when] { return when; };
        TForm1 form(svc);
        form.CheckBox15->setChecked(true);
        form.show();
        QCoreApplication::processEvents();
        int n = 0;
        for (auto _ : state) {
            state.PauseTiming();
            form.LogEdit3->setText(QStringLiteral("ZZ%1ZZ").arg(n++));
            when = when.addSecs(60);
            state.ResumeTiming();
            form.BitBtn2Click();
        }
        benchmark::DoNotOptimize(form.model().rowCount());
        state.SetLabel(QStringLiteral("%1 contacts").arg(form.model().rowCount()).toStdString());
    }
    dropContactsAfter(st);
}

void BM_LogItBeforeNewest(benchmark::State& state) {
    // A year before the newest contact: a tenth of the logbook comes after it.
    LogItAt(state, QDateTime(station(int(state.range(0))).newest.addYears(-1), QTime(12, 0)));
}
BENCHMARK(BM_LogItBeforeNewest)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LogItNewest(benchmark::State& state) {
    LogItAt(state, QDateTime(station(int(state.range(0))).newest, QTime(kLastHourOfToday + 1, 0)));
}
BENCHMARK(BM_LogItNewest)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(5);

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
    Log2Services svc = BenchServices(station(int(state.range(0))), dialogs);
    svc.country = loadCountryLookup(countryFilePath(QString()));
    TForm1 form(svc);
    TypeRepeatedly(state, form, QStringLiteral("DL1ABC"));
}
BENCHMARK(BM_TypeCallsignKeystroke)->Apply(LargeSizes)->Unit(benchmark::kMicrosecond);

void BM_TypeCallsignPartial(benchmark::State& state) {
    app();
    zent::ScriptedDialogs dialogs;
    TForm1 form(BenchServices(station(int(state.range(0))), dialogs));
    form.CheckBox10->setChecked(false); // callsigns beginning with the text: "K" matches many
    TypeRepeatedly(state, form, QStringLiteral("K1ABC"));
}
BENCHMARK(BM_TypeCallsignPartial)->Apply(LargeSizes)->Unit(benchmark::kMicrosecond);

// The sort box and the band filter as the operator uses them: one change per iteration.
void ChooseRepeatedly(benchmark::State& state, zent::ComboBox* TForm1::*box, void (TForm1::*change)(), const QStringList& items) {
    app();
    zent::ScriptedDialogs dialogs;
    TForm1 form(BenchServices(station(int(state.range(0))), dialogs));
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
BENCHMARK(BM_SortOrderChange)->Apply(LargeSizes)->Unit(benchmark::kMillisecond);

void BM_BandFilterChange(benchmark::State& state) {
    ChooseRepeatedly(state, &TForm1::ComboBox8, &TForm1::ComboBox8Change, {"20", "NONE", "40", "160"});
}
BENCHMARK(BM_BandFilterChange)->Apply(LargeSizes)->Unit(benchmark::kMillisecond);

// A whole tally from the page: reference, pass over the logbook, grid and lists.
void BM_Tally(benchmark::State& state, bool states) {
    app();
    zent::ScriptedDialogs dialogs;
    TForm1 form(BenchServices(station(int(state.range(0))), dialogs));
    for (auto _ : state) {
        if (states) form.Button5Click();
        else form.Button7Click();
        benchmark::DoNotOptimize(form.lastTally());
    }
}
BENCHMARK_CAPTURE(BM_Tally, States, true)->Apply(LargeSizes)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Tally, Dxcc, false)->Apply(LargeSizes)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
