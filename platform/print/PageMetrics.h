#pragma once
// The measures of one printer sheet a print job lays its pages out on.
//
// A job never asks a printer directly: it is given these metrics, taken from
// a QPrinter or a page layout by the programs and made up by tests, so page
// layouts can be checked without any printer.
#include <QPageLayout>
#include <QPoint>
#include <QRect>
#include <QSize>

class QPrinter;

namespace zent {

struct PageMetrics {
    QSize sheet;      // the whole sheet in printer pixels
    QRect printable;  // the printable area in sheet pixels (its top-left is the printing offset)
    int dpiX = 0;
    int dpiY = 0;

    int xOff() const { return printable.left(); }
    int yOff() const { return printable.top(); }
    bool valid() const { return dpiX > 0 && dpiY > 0 && !printable.isEmpty(); }

    // A page layout at `dpi` pixels per inch; its margins are the unprintable border.
    static PageMetrics fromLayout(const QPageLayout& layout, int dpi);
    static PageMetrics fromPrinter(const QPrinter& printer);
    // US Letter at `dpi`, with a uniform unprintable border (inches).
    static PageMetrics letter(int dpi, QPageLayout::Orientation o = QPageLayout::Portrait, double borderInches = 0.0);
};

} // namespace zent
