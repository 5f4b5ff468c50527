// The print job recorder, the banded listing layout and ".stm" page files,
// checked on made-up sheets so that no printer is needed.
#include "PageStream.h"
#include "PrintDevice.h"
#include "PrintJob.h"
#include "ReportLayout.h"

#include "PdfText.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

namespace zent {
namespace {

// US Letter, a quarter-inch unprintable border.
PageMetrics sheet(int dpi) { return PageMetrics::letter(dpi, QPageLayout::Portrait, 0.25); }

// Pages are compared as images, so the checks below hold for what a page shows and not for how the
// job stores it.
QImage render(const PrintJob& job, int page) { return test::jobPageImage(job, page); }
QRect inked(const QImage& image) { return test::inkBox(image); }

// Four lines come out for each address, so 3 addresses make 12 lines and 40 make 160, more than
// the 880-pixel rectangle below can hold.
QStringList addressLines(int addresses) {
    QStringList lines;
    for (int i = 0; i < addresses; ++i)
        lines << QStringLiteral("Amateur Radio Station K%1ABC").arg(i) << QStringLiteral("John Q Operator")
              << QStringLiteral("%1 Main Street").arg(100 + i) << QStringLiteral("Springfield, OH 45501");
    return lines;
}

class PrintJobTest : public ::testing::Test {
protected:
    // Qt fonts and painting need an application object, so testApp() runs before a test makes its
    // job.
    void SetUp() override { testApp(); }
};

TEST_F(PrintJobTest, MeasuresFollowThePrinterResolution) {
    PrintJob job;
    // At 600 dots per inch, US Letter is 8.5 x 600 = 5100 by 11 x 600 = 6600 dots. The
    // quarter-inch border takes 150 dots from each side, which leaves 4800 by 6300 to print on.
    job.newJob(sheet(600));
    EXPECT_EQ(job.xInch(0.1), 60);
    EXPECT_EQ(job.yInch(0.5), 300);
    EXPECT_EQ(job.pageSize(), QPoint(5100, 6600));
    EXPECT_EQ(job.printSize(), QPoint(4800, 6300));
    // One inch inside the printable area at the start, then as set.
    EXPECT_EQ(job.marginRect(), QRect(QPoint(150 + 600, 150 + 600), QPoint(150 + 4799 - 600, 150 + 6299 - 600)));
    // 0.1 inch is 60 dots, measured from the printable area and not from the paper's edge, so the
    // left margin is at 150 + 60 = 210. A QRect made from two points includes its bottom-right
    // point, hence 4799 and 6299 instead of 4800 and 6300.
    job.setInchMargins(0.1, 0.1, 0.1, 0.1);
    EXPECT_EQ(job.marginRect(), QRect(QPoint(210, 210), QPoint(150 + 4799 - 60, 150 + 6299 - 60)));
    EXPECT_GT(job.textHeight(), 0);
}

TEST_F(PrintJobTest, PagesAreAcceptedOnlyWhileTheJobRuns) {
    PrintJob job;
    // Measuring without a page answers -1 instead of a width. Callers have to expect that both
    // before newJob() and after donePrinting().
    EXPECT_EQ(job.textWidth(QStringLiteral("X")), -1); // no page yet
    job.textOut(0, 0, QStringLiteral("lost"));          // and nothing breaks
    job.newJob(sheet(100));
    job.textOut(200, 200, QStringLiteral("CQ CQ"));
    EXPECT_EQ(job.pageCount(), 1);
    // newPage() returns the number of the page it added and makes it current. Once the job is done
    // it returns 0 and adds nothing, as checked below.
    EXPECT_EQ(job.newPage(), 2);
    job.setCurrentPage(7); // out of range: ignored
    EXPECT_EQ(job.currentPage(), 2);
    job.donePrinting();
    EXPECT_EQ(job.newPage(), 0);
    EXPECT_EQ(job.pageCount(), 2);
    EXPECT_EQ(job.textWidth(QStringLiteral("X")), -1);
    EXPECT_EQ(job.textHeight(), -1);
    EXPECT_FALSE(inked(render(job, 1)).isEmpty());
    // The text went out before newPage(), so it belongs to page 1, and page 2 exists but stays
    // blank.
    EXPECT_TRUE(inked(render(job, 2)).isEmpty());
    // A new job forgets the old pages.
    job.newJob(sheet(100));
    EXPECT_EQ(job.pageCount(), 1);
    EXPECT_FALSE(job.done());
}

TEST_F(PrintJobTest, WrappedTextStaysInsideTheMarginsAndHandsBackTheRest) {
    const QFont courier(QStringLiteral("Courier New"), 12);
    struct Case {
        const char* what;
        QStringList lines;
        QRect rect; // relative to the margin rectangle
        bool fits;
    };
    // 200 words of five characters make 1000, and 999 once the last space is trimmed. With no line
    // break inside, the text has to be wrapped to fit.
    const QString longLine = QStringLiteral("word ").repeated(200).trimmed();
    const std::vector<Case> cases = {
        {"three addresses", addressLines(3), QRect(0, 0, 630, 880), true},
        {"a long line wraps", {longLine}, QRect(0, 0, 630, 880), true},
        {"more lines than the page holds", addressLines(40), QRect(0, 0, 630, 880), false},
        {"a wrapped line split at the bottom", {longLine}, QRect(0, 0, 630, 60), false},
        {"empty text", {QString()}, QRect(0, 0, 630, 880), true},
    };
    // Each case gets its own job, so text and margins from one case cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintJob job;
        job.newJob(sheet(100));
        job.setInchMargins(0.1, 0.1, 0.1, 0.1);
        // memoOut() changes the list it is given, leaving in it only the text that found no room.
        // It works on a copy here because c.lines is needed afterwards to check the result.
        QStringList lines = c.lines;
        int last = -1;
        const int height = job.memoOut(c.rect, lines, courier, &last, true);
        EXPECT_LE(height, c.rect.height());
        // An empty list afterwards is the sign that everything fitted. A caller can repeat the
        // call on a new page until the list is empty.
        EXPECT_EQ(lines.isEmpty(), c.fits);
        // What was laid out and what is handed back make the whole text.
        const QString whole = c.lines.join(QStringLiteral("\r\n"));
        // The position in last counts characters of the text joined with "\r\n", line ends
        // included. When a wrapped line is cut at the bottom, the first line handed back is the
        // remainder of that line, so both parts must join without a lost or doubled character.
        EXPECT_EQ(whole.left(last) + (lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n"))), whole);
        job.donePrinting();
        const QRect ink = inked(render(job, 1));
        // marginRect() counts from the paper's corner, while the image starts at the printable
        // area. Taking the offset away brings them together: at 100 dpi the left margin is 25 + 10
        // = 35 on the paper and 10 in the image.
        const QRect margin = job.marginRect().translated(-job.metrics().xOff(), -job.metrics().yOff());
        // Empty text leaves no ink, so there is no position to check.
        if (!c.lines.join(QString()).isEmpty()) {
            EXPECT_TRUE(margin.contains(ink)) << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                              << ink.height();
            // It starts at the margin's top-left corner, 0.1 inch into the printable area.
            EXPECT_LE(ink.left() - margin.left(), 3);
            // Glyphs do not fill their line box, so a few pixels of blank space above the first
            // letters are allowed.
            EXPECT_LE(ink.top() - margin.top(), 6);
        }
    }
}

TEST_F(PrintJobTest, WrappedTextWithoutRoomLaysOutNothing) {
    PrintJob job;
    job.newJob(sheet(100));
    QStringList lines{QStringLiteral("K1ABC")};
    int last = -1;
    // Room for less than one line.
    EXPECT_EQ(job.memoOut(QRect(0, 0, 600, 3), lines, QFont(QStringLiteral("Courier New"), 12), &last, true), 0);
    // A last of 0, no longer the -1 set above, says that no character was used, and the list keeps
    // its line for a later try.
    EXPECT_EQ(last, 0);
    EXPECT_EQ(lines, QStringList{QStringLiteral("K1ABC")});
}

// ---- banded listings ----

ReportSpec listing() {
    // Lengths are in 1/96 inch, so a row of 19.2 is 0.2 inch high. Text rectangles count from the
    // corner of their own band, and column positions from the left edge of the area. "{page}" is
    // replaced with the page's number.
    ReportSpec s;
    s.area = QRectF(48, 48, 960, 720); // 7.5 inch of height
    s.title.height = 38.4;
    s.title.texts = {{QRectF(400, 9.6, 150, 19.2), QStringLiteral("TITLE"), reportFont("Arial", 16, true)}};
    s.header.height = 28.8;
    s.header.texts = {{QRectF(0, 0, 960, 28.8), QStringLiteral("HEAD"), reportFont("Arial", 13, true)}};
    s.footer.height = 28.8;
    s.footer.texts = {{QRectF(432, 0, 96, 28.8), QStringLiteral("Page {page}"), reportFont("Arial", 13)}};
    s.rowHeight = 19.2;
    // The second column starts at 86.4, where the first one ends, and is aligned to the right.
    s.columns = {{0, 86.4, Qt::AlignLeft | Qt::AlignVCenter, reportFont("Arial", 13)},
                 {86.4, 57.6, Qt::AlignRight | Qt::AlignVCenter, reportFont("Arial", 13)}};
    return s;
}

// Row i holds "Ri" and the bare number i, so a test can find any row in either column by its exact
// text.
std::vector<QStringList> rows(int n) {
    std::vector<QStringList> out;
    for (int i = 0; i < n; ++i) out.push_back({QStringLiteral("R%1").arg(i), QStringLiteral("%1").arg(i)});
    return out;
}

// Whole texts are compared, so looking for "Page 1" does not also count "Page 10".
int countText(const ReportPage& page, const QString& text) {
    return int(std::count_if(page.texts.begin(), page.texts.end(), [&](const ReportText& t) { return t.text == text; }));
}

TEST(ReportLayoutTest, RowsSplitIntoPagesWithTheTitleOnTheFirstOnly) {
    const ReportSpec spec = listing();
    // (720 - 38.4 - 28.8 - 28.8) / 19.2 = 32.5 on the first page; (720 - 57.6) / 19.2 = 34.5 later.
    EXPECT_EQ(rowsPerPage(spec, true), 32);
    EXPECT_EQ(rowsPerPage(spec, false), 34);
    // 32 rows fill the first page exactly and must not start an empty second one, while the 33rd
    // row does start it. 71 rows split into 32, 34 and 5. No rows at all still give one page, with
    // its bands but no rows.
    const struct {
        int rows;
        std::vector<int> perPage;
    } cases[] = {{0, {0}}, {1, {1}}, {32, {32}}, {33, {32, 1}}, {32 + 34 + 5, {32, 34, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::vector<ReportPage> pages = layoutReport(spec, rows(c.rows));
        ASSERT_EQ(pages.size(), c.perPage.size());
        int first = 0;
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].rowCount, c.perPage[p]);
            // firstRow counts from 0 through the whole listing: the pages of the 71-row case start
            // at rows 0, 32 and 66.
            EXPECT_EQ(pages[p].firstRow, first);
            first += pages[p].rowCount;
            EXPECT_EQ(countText(pages[p], QStringLiteral("TITLE")), p == 0 ? 1 : 0);
            EXPECT_EQ(countText(pages[p], QStringLiteral("HEAD")), 1);
            EXPECT_EQ(countText(pages[p], QStringLiteral("Page %1").arg(p + 1)), 1);
        }
    }
    // With printWhenEmpty off, a listing without rows gives no page at all, not even one with a
    // title.
    ReportSpec quiet = spec;
    quiet.printWhenEmpty = false;
    EXPECT_TRUE(layoutReport(quiet, {}).empty());
}

TEST(ReportLayoutTest, CellsSitInTheirColumnsRowAfterRow) {
    // 40 rows make two pages, 32 rows and then 8, so "R32" is the first row of the second page.
    const std::vector<ReportPage> pages = layoutReport(listing(), rows(40));
    // A text that is not found gives an empty rectangle, which matches none of the expected ones,
    // so a missing cell fails the test.
    auto cell = [](const ReportPage& page, const QString& text) {
        for (const ReportText& t : page.texts)
            if (t.text == text) return t.rect;
        return QRectF();
    };
    // First page: rows start below the title and the header.
    EXPECT_EQ(cell(pages[0], QStringLiteral("R0")), QRectF(48, 48 + 38.4 + 28.8, 86.4, 19.2));
    // "1" is the second column of the second row, so it lies one column width to the right and one
    // row height below "R0".
    EXPECT_EQ(cell(pages[0], QStringLiteral("1")), QRectF(48 + 86.4, 48 + 38.4 + 28.8 + 19.2, 57.6, 19.2));
    // Later pages: right below the header.
    EXPECT_EQ(cell(pages[1], QStringLiteral("R32")), QRectF(48, 48 + 28.8, 86.4, 19.2));
    // The footer sits at the bottom of the area on every page.
    EXPECT_EQ(cell(pages[1], QStringLiteral("Page 2")), QRectF(48 + 432, 48 + 720 - 28.8, 96, 28.8));
}

// ---- page files ----

class PageFileTest : public PrintJobTest {
protected:
    // The three pages differ in their text, its height on the page and the rectangle's width (50,
    // 100 and 150), so swapped or repeated pages would show up in the comparison. The job is
    // finished here because a running one cannot be saved.
    void SetUp() override {
        PrintJobTest::SetUp();
        job.newJob(sheet(50));
        for (int p = 1; p <= 3; ++p) {
            if (p > 1) job.newPage();
            job.textOut(100, 100 + 40 * p, QStringLiteral("Page text %1").arg(p));
            job.rectangle(QRect(60, 60, 50 * p, 30));
        }
        job.donePrinting();
        path = dir.filePath(QStringLiteral("pages.stm"));
    }
    // Writes the job to path and returns the file's raw bytes, which the damage tests then alter
    // in memory.
    QByteArray saved() {
        QString error;
        EXPECT_TRUE(savePageStream(path, job, &error)) << error.toStdString();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    PrintJob job;
    QTemporaryDir dir;
    QString path;
};

TEST_F(PageFileTest, SavedPagesLoadBackAsTheSamePages) {
    const QByteArray bytes = saved();
    // The file starts with the number of pages, as a signed 32-bit little-endian integer.
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData()), 3);
    QString error;
    auto pages = loadPageStream(path, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    PrintJob loaded;
    // The pages are moved into the job, and the metrics are handed over beside them. The job
    // counts as done at once, without a call to donePrinting().
    loaded.adoptPages(job.metrics(), std::move(*pages));
    ASSERT_EQ(loaded.pageCount(), 3);
    EXPECT_TRUE(loaded.done());
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(render(loaded, p), render(job, p)) << "page " << p;
}

TEST_F(PageFileTest, AnUnfinishedJobIsNotSaved) {
    PrintJob running;
    running.newJob(sheet(50));
    QString error;
    EXPECT_FALSE(savePageStream(path, running, &error));
    // The refusal has to come before the file is created, or an empty or partial file would be
    // left at the path.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PageFileTest, DamagedFilesAreRefused) {
    const QByteArray good = saved();
    // Overwrites only the four bytes of the count and leaves the pages as they were, so the count
    // and the contents disagree.
    auto withCount = [&](qint32 n) {
        QByteArray b = good;
        qToLittleEndian(n, b.data());
        return b;
    };
    auto flipped = [&](int at) {
        QByteArray b = good;
        // XOR with a value other than zero changes the byte whatever it held, so the copy is sure
        // to differ from the good file.
        b[at] = char(b[at] ^ 0x5a);
        return b;
    };
    // Only the start of an enhanced metafile is built here: after the four-byte count comes record
    // type 1, and the " EMF" signature stands 40 bytes into that header, at 44 in the file. The
    // page is well marked but was not written by this program.
    QByteArray foreign(96, '\0');
    qToLittleEndian<qint32>(1, foreign.data());
    qToLittleEndian<quint32>(1, foreign.data() + 4);
    foreign.replace(44, 4, " EMF");
    const struct {
        const char* what;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"empty", QByteArray(), "too short"},
        {"truncated", good.left(good.size() - 10), "ends inside page 3"},
        {"a byte changed inside a page", flipped(good.size() / 2), "damaged"},
        {"a count larger than the pages", withCount(4), "ends inside page 4"},
        {"a count smaller than the pages", withCount(2), "more than its 2 pages"},
        {"an absurd count", withCount(2000000000), "does not fit"},
        {"a negative count", withCount(-3), "does not fit"},
        {"no pages", withCount(0), "does not fit"},
        {"another program's page file", foreign, "another program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(readPageStream(c.bytes, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
    }
}

// ---- pages laid out page by page ----

void expectSamePage(const ReportPage& got, const ReportPage& want) {
    EXPECT_EQ(got.firstRow, want.firstRow);
    EXPECT_EQ(got.rowCount, want.rowCount);
    // The sizes are asserted because the loop indexes both lists. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(got.texts.size(), want.texts.size());
    for (size_t i = 0; i < got.texts.size(); ++i) {
        EXPECT_EQ(got.texts[i].rect, want.texts[i].rect);
        EXPECT_EQ(got.texts[i].text, want.texts[i].text);
        EXPECT_EQ(got.texts[i].font, want.texts[i].font);
        EXPECT_EQ(got.texts[i].flags, want.texts[i].flags);
    }
    EXPECT_EQ(got.lines, want.lines);
}

// Rows handed out one at a time, as a dataset walk gives them.
ReportRowReader readerOf(std::vector<QStringList> all) {
    // The position is shared, so a copy of the returned reader carries on where the other stopped
    // instead of starting again at the first row.
    auto at = std::make_shared<size_t>(0);
    auto rows = std::make_shared<std::vector<QStringList>>(std::move(all));
    return [at, rows](QStringList& row) {
        // After the last row the reader returns false and leaves row as it was. Asking again gives
        // false again.
        if (*at >= rows->size()) return false;
        row = (*rows)[(*at)++];
        return true;
    };
}

// Page by page, with every row at hand or read a few at a time, the pages
// are those of the whole layout; a page once known never changes.
TEST(ReportLayoutTest, PagerGivesThePagesOfTheWholeLayout) {
    for (bool whenEmpty : {true, false}) {
        ReportSpec spec = listing();
        spec.printWhenEmpty = whenEmpty;
        // The counts lie on and around the page limits: 32 rows fill one page and 66 fill two. 400
        // rows make 12 pages, the first with 32 and the other eleven sharing 368 at up to 34 each.
        for (int n : {0, 1, 31, 32, 33, 32 + 34, 32 + 34 + 5, 400}) {
            SCOPED_TRACE(::testing::Message() << n << " rows, printWhenEmpty " << whenEmpty);
            const std::vector<ReportPage> want = layoutReport(spec, rows(n));
            // With all rows handed over, the pager is complete from the start and needs no
            // layoutMore().
            ReportPager atOnce(spec, rows(n));
            EXPECT_TRUE(atOnce.complete());
            ASSERT_EQ(atOnce.pagesKnown(), int(want.size()));
            for (size_t p = 0; p < want.size(); ++p) expectSamePage(atOnce.page(int(p) + 1), want[p]);

            ReportPager bit(spec, readerOf(rows(n)));
            int known = 0;
            // layoutMore() returns true once the layout is complete. 7 divides neither 32 nor 34,
            // so steps do not line up with the page ends.
            while (!bit.layoutMore(7)) {
                ASSERT_GE(bit.pagesKnown(), known);
                known = bit.pagesKnown();
                ASSERT_LE(known, int(want.size()));
                // The newest known page is compared while later rows are still unread, which shows
                // that it was not published half filled.
                if (known > 0) expectSamePage(bit.page(known), want[size_t(known - 1)]);
                // Asking for a page beyond the known ones gives a page without texts and does not
                // fail.
                EXPECT_TRUE(bit.page(known + 1).texts.empty()); // not known yet
            }
            ASSERT_EQ(bit.pagesKnown(), int(want.size()));
            for (size_t p = 0; p < want.size(); ++p) expectSamePage(bit.page(int(p) + 1), want[p]);
        }
    }
}

// ---- PDF output, read back by an independent reader ----

TEST_F(PrintJobTest, PageNumbersReachEveryPageOfThePdf) {
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
    QTemporaryDir dir;
    auto device = PrinterDevice::pdf(dir.filePath(QStringLiteral("doc%1.pdf")), 150);
    PrintJob job;
    job.newJob(device->metrics());
    job.textOut(job.xInch(1), job.yInch(1), QStringLiteral("First sheet"));
    // Two new pages in a row leave page 2 without text of its own, so its number must come from
    // putPageNums().
    job.newPage();
    job.newPage();
    job.textOut(job.xInch(1), job.yInch(1), QStringLiteral("Third sheet"));
    // The numbers include the total, "Page 1 of 3", so this comes after the last newPage(). It
    // writes on all three pages and leaves the current page as it was.
    job.putPageNums(job.xInch(4.25), job.yInch(10), Qt::AlignHCenter);
    EXPECT_EQ(job.currentPage(), 3);
    job.donePrinting();
    ASSERT_TRUE(device->begin(QStringLiteral("numbers")));
    for (int p = 1; p <= 3; ++p) {
        // begin() already provides the first page. Calling newPage() for it too would put a blank
        // sheet in front.
        if (p > 1) {
            ASSERT_TRUE(device->newPage());
        }
        QPainter* painter = device->painter();
        job.renderPage(p, *painter, QRectF(0, 0, painter->device()->width(), painter->device()->height()));
    }
    ASSERT_TRUE(device->end());
    ASSERT_EQ(device->documents().size(), 1);
    const QString pdf = device->documents().first();
    EXPECT_EQ(test::pdfPageCount(pdf), 3);
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(test::pdfPageText(pdf, p).contains(QStringLiteral("Page %1 of 3").arg(p)));
    EXPECT_TRUE(test::pdfPageText(pdf, 1).contains(QStringLiteral("First sheet")));
    EXPECT_TRUE(test::pdfPageText(pdf, 3).contains(QStringLiteral("Third sheet")));
}

// A listing drawn page by page on demand prints, shows and saves exactly the
// pages the recorded listing did.
TEST_F(PrintJobTest, ListingDrawnOnDemandMatchesTheRecordedOne) {
    QTemporaryDir dir;
    auto device = PrinterDevice::pdf(dir.filePath(QStringLiteral("list%1.pdf")), 100);
    ReportSpec spec = listing();
    spec.header.lines = {QLineF(0, 24, 200, 24)}; // under the header's text: kept on every kind of page
    PrintJob recorded, onDemand;
    recorded.newJob(device->metrics());
    printReport(recorded, layoutReport(spec, rows(80)));
    recorded.donePrinting();
    onDemand.newJob(device->metrics());
    onDemand.adoptSource(std::make_unique<ReportPager>(spec, readerOf(rows(80))));
    // Reads the remaining rows in one go. This also finishes the job, so it can be saved without
    // donePrinting().
    onDemand.finishLayout();
    // 80 rows split into 32, 34 and 14.
    ASSERT_EQ(recorded.pageCount(), 3);
    ASSERT_EQ(onDemand.pageCount(), 3);
    EXPECT_TRUE(onDemand.done());
    EXPECT_EQ(onDemand.textWidth(QStringLiteral("X")), -1); // nothing draws on it

    const QString stm = dir.filePath(QStringLiteral("list.stm"));
    QString error;
    ASSERT_TRUE(savePageStream(stm, onDemand, &error)) << error.toStdString();
    auto loaded = loadPageStream(stm, &error);
    ASSERT_TRUE(loaded) << error.toStdString();
    PrintJob reloaded;
    reloaded.adoptPages(device->metrics(), std::move(*loaded));
    ASSERT_EQ(reloaded.pageCount(), 3);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const QImage want = render(recorded, p);
        // Three blank images would be equal too, so the recorded page must show some ink before
        // the others are compared with it.
        EXPECT_FALSE(inked(want).isEmpty());
        EXPECT_EQ(render(onDemand, p), want);
        EXPECT_EQ(render(reloaded, p), want);
    }

