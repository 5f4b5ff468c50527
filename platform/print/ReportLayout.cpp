/*
 * Splits rows of fields into pages of placed texts and lines in report units, and scales them to
 * printer pixels only when a page is drawn. There are two routes. layoutReport() walks through the
 * rows and builds every page for printReport(), while a ReportPager keeps the rows, works out from
 * their count where a page starts, and lays it out on demand. Both take their page capacity from
 * rowsPerPage() and build pages with layoutReportPage(), so they must go on sharing these to give
 * the same pages.
 */
#include "ReportLayout.h"

#include "PrintJob.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zent {

namespace {

void placeBand(const ReportBand& band, QPointF at, int page, ReportPage& out) {
    const QString number = QString::number(page);
    // Works on a copy of each text, because the band is used again for later pages and must keep
    // its "{page}" mark.
    for (ReportText t : band.texts) {
        t.rect.translate(at);
        t.text.replace(QLatin1String("{page}"), number);
        out.texts.push_back(std::move(t));
    }
    for (const QLineF& l : band.lines) out.lines.push_back(l.translated(at));
}

} // namespace

QFont reportFont(const QString& family, double pixels, bool bold) {
    QFont f(family);
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setBold(bold);
    return f;
}

// Example: an area 960 high with header 40, footer 20, title 100 and rows of 19.2 holds 46 rows on
// a later page (900 / 19.2 = 46.9) and 41 on the first (800 / 19.2 = 41.7).
int rowsPerPage(const ReportSpec& spec, bool firstPage) {
    double room = spec.area.height() - spec.header.height - spec.footer.height;
    if (firstPage) room -= spec.title.height;
    if (spec.rowHeight <= 0) return 1;
    // A hair of slack so that rows which fit exactly are not lost to rounding.
    return std::max(1, int(std::floor(room / spec.rowHeight + 1e-9)));
}

// The caller must keep firstRow + rowCount within `rows`; it is not checked here.
ReportPage layoutReportPage(const ReportSpec& spec, const std::vector<QStringList>& rows, int number, int firstRow,
                            int rowCount) {
    ReportPage page;
    double y = spec.area.top();
    if (number == 1 && spec.title.height > 0) {
        placeBand(spec.title, QPointF(spec.area.left(), y), number, page);
        y += spec.title.height;
    }
    placeBand(spec.header, QPointF(spec.area.left(), y), number, page);
    y += spec.header.height;
    page.firstRow = firstRow;
    page.rowCount = rowCount;
    for (int r = firstRow; r < firstRow + rowCount; ++r, y += spec.rowHeight) {
        const QStringList& fields = rows[size_t(r)];
        for (size_t c = 0; c < spec.columns.size(); ++c) {
            const ReportColumn& col = spec.columns[c];
            // A row with fewer fields than columns leaves the rest blank, and surplus fields are
            // ignored.
            const QString text = int(c) < fields.size() ? fields[int(c)] : QString();
            if (text.isEmpty()) continue;
            page.texts.push_back(
                {QRectF(spec.area.left() + col.left, y, col.width, spec.rowHeight), text, col.font, col.flags});
        }
    }
    if (spec.footer.height > 0)
        placeBand(spec.footer, QPointF(spec.area.left(), spec.area.bottom() - spec.footer.height), number, page);
    return page;
}

std::vector<ReportPage> layoutReport(const ReportSpec& spec, const std::vector<QStringList>& rows) {
    std::vector<ReportPage> pages;
    if (rows.empty() && !spec.printWhenEmpty) return pages;
    const int total = int(rows.size());
    int next = 0;
    // The body runs once even without rows, which gives the single page of an empty report. With
    // rows left, count is at least 1, so the loop ends.
    do {
        const int number = int(pages.size()) + 1;
        const int count = std::min(rowsPerPage(spec, number == 1), total - next);
        pages.push_back(layoutReportPage(spec, rows, number, next, count));
        next += count;
    } while (next < total);
    return pages;
}

