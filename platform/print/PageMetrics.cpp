#include "PageMetrics.h"

#include <QPrinter>

namespace zent {

PageMetrics PageMetrics::fromLayout(const QPageLayout& layout, int dpi) {
    PageMetrics m;
    m.sheet = layout.fullRectPixels(dpi).size();
    m.printable = layout.paintRectPixels(dpi);
    m.dpiX = m.dpiY = dpi;
    return m;
}

PageMetrics PageMetrics::fromPrinter(const QPrinter& printer) {
    return fromLayout(printer.pageLayout(), printer.resolution());
}

PageMetrics PageMetrics::letter(int dpi, QPageLayout::Orientation o, double borderInches) {
    const QMarginsF border(borderInches, borderInches, borderInches, borderInches);
    return fromLayout(QPageLayout(QPageSize(QPageSize::Letter), o, border, QPageLayout::Inch), dpi);
}

} // namespace zent
