/*
 * Turns the contacts shown in the log grid into a paged listing and opens it in a preview. The
 * menu handler clicks the button of the print window, which hides the main form, switches its
 * style and hands a pager, built from the page layout and the rows, to the preview's job. Closing
 * the preview brings the form and its style back. The layout and the rows are made separately and
 * match only by position, so the field list and the column table must keep the same order.
 */
#include "PrintLog.h"

#include "LogGridModel.h"
#include "LogbookSchema.h"
#include "LogbookStore.h"
#include "PSKUnit1.h"

#include "Dialogs.h"
#include "PreviewWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace zent::log2 {

namespace {

// The printed fields, left to right.
const int kListingFields[] = {fDATE, fTIME,   fSTATION, fSPARE1, fQTH,  fBAND,   fMODE, fNRSENT,
                              fNRRCVD, fGRIDSQR, fCITY,  fSTATE, fREMARK, fQSLS, fQSLR};

// Millimetres to inches to report units: 9.906 mm is 0.39 inch, which at 96 units to the inch
// gives 37.44.
constexpr double kMarginUnits = 9.906 / 25.4 * kReportUnitsPerInch;

} // namespace

ReportSpec logbookListingSpec() {
    const QFont body = reportFont(QStringLiteral("Arial"), 13);
    ReportSpec s;
    // The sheet is 1056 by 816 units; taking a margin off each side leaves an area of 981.12 by
    // 741.12.
    const double width = 11.0 * kReportUnitsPerInch, height = 8.5 * kReportUnitsPerInch;
    s.area = QRectF(kMarginUnits, kMarginUnits, width - 2 * kMarginUnits, height - 2 * kMarginUnits);
    s.title.height = 38.4;
    s.title.texts = {{QRectF(403.2, 9.6, 153.6, 19.2), QStringLiteral("ZENT III Logbook"),
                      reportFont(QStringLiteral("Arial"), 16, true)}};
    s.header.height = 28.8;
    s.footer.height = 28.8;
    s.footer.texts = {{QRectF(432, 0, 96, 19.2), QStringLiteral("Page {page}"), body, Qt::AlignCenter}};
    s.rowHeight = 19.2;
    // One heading over each column, in the column's own place, so no heading
    // runs into the next whatever the font's widths.
    const QFont heading = reportFont(QStringLiteral("Arial"), 11, true);
    // Each left edge is the previous left plus its width, for example 86.4 + 57.6 = 144 for
    // STATION. Widening one column means moving all those after it. The fifteen entries follow
    // kListingFields one for one.
    const struct {
        const char* title;
        double left, width;
    } cols[] = {{"DATE", 0, 86.4},     {"TIME", 86.4, 57.6},   {"STATION", 144, 76.8}, {"NAME", 220.8, 67.2},
                {"QTH", 288, 124.8},   {"BAND", 412.8, 38.4},  {"MODE", 451.2, 43.2},  {"RSTs", 494.4, 38.4},
                {"RSTr", 532.8, 38.4}, {"GRID", 571.2, 52.8},  {"CITY", 624, 96},      {"STATE", 720, 43.2},
                {"REMARKS", 763.2, 163.2}, {"QSLs", 926.4, 33.6}, {"QSLr", 960, 28.8}};
    for (const auto& c : cols) {
        s.columns.push_back({c.left, c.width, Qt::AlignLeft | Qt::AlignVCenter, body});
        s.header.texts.push_back({QRectF(c.left, 0, c.width, 19.2), QString::fromLatin1(c.title), heading});
    }
    return s;
}

// A closed store gives an empty listing.
std::vector<QStringList> logbookListingRows(const LogGridModel& model, const LogbookStore& store) {
    std::vector<QStringList> rows;
    if (!store.isOpen()) return rows;
    rows.reserve(size_t(model.rowCount()));
    const std::vector<int> fields(std::begin(kListingFields), std::end(kListingFields));
    model.forEachShown(fields, [&rows](LogGridModel::ContactId, const TQsoRecord& r) {
        QStringList line;
        for (int f : kListingFields) {
            // A field without a value still adds an empty cell; skipping it would shift the rest
            // of the row under the wrong headings.
            const QVariant v = r.value(f);
            if (f == fDATE) line << (v.isValid() ? v.toDate().toString(QStringLiteral("MM/dd/yyyy")) : QString());
            else line << (v.isValid() ? v.toString() : QString());
        }
        rows.push_back(std::move(line));
        return true;
    });
    return rows;
}

// Registers itself with the main form, which is how Print1Click finds the button.
TPrintLogbook::TPrintLogbook(TForm1& main, Dialogs& dialogs)
    : QWidget(&main, Qt::Tool), main_(main),
      preview_(std::make_unique<PreviewWindow>(QStringLiteral("LogbookPreview"), QStringLiteral("Logbook Preview"),
                                               dialogs)) {
    setObjectName(QStringLiteral("PrintLogbook"));
    setWindowTitle(QStringLiteral("Print Logbook"));
    auto* column = new QVBoxLayout(this);
    Button1 = new Button(QStringLiteral("Button1"), QStringLiteral("Print Current Logbook"), this);
    column->addWidget(Button1);
    Button1->OnClick = [this] { Button1Click(); };
    preview_->Title = QStringLiteral("ZENT III Logbook");
    connect(preview_.get(), &PreviewWindow::closed, this, [this] { restoreStyle(); });
    main_.PrintLogbook = this;
}

TPrintLogbook::~TPrintLogbook() {
    // Clears the form's pointer only if it still refers to this window, so another one registered
    // since is left alone.
    if (main_.PrintLogbook == this) main_.PrintLogbook = nullptr;
}

void TPrintLogbook::Button1Click() {
    main_.hide();
    // The style has to be read before the switch below, or there would be nothing to go back to.
    remembered_ = main_.styleName();
    printing_ = true;
    main_.setStyleName(QStringLiteral("Windows"));
    PrintDevice& device = preview_->device();
    device.setPageSize(QPageSize(QPageSize::Letter));
    device.setOrientation(QPageLayout::Landscape);
    preview_->newJob();
    // Pages are laid out as they are shown or printed, so the first is there at once.
    preview_->job().adoptSource(
        std::make_unique<ReportPager>(logbookListingSpec(), logbookListingRows(main_.model(), main_.store())));
    preview_->showPreview();
}

void TPrintLogbook::restoreStyle() {
    // Both the preview's closed signal and closeEvent lead here. The flag lets the first call
    // restore and makes a later one do nothing, as it does when no printing was started.
    if (!printing_) return;
    printing_ = false;
    // setStyleName checks the item of a known style and none for another name.
    main_.setStyleName(remembered_);
    main_.show();
}

void TPrintLogbook::closeEvent(QCloseEvent* e) {
    restoreStyle();
    QWidget::closeEvent(e);
}

void TForm1::Print1Click() {
    if (currentLogName().isEmpty()) {
        information(QStringLiteral("A logbook must be loaded first to be able to print."));
        return;
    }
    // Does nothing if no print window is registered.
    if (PrintLogbook) PrintLogbook->Button1->click();
}

} // namespace zent::log2
