#include "ReportLayout.h"

#include "PrintJob.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zent {

namespace {

void placeBand(const ReportBand& band, QPointF at, int page, ReportPage& out) {
    const QString number = QString::number(page);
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

int rowsPerPage(const ReportSpec& spec, bool firstPage) {
    double room = spec.area.height() - spec.header.height - spec.footer.height;
    if (firstPage) room -= spec.title.height;
    if (spec.rowHeight <= 0) return 1;
    // A hair of slack so that rows which fit exactly are not lost to rounding.
    return std::max(1, int(std::floor(room / spec.rowHeight + 1e-9)));
}

std::vector<ReportPage> layoutReport(const ReportSpec& spec, const std::vector<QStringList>& rows) {
    std::vector<ReportPage> pages;
    if (rows.empty() && !spec.printWhenEmpty) return pages;
    const int total = int(rows.size());
    int next = 0;
    do {
        ReportPage page;
        const int number = int(pages.size()) + 1;
        const bool first = pages.empty();
        double y = spec.area.top();
        if (first && spec.title.height > 0) {
            placeBand(spec.title, QPointF(spec.area.left(), y), number, page);
            y += spec.title.height;
        }
        placeBand(spec.header, QPointF(spec.area.left(), y), number, page);
        y += spec.header.height;
        page.firstRow = next;
        page.rowCount = std::min(rowsPerPage(spec, first), total - next);
        for (int r = next; r < next + page.rowCount; ++r, y += spec.rowHeight) {
            const QStringList& fields = rows[size_t(r)];
            for (size_t c = 0; c < spec.columns.size(); ++c) {
                const ReportColumn& col = spec.columns[c];
                const QString text = int(c) < fields.size() ? fields[int(c)] : QString();
                if (text.isEmpty()) continue;
                page.texts.push_back({QRectF(spec.area.left() + col.left, y, col.width, spec.rowHeight), text,
                                      col.font, col.flags});
            }
        }
        next += page.rowCount;
        if (spec.footer.height > 0)
            placeBand(spec.footer, QPointF(spec.area.left(), spec.area.bottom() - spec.footer.height), number, page);
        pages.push_back(std::move(page));
    } while (next < total);
    return pages;
}

void printReport(PrintJob& job, const std::vector<ReportPage>& pages) {
    const double sx = job.metrics().dpiX / kReportUnitsPerInch;
    const double sy = job.metrics().dpiY / kReportUnitsPerInch;
    auto toSheet = [&](const QRectF& r) {
        return QRect(QPoint(int(std::lround(r.left() * sx)), int(std::lround(r.top() * sy))),
                     QPoint(int(std::lround(r.right() * sx)) - 1, int(std::lround(r.bottom() * sy)) - 1));
    };
    auto point = [&](QPointF p) { return QPoint(int(std::lround(p.x() * sx)), int(std::lround(p.y() * sy))); };
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) job.newPage();
        for (const ReportText& t : pages[p].texts) {
            QFont f = t.font;
            f.setPixelSize(std::max(1, int(std::lround(t.font.pixelSize() * sy))));
            job.boxText(toSheet(t.rect), t.flags, t.text, f);
        }
        for (const QLineF& l : pages[p].lines) job.line(point(l.p1()), point(l.p2()));
    }
}

} // namespace zent
