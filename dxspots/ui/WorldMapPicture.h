// The world picture of the "Where is the DX?" window: plate carree from 180 W
// to 180 E and from 92 N to 92 S, made once from the system's earth image.
#pragma once

#include "GridGeometry.h"

#include <QImage>
#include <QString>

namespace zent {

// Where the earth image comes from (Debian's xplanet-images).
QString systemEarthImagePath();
// Credit line for the About text.
QString worldMapCredit();

// A picture of `size` in the window's frame. From `sourcePath` (an
// equirectangular image covering 90 N to 90 S) when it loads; otherwise a
// plain graticule every 30 degrees. `fromImage` tells which.
QImage makeWorldMapPicture(const QString& sourcePath, QSize size = QSize(720, 368), bool* fromImage = nullptr);

// Prepares folder + "maps/WorldMap2.bmp" when it is missing: from
// "maps/WorldMap2.jpg" beside it when the operator supplied one (kept at its
// own size), else from the system earth image. Returns the picture; the file
// is written when the folder allows it.
QImage prepareWorldMapPicture(const QString& folder);

// The picture at `path` (any format Qt reads); when it is missing or
// unreadable, one of `size` made from the system earth image, written there
// (atomically) for the next time.
QImage prepareEarthPicture(const QString& path, QSize size);

// A picture of `size` showing the part of the earth inside `bounds`
// (west-positive longitudes, plate carree), cut from the equirectangular
// image at `sourcePath`; a plain graticule every 10 degrees when that does
// not load.
QImage makeFramedMapPicture(const QString& sourcePath, const MapBounds& bounds, QSize size, bool* fromImage = nullptr);

// The picture kept at `bmpPath`. When it is missing or unreadable: the
// picture at `jpgPath` when one loads (the operator's own, at its own size),
// else one of `size` made from the system earth image in `bounds`; the
// result is written to `bmpPath` (atomically) for the next time.
QImage prepareMapPicture(const QString& bmpPath, const QString& jpgPath, const MapBounds& bounds, QSize size);

}  // namespace zent
