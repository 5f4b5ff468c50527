#pragma once
// Reads PDF files back with the poppler tools (an independent reader):
// the text of a page, the page count, and a page as a PNG image; and
// where a page of a job or an image has ink.
#include "PrintJob.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace zent::test {

inline QString popplerTool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

inline bool havePoppler() { return !popplerTool("pdftotext").isEmpty() && !popplerTool("pdftoppm").isEmpty(); }

inline QString runTool(const char* name, const QStringList& args) {
    QProcess p;
    p.start(popplerTool(name), args);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of page `page` (1-based), laid out as on the page.
inline QString pdfPageText(const QString& pdf, int page) {
    return runTool("pdftotext", {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                 QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

inline int pdfPageCount(const QString& pdf) {
    // pdftotext separates pages by form feeds.
    const QString all = runTool("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    return int(all.count(QChar(0x0c)));
}

// Page `page` as an image at `dpi`; null when it cannot be made.
inline QImage pdfPageImage(const QString& pdf, int page, int dpi, const QString& outBase) {
    runTool("pdftoppm", {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                         QStringLiteral("-singlefile"), pdf, outBase});
    return QImage(outBase + QStringLiteral(".png"));
}

// A finished page of `job` at printer resolution, on white.
inline QImage jobPageImage(const PrintJob& job, int page) {
    QImage image(job.metrics().printable.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    job.renderPage(page, painter, QRectF(QPointF(), QSizeF(image.size())));
    return image;
}

// The box around every pixel that is not white.
inline QRect inkBox(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace zent::test
