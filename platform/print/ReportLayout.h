#pragma once
// Banded listings: a title band on the first page, a page header and a page
// footer on every page, and one detail row per record, split into pages.
//
// Layout is a pure function in report units (1/96 inch) so tests can check
// rows per page and cell rectangles; printReport() then draws the pages into
// a print job at the printer's resolution. A ReportPager does the same page
// by page for the preview: each page is laid out once its rows are in and
// drawn when it is shown or printed, so a long listing's first page is there
// at once.
#include "PrintJob.h"

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <vector>

namespace zent {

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
// Page `number` (from 1) holding `rowCount` rows from `firstRow` on.
ReportPage layoutReportPage(const ReportSpec& spec, const std::vector<QStringList>& rows, int number, int firstRow,
                            int rowCount);
// Draws the pages onto the job's current page and pages added after it.
void printReport(PrintJob& job, const std::vector<ReportPage>& pages);
// Draws one laid-out page on `sheet` (sheet coordinates at the resolution of `metrics`).
void drawReportPage(QPainter& sheet, const ReportPage& page, const PageMetrics& metrics);

// Gives the next row and true, or false once there are no more rows.
using ReportRowReader = std::function<bool(QStringList& row)>;

// A report's pages for a print job (PrintJob::adoptSource): the same pages
// as layoutReport() gives, each laid out when it is drawn. Rows given at
// once make every page known at once; rows read one by one are read a slice
// at a time by layoutMore(), and a page is known once all its rows are in.
class ReportPager : public PageSource {
public:
    ReportPager(ReportSpec spec, std::vector<QStringList> rows);
    ReportPager(ReportSpec spec, ReportRowReader reader);

    int pagesKnown() const override;
    bool complete() const override { return !reader_; }
    bool layoutMore(int rows) override;
    void drawPage(int number, QPainter& sheet, const PageMetrics& metrics) const override;
    // Page `number` (1 to pagesKnown()) laid out; an empty page otherwise.
    ReportPage page(int number) const;

private:
    int firstRowOf(int number) const;

    ReportSpec spec_;
    std::vector<QStringList> rows_;
    ReportRowReader reader_; // empty once every row is in
    int firstPageRows_ = 1;
    int laterPageRows_ = 1;
};
// A font of `pixels` report units.
QFont reportFont(const QString& family, double pixels, bool bold = false);

} // namespace zent
