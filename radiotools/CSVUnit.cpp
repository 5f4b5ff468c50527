/*
 * Reads and checks list files, cuts their lines into cells, sorts rows and turns a repeater row
 * into a memory channel. Text passes through ReadListFile first, so the splitters and the grid see
 * only lines that passed its limits. Failures come back as text in an error field or return value,
 * where empty means success; no dialog is opened here, which leaves the wording around the reason
 * to the caller. No state is kept between calls.
 */
#include "CSVUnit.h"

#include "StringGrid.h"

#include "AnsiText.h"

#include <QFileInfo>

#include <algorithm>

namespace radiotools {

// Sorts by text, not by number, so "10" comes before "9". A row {"A", "x"} gets the key "A@A", a
// line break and "x". Rows too short to have the column count as having an empty cell there.
void SortRows(std::vector<QStringList>& rows, int column) {
    // Each row is keyed by its cell, "@" and the whole row's text, so equal
    // cells fall back on the rest of the row.
    std::vector<std::pair<QString, size_t>> keys;
    // Keys are built once up front instead of inside the comparison, which would join whole rows
    // again at each step.
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keys.emplace_back(rows[i].value(column) + QLatin1Char('@') + rows[i].join(QStringLiteral("\r\n")), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    std::vector<QStringList> sorted;
    sorted.reserve(rows.size());
    // Each index occurs once among the keys, so no row is moved from twice.
    for (const auto& k : keys) sorted.push_back(std::move(rows[k.second]));
    rows = std::move(sorted);
}

void SortStringGrid(zent::StringGrid& grid, int column) {
    // Fewer than three rows means at most one below the titles, so there is nothing to order.
    if (column < 0 || column >= grid.colCount() || grid.rowCount() < 3) return;
    std::vector<QStringList> rows;
    for (int r = 1; r < grid.rowCount(); ++r) rows.push_back(grid.rowTexts(r));
    SortRows(rows, column);
    // Grid row r is rows[r - 1], as the titles were not collected. Writing starts only after all
    // rows were read, so no row is overwritten before it was copied.
    for (int r = 1; r < grid.rowCount(); ++r) grid.setRowTexts(r, rows[size_t(r - 1)]);
}

// ---- list files -------------------------------------------------------------------

ListFile ReadListFile(const QString& path, int maxLineLength, qint64 maxBytes) {
    ListFile f;
    const QFileInfo info(path);
    if (!info.isFile()) {
        f.error = QStringLiteral("%1 does not exist.").arg(info.fileName());
        return f;
    }
    // The size is checked before reading, so an oversized file is never loaded just to be refused.
    if (info.size() > maxBytes) {
        f.error = QStringLiteral("%1 is too large for a list (%2 bytes).").arg(info.fileName()).arg(info.size());
        return f;
    }
    const auto lines = zent::readAnsiLines(path, maxBytes);
    if (!lines) {
        f.error = QStringLiteral("%1 cannot be read.").arg(info.fileName());
        return f;
    }
    for (int i = 0; i < lines->size(); ++i) {
        const QString& l = (*lines)[i];
        // A line of exactly maxLineLength characters still passes.
        if (l.size() > maxLineLength) {
            f.error = QStringLiteral("%1 is not a list: line %2 is %3 characters long.")
                          .arg(info.fileName())
                          .arg(i + 1)
                          .arg(l.size());
            return f;
        }
        // Tab and carriage return are let through because they occur in ordinary lists; other
        // characters below 0x20, and 0x7f, mark a file that is not text.
        for (QChar c : l)
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r')) || c.unicode() == 0x7f) {
                f.error = QStringLiteral("%1 is not a text list: line %2 holds control characters.")
                              .arg(info.fileName())
                              .arg(i + 1);
                return f;
            }
    }
    // Set last, so a result with an error never carries lines.
    f.lines = *lines;
    return f;
}

// Walks the line once, one cell per turn of the outer loop. The text "Mt. Hood, N",146.9 with its
// quotes gives two cells, Mt. Hood, N and 146.9. A blank line gives no cells at all, and a quote
// left open runs to the end of the line.
QStringList SplitCsvLine(const QString& line) {
    QStringList cells;
    const QString s = line.trimmed();
    if (s.isEmpty()) return cells;
    int i = 0;
    const int n = s.size();
    for (;;) {
        while (i < n && s[i] == QLatin1Char(' ')) ++i;
        QString cell;
        if (i < n && s[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (s[i] == QLatin1Char('"')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('"')) {
                        cell += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += s[i++];
            }
            // What follows the closing quote up to the comma stays with the cell.
            while (i < n && s[i] != QLatin1Char(',')) cell += s[i++];
        } else {
            while (i < n && s[i] != QLatin1Char(',')) cell += s[i++];
        }
        cells << cell.trimmed();
        // Tested before the comma is skipped, so a comma at the very end starts one more, empty
        // cell: a,b, gives three cells.
        if (i >= n) break;
        ++i;  // the comma
    }
    return cells;
}

QString JoinCsvLine(const QStringList& cells) {
    QStringList out;
    for (const QString& c : cells) {
        if (c.contains(QLatin1Char(',')) || c.contains(QLatin1Char('"')) || c != c.trimmed())
            out << QLatin1Char('"') + QString(c).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        else
            out << c;
    }
    return out.join(QLatin1Char(','));
}

QString ProcessTabDelimitedFile(const QString& fileName, zent::StringGrid& grid) {
    const ListFile f = ReadListFile(fileName);
    if (!f.ok()) return f.error;
    std::vector<QStringList> rows;
    rows.reserve(size_t(f.lines.size()));
    // Starts from the present width, so the grid can only grow: 11 columns and a row of 14 fields
    // give 14.
    int width = grid.colCount();
    for (const QString& l : f.lines) {
        rows.push_back(SplitTabDelimitedLine(l));
        width = std::max(width, int(rows.back().size()));
    }
    grid.setUpdatesEnabled(false);
    grid.setColCount(width);
    grid.setRowCount(std::max(int(rows.size()), 1));
    for (int r = 0; r < int(rows.size()); ++r) grid.setRowTexts(r, rows[size_t(r)]);
    grid.setUpdatesEnabled(true);
    return {};
}

// ---- repeater rows ---------------------------------------------------------------

RepeaterChannel RepeaterToChannel(const QStringList& cells, const RepeaterColumns& cols, int channel) {
    RepeaterChannel out;
    TMemoryChannel& ch = out.channel;
    const auto cell = [&cells](int c) { return c >= 0 && c < cells.size() ? cells[c].trimmed() : QString(); };
    // Defaults for the fields a list does not supply; the steps below overwrite some of them.
    // Numbers are zero-padded text, so channel 7 is "07".
    ch[MemField::Rx] = "0";
    ch[MemField::Bank] = "0";
    ch[MemField::Channel] = (channel < 10 ? "0" : "") + std::to_string(channel);
    ch[MemField::Mode] = "4";
    ch[MemField::Lockout] = "0";
    ch[MemField::ToneType] = "0";
    ch[MemField::ToneNumber] = "00";
    ch[MemField::Ctcss] = "00";
    ch[MemField::Dcs] = "000";
    ch[MemField::Reverse] = "0";
    ch[MemField::Shift] = "0";
    ch[MemField::Offset] = "000600000";
    ch[MemField::Step] = "00";
    ch[MemField::Group] = "0";

    const QString rx = cell(cols.rx);
    const FreqField f = FreqFieldFromMhz(rx.toStdString());
    if (!f.ok()) {
        out.error = QStringLiteral("RX frequency \"%1\": %2").arg(rx, QString::fromStdString(f.error));
        return out;
    }
    ch[MemField::Frequency] = f.field;
    // Replaces the 600 kHz default once the frequency is known.
    if (f.field.rfind("004", 0) == 0) ch[MemField::Offset] = "005000000";

    const QString tone = cell(cols.tone);
    bool isNumber = false;
    // Expects a decimal point whatever the system's locale, so "88,5" is refused.
    const double hz = tone.toDouble(&isNumber);
    if (!tone.isEmpty() && (!isNumber || hz < 0)) {
        out.error = QStringLiteral("tone \"%1\" is not a frequency in Hz (for example 88.5)").arg(tone);
        return out;
    }
    // A blank cell or a 0 means no tone and keeps the defaults set above.
    if (!tone.isEmpty() && hz >= 0.1) {
        const auto nr = ToneNumberOfHz(tone.toStdString());
        if (!nr) {
            out.error = QStringLiteral("tone %1 Hz is not a tone the radio has").arg(tone);
            return out;
        }
        ch[MemField::ToneNumber] = (*nr < 10 ? "0" : "") + std::to_string(*nr);
        ch[MemField::ToneType] = "1";
    }

    const QString tx = cell(cols.tx);
    ch[MemField::Shift] = tx.isEmpty() ? "0" : tx == QLatin1String("+") ? "1" : tx == QLatin1String("-") ? "2" : "3";
    // Characters outside Latin-1 become question marks here.
    ch[MemField::Name] = cell(cols.name).left(7).toLatin1().toStdString();
    // Comes last because it judges the completed channel.
    if (const auto refusal = ValidateChannel(ch)) out.error = QString::fromStdString(refusal->text());
    return out;
}

} // namespace radiotools
