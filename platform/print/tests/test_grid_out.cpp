// Printing a string grid onto print job pages: scaling, blocks per page with
// the title rows repeated, owner-drawn cells and the height handed back.
#include "GridOut.h"
#include "PrintJob.h"
#include "StringGrid.h"

#include "PdfText.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <tuple>
#include <vector>

namespace zent {
namespace {

const QColor kTitle(200, 200, 200);
const QColor kCell(255, 255, 180);
const QColor kLines(0, 0, 255);

// At 100 pixels per inch, margins on the printable area's edge: the margin
// rectangle is the whole printable area, 800 x 1050, and the page image's
// origin is its top-left corner.
void startJob(PrintJob& job) {
    job.newJob(PageMetrics::letter(100, QPageLayout::Portrait, 0.25));
    job.setPixelMargins(0, 0, 0, 0);
}

// Three 64-pixel columns, 24-pixel rows: 195 pixels wide with the grid lines,
// so a printed width of 390 doubles everything (rows step by 48 + 2).
void shapeGrid(StringGrid& g, int rows) {
    g.setColCount(3);
    g.setRowCount(rows);
    QPalette p = g.palette();
    p.setColor(QPalette::Button, kTitle);
    p.setColor(QPalette::Base, kCell);
    p.setColor(QPalette::WindowText, kLines);
    p.setColor(QPalette::Text, Qt::black);
    g.setPalette(p);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c) g.setCells(c, r, r == 0 ? QStringLiteral("HEAD") : QStringLiteral("W%1").arg(r));
}

int darkPixels(const QImage& image, const QRect& box) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++n;
    return n;
}

class GridOutTest : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }
};

TEST_F(GridOutTest, HeightFollowsTheScaledWidth) {
    StringGrid g(QStringLiteral("StringGrid1"));
    shapeGrid(g, 5);
    const std::vector<std::tuple<int, int>> cases = {
        {390, 5 * (48 + 2)}, // doubled
        {195, 5 * (24 + 1)}, // as on screen
        {19, 5 * (2 + 1)},   // the grid line stays one pixel
        {0, 0},
        {-5, 0},
    };
    for (const auto& [width, height] : cases) EXPECT_EQ(getgridHeight(g, width), height) << width;
    g.setRowHeight(2, 50); // rows of their own height count as they are
    EXPECT_EQ(getgridHeight(g, 195), 4 * 25 + 51);
    g.setColCount(0);
    EXPECT_EQ(getgridHeight(g, 390), 0);
}

TEST_F(GridOutTest, OnePageBlockDrawsCellsTextAndLines) {
    StringGrid g(QStringLiteral("StringGrid1"));
    shapeGrid(g, 5);
    for (const bool showGrid : {true, false})
        for (const bool showData : {true, false}) {
            SCOPED_TRACE(testing::Message() << "grid " << showGrid << " data " << showData);
            PrintJob job;
            startJob(job);
            int height = -1;
            StringGridOut(job, g, 390, QPoint(0, 0), showGrid, showData, height);
            EXPECT_EQ(height, getgridHeight(g, 390));
            job.donePrinting();
            ASSERT_EQ(job.pageCount(), 1);
            const QImage page = test::jobPageImage(job, 1);
            // Title cells (row 0 and column 0) and other cells, 128 x 48 each, lines of 2.
            EXPECT_EQ(QColor(page.pixel(125, 45)), kTitle);
            EXPECT_EQ(QColor(page.pixel(125, 95)), kTitle);
            EXPECT_EQ(QColor(page.pixel(255, 95)), kCell);
            EXPECT_EQ(QColor(page.pixel(129, 20)), showGrid ? kLines : QColor(Qt::white));
            EXPECT_EQ(QColor(page.pixel(300, 49)), showGrid ? kLines : QColor(Qt::white));
            EXPECT_EQ(QColor(page.pixel(395, 20)), QColor(Qt::white)); // nothing beyond the width
            // The text of cell (1, 1) starts 4 pixels (2 scaled) in from its corner.
            EXPECT_EQ(darkPixels(page, QRect(130, 50, 4, 48)), 0);
            EXPECT_EQ(darkPixels(page, QRect(134, 54, 100, 40)) > 0, showData);
        }
}

