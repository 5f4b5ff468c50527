#pragma once
// A print job recorded page by page.
//
// A caller starts a job on a sheet's metrics, draws onto pages in sheet
// coordinates (printer pixels from the sheet's top-left corner) and finishes
// the job; each page is kept as one QPicture whose origin is the top-left
// corner of the printable area, at printer resolution. A finished job can be
// shown, printed or saved; nothing draws on it any more.
//
//   PrintJob job;
//   job.newJob(PageMetrics::fromPrinter(printer));
//   job.setInchMargins(0.1, 0.1, 0.1, 0.1);
//   QStringList lines = text.split('\n');
//   job.memoOut(QRect(QPoint(), job.marginRect().size()), lines, font, nullptr, true);
//   job.donePrinting();
//
// Fonts given in points are sized for the printer's resolution; fonts given
// in pixels are taken as printer pixels.
//
// A long listing is not recorded at all: its pages come from a PageSource
// that lays them out a slice at a time and draws each page when it is shown
// or printed, so the first page is there long before the last is laid out.
#include "PageMetrics.h"

#include <QFont>
#include <QPen>
#include <QPicture>
#include <QRect>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

namespace zent {

class StringGrid;

// While a grid's own cell drawing runs for a printed cell, the grid and the
// page canvas it draws on; empty otherwise (see GridOut.h).
struct DrawList {
    StringGrid* grid = nullptr;
    QPainter* canvas = nullptr;
    int count() const { return grid ? 2 : 0; }
};

// Pages laid out bit by bit and drawn when they are needed.
class PageSource {
public:
    virtual ~PageSource() = default;
    // Pages laid out so far (numbered from 1); they never change once laid out.
    virtual int pagesKnown() const = 0;
    // True once every page is laid out.
    virtual bool complete() const = 0;
    // Lays out at most about `rows` more rows; true once complete.
    virtual bool layoutMore(int rows) = 0;
    // Draws page `number` (1 to pagesKnown()) in sheet coordinates on a
    // painter that has a new page's defaults.
    virtual void drawPage(int number, QPainter& sheet, const PageMetrics& metrics) const = 0;
};

class PrintJob {
public:
    PrintJob();
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // ---- job and pages ----
    // Discards the previous job, takes the sheet's metrics, sets one-inch
    // margins and adds the first page.
    void newJob(const PageMetrics& metrics);
    // Adds a page and makes it current; its number, or 0 once the job is done.
    int newPage();
    // Closes every page's recording; the job is done.
    void donePrinting();
    // A finished job made of these pages (as loaded from a file).
    void adoptPages(const PageMetrics& metrics, std::vector<QPicture> pages);
    // A finished job whose pages `source` lays out and draws (any pages drawn
    // so far are dropped); pageCount() grows as the layout goes on.
    void adoptSource(std::unique_ptr<PageSource> source);
    void clear();

    // True once every page is known (always for recorded pages).
    bool layoutComplete() const { return !source_ || source_->complete(); }
    // Lays out at most about `rows` more rows of a source's pages; true once complete.
    bool layoutMore(int rows);
    // Lays out until `pages` pages are known or the layout is complete.
    void layoutUntil(int pages);
    void finishLayout();

    bool done() const { return done_; }
    bool recording() const { return !done_ && current_ > 0; }
    // The pages known so far: all of them once layoutComplete().
    int pageCount() const { return source_ ? source_->pagesKnown() : int(pages_.size()); }
    int currentPage() const { return current_; }
    void setCurrentPage(int page); // 1 to pageCount(), otherwise ignored
    const PageMetrics& metrics() const { return metrics_; }
    // A finished page as a picture (what page files hold); an empty picture
    // for a job not done or a page not known.
    QPicture page(int number) const;

    // ---- measures and margins ----
    int xInch(double inches) const { return int(metrics_.dpiX * inches); }
    int yInch(double inches) const { return int(metrics_.dpiY * inches); }
    QPoint pageSize() const { return {metrics_.sheet.width(), metrics_.sheet.height()}; }
    QPoint printSize() const { return {metrics_.printable.width(), metrics_.printable.height()}; }
    // Each margin measured inward from the printable area's edge.
    void setPixelMargins(int left, int top, int right, int bottom);
    void setInchMargins(double left, double top, double right, double bottom);
    QRect marginRect() const { return margin_; }
    // -1 without a current page or once the job is done. The height is that of "Xp".
    int textWidth(const QString& text) const;
    int textHeight() const;
    QFont font() const;
    void setFont(const QFont& font);
    QPen pen() const;
    void setPen(const QPen& pen);
    // The font as it is drawn at the printer's resolution.
    QFont printerFont(QFont font) const;

    // ---- drawing (nothing happens without a current page or once done) ----
    void textOut(int x, int y, const QString& text);
    void textOutRight(int x, int y, const QString& text);
    void textOutCenter(int x, int y, const QString& text);
    // As the three above, clipped to the box from (x or left, y) to (right or x, y + 2 x textHeight()).
    void extTextOut(int x, int y, int right, const QString& text);
    void extTextOutRight(int x, int y, int left, const QString& text);
    void extTextOutCenter(int x, int y, int left, int right, const QString& text);
    // Text at (x, y) clipped to `clip`.
    void textRect(const QRect& clip, int x, int y, const QString& text);
    // Text aligned inside `box` by `flags` (Qt::AlignmentFlag), clipped to it, in `font`.
    void boxText(const QRect& box, int flags, const QString& text, const QFont& font);
    void line(const QPoint& a, const QPoint& b);
    void rectangle(const QRect& r);

    // Word-wrapped text. `rect` is taken relative to the margin rectangle and
    // kept inside it; only whole lines are drawn. Returns the height drawn in
    // printer pixels (0 without a current page). `lastChar` receives how many
    // characters were laid out, the lines counted as joined by CR LF. With
    // `returnRemainder` the lines become the text not yet drawn (empty when
    // everything fitted).
    int memoOut(const QRect& rect, QStringList& lines, const QFont& font, int* lastChar, bool returnRemainder);

    // "Page n of m" on every page at (x, y), aligned left, right or centred
    // on x; the current page stays current.
    void putPageNums(int x, int y, Qt::Alignment alignment);

    // The current page's recording canvas, for drawing units beside the job
    // (grid printing); null without a current page or once the job is done.
    QPainter* pageCanvas() const { return canvas(); }
    DrawList drawList;

    // ---- showing ----
    // Draws a finished page stretched over `target` of `painter`.
    void renderPage(int number, QPainter& painter, const QRectF& target) const;

private:
    QPainter* canvas() const; // the current page's recording painter, or null
    // A new page's drawing state, in sheet coordinates.
    void pageDefaults(QPainter& painter) const;
    void drawAligned(int x, int y, const QString& text, Qt::Alignment alignment, const QRect* clip);

    PageMetrics metrics_;
    std::vector<std::unique_ptr<QPicture>> pages_; // the painters below hold their addresses
    std::vector<std::unique_ptr<QPainter>> canvases_;
    std::unique_ptr<PageSource> source_; // pages drawn on demand instead of recorded ones
    int current_ = 0;
    bool done_ = false;
    QRect margin_;
};

} // namespace zent
