// The preview window: page display and navigation, printing all pages or a
// range through the (scripted) print dialog to PDF files, and page files.
#include "PreviewWindow.h"

#include "Dialogs.h"
#include "PdfText.h"
#include "ReportLayout.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace zent {
namespace {

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        window = std::make_unique<PreviewWindow>(QStringLiteral("Printpreview"), QStringLiteral("Preview"), dialogs);
        auto pdf = PrinterDevice::pdf(dir.filePath(QStringLiteral("doc%1.pdf")), 100);
        device = pdf.get();
        window->setDevice(std::move(pdf));
    }
    // A job of `pages` pages, each saying which it is.
    void makeJob(int pages) {
        window->newJob();
        PrintJob& job = window->job();
        for (int p = 1; p <= pages; ++p) {
            if (p > 1) job.newPage();
            job.textOut(job.xInch(1), job.yInch(1), QStringLiteral("Sheet number %1").arg(p));
        }
    }
    bool enabled(Button* b) const { return b->isEnabled(); }

    // A listing of `rows` rows whose rows are read as its pages are laid
    // out; `alive` lives as long as the reader, `reads` counts the rows read.
    static ReportSpec listing() {
        ReportSpec s;
        s.area = QRectF(48, 48, 720, 960);
        s.header.height = 24;
        s.header.texts = {{QRectF(0, 0, 300, 24), QStringLiteral("Listing page {page}"), reportFont("Arial", 13)}};
        s.rowHeight = 24;
        s.columns = {{0, 300, Qt::AlignLeft | Qt::AlignVCenter, reportFont("Arial", 13)}};
        return s; // 39 rows a page
    }
    void makeListing(int rows) {
        window->newJob();
        alive = std::make_shared<int>(0);
        reads = 0;
        window->job().adoptSource(std::make_unique<ReportPager>(
            listing(), [this, rows, token = alive, next = 0](QStringList& row) mutable {
                if (next >= rows) return false;
                ++reads;
                row = QStringList{QStringLiteral("Row %1").arg(next++)};
                return true;
            }));
    }
    void key(int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(window->PaintBox1, &press);
    }

    std::shared_ptr<int> alive;
    int reads = 0;

    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<PreviewWindow> window;
    PrinterDevice* device = nullptr;
};

TEST_F(PreviewTest, PagesAreShownOneAtATimeWithTheirButtons) {
    makeJob(1);
    window->preview();
    EXPECT_EQ(window->Panel2->caption(), QStringLiteral("Page 1 of 1"));
    for (Button* b : {window->FirstBtn, window->PriorBtn, window->NextBtn, window->LastBtn}) EXPECT_FALSE(enabled(b));

    makeJob(4);
    window->preview();
    EXPECT_EQ(window->Panel2->caption(), QStringLiteral("Page 1 of 4"));
    EXPECT_FALSE(enabled(window->PriorBtn));
    EXPECT_TRUE(enabled(window->NextBtn));
    EXPECT_TRUE(enabled(window->LastBtn));
    window->NextBtn->click();
    EXPECT_EQ(window->pageDisplaying(), 2);
    EXPECT_TRUE(enabled(window->FirstBtn));
    window->LastBtn->click();
    EXPECT_EQ(window->Panel2->caption(), QStringLiteral("Page 4 of 4"));
    EXPECT_FALSE(enabled(window->NextBtn));
    window->NextBtn->click(); // past the end: nothing
    window->displayPage(0);
    EXPECT_EQ(window->pageDisplaying(), 4);
    window->PriorBtn->click();
    EXPECT_EQ(window->pageDisplaying(), 3);
}

TEST_F(PreviewTest, ZoomGrowsAndShrinksThePage) {
    makeJob(1);
    window->preview();
    const QSize start = window->PaintBox1->size();
    window->zoom(true);
    EXPECT_EQ(window->PaintBox1->size(), start + QSize(int(start.width() * 0.35) / 2, int(start.height() * 0.35) / 2));
    window->zoom(false);
    EXPECT_LT(window->PaintBox1->width(), start.width() + int(start.width() * 0.35) / 2);
}

