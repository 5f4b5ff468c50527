#include "WorldMapPicture.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>

namespace zent {

QString systemEarthImagePath() { return QStringLiteral("/usr/share/xplanet/images/earth.jpg"); }

QString worldMapCredit() {
    return QStringLiteral("World map: imagery courtesy of NASA Visible Earth (visibleearth.nasa.gov), "
                          "from Debian's xplanet-images package.");
}

QImage makeWorldMapPicture(const QString& sourcePath, QSize size, bool* fromImage) {
    QImage out(size, QImage::Format_RGB32);
    out.fill(QColor(0, 0, 0));
    // The frame reaches two degrees past each pole; the source covers 180 degrees.
    const double rowsPerDegree = size.height() / 184.0;
    const QRectF earth(0, 2 * rowsPerDegree, size.width(), 180 * rowsPerDegree);
    QImage source;
    const bool loaded = !sourcePath.isEmpty() && source.load(sourcePath) && !source.isNull();
    if (fromImage) *fromImage = loaded;
    QPainter p(&out);
    if (loaded) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(earth, source);
    } else {
        p.fillRect(earth, QColor(16, 48, 96));
        p.setPen(QColor(120, 150, 190));
        for (int lon = -180; lon <= 180; lon += 30) {
            const double x = (lon + 180) * size.width() / 360.0;
            p.drawLine(QPointF(x, earth.top()), QPointF(x, earth.bottom()));
        }
        for (int lat = -90; lat <= 90; lat += 30) {
            const double y = size.height() - (lat + 92) * rowsPerDegree;
            p.drawLine(QPointF(0, y), QPointF(size.width(), y));
        }
    }
    return out;
}

QImage prepareWorldMapPicture(const QString& folder) {
    const QString bmp = folder + QStringLiteral("maps/WorldMap2.bmp");
    QImage picture;
    if (picture.load(bmp, "BMP")) return picture;
    const QString jpg = folder + QStringLiteral("maps/WorldMap2.jpg");
    if (QFileInfo::exists(jpg) && picture.load(jpg)) {
        picture = picture.convertToFormat(QImage::Format_RGB888);
    } else {
        picture = makeWorldMapPicture(systemEarthImagePath()).convertToFormat(QImage::Format_RGB888);
    }
    if (QDir().mkpath(folder + QStringLiteral("maps"))) picture.save(bmp, "BMP");
    return picture;
}

QImage prepareEarthPicture(const QString& path, QSize size) {
    QImage picture;
    if (picture.load(path)) return picture;
    picture = makeWorldMapPicture(systemEarthImagePath(), size).convertToFormat(QImage::Format_RGB888);
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && picture.save(&out, "BMP")) out.commit();
    return picture;
}

QImage makeFramedMapPicture(const QString& sourcePath, const MapBounds& b, QSize size, bool* fromImage) {
    QImage out(size, QImage::Format_RGB32);
    out.fill(QColor(16, 48, 96));
    QImage source;
    const bool loaded = !sourcePath.isEmpty() && source.load(sourcePath) && !source.isNull();
    if (fromImage) *fromImage = loaded;
    const double lonSpan = b.LonLeft - b.LonRight;   // west positive: left minus right
    const double latSpan = b.LatTop - b.LatBottom;
    if (lonSpan <= 0 || latSpan <= 0) return out;
    QPainter p(&out);
    if (loaded) {
        // The source covers 180 W .. 180 E and 90 N .. 90 S.
        const QRectF from((180.0 - b.LonLeft) * source.width() / 360.0, (90.0 - b.LatTop) * source.height() / 180.0,
                          lonSpan * source.width() / 360.0, latSpan * source.height() / 180.0);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, size.width(), size.height()), source, from);
    } else {
        p.setPen(QColor(120, 150, 190));
        for (int lon = -180; lon <= 180; lon += 10) {
            const double x = (b.LonLeft + lon) * size.width() / lonSpan;
            if (x >= 0 && x <= size.width()) p.drawLine(QPointF(x, 0), QPointF(x, size.height()));
        }
        for (int lat = -90; lat <= 90; lat += 10) {
            const double y = (b.LatTop - lat) * size.height() / latSpan;
            if (y >= 0 && y <= size.height()) p.drawLine(QPointF(0, y), QPointF(size.width(), y));
        }
    }
    return out;
}

QImage prepareMapPicture(const QString& bmpPath, const QString& jpgPath, const MapBounds& bounds, QSize size) {
    QImage picture;
    if (picture.load(bmpPath, "BMP") && !picture.isNull()) return picture.convertToFormat(QImage::Format_RGB32);
    if (jpgPath.isEmpty() || !QFileInfo::exists(jpgPath) || !picture.load(jpgPath) || picture.isNull())
        picture = makeFramedMapPicture(systemEarthImagePath(), bounds, size);
    picture = picture.convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QFileInfo(bmpPath).absolutePath());
    QSaveFile out(bmpPath);
    if (out.open(QIODevice::WriteOnly) && picture.convertToFormat(QImage::Format_RGB888).save(&out, "BMP"))
        out.commit();
    return picture;
}

}  // namespace zent
