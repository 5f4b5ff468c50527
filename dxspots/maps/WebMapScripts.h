// The script calls the web map's page understands, built so that no text from
// an edit or a data file can become script: positions are read as numbers and
// written with ".", strings are JSON-encoded.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zent::webmap {

// A decimal-degree text as a number: "." always, the locale's separator too;
// surrounding blanks ignored. Nothing for anything else (also inf and nan).
std::optional<double> parseDegrees(const QString& text);

// A number as the page reads it ("." as separator, no exponent for degrees).
QString scriptNumber(double v);
// A string literal, with quotes and every character that could end it escaped.
QString scriptString(const QString& s);

// Each is nothing when a position text is not a number.
std::optional<QString> createMapMarker(const QString& lat, const QString& lon, const QString& label);
std::optional<QString> centerAndZoom(const QString& lat, const QString& lon, int zoom);
std::optional<QString> panTo(const QString& lat, const QString& lon);
std::optional<QString> addOverlay(const QString& lat, const QString& lon);
// Hands the page the earth picture (a data: address).
QString setEarthImage(const QString& dataUrl);

// The names that get their own zoom, in order.
const QStringList& zoomList();
// The zoom for an entity name: list positions 0-19 give 13, 20-24 give 11,
// 25 gives 1; a name not in the list (letter case ignored) counts as 23.
// `position` receives the list position found (-1 when none).
int zoomForEntity(const QString& name, int* position = nullptr);

// The keys a position edit takes: Backspace and other control keys, digits,
// the locale's decimal separator, and "-" as the first character. Nothing for
// an accepted key, else the message that explains the refusal.
std::optional<QString> refuseKey(QChar key, int cursorPosition, QChar decimalSeparator);

// The longest caption the page may set.
inline constexpr int kMaxPageCaption = 200;
// What the page asked for, made safe for a window caption: plain one-line
// text, at most kMaxPageCaption characters.
QString pageCaption(const QString& asked);

}  // namespace zent::webmap