TEST_F(PreviewTest, PrintingAllOrARangeMakesTheDocumentsAsked) {
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
    makeJob(5);
    window->preview();
    // A range: one document per page, then the range's last page is shown.
    dialogs.answerNextPrint(PrintChoice{PrintChoice::Range::Pages, 2, 3});
    window->PrintBtn->click();
    ASSERT_EQ(device->documents().size(), 2);
    EXPECT_EQ(dialogs.last()->text, QStringLiteral("1-5"));
    EXPECT_TRUE(test::pdfPageText(device->documents()[0], 1).contains(QStringLiteral("Sheet number 2")));
    EXPECT_TRUE(test::pdfPageText(device->documents()[1], 1).contains(QStringLiteral("Sheet number 3")));
    EXPECT_EQ(window->pageDisplaying(), 3);
    EXPECT_EQ(window->Panel2->caption(), QStringLiteral("Page 3 of 5"));
    // All: one document of every page.
    dialogs.answerNextPrint(PrintChoice{PrintChoice::Range::All, 0, 0});
    window->PrintBtn->click();
    ASSERT_EQ(device->documents().size(), 3);
    EXPECT_EQ(test::pdfPageCount(device->documents()[2]), 5);
    EXPECT_TRUE(test::pdfPageText(device->documents()[2], 5).contains(QStringLiteral("Sheet number 5")));
    // A selection or a cancelled dialog prints nothing.
    dialogs.answerNextPrint(PrintChoice{PrintChoice::Range::Selection, 0, 0});
    window->PrintBtn->click();
    window->PrintBtn->click(); // nothing queued: cancelled
    EXPECT_EQ(device->documents().size(), 3);
    EXPECT_EQ(window->Panel2->caption(), QStringLiteral("Page 3 of 5"));
}

TEST_F(PreviewTest, PageFilesComeBackAndBadOnesChangeNothing) {
    const QString path = dir.filePath(QStringLiteral("labels.stm"));
    makeJob(3);
    EXPECT_FALSE(window->saveToFile(path)); // not finished yet
    EXPECT_FALSE(QFile::exists(path));
    window->preview();
    dialogs.answerNextFile(path);
    window->SaveBtn->click();
    ASSERT_TRUE(QFile::exists(path));

    makeJob(1);
    window->preview();
    dialogs.answerNextFile(path);
    window->LoadBtn->click();
    EXPECT_EQ(window->job().pageCount(), 3);
    EXPECT_EQ(window->Panel2->caption(), QStringLiteral("Page 1 of 3"));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(f.size() - 7);
    f.close();
    window->LastBtn->click();
    dialogs.clear();
    EXPECT_FALSE(window->loadFromFile(path));
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->kind, DialogKind::Error);
    EXPECT_EQ(window->job().pageCount(), 3);
    EXPECT_EQ(window->pageDisplaying(), 3);
}

// A long listing shows page 1 at once and can be paged and read while the
// rest is laid out between events; the count appears when it is known.
TEST_F(PreviewTest, FirstPageShowsWhileTheRestIsLaidOut) {
    const int rows = 20 * PreviewWindow::kLayoutSliceRows;
    const int pages = (rows + 38) / 39;
    makeListing(rows);
    std::weak_ptr<int> reader = alive;
    alive.reset();
    QSignalSpy known(window.get(), &PreviewWindow::pagesKnown);
    window->showPreview();
    PrintJob& job = window->job();
    ASSERT_GE(job.pageCount(), 1);
    EXPECT_FALSE(job.layoutComplete());
    EXPECT_TRUE(window->layingOut());
    EXPECT_EQ(window->pageDisplaying(), 1);
    EXPECT_EQ(window->Panel2->caption(), QStringLiteral("Page 1 of ..."));
    EXPECT_TRUE(window->PagesLbl->isVisible());
    EXPECT_EQ(window->PagesLbl->text(), QStringLiteral("%1 pages laid out so far").arg(job.pageCount()));
    EXPECT_FALSE(window->PagesLbl->accessibleName().isEmpty());
    EXPECT_FALSE(test::inkBox(test::jobPageImage(job, 1)).isEmpty());

    // Keys and buttons turn the pages that are known.
    EXPECT_TRUE(enabled(window->NextBtn));
    key(Qt::Key_PageDown);
    EXPECT_EQ(window->pageDisplaying(), 2);
    EXPECT_EQ(window->Panel2->caption(), QStringLiteral("Page 2 of ..."));
    key(Qt::Key_PageUp);
    EXPECT_EQ(window->pageDisplaying(), 1);

    // The layout goes on by itself, and says when it is done.
    do {
        ASSERT_TRUE(known.wait(60000));
    } while (!known.last().at(1).toBool());
    EXPECT_EQ(known.last().at(0).toInt(), pages);
    EXPECT_TRUE(job.layoutComplete());
    EXPECT_FALSE(window->layingOut());
    EXPECT_FALSE(window->PagesLbl->isVisible());
    EXPECT_TRUE(reader.expired()); // the reader is let go once it has given every row
    EXPECT_EQ(job.pageCount(), pages);
    EXPECT_EQ(window->Panel2->caption(), QStringLiteral("Page 1 of %1").arg(pages));
    key(Qt::Key_End);
    EXPECT_EQ(window->pageDisplaying(), pages);
    EXPECT_FALSE(enabled(window->NextBtn));
    key(Qt::Key_Home);
    EXPECT_EQ(window->pageDisplaying(), 1);
}

