#pragma once
// Banded listings: a title band on the first page, a page header and a page
// footer on every page, and one detail row per record, split into pages.
//
// Layout is a pure function in report units (1/96 inch) so tests can check
// rows per page and cell rectangles; printReport() then draws the pages into
// a print job at the printer's resolution.
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QStringList>

#include <vector>

namespace zent {

class PrintJob;

inline constexpr double kReportUnitsPerInch = 96.0;

struct ReportText {
    QRectF rect;    // in its band (columns: in the row); on a laid-out page: on the sheet
    QString text;   // "{page}" becomes the page number
    QFont font;     // its pixel size is in report units
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
};

struct ReportBand {
    double height = 0; // 0: no band
    std::vector<ReportText> texts;
    std::vector<QLineF> lines;
};

struct ReportColumn {
    double left = 0;
    double width = 0;
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
    QFont font;
};

struct ReportSpec {
    QRectF area;          // the printed area on the sheet (inside the margins)
    ReportBand title;     // first page only
    ReportBand header;    // top of every page (below the title on the first)
    ReportBand footer;    // bottom of every page
    double rowHeight = 19.2;
    std::vector<ReportColumn> columns; // one per field of a row
    bool printWhenEmpty = true;        // false: no rows, no pages
};

struct ReportPage {
    int firstRow = 0;
    int rowCount = 0;
    std::vector<ReportText> texts; // on the sheet
    std::vector<QLineF> lines;
};

// How many detail rows fit on the first or a later page (at least 1).
int rowsPerPage(const ReportSpec& spec, bool firstPage);
std::vector<ReportPage> layoutReport(const ReportSpec& spec, const std::vector<QStringList>& rows);
// Draws the pages onto the job's current page and pages added after it.
void printReport(PrintJob& job, const std::vector<ReportPage>& pages);
// A font of `pixels` report units.
QFont reportFont(const QString& family, double pixels, bool bold = false);

} // namespace zent
