/*
 * Cuts lines into cells with one index that moves only forward, then applies that to every line of
 * a file. A line of nothing but separators gives an empty row, so rows and lines keep the same
 * numbering.
 */
#include "TabDelimited.h"

#include "AnsiText.h"

namespace radiotools {

namespace {
bool isSeparator(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }
} // namespace

QStringList SplitTabDelimitedLine(const QString& line) {
    QStringList cells;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && isSeparator(line[i])) ++i;
    while (i < n) {
        QString cell;
        if (line[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    // A doubled quote stays in the cell as one, so "a""b" in quotes reads as a"b.
                    // The bound check covers a quote that is the line's last character. Without a
                    // closing quote the cell runs to the end of the line.
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        cell += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += line[i++];
            }
        } else {
            while (i < n && line[i].unicode() > 32) cell += line[i++];
            // A NUL ends nothing and starts nothing: it is left out.
            if (i < n && line[i].unicode() == 0) ++i;
        }
        cells << cell;
        while (i < n && isSeparator(line[i])) ++i;
    }
    return cells;
}

std::optional<std::vector<QStringList>> ProcessTabDelimitedFile(const QString& path) {
    const std::optional<QStringList> lines = zent::readAnsiLines(path);
    // A failed read stays distinct from a file of no lines, which gives an empty vector.
    if (!lines) return std::nullopt;
    std::vector<QStringList> rows;
    rows.reserve(std::size_t(lines->size()));
    for (const QString& line : *lines) rows.push_back(SplitTabDelimitedLine(line));
    return rows;
}

} // namespace radiotools
