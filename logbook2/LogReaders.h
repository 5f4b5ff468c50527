#pragma once
// What the logbook says when it reads a contact, a grid cell or the entry
// fields aloud. Each reader returns the texts for the voice, in order; every
// text that came from the logbook or the operator is escaped before it meets
// the spelling markup, so a "<" in a remark is spoken, never taken as a tag.
#include "LogbookSchema.h"

#include <QString>
#include <QStringList>

namespace zent::log2 {

// "<SPELL> " + text + close, the text escaped: spoken letter by letter.
QString spelledText(const QString& text, const char* close = " </SPELL>");

// The word list (one "abbreviation<TAB>spoken form" a line): the text after
// the first tab of the first line that begins with `abbreviation` (letter
// case ignored); empty when no line does, or for an empty abbreviation.
QString wordListText(const QStringList& wordList, const QString& abbreviation);
// The spoken form the readers use: that text cut to 24 characters, trimmed.
QString spokenForm(const QStringList& wordList, const QString& abbreviation);

// "Upper Side Band" for USB, "C.W." for CW ...; other modes as they are.
QString modeWords(const QString& mode);

// The current contact: date, time, call, name, QTH, state, reports.
QStringList currentRowReading(const TQsoRecord& r, const QStringList& wordList);

// A grid cell that the cursor entered: `column` is the grid's column title.
QStringList cellReading(const QString& column, const QString& cell, const TQsoRecord& r, const QStringList& wordList);
// The selected cell, read before an Up or Down arrow moves the cursor.
QStringList arrowReading(const QString& cell, const TQsoRecord& r, const QStringList& wordList);

// The contact announced in the order of the announcement list (one keyword a line).
QStringList entryAnnouncement(const TQsoRecord& r, const QStringList& order, const QStringList& wordList);

// The entry fields read back before logging.
struct ReviewFields {
    QString callsign, name, city, state, remarks;
};
QStringList reviewReading(const ReviewFields& f);

// The country of the typed callsign (the status bar's country panel).
QString dxCountryReading(const QString& country);

} // namespace zent::log2
