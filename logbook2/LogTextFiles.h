#pragma once
// The small text files the logbook reads at start (the word list, the spoken
// help and the announcement order). They may be missing, damaged or foreign:
// the reader keeps what is good and says what it left out, and never stops
// the start.
#include <QString>
#include <QStringList>

namespace zent::log2 {

struct TextFileLines {
    bool found = false;   // the file exists and could be read
    QStringList lines;    // the good lines, in file order
    int skipped = 0;      // lines left out: control characters, or longer than the limit
    bool cut = false;     // the file was longer than the limit; only its start was read
    QString error;        // why the file could not be read
    // One sentence on what was left out, empty when nothing was.
    QString problems(const QString& fileName) const;
};

// Reads at most `maxBytes` of a Windows-1252 text file (CR LF or LF lines).
TextFileLines readTextFileLines(const QString& path, qint64 maxBytes, int maxLineLength);

// ---- the announcement order (LogAnnounce.txt)

// The fields that can be announced, in the order the window offers them.
const QStringList& announceKeywords();
inline constexpr int kAnnounceLines = 11;
// The order used when there is no usable file: the first eleven fields.
QStringList defaultAnnounceOrder();

struct AnnounceOrder {
    QStringList lines;     // what the reader follows
    QStringList unknown;   // lines that name no field, left out
};
// Known keywords (and empty lines) are kept in their order; unknown lines are
// left out; a file with fewer than eleven lines (or none) is filled up with
// the default order's fields not already in it.
AnnounceOrder announceOrderFrom(const TextFileLines& file);
// The file's lines for a chosen list: its first eleven items, then empty lines up to eleven.
QStringList announceFileLines(const QStringList& items);

} // namespace zent::log2
