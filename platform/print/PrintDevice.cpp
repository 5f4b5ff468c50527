/*
 * Runs print documents on one QPrinter with one QPainter, whose active state is the only record of
 * whether a document is open. begin() opens one, newPage() and end() fail without one, and abort()
 * then does nothing.
 */
#include "PrintDevice.h"

namespace zent {

PrinterDevice::PrinterDevice() = default;

std::unique_ptr<PrinterDevice> PrinterDevice::pdf(const QString& pattern, int dpi) {
    auto d = std::make_unique<PrinterDevice>();
    d->pattern_ = pattern;
    d->printer_.setOutputFormat(QPrinter::PdfFormat);
    d->printer_.setResolution(dpi);
    d->printer_.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Inch));
    return d;
}

PageMetrics PrinterDevice::metrics() const { return PageMetrics::fromPrinter(printer_); }

void PrinterDevice::setOrientation(QPageLayout::Orientation orientation) { printer_.setPageOrientation(orientation); }

void PrinterDevice::setPageSize(const QPageSize& size) { printer_.setPageSize(size); }

bool PrinterDevice::begin(const QString& title) {
    if (painter_.isActive()) return true;
    printer_.setDocName(title);
    // The number comes from the finished documents: after two, the next is 3. An aborted document
    // is not counted, so its number is used again.
    if (!pattern_.isEmpty()) printer_.setOutputFileName(pattern_.arg(documents_.size() + 1));
    return painter_.begin(&printer_);
}

bool PrinterDevice::newPage() { return painter_.isActive() && printer_.newPage(); }

bool PrinterDevice::end() {
    if (!painter_.isActive()) return false;
    const bool ok = painter_.end();
    if (ok && !pattern_.isEmpty()) documents_ << printer_.outputFileName();
    return ok;
}

void PrinterDevice::abort() {
    if (!painter_.isActive()) return;
    // The printer is aborted while the painter is still active; ending the painter first would
    // finish the document.
    printer_.abort();
    painter_.end();
}

} // namespace zent
