#include "LogTextFiles.h"

#include "AnsiText.h"

#include <QFile>

namespace zent::log2 {

QString TextFileLines::problems(const QString& fileName) const {
    QStringList what;
    if (!error.isEmpty()) what << error;
    if (skipped) what << QStringLiteral("%1 damaged line(s) were left out").arg(skipped);
    if (cut) what << QStringLiteral("only the start of the file was read");
    if (what.isEmpty()) return {};
    return fileName + QStringLiteral(": ") + what.join(QStringLiteral("; ")) + QLatin1Char('.');
}

TextFileLines readTextFileLines(const QString& path, qint64 maxBytes, int maxLineLength) {
    TextFileLines r;
    QFile f(path);
    if (!f.exists()) return r;
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    r.found = true;
    const QByteArray bytes = f.read(maxBytes);
    r.cut = !f.atEnd();
    const QStringList lines = splitLines(decodeCp1252(bytes));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // A cut file ends in the middle of a line: that piece is not taken.
        if (r.cut && i == lines.size() - 1) break;
        bool bad = line.size() > maxLineLength;
        for (QChar c : line)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t')) bad = true;
        if (bad) ++r.skipped;
        else r.lines << line;
    }
    return r;
}

const QStringList& announceKeywords() {
    static const QStringList k{"Date", "Time", "Station", "Name",    "QTH",  "City",
                               "State", "Remarks", "QSLs", "QSLr", "Mode", "Freq"};
    return k;
}

QStringList defaultAnnounceOrder() { return announceKeywords().mid(0, kAnnounceLines); }

AnnounceOrder announceOrderFrom(const TextFileLines& file) {
    AnnounceOrder o;
    for (const QString& line : file.lines) {
        if (line.isEmpty() || announceKeywords().contains(line)) o.lines << line;
        else o.unknown << line;
    }
    const int missing = kAnnounceLines - int(file.lines.size()) - file.skipped;
    for (int i = 0, added = 0; added < missing && i < defaultAnnounceOrder().size(); ++i) {
        const QString& k = defaultAnnounceOrder()[i];
        if (o.lines.contains(k)) continue;
        o.lines << k;
        ++added;
    }
    return o;
}

QStringList announceFileLines(const QStringList& items) {
    QStringList lines = items.mid(0, kAnnounceLines);
    while (lines.size() < kAnnounceLines) lines << QString();
    return lines;
}

} // namespace zent::log2
