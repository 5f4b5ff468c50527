/*
 * Holds the pages of a print job and draws them on request. While a job is being recorded, each
 * page is a QPicture with its own open painter, and the drawing calls go to the current page's
 * painter; donePrinting() closes them, after which pages can be read and rendered. A job can
 * instead take over finished pictures, or a source that draws pages on demand and may still be
 * counting them. Metrics have to be set before drawing, as the margins, fonts and page origin
 * depend on them.
 */
#include "PrintJob.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace zent {

PrintJob::PrintJob() = default;

PrintJob::~PrintJob() { clear(); }

void PrintJob::clear() {
    // A painter must end before the picture it paints on is destroyed, so the canvases go before
    // the pages.
    for (auto& c : canvases_)
        if (c && c->isActive()) c->end();
    canvases_.clear();
    pages_.clear();
    source_.reset();
    current_ = 0;
    done_ = false;
}

void PrintJob::newJob(const PageMetrics& metrics) {
    clear();
    metrics_ = metrics;
    // One inch on every side, measured as every other margin is.
    setPixelMargins(metrics.dpiX, metrics.dpiY, metrics.dpiX, metrics.dpiY);
    // Comes last because the new page's origin and font are worked out from the metrics set above.
    newPage();
}

// Adds a page and makes it current. The painters of earlier pages stay open, so setCurrentPage()
// can return to them and putPageNums() can write on them later. Returns the new page number, or 0
// once the job is done.
int PrintJob::newPage() {
    if (done_) return 0;
    pages_.push_back(std::make_unique<QPicture>());
    auto painter = std::make_unique<QPainter>(pages_.back().get());
    pageDefaults(*painter);
    canvases_.push_back(std::move(painter));
    current_ = pageCount();
    return current_;
}

void PrintJob::pageDefaults(QPainter& painter) const {
    // Sheet coordinates: the page image starts at the printing offset.
    painter.translate(-metrics_.xOff(), -metrics_.yOff());
    painter.setPen(QPen());
    painter.setBrush(Qt::NoBrush);
    painter.setFont(printerFont(QFont(QStringLiteral("Arial"), 10)));
}

void PrintJob::donePrinting() {
    if (done_) return;
    // A picture is complete only when its painter has ended, so this happens before done_ lets
    // page() and renderPage() at it.
    for (auto& c : canvases_)
        if (c->isActive()) c->end();
    canvases_.clear();
    done_ = true;
}

void PrintJob::adoptPages(const PageMetrics& metrics, std::vector<QPicture> pages) {
    clear();
    metrics_ = metrics;
    setPixelMargins(metrics.dpiX, metrics.dpiY, metrics.dpiX, metrics.dpiY);
    for (QPicture& p : pages) pages_.push_back(std::make_unique<QPicture>(std::move(p)));
    current_ = pages_.empty() ? 0 : 1;
    done_ = true;
}

// Replaces what was recorded with a source that draws its pages when asked. Unlike adoptPages(),
// it keeps the metrics and margins already set, and the source's pages are drawn with them.
void PrintJob::adoptSource(std::unique_ptr<PageSource> source) {
    for (auto& c : canvases_)
        if (c->isActive()) c->end();
    canvases_.clear();
    pages_.clear();
    source_ = std::move(source);
    current_ = 0;
    done_ = true;
}

// True means nothing is left to lay out, which holds at once for a job without a source.
bool PrintJob::layoutMore(int rows) { return !source_ || source_->layoutMore(rows); }

void PrintJob::layoutUntil(int pages) {
    while (source_ && !source_->complete() && source_->pagesKnown() < pages) source_->layoutMore(256);
}

void PrintJob::finishLayout() {
    // Takes 65536 rows at a time until the source reports that it is complete.
    while (!layoutMore(1 << 16)) {
    }
}

void PrintJob::setCurrentPage(int page) {
    if (page >= 1 && page <= pageCount()) current_ = page;
}

// Gives the page as a picture, or an empty one for a bad number or an unfinished job. With a
// source the page is drawn anew on each call, starting from the same defaults as a recorded page.
QPicture PrintJob::page(int number) const {
    if (!done_ || number < 1 || number > pageCount()) return QPicture();
    if (!source_) return *pages_[size_t(number - 1)];
    QPicture picture;
    QPainter painter(&picture);
    pageDefaults(painter);
    source_->drawPage(number, painter, metrics_);
    painter.end();
    return picture;
}

QPainter* PrintJob::canvas() const {
    // donePrinting() and adoptSource() empty the canvases, so the drawing calls after them find no
    // painter and do nothing.
    if (done_ || current_ < 1 || current_ > int(canvases_.size())) return nullptr;
    return canvases_[size_t(current_ - 1)].get();
}

