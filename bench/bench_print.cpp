// The logbook listing from the grid's rows to its first page in the preview,
// at 1,000 to 1,000,000 contacts, and paging on to another page. The target
// is the first page within 500 ms at a million contacts, whatever the length
// of the log, and each further page without a noticeable delay.
#include "PrintLog.h"
#include "PreviewWindow.h"

#include "Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QPainter>

#include <map>

using namespace zent;
using namespace zent::log2;

namespace {

QApplication* app() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_print";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

// The grid's rows of a log of `contacts` contacts, made once for each size.
const std::vector<QStringList>& rows(int contacts) {
    static std::map<int, std::vector<QStringList>> made;
    auto it = made.find(contacts);
    if (it != made.end()) return it->second;
    std::vector<QStringList> out;
    out.reserve(size_t(contacts));
    const QDate first(2000, 1, 1);
    const int days = int(first.daysTo(QDate(2026, 12, 1)));
    for (int i = 0; i < contacts; ++i) {
        const QDate date = first.addDays(qint64(i) * days / contacts);
        out.push_back({date.toString(QStringLiteral("MM/dd/yyyy")),
                       QStringLiteral("%1%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
                       QStringLiteral("%1%2%3").arg(QLatin1String(i % 3 ? "K" : "W")).arg(i % 10).arg(
                           QString::number(i % 17576, 26).toUpper()),
                       QStringLiteral("Operator"), QStringLiteral("Springfield"), QStringLiteral("20"),
                       QStringLiteral("SSB"), QStringLiteral("59"), QStringLiteral("57"), QStringLiteral("EM15"),
                       QStringLiteral("Oklahoma City"), QStringLiteral("OK"),
                       QStringLiteral("worked on the new antenna"), QStringLiteral("Y"), QStringLiteral("N")});
    }
    return made.emplace(contacts, std::move(out)).first->second;
}

void paint(PreviewWindow& preview, int page) {
    QImage image(preview.PaintBox1->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    preview.job().renderPage(page, painter, QRectF(image.rect()));
}

// The listing as the logbook hands it over: every row at hand (copied here,
// as the logbook gives its own rows away).
void listing(PreviewWindow& preview, const std::vector<QStringList>& r) {
    preview.newJob(PageMetrics::letter(600, QPageLayout::Landscape, 0.25));
    preview.job().adoptSource(std::make_unique<ReportPager>(logbookListingSpec(), r));
}

// From the rows to page 1 painted in the preview (the rest is laid out
// between events, which this loop never runs).
void BM_ListingFirstPage(benchmark::State& state) {
    app();
    const std::vector<QStringList>& r = rows(int(state.range(0)));
    ScriptedDialogs dialogs;
    PreviewWindow preview(QStringLiteral("LogbookPreview"), QStringLiteral("Logbook Preview"), dialogs);
    for (auto _ : state) {
        listing(preview, r);
        preview.preview();
        paint(preview, 1);
    }
    state.counters["pages"] = preview.job().pageCount();
}
BENCHMARK(BM_ListingFirstPage)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// As above, the rows read one by one as a dataset walk gives them.
void BM_ListingFirstPageRead(benchmark::State& state) {
    app();
    const std::vector<QStringList>& r = rows(int(state.range(0)));
    ScriptedDialogs dialogs;
    PreviewWindow preview(QStringLiteral("LogbookPreview"), QStringLiteral("Logbook Preview"), dialogs);
    for (auto _ : state) {
        preview.newJob(PageMetrics::letter(600, QPageLayout::Landscape, 0.25));
        preview.job().adoptSource(std::make_unique<ReportPager>(logbookListingSpec(), [&r, at = size_t(0)](QStringList& row) mutable {
            if (at >= r.size()) return false;
            row = r[at++];
            return true;
        }));
        preview.preview();
        paint(preview, 1);
    }
}
BENCHMARK(BM_ListingFirstPageRead)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every page laid out (what printing or saving waits for first).
void BM_ListingAllPagesRead(benchmark::State& state) {
    app();
    const std::vector<QStringList>& r = rows(int(state.range(0)));
    for (auto _ : state) {
        PrintJob job;
        job.newJob(PageMetrics::letter(600, QPageLayout::Landscape, 0.25));
        job.adoptSource(std::make_unique<ReportPager>(logbookListingSpec(), [&r, at = size_t(0)](QStringList& row) mutable {
            if (at >= r.size()) return false;
            row = r[at++];
            return true;
        }));
        job.finishLayout();
        benchmark::DoNotOptimize(job.pageCount());
    }
}
BENCHMARK(BM_ListingAllPagesRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ListingNextPage(benchmark::State& state) {
    app();
    ScriptedDialogs dialogs;
    PreviewWindow preview(QStringLiteral("LogbookPreview"), QStringLiteral("Logbook Preview"), dialogs);
    listing(preview, rows(10000));
    preview.preview();
    int page = 1;
    for (auto _ : state) {
        page = page % preview.job().pageCount() + 1;
        preview.displayPage(page);
        paint(preview, page);
    }
}
BENCHMARK(BM_ListingNextPage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