void drawReportPage(QPainter& sheet, const ReportPage& page, const PageMetrics& metrics) {
    const double sx = metrics.dpiX / kReportUnitsPerInch;
    const double sy = metrics.dpiY / kReportUnitsPerInch;
    // Rounds edges rather than sizes, so neighbouring cells meet without gap or overlap. At 300
    // dpi the factor is 3.125: a cell from 10 to 20 covers pixels 31 to 62 and the next one starts
    // at 63. The -1 is there because QRect's right and bottom are inclusive.
    auto toSheet = [&](const QRectF& r) {
        return QRect(QPoint(int(std::lround(r.left() * sx)), int(std::lround(r.top() * sy))),
                     QPoint(int(std::lround(r.right() * sx)) - 1, int(std::lround(r.bottom() * sy)) - 1));
    };
    auto point = [&](QPointF p) { return QPoint(int(std::lround(p.x() * sx)), int(std::lround(p.y() * sy))); };
    // Lines first: a recorded page (QPicture) keeps the last text's clip in
    // force after its restore when it is played, and would lose them.
    for (const QLineF& l : page.lines) sheet.drawLine(point(l.p1()), point(l.p2()));
    for (const ReportText& t : page.texts) {
        QFont f = t.font;
        // Needs a font sized in pixels, as reportFont() makes; one sized in points reports -1 and
        // would end up one pixel high.
        f.setPixelSize(std::max(1, int(std::lround(t.font.pixelSize() * sy))));
        const QRect box = toSheet(t.rect);
        sheet.save();
        sheet.setFont(f);
        sheet.setClipRect(box);
        sheet.drawText(box, t.flags, t.text);
        sheet.restore();
    }
}

void printReport(PrintJob& job, const std::vector<ReportPage>& pages) {
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) job.newPage();
        // Fetched anew for each page, since newPage() changes the current canvas.
        if (QPainter* canvas = job.pageCanvas()) drawReportPage(*canvas, pages[p], job.metrics());
    }
}

// ---- page by page ----

ReportPager::ReportPager(ReportSpec spec, std::vector<QStringList> rows)
    : spec_(std::move(spec)), rows_(std::move(rows)), firstPageRows_(rowsPerPage(spec_, true)),
      laterPageRows_(rowsPerPage(spec_, false)) {}

// The capacities are computed from spec_, as `spec` has been moved from by then; this relies on
// spec_ being declared before them.
ReportPager::ReportPager(ReportSpec spec, ReportRowReader reader)
    : spec_(std::move(spec)), reader_(std::move(reader)), firstPageRows_(rowsPerPage(spec_, true)),
      laterPageRows_(rowsPerPage(spec_, false)) {}

int ReportPager::firstRowOf(int number) const {
    return number <= 1 ? 0 : firstPageRows_ + (number - 2) * laterPageRows_;
}

// Example with 10 rows on the first page and 12 on later ones: 23 rows make 2 known pages while
// reading goes on, and 3 once the reader is gone, when the last page may be partly filled.
int ReportPager::pagesKnown() const {
    const int rows = int(rows_.size());
    if (reader_) // only full pages: a page still filling may take more rows
        return rows < firstPageRows_ ? 0 : 1 + (rows - firstPageRows_) / laterPageRows_;
    if (rows == 0) return spec_.printWhenEmpty ? 1 : 0;
    if (rows <= firstPageRows_) return 1;
    return 1 + (rows - firstPageRows_ + laterPageRows_ - 1) / laterPageRows_;
}

// The end shows only when the reader returns false, so a slice that takes the very last row still
// returns false and the next call completes the layout.
bool ReportPager::layoutMore(int rows) {
    if (!reader_) return true;
    for (int i = 0; i < rows; ++i) {
        QStringList row;
        if (!reader_(row)) {
            // Dropping the reader lets it close what it reads from.
            reader_ = nullptr;
            return true;
        }
        rows_.push_back(std::move(row));
    }
    return false;
}

ReportPage ReportPager::page(int number) const {
    if (number < 1 || number > pagesKnown()) return {};
    const int first = firstRowOf(number);
    const int count = std::clamp(int(rows_.size()) - first, 0, number == 1 ? firstPageRows_ : laterPageRows_);
    return layoutReportPage(spec_, rows_, number, first, count);
}

void ReportPager::drawPage(int number, QPainter& sheet, const PageMetrics& metrics) const {
    if (number >= 1 && number <= pagesKnown()) drawReportPage(sheet, page(number), metrics);
}

} // namespace zent