// ---- measures ----

void PrintJob::setPixelMargins(int left, int top, int right, int bottom) {
    const QRect& p = metrics_.printable;
    // Margins count from the printable area, not from the sheet's edge. QRect's right and bottom
    // are inclusive: a printable width of 2550 from 0 with margins of 300 runs from 300 to 2249,
    // which is 1950 pixels.
    margin_ = QRect(QPoint(p.left() + left, p.top() + top), QPoint(p.right() - right, p.bottom() - bottom));
}

void PrintJob::setInchMargins(double left, double top, double right, double bottom) {
    setPixelMargins(xInch(left), yInch(top), xInch(right), yInch(bottom));
}

QFont PrintJob::printerFont(QFont font) const {
    // Turns points into device pixels, so that text does not depend on the resolution a picture
    // assumes: 10 points at 300 dpi is 41.67, rounded to 42. A font that already has a pixel size
    // passes unchanged, so converting twice does no harm.
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0 && metrics_.dpiY > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * metrics_.dpiY / 72.0))));
    return font;
}

int PrintJob::textWidth(const QString& text) const {
    QPainter* c = canvas();
    return c ? QFontMetrics(c->font()).horizontalAdvance(text) : -1;
}

int PrintJob::textHeight() const {
    QPainter* c = canvas();
    return c ? QFontMetrics(c->font()).boundingRect(QStringLiteral("Xp")).height() : -1;
}

QFont PrintJob::font() const {
    QPainter* c = canvas();
    return c ? c->font() : QFont();
}

void PrintJob::setFont(const QFont& font) {
    if (QPainter* c = canvas()) c->setFont(printerFont(font));
}

QPen PrintJob::pen() const {
    QPainter* c = canvas();
    return c ? c->pen() : QPen();
}

void PrintJob::setPen(const QPen& pen) {
    if (QPainter* c = canvas()) c->setPen(pen);
}

// ---- drawing ----

void PrintJob::drawAligned(int x, int y, const QString& text, Qt::Alignment alignment, const QRect* clip) {
    QPainter* c = canvas();
    if (!c) return;
    const QFontMetrics fm(c->font());
    // x is the left edge, right edge or centre of the text: with x = 500 and a width of 120, the
    // text starts at 500, 380 or 440.
    int left = x;
    if (alignment & Qt::AlignRight) left = x - fm.horizontalAdvance(text);
    else if (alignment & Qt::AlignHCenter) left = x - fm.horizontalAdvance(text) / 2;
    if (clip) {
        c->save();
        c->setClipRect(*clip);
    }
    // Callers give the top of the text, but drawText() wants the baseline, hence the ascent.
    c->drawText(QPoint(left, y + fm.ascent()), text);
    if (clip) c->restore();
}

void PrintJob::textOut(int x, int y, const QString& text) { drawAligned(x, y, text, Qt::AlignLeft, nullptr); }
void PrintJob::textOutRight(int x, int y, const QString& text) { drawAligned(x, y, text, Qt::AlignRight, nullptr); }
void PrintJob::textOutCenter(int x, int y, const QString& text) { drawAligned(x, y, text, Qt::AlignHCenter, nullptr); }

void PrintJob::extTextOut(int x, int y, int right, const QString& text) {
    // The clip cuts text that runs past the right limit; two text heights leave room below for
    // descenders.
    const QRect clip(QPoint(x, y), QPoint(right, y + 2 * textHeight()));
    drawAligned(x, y, text, Qt::AlignLeft, &clip);
}

void PrintJob::extTextOutRight(int x, int y, int left, const QString& text) {
    const QRect clip(QPoint(left, y), QPoint(x, y + 2 * textHeight()));
    drawAligned(x, y, text, Qt::AlignRight, &clip);
}

void PrintJob::extTextOutCenter(int x, int y, int left, int right, const QString& text) {
    const QRect clip(QPoint(left, y), QPoint(right, y + 2 * textHeight()));
    drawAligned(x, y, text, Qt::AlignHCenter, &clip);
}

void PrintJob::textRect(const QRect& clip, int x, int y, const QString& text) {
    drawAligned(x, y, text, Qt::AlignLeft, &clip);
}

void PrintJob::boxText(const QRect& box, int flags, const QString& text, const QFont& font) {
    QPainter* c = canvas();
    if (!c) return;
    c->save();
    c->setFont(printerFont(font));
    c->setClipRect(box);
    c->drawText(box, flags, text);
    c->restore();
}

