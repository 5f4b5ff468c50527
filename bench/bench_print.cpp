// The logbook listing of a 10,000-contact logbook: from the grid's rows to
// the first page shown in the preview (layout, recording every page,
// painting page 1), and paging on to another page. The target is the first
// page within 2 s and each further page without a noticeable delay.
#include "PrintLog.h"
#include "PreviewWindow.h"

#include "Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

using namespace zent;
using namespace zent::log2;

namespace {

constexpr int kContacts = 10000;

QApplication* app() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_print";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

const std::vector<QStringList>& rows() {
    static const std::vector<QStringList> r = [] {
        std::vector<QStringList> out;
        for (int i = 0; i < kContacts; ++i)
            out.push_back({QStringLiteral("03/%1/2014").arg(1 + i % 28, 2, 10, QLatin1Char('0')), QStringLiteral("1230"),
                           QStringLiteral("K%1ABC").arg(i % 10), QStringLiteral("Operator"),
                           QStringLiteral("Springfield"), QStringLiteral("20"), QStringLiteral("SSB"),
                           QStringLiteral("59"), QStringLiteral("57"), QStringLiteral("EM15"),
                           QStringLiteral("Oklahoma City"), QStringLiteral("OK"),
                           QStringLiteral("worked on the new antenna"), QStringLiteral("Y"), QStringLiteral("N")});
        return out;
    }();
    return r;
}

void paint(PreviewWindow& preview, int page) {
    QImage image(preview.PaintBox1->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    preview.job().renderPage(page, painter, QRectF(image.rect()));
}

void BM_ListingFirstPage(benchmark::State& state) {
    app();
    ScriptedDialogs dialogs;
    PreviewWindow preview(QStringLiteral("LogbookPreview"), QStringLiteral("Logbook Preview"), dialogs);
    for (auto _ : state) {
        preview.newJob(PageMetrics::letter(600, QPageLayout::Landscape, 0.25));
        printReport(preview.job(), layoutReport(logbookListingSpec(), rows()));
        preview.preview();
        paint(preview, 1);
    }
    state.counters["pages"] = preview.job().pageCount();
}
BENCHMARK(BM_ListingFirstPage)->Unit(benchmark::kMillisecond);

void BM_ListingNextPage(benchmark::State& state) {
    app();
    ScriptedDialogs dialogs;
    PreviewWindow preview(QStringLiteral("LogbookPreview"), QStringLiteral("Logbook Preview"), dialogs);
    preview.newJob(PageMetrics::letter(600, QPageLayout::Landscape, 0.25));
    printReport(preview.job(), layoutReport(logbookListingSpec(), rows()));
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