TEST_F(GridOutTest, BlocksRepeatTheTitleRowsOnEachNewPage) {
    StringGrid g(QStringLiteral("StringGrid1"));
    shapeGrid(g, 46); // a title row and 45 rows, 21 rows of 50 pixels fit a page
    PrintJob job;
    startJob(job);
    std::vector<std::vector<int>> rowsOnPage(4);
    int drawListSeen = 0;
    g.OnDrawCell = [&](int col, int row, const QRect& rect, QPainter& canvas) {
        if (job.drawList.grid == &g && job.drawList.canvas == &canvas && job.drawList.count() == 2) ++drawListSeen;
        if (col == 0) rowsOnPage[size_t(job.currentPage())].push_back(row);
        if (row == 45 && col == 2) canvas.fillRect(rect, Qt::red);
    };
    int height = 0;
    StringGridOut(job, g, 390, QPoint(0, 0), true, true, height);
    EXPECT_EQ(job.drawList.count(), 0);
    ASSERT_EQ(job.pageCount(), 3);
    std::vector<int> first{0}, second{0}, third{0};
    for (int r = 1; r <= 20; ++r) first.push_back(r);
    for (int r = 21; r <= 40; ++r) second.push_back(r);
    for (int r = 41; r <= 45; ++r) third.push_back(r);
    EXPECT_EQ(rowsOnPage[1], first);
    EXPECT_EQ(rowsOnPage[2], second);
    EXPECT_EQ(rowsOnPage[3], third);
    EXPECT_EQ(drawListSeen, 3 * (21 + 21 + 6));
    EXPECT_EQ(height, 6 * 50); // the last page's block: title row and five rows
    job.donePrinting();
    const QImage last = test::jobPageImage(job, 3);
    EXPECT_EQ(QColor(last.pixel(125, 45)), kTitle);       // the title row at the margin's top
    EXPECT_EQ(QColor(last.pixel(300, 5 * 50 + 20)), QColor(Qt::red)); // owner drawing on the page
    EXPECT_EQ(QColor(last.pixel(300, 6 * 50 + 20)), QColor(Qt::white));
}

TEST_F(GridOutTest, OriginIsInsideTheMarginsAndARowTallerThanAPageStillPrints) {
    StringGrid g(QStringLiteral("StringGrid1"));
    shapeGrid(g, 2);
    g.setRowHeight(1, 2000); // taller than any page
    PrintJob job;
    startJob(job);
    job.setPixelMargins(50, 60, 0, 0);
    std::vector<std::pair<int, int>> drawn; // page, row
    g.OnDrawCell = [&](int col, int row, const QRect&, QPainter&) {
        if (col == 0) drawn.push_back({job.currentPage(), row});
    };
    int height = 0;
    StringGridOut(job, g, 195, QPoint(10, 20), false, false, height);
    // The title row alone is not left on the first page; the tall row gets a
    // page of its own under the title row instead of an endless run of pages.
    ASSERT_EQ(job.pageCount(), 2);
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}}));
    EXPECT_EQ(height, 25 + 2001);
    job.donePrinting();
    const QImage second = test::jobPageImage(job, 2);
    // New pages start at the margin's top; the origin's x still holds.
    EXPECT_EQ(QColor(second.pixel(50 + 10 + 5, 60 + 5)), kTitle);
    EXPECT_EQ(QColor(second.pixel(50 + 10 - 2, 60 + 5)), QColor(Qt::white));
}

TEST_F(GridOutTest, NothingIsPrintedWithoutAPageAndTheCanvasLookIsKept) {
    StringGrid g(QStringLiteral("StringGrid1"));
    shapeGrid(g, 30);
    int height = -1;
    PrintJob none;
    StringGridOut(none, g, 390, QPoint(), true, true, height);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(none.pageCount(), 0);

    PrintJob job;
    startJob(job);
    const QFont font(QStringLiteral("DejaVu Serif"), 20);
    job.setFont(font);
    job.setPen(QPen(Qt::darkGreen, 3));
    const QFont before = job.font();
    height = -1;
    StringGridOut(job, g, 0, QPoint(), true, true, height); // no width
    EXPECT_EQ(height, 0);
    StringGridOut(job, g, 390, QPoint(), true, true, height);
    EXPECT_EQ(job.pageCount(), 2);
    EXPECT_EQ(job.font(), before);
    EXPECT_EQ(job.pen(), QPen(Qt::darkGreen, 3));

    job.donePrinting();
    height = -1;
    StringGridOut(job, g, 390, QPoint(), true, true, height);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(job.pageCount(), 2);
}

} // namespace
} // namespace zent
