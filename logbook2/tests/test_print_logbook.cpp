// "Print Current Logbook": the listing's layout, the rows it takes from the
// grid (filter and order), the preview with the main window hidden and the
// style put back afterwards, and the listing printed to PDF and read back.
#include "PrintLog.h"
#include "WindowFixture.h"

#include "PdfText.h"
#include "PreviewWindow.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <algorithm>

#include <QAction>

using namespace zent;
using namespace zent::log2;
using namespace zent::log2::testing;

namespace {

TQsoRecord qso(qint64 id, const char* call, qint64 band, QDate date, const char* time) {
    TQsoRecord r;
    r.ID = id;
    r.STATION = QString::fromLatin1(call);
    r.BAND = band;
    r.DATE = date;
    r.TIME = QString::fromLatin1(time);
    r.MODE = QStringLiteral("CW");
    r.NRSENT = QStringLiteral("599");
    r.NRRCVD = QStringLiteral("579");
    r.SPARE1 = QStringLiteral("Ann");
    r.CITY = QStringLiteral("Tulsa");
    r.REMARK = QStringLiteral("good sig");
    return r;
}

void fill(WindowBench& b, int extra20m = 0) {
    LogbookStore s;
    ASSERT_EQ(s.open(b.programDir + "logbooks/mylog.cds"), LogbookStore::OpenResult::Opened);
    const QDate d(2014, 3, 14);
    std::vector<TQsoRecord> rows = {qso(1, "K8XY", 40, d.addDays(1), "01:00"), qso(2, "W5AB", 20, d, "12:00"),
                                    qso(3, "DL1ZZ", 40, d.addDays(-3), "23:59")};
    for (int i = 0; i < extra20m; ++i) rows.push_back(qso(10 + i, "N5ZZ", 20, d, "10:00"));
    ASSERT_TRUE(s.appendMany(rows));
}

QRectF cellOf(const ReportPage& page, const QString& text) {
    for (const ReportText& t : page.texts)
        if (t.text == text) return t.rect;
    return {};
}

bool onlyChecked(TForm1& f, QAction* item) {
    for (QAction* a : {f.ClassicStyle1, f.KenwoodStyle1, f.IcomStyle1})
        if (a->isChecked() != (a == item)) return false;
    return true;
}

TEST(PrintLogbook, ListingLayoutOnLandscapeLetter) {
    app(); // font metrics need the application
    const ReportSpec spec = logbookListingSpec();
    // 8.5 in less two 9.906 mm margins leaves 741.12 units: the title, header
    // and footer bands take 96 of them on the first page, 57.6 later.
    EXPECT_EQ(rowsPerPage(spec, true), 33);
    EXPECT_EQ(rowsPerPage(spec, false), 35);
    std::vector<QStringList> rows;
    for (int i = 0; i < 40; ++i) {
        QStringList r;
        for (int f = 0; f < 15; ++f) r << QStringLiteral("r%1f%2").arg(i).arg(f);
        rows.push_back(r);
    }
    const std::vector<ReportPage> pages = layoutReport(spec, rows);
    ASSERT_EQ(pages.size(), 2u);
    const double m = 37.44; // 9.906 mm in 1/96 inch
    EXPECT_NEAR(cellOf(pages[0], "ZENT III Logbook").left(), m + 403.2, 1e-6);
    EXPECT_TRUE(cellOf(pages[1], "ZENT III Logbook").isNull());
    EXPECT_TRUE(cellOf(pages[1], "Page 2").isValid());
    // Every column where the listing puts it, the first page's rows below title and header.
    const double left[] = {0, 86.4, 144, 220.8, 288, 412.8, 451.2, 494.4, 532.8, 571.2, 624, 720, 763.2, 926.4, 960};
    const double width[] = {86.4, 57.6, 76.8, 67.2, 124.8, 38.4, 43.2, 38.4, 38.4, 52.8, 96, 43.2, 163.2, 33.6, 28.8};
    const char* titles[] = {"DATE", "TIME", "STATION", "NAME", "QTH",   "BAND",    "MODE", "RSTs",
                            "RSTr", "GRID", "CITY",    "STATE", "REMARKS", "QSLs", "QSLr"};
    for (int f = 0; f < 15; ++f) {
        const QRectF r = cellOf(pages[0], QStringLiteral("r1f%1").arg(f));
        EXPECT_NEAR(r.left(), m + left[f], 1e-6) << f;
        EXPECT_NEAR(r.width(), width[f], 1e-6) << f;
        EXPECT_NEAR(r.top(), m + 38.4 + 28.8 + 19.2, 1e-6) << f;
        // Each heading stands over its column and fits in it: none runs into the next.
        const QRectF h = cellOf(pages[0], QLatin1String(titles[f]));
        EXPECT_NEAR(h.left(), r.left(), 1e-6) << titles[f];
        EXPECT_NEAR(h.width(), r.width(), 1e-6) << titles[f];
        const auto text = std::find_if(spec.header.texts.begin(), spec.header.texts.end(),
                                       [&](const ReportText& t) { return t.text == QLatin1String(titles[f]); });
        ASSERT_NE(text, spec.header.texts.end());
        EXPECT_LE(QFontMetricsF(text->font).horizontalAdvance(text->text), h.width()) << titles[f];
    }
    EXPECT_NEAR(cellOf(pages[1], "r33f0").top(), m + 28.8, 1e-6);
}

TEST(PrintLogbook, WithoutALogbookItSaysSo) {
    WindowBench b(configLines(QStringLiteral("0"), QString()), false);
    TForm1& f = b.start();
    TPrintLogbook print(f, b.dialogs);
    f.Print1->trigger();
    ASSERT_NE(b.dialogs.last(), nullptr);
    EXPECT_EQ(b.dialogs.last()->text, QStringLiteral("A logbook must be loaded first to be able to print."));
    EXPECT_FALSE(print.preview().isVisible());
}

TEST(PrintLogbook, TheBandFilterNarrowsTheListingAndTheStyleComesBack) {
    WindowBench b;
    fill(b);
    TForm1& f = b.start();
    TPrintLogbook print(f, b.dialogs);
    f.show();
    f.ComboBox8->setText(QStringLiteral("40"));
    f.ComboBox8Change();
    const std::vector<QStringList> rows = logbookListingRows(f.model(), f.store());
    ASSERT_EQ(rows.size(), 2u);
    // Date order: DL1ZZ (three days earlier) first.
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{"03/11/2014", "23:59", "DL1ZZ"}));
    EXPECT_EQ(rows[1][2], QStringLiteral("K8XY"));
    EXPECT_EQ(rows[1][5], QStringLiteral("40"));

    f.Print1->trigger();
    EXPECT_TRUE(print.preview().isVisible());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(onlyChecked(f, f.ClassicStyle1));
    EXPECT_EQ(print.preview().Panel2->caption(), QStringLiteral("Page 1 of 1"));
    print.preview().Button6->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.styleName(), QStringLiteral("Carbon"));
    EXPECT_TRUE(onlyChecked(f, f.KenwoodStyle1));

    // A style of another name leaves no item checked.
    f.setStyleName(QStringLiteral("Emerald"));
    f.Print1->trigger();
    print.preview().Button6->click();
    EXPECT_TRUE(onlyChecked(f, nullptr));
}

