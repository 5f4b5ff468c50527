// "File" > "Print": the log in date order through a dataset of its own, with
// its header on every page, shown in the preview and printed to PDF.
#include "WindowFixture.h"

#include "PdfText.h"
#include "log_fixture.h"
#include "qrLogPrint.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace zent;
using namespace zent::dbf;
using namespace zent::log1;
using namespace zent::log1::testing;

namespace {

void addContact(TZedirizDataSet& ds, const char* call, const char* date, const char* time) {
    ds.Append();
    ds.SetFieldValue("DATE", std::string(date));
    ds.SetFieldValue("TIME", std::string(time));
    ds.SetFieldValue("STATION", std::string(call));
    ds.SetFieldValue("BAND", 20.0);
    ds.SetFieldValue("FREQ", std::string("14.025"));
    ds.SetFieldValue("MODE", std::string("CW"));
    ds.SetFieldValue("NRSENT", std::string("599"));
    ds.SetFieldValue("NRRCVD", std::string("599"));
    ds.SetFieldValue("SPARE1", std::string("Bob"));
    ds.SetFieldValue("CITY", std::string("Enid"));
    ds.SetFieldValue("QSLR", std::string("Y"));
    ds.Post();
}

// Three contacts entered out of order (the middle one twice on one day).
void makeLog(int more = 0) {
    logtest::CreateLog("mylog.dbf");
    TZedirizDataSet ds;
    ds.SetTableName("mylog.dbf");
    ds.Open();
    addContact(ds, "QQ3C", "20240105", "0900");
    addContact(ds, "QQ1A", "20240102", "2300");
    addContact(ds, "QQ2B", "20240104", "0100");
    for (int i = 0; i < more; ++i) addContact(ds, "QQ9Z", "20240106", "1200");
}

struct PrintBench : WindowBench {
    std::unique_ptr<TqrLogPrintForm> print;
    PrinterDevice* device = nullptr;
    QTemporaryDir out;
    TForm1& startWithPrint() {
        TForm1& f = start();
        print = std::make_unique<TqrLogPrintForm>(f, dialogs);
        auto pdf = PrinterDevice::pdf(out.filePath(QStringLiteral("log%1.pdf")), 150);
        device = pdf.get();
        print->setDevice(std::move(pdf));
        return f;
    }
    ~PrintBench() { print.reset(); }
};

TEST(LogPrint, HeaderOnEveryPageAndColumnsInPlace) {
    const ReportSpec spec = logPrintSpec(QStringLiteral("N0CALL"), QDate(2024, 1, 7));
    std::vector<QStringList> rows(80, QStringList{"QQ1A", "01/02/2024", "2300", "14.025", "CW", "599", "/", "599",
                                                  "Bob", "", "Enid", "Y"});
    const std::vector<ReportPage> pages = layoutReport(spec, rows);
    ASSERT_EQ(pages.size(), 3u); // 35 rows a page
    for (size_t p = 0; p < pages.size(); ++p) {
        QStringList texts;
        for (const ReportText& t : pages[p].texts) texts << t.text;
        EXPECT_TRUE(texts.contains(QStringLiteral("Log for N0CALL")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Date: 01/07/2024")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Page: %1").arg(p + 1)));
        for (const char* title : {"Callsign", "Date", "Time", "Freq", "Mode", "RST-S/R", "Name", "QTH", "City", "QSL Rcvd"})
            EXPECT_TRUE(texts.contains(QLatin1String(title))) << title;
        EXPECT_EQ(pages[p].lines.size(), 10u); // each title underlined
    }
    EXPECT_EQ(pages[0].rowCount, 35);
    // The sent report ends where the "/" begins, and the received one starts after it.
    std::vector<QRectF> first;
    for (const ReportText& t : pages[0].texts)
        if (t.rect.top() == spec.area.top() + spec.header.height) first.push_back(t.rect);
    ASSERT_EQ(first.size(), 11u); // QTH is empty
    EXPECT_DOUBLE_EQ(first[5].right(), first[6].left());
    EXPECT_DOUBLE_EQ(first[6].right(), first[7].left());
    EXPECT_TRUE(layoutReport(spec, {}).empty()); // an empty log has no pages
}

TEST(LogPrint, NothingWithoutALog) {
    PrintBench b;
    TForm1& f = b.startWithPrint(); // mylog.dbf does not exist
    b.dialogs.clear();
    f.Print1->trigger();
    EXPECT_FALSE(b.print->isVisible());
    EXPECT_TRUE(b.boxes().isEmpty());
}

TEST(LogPrint, AnEmptyLogShowsNoReport) {
    PrintBench b;
    logtest::CreateLog("mylog.dbf");
    TForm1& f = b.startWithPrint();
    f.Print1->trigger();
    EXPECT_FALSE(b.print->isVisible());
    EXPECT_EQ(b.print->job().pageCount(), 0);
}