void PrintJob::line(const QPoint& a, const QPoint& b) {
    if (QPainter* c = canvas()) c->drawLine(a, b);
}

void PrintJob::rectangle(const QRect& r) {
    if (QPainter* c = canvas()) c->drawRect(r);
}

// Writes wrapped paragraphs into a rectangle placed relative to the margins and returns the height
// used. Text that does not fit is left out by whole lines; with returnRemainder, `lines` is
// replaced by what is left, ready for the next page. The memo font stays set on the page
// afterwards.
int PrintJob::memoOut(const QRect& rect, QStringList& lines, const QFont& memoFont, int* lastChar,
                      bool returnRemainder) {
    QPainter* c = canvas();
    if (!c) {
        if (lastChar) *lastChar = 0;
        return 0;
    }
    QRect area(rect.topLeft() + margin_.topLeft(), rect.size());
    // The area is cut at the right and bottom margins, however large the rectangle asked for.
    area.setRight(std::min(area.right(), margin_.right()));
    area.setBottom(std::min(area.bottom(), margin_.bottom()));
    const QFont font = printerFont(memoFont);
    c->setFont(font);
    const QFontMetrics fm(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    int y = 0;
    int laidOut = 0;  // characters, with CR LF between the lines
    int stopLine = int(lines.size());
    int stopAt = 0;   // characters of lines[stopLine] already drawn
    bool full = false;
    for (int i = 0; i < lines.size() && !full; ++i) {
        const QString& para = lines[i];
        QTextLayout layout(para, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int drawn = 0;
        for (QTextLine tl = layout.createLine(); tl.isValid(); tl = layout.createLine()) {
            tl.setLineWidth(area.width());
            const int h = std::max(int(std::ceil(tl.height())), fm.height());
            if (y + h > area.height()) {
                full = true;
                break;
            }
            c->drawText(QPointF(area.left() + tl.x(), area.top() + y + tl.ascent()),
                        para.mid(tl.textStart(), tl.textLength()));
            y += h;
            drawn = tl.textStart() + tl.textLength();
        }
        layout.endLayout();
        if (full) {
            stopLine = i;
            stopAt = drawn;
            // If "abc" fits and then just "hello " of "hello world", the count is 3 + 2 + 6 = 11
            // and the remainder starts with "world".
            laidOut += drawn;
        } else {
            laidOut += int(para.size()) + (i + 1 < lines.size() ? 2 : 0);
        }
    }
    if (lastChar) *lastChar = laidOut;
    if (returnRemainder) {
        QStringList rest;
        if (stopLine < lines.size()) {
            rest << lines[stopLine].mid(stopAt);
            for (int i = stopLine + 1; i < lines.size(); ++i) rest << lines[i];
        }
        lines = rest;
    }
    return y;
}

// Call it after the last newPage(), since the total is the page count at this moment, and before
// donePrinting(), which closes the canvases. Each number is drawn in the font last set on its
// page.
void PrintJob::putPageNums(int x, int y, Qt::Alignment alignment) {
    if (done_) return;
    const int was = current_;
    for (int p = 1; p <= pageCount(); ++p) {
        current_ = p;
        drawAligned(x, y, QStringLiteral("Page %1 of %2").arg(p).arg(pageCount()), alignment, nullptr);
    }
    current_ = was;
}

void PrintJob::renderPage(int number, QPainter& painter, const QRectF& target) const {
    if (!done_ || number < 1 || number > pageCount() || metrics_.printable.isEmpty()) return;
    painter.save();
    painter.translate(target.topLeft());
    // Maps the printable area onto the target, stretching each axis on its own. The clip below is
    // set after this and is therefore in page units. An empty printable area was turned away
    // above, as it would divide by zero.
    painter.scale(target.width() / metrics_.printable.width(), target.height() / metrics_.printable.height());
    painter.setClipRect(QRect(QPoint(), metrics_.printable.size()));
    if (source_) {
        // A source draws in sheet coordinates straight onto the target, so the offset is applied
        // here; recorded pictures already contain it.
        pageDefaults(painter);
        source_->drawPage(number, painter, metrics_);
        painter.restore();
        return;
    }
    // A picture played on a device of another resolution is scaled by the
    // ratio of the two; the page is already in the target's measure.
    const QPicture& page = *pages_[size_t(number - 1)];
    // For a 96 dpi picture on a 300 dpi printer, playback enlarges by 300 / 96 = 3.125, and this
    // factor of 96 / 300 = 0.32 cancels it.
    if (const QPaintDevice* device = painter.device())
        painter.scale(double(page.logicalDpiX()) / device->logicalDpiX(),
                      double(page.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, page);
    painter.restore();
}

} // namespace zent