// Closing the preview, or destroying it, while pages are still laid out
// stops the work and lets go of the rows' reader.
TEST_F(PreviewTest, ClosingMidLayoutStopsTheWork) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        makeListing(50 * PreviewWindow::kLayoutSliceRows);
        std::weak_ptr<int> reader = alive;
        alive.reset();
        QSignalSpy closed(window.get(), &PreviewWindow::closed);
        QSignalSpy known(window.get(), &PreviewWindow::pagesKnown);
        window->showPreview();
        ASSERT_TRUE(known.wait(60000)); // under way between events
        ASSERT_FALSE(window->job().layoutComplete());
        if (destroy) {
            window.reset();
            EXPECT_TRUE(reader.expired());
            window = std::make_unique<PreviewWindow>(QStringLiteral("Printpreview"), QStringLiteral("Preview"), dialogs);
            continue;
        }
        window->Button6->click();
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(window->layingOut());
        EXPECT_TRUE(reader.expired());
        EXPECT_EQ(window->job().pageCount(), 0);
        const int readsAtClose = reads;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(reads, readsAtClose);
    }
}

// Printing before the layout is done prints every page.
TEST_F(PreviewTest, PrintingMidLayoutPrintsEveryPage) {
    if (!test::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
    const int rows = 3 * PreviewWindow::kLayoutSliceRows;
    const int pages = (rows + 38) / 39;
    makeListing(rows);
    window->preview();
    ASSERT_FALSE(window->job().layoutComplete());
    dialogs.answerNextPrint(PrintChoice{PrintChoice::Range::All, 0, 0});
    window->PrintBtn->click();
    EXPECT_EQ(dialogs.last()->text, QStringLiteral("1-%1").arg(pages));
    ASSERT_EQ(device->documents().size(), 1);
    EXPECT_EQ(test::pdfPageCount(device->documents()[0]), pages);
    EXPECT_TRUE(test::pdfPageText(device->documents()[0], pages)
                    .contains(QStringLiteral("Row %1").arg(rows - 1)));
    EXPECT_FALSE(window->layingOut());
    EXPECT_EQ(window->Panel2->caption(), QStringLiteral("Page 1 of %1").arg(pages));
}

TEST_F(PreviewTest, ClosingTellsTheCaller) {
    makeJob(2);
    QSignalSpy closed(window.get(), &PreviewWindow::closed);
    window->showPreview();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->job().pageCount(), 2);
    window->Button6->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 1);
}

// The preview holds the program only while it is up: closed by "Close", by
// the window's own close (the title bar) or hidden, no modal window is left
// behind, also when it was asked to show again while up.
TEST_F(PreviewTest, NothingStaysBlockedAfterThePreview) {
    makeJob(1);
    QWidget other;
    other.show();
    const std::function<void()> ends[] = {[&] { window->Button6->click(); }, [&] { window->close(); },
                                          [&] { window->hide(); }};
    for (const auto& end : ends) {
        window->showPreview();
        window->showPreview();
        EXPECT_EQ(QApplication::activeModalWidget(), window.get());
        end();
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
} // namespace zent