TEST(LogPrint, ContactsPrintInDateOrderOneLineEach) {
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
    PrintBench b;
    makeLog(40); // two pages
    TForm1& f = b.startWithPrint();
    f.Print1->trigger();
    ASSERT_TRUE(b.print->isVisible());
    EXPECT_EQ(b.print->windowTitle(), QStringLiteral("Log Print"));
    ASSERT_EQ(b.print->job().pageCount(), 2);
    // The preview shows the page as it prints: landscape Letter.
    EXPECT_GT(b.print->PaintBox1->width(), b.print->PaintBox1->height());
    EXPECT_GT(b.device->metrics().sheet.width(), b.device->metrics().sheet.height());
    b.dialogs.answerNextPrint(PrintChoice{});
    b.print->PrintBtn->click();
    ASSERT_EQ(b.device->documents().size(), 1);
    const QString pdf = b.device->documents().first();
    const QString first = test::pdfPageText(pdf, 1);
    const QStringList calls = {"QQ1A", "QQ2B", "QQ3C"};
    qsizetype at = 0;
    for (const QString& call : calls) {
        const qsizetype found = first.indexOf(call);
        EXPECT_GT(found, at) << call.toStdString();
        at = found;
    }
    const QRegularExpression line(QStringLiteral("QQ1A\\s+01/02/2024\\s+2300\\s+14.025\\s+CW\\s+599\\s*/\\s*599\\s+Bob\\s+Enid\\s+Y"));
    EXPECT_TRUE(line.match(first).hasMatch()) << first.toStdString();
    for (int p = 1; p <= 2; ++p) {
        const QString text = test::pdfPageText(pdf, p);
        EXPECT_TRUE(text.contains(QStringLiteral("Log for N0CALL")));
        EXPECT_TRUE(text.contains(QStringLiteral("Page: %1").arg(p)));
        EXPECT_TRUE(text.contains(QStringLiteral("QSL Rcvd")));
    }
    b.print->close();
}

// Waits until the preview has laid out every page.
bool layoutDone(PreviewWindow& preview) {
    QSignalSpy known(&preview, &PreviewWindow::pagesKnown);
    while (!preview.job().layoutComplete())
        if (!known.wait(60000)) return false;
    return true;
}

// A log of more pages than the first step reads: page 1 shows at once, the
// log is read on between events and closed at its end, and the pages are
// those the whole report laid out at once gives.
TEST(LogPrint, ALongLogShowsItsFirstPageWhileTheRestIsRead) {
    PrintBench b;
    makeLog(300); // 303 contacts, 35 a page
    TForm1& f = b.startWithPrint();
    f.Print1->trigger();
    ASSERT_TRUE(b.print->isVisible());
    PrintJob& job = b.print->job();
    ASSERT_GE(job.pageCount(), 1);
    EXPECT_FALSE(job.layoutComplete());
    EXPECT_TRUE(b.print->LogData.Active());
    EXPECT_EQ(b.print->Panel2->caption(), QStringLiteral("Page 1 of ..."));
    ASSERT_TRUE(layoutDone(*b.print));
    EXPECT_FALSE(b.print->LogData.Active());
    ASSERT_EQ(job.pageCount(), 9);
    EXPECT_EQ(b.print->Panel2->caption(), QStringLiteral("Page 1 of 9"));

    TZedirizDataSet data;
    data.SetTableName("mylog.dbf");
    data.Open();
    data.OpenIndexFiles("mylog.Cdx", "DATE");
    data.SelectIndexTag("DATE");
    data.First();
    PrintJob whole;
    whole.newJob(job.metrics());
    printReport(whole, layoutReport(logPrintSpec(QStringLiteral("N0CALL"), QDate::currentDate()), logPrintRows(data)));
    whole.donePrinting();
    ASSERT_EQ(whole.pageCount(), 9);
    for (int p : {1, 2, 9}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(test::jobPageImage(job, p), test::jobPageImage(whole, p));
    }
    b.print->close();
}

// Closing the preview before the log is read to its end closes the log; a
// new report reads it again from the start.
TEST(LogPrint, ClosingMidReportClosesTheLog) {
    PrintBench b;
    makeLog(300);
    TForm1& f = b.startWithPrint();
    f.Print1->trigger();
    ASSERT_TRUE(b.print->isVisible());
    ASSERT_FALSE(b.print->job().layoutComplete());
    ASSERT_TRUE(b.print->LogData.Active());
    b.print->close();
    EXPECT_FALSE(b.print->LogData.Active());
    EXPECT_EQ(b.print->job().pageCount(), 0);
    EXPECT_FALSE(b.print->layingOut());

    f.Print1->trigger();
    ASSERT_TRUE(b.print->isVisible());
    ASSERT_TRUE(layoutDone(*b.print));
    EXPECT_EQ(b.print->job().pageCount(), 9);
    // A report started again in the middle of one starts from the first contact.
    f.Print1->trigger();
    EXPECT_FALSE(b.print->job().layoutComplete());
    f.Print1->trigger();
    ASSERT_TRUE(layoutDone(*b.print));
    EXPECT_EQ(b.print->job().pageCount(), 9);
    b.print->close();
}

} // namespace
