// The preview window: page display and navigation, printing all pages or a
// range through the (scripted) print dialog to PDF files, and page files.
#include "PreviewWindow.h"

#include "Dialogs.h"
#include "PdfText.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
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