TEST(PrintLogbook, TheListingReadsBackFromThePdf) {
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
    WindowBench b;
    fill(b, 40); // two pages
    TForm1& f = b.start();
    TPrintLogbook print(f, b.dialogs);
    QTemporaryDir out;
    auto pdf = PrinterDevice::pdf(out.filePath(QStringLiteral("log%1.pdf")), 150);
    PrinterDevice* device = pdf.get();
    print.preview().setDevice(std::move(pdf));
    f.Print1->trigger();
    const PrintJob& job = print.preview().job();
    ASSERT_EQ(job.pageCount(), 2);
    // The pages are those the listing recorded whole gives.
    PrintJob whole;
    whole.newJob(job.metrics());
    printReport(whole, layoutReport(logbookListingSpec(), logbookListingRows(f.model(), f.store())));
    whole.donePrinting();
    ASSERT_EQ(whole.pageCount(), 2);
    for (int p = 1; p <= 2; ++p) EXPECT_EQ(test::jobPageImage(job, p), test::jobPageImage(whole, p)) << p;
    b.dialogs.answerNextPrint(PrintChoice{});
    print.preview().PrintBtn->click();
    ASSERT_EQ(device->documents().size(), 1);
    const QString file = device->documents().first();
    EXPECT_EQ(test::pdfPageCount(file), 2);
    const QString first = test::pdfPageText(file, 1), second = test::pdfPageText(file, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("ZENT III Logbook")));
    EXPECT_FALSE(second.contains(QStringLiteral("ZENT III Logbook")));
    for (const QString& page : {first, second}) {
        EXPECT_TRUE(page.contains(QStringLiteral("STATION")));
        EXPECT_TRUE(page.contains(QStringLiteral("REMARKS")));
    }
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2")));
    // The first row in date order, its fields left to right on one line.
    const QStringList lines = first.split(QLatin1Char('\n'));
    const auto row = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("DL1ZZ"); });
    ASSERT_NE(row, lines.end());
    const QStringList order = {"03/11/2014", "23:59", "DL1ZZ", "Ann", "40", "CW", "599", "579", "Tulsa", "good sig"};
    qsizetype at = 0;
    for (const QString& field : order) {
        const qsizetype found = row->indexOf(field, at);
        EXPECT_GE(found, at) << field.toStdString() << " in " << row->toStdString();
        if (found >= 0) at = found + field.size();
    }
    // The sheet is landscape: an image of page 1 is wider than high.
    const QImage png = test::pdfPageImage(file, 1, 50, out.filePath(QStringLiteral("page1")));
    ASSERT_FALSE(png.isNull());
    EXPECT_GT(png.width(), png.height());
    print.preview().close();
}

} // namespace
