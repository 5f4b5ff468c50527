#include "AnsiText.h"

#include "AtomicFile.h"

#include <QFile>

namespace zent {
namespace {

// 0x80..0x9F; undefined positions keep the control character of that number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeOne(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QString decodeCp1252(const QByteArray& bytes) {
    // Windows-1252 is Latin-1 but for 0x80-0x9F: convert in one sweep (large
    // files are mostly ASCII), then mend the few characters of that range.
    QString out = QString::fromLatin1(bytes);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i)
        if (d[i] >= 0x80 && d[i] < 0xA0) d[i] = kHigh[d[i] - 0x80];
    return out;
}

QByteArray encodeCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A character outside the basic plane is one "?", not two.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        out.append(encodeOne(ch.unicode()));
    }
    return out;
}

QStringList splitLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return lines;
}

std::optional<QStringList> readAnsiLines(const QString& path, qint64 maxBytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    if (f.size() > maxBytes) return std::nullopt;
    const QByteArray bytes = f.read(maxBytes + 1);
    if (bytes.size() > maxBytes) return std::nullopt;
    return splitLines(decodeCp1252(bytes));
}

bool writeAnsiLines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray data;
    for (const QString& l : lines) {
        data += encodeCp1252(l);
        data += "\r\n";
    }
    return writeFileAtomic(path, data, error);
}

} // namespace zent