    // The skip stands this late so that the image and page file checks above run even where the
    // PDF tools are not installed.
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
    // Both jobs go through the same device, the recorded one first, so documents()[0] is the
    // recorded listing and documents()[1] the one drawn on demand.
    for (const PrintJob* job : {&recorded, &onDemand}) {
        ASSERT_TRUE(device->begin(QStringLiteral("listing")));
        for (int p = 1; p <= job->pageCount(); ++p) {
            if (p > 1) {
                ASSERT_TRUE(device->newPage());
            }
            QPainter* painter = device->painter();
            job->renderPage(p, *painter, QRectF(0, 0, painter->device()->width(), painter->device()->height()));
        }
        ASSERT_TRUE(device->end());
    }
    ASSERT_EQ(device->documents().size(), 2);
    const QString& was = device->documents()[0];
    const QString& now = device->documents()[1];
    ASSERT_EQ(test::pdfPageCount(now), 3);
    EXPECT_EQ(test::pdfPageCount(was), 3);
    for (int p = 1; p <= 3; ++p) {
        const QString text = test::pdfPageText(now, p);
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(p)));
        EXPECT_EQ(text, test::pdfPageText(was, p));
        // Texts alone would not show a moved line or a changed font, so the pages are compared as
        // pictures too. Each document gets its own output path, so that the two do not share one.
        EXPECT_EQ(test::pdfPageImage(now, p, 50, dir.filePath(QStringLiteral("now"))),
                  test::pdfPageImage(was, p, 50, dir.filePath(QStringLiteral("was"))));
    }
}

} // namespace
} // namespace zent
