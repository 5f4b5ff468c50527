/*
 * Turns contacts, grid cells and entry fields into lists of short texts for a voice that
 * understands spelling tags. The readers differ in wording and in what they leave out, but share
 * the helpers for spelling, for mode names and for looking up a state in the word list the caller
 * hands in. Nothing is kept between calls, so they can be used in any order.
 */
#include "LogReaders.h"

#include "SapiMarkup.h"

namespace zent::log2 {

// The text is escaped before the tags are joined to it; the other way round the tags would be
// escaped too and lose their effect. The closing tag is added as given, so it must not come from
// the logbook.
QString spelledText(const QString& text, const char* close) {
    return QStringLiteral("<SPELL> ") + escapeOutside(text) + QLatin1String(close);
}

QString wordListText(const QStringList& wordList, const QString& abbreviation) {
    if (abbreviation.isEmpty()) return {};
    for (const QString& line : wordList) {
        // Only the beginning of the line is compared, so the order of the list matters: for "MA",
        // a line starting with "MAINE" wins if it stands before the line for "MA".
        if (!line.startsWith(abbreviation, Qt::CaseInsensitive)) continue;
        const int tab = line.indexOf(QLatin1Char('\t'));
        // The first line that fits ends the search even without a tab; the result is then empty
        // and later lines are not tried.
        return tab < 0 ? QString() : line.mid(tab + 1);
    }
    return {};
}

QString spokenForm(const QStringList& wordList, const QString& abbreviation) {
    // Trimmed first so that leading blanks do not use up the 24 characters, and again because the
    // cut may fall just after a blank.
    return wordListText(wordList, abbreviation).trimmed().left(24).trimmed();
}

// Letter case counts: "USB" gets its words, while "usb" is returned as it is, escaped.
QString modeWords(const QString& mode) {
    static const std::pair<const char*, const char*> words[] = {{"USB", "Upper Side Band"}, {"LSB", "Lower Side Band"},
                                                                {"CW", "C.W."},             {"RTTY", "R.T.T.Y."},
                                                                {"FM", "F.M."},             {"AM", "A.M."}};
    for (const auto& [m, w] : words)
        if (mode == QLatin1String(m)) return QString::fromLatin1(w);
    return escapeOutside(mode);
}

namespace {
// An invalid date gives empty text, so the words around it are still spoken.
QString dateText(const TQsoRecord& r) { return r.DATE.isValid() ? r.DATE.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }
QString esc(const QString& t) { return escapeOutside(t); }
} // namespace

QStringList currentRowReading(const TQsoRecord& r, const QStringList& wordList) {
    QStringList out;
    out << QStringLiteral("date  ") + dateText(r) + QStringLiteral("   time") + esc(r.TIME) + QStringLiteral("  call is  . ");
    out << spelledText(r.STATION);
    out << QStringLiteral("   name is") + esc(r.SPARE1) + QStringLiteral(" the QTH is") + esc(r.QTH) + QStringLiteral("   . ");
    if (!r.STATE.isEmpty()) {
        out << QStringLiteral("state is");
        const QString s = spokenForm(wordList, r.STATE);
        // A state without an entry in the word list leaves only the lead-in; the abbreviation is
        // not spoken in its place.
        if (!s.isEmpty()) out << esc(s);
    }
    out << QStringLiteral(" R.S.T. sent is") << spelledText(r.NRSENT) << QStringLiteral("R.S.T. received is")
        << spelledText(r.NRRCVD);
    return out;
}

QStringList cellReading(const QString& column, const QString& cell, const TQsoRecord& r, const QStringList& wordList) {
    static const std::pair<const char*, const char*> names[] = {{"NAME", "Name"},           {"SPARE1", "Name"},
                                                                {"NRSENT", "R.S.T. Sent"},  {"NRRCVD", "R.S.T. Received"},
                                                                {"QSLS", "Q.S.L. Sent"},    {"QSLR", "Q.S.L. Received"},
                                                                {"GRIDSQR", "Grid"}};
    // The column's title, or its spoken name from the table, is used only for an empty cell and
    // for one that fits none of the comparisons below.
    QString name = esc(column);
    for (const auto& [c, n] : names)
        if (column == QLatin1String(c)) name = QString::fromLatin1(n);
    // The rules compare texts, not columns, and the first that fits decides.
    if (cell.isEmpty()) return {name + QStringLiteral(" is empty.")};
    // Empty cells have been dealt with by now, so an unset field of the record cannot match by
    // accident.
    if (cell == r.GRIDSQR) return {QStringLiteral("Grid square "), spelledText(cell)};
    // With 59 as both reports, either cell is read as the sent one, because this comparison comes
    // first.
    if (cell == r.NRSENT) return {QStringLiteral("sent r.s.t."), spelledText(cell)};
    if (cell == r.NRRCVD) return {QStringLiteral("received r.s.t."), spelledText(cell)};
    if (cell == r.STATION) return {spelledText(cell, "</SPELL>")};
    if (cell == r.MODE) return {modeWords(cell)};
    if (cell == r.STATE) {
        QStringList out{QStringLiteral("state ")};
        const QString s = spokenForm(wordList, cell);
        if (!s.isEmpty()) out << esc(s);
        return out;
    }
    return {name + QStringLiteral(" is"), esc(cell)};
}

// Gives the bare content, without the lead-ins of cellReading(), and nothing for an empty cell.
// The fields that are spelled share one test, since it makes no difference here which of them
// matched.
QStringList arrowReading(const QString& cell, const TQsoRecord& r, const QStringList& wordList) {
    if (cell.isEmpty()) return {};
    if (cell == r.GRIDSQR || cell == r.NRSENT || cell == r.NRRCVD || cell == r.STATION) return {spelledText(cell)};
    if (cell == r.MODE) return {modeWords(cell)};
    if (cell == r.STATE) {
        const QString s = spokenForm(wordList, cell);
        // A state that the word list does not know is passed over in silence.
        return s.isEmpty() ? QStringList{} : QStringList{esc(s)};
    }
    return {esc(cell)};
}

// The list decides both the order and the content: a keyword given twice is spoken twice, and one
// in another letter case is passed over.
QStringList entryAnnouncement(const TQsoRecord& r, const QStringList& order, const QStringList& wordList) {
    QStringList out;
    for (const QString& k : order) {
        if (k == QLatin1String("Station")) {
            out << spelledText(r.STATION, "</SPELL>");
        } else if (k == QLatin1String("Name")) {
            // At least three characters are needed, so a name of two letters is announced as not
            // listed. The QTH follows the same rule, while short remarks and cities are left out
            // without a word.
            out << (r.SPARE1.size() > 2 ? QStringLiteral("name is ") + esc(r.SPARE1) : QStringLiteral("no name listed"));
        } else if (k == QLatin1String("Date")) {
            out << dateText(r);
        } else if (k == QLatin1String("Time")) {
            out << esc(r.TIME);
        } else if (k == QLatin1String("QTH")) {
            out << (r.QTH.size() > 2 ? QStringLiteral("QTH is") + esc(r.QTH) : QStringLiteral("QTH is not indicated"));
        } else if (k == QLatin1String("Remarks")) {
            if (r.REMARK.size() > 2) out << QStringLiteral("Remarks .") + esc(r.REMARK);
        } else if (k == QLatin1String("QSLs")) {
            // Only a capital Y counts as sent; N, an empty field or a small y gets the negative
            // ending. The stored text is spoken in either case.
            out << QStringLiteral("QSL") + esc(r.QSLS) +
                       (r.QSLS == QLatin1String("Y") ? QStringLiteral("  was sent.") : QStringLiteral(" was not sent."));
        } else if (k == QLatin1String("QSLr")) {
            out << QStringLiteral("QSL") + esc(r.QSLR) +
                       (r.QSLR == QLatin1String("Y") ? QStringLiteral("  was received.")
                                                     : QStringLiteral(" has not been received."));
        } else if (k == QLatin1String("City")) {
            if (r.CITY.size() > 2) out << QStringLiteral("City is .") + esc(r.CITY);
        } else if (k == QLatin1String("Mode")) {
            // The limit is lower than for the other texts, so that modes of two letters such as CW
            // are still announced.
            if (r.MODE.size() > 1) out << QStringLiteral("Mode is .") + esc(r.MODE);
        } else if (k == QLatin1String("State")) {
            if (!r.STATE.isEmpty()) {
                out << QStringLiteral("state is");
                const QString s = spokenForm(wordList, r.STATE);
                if (!s.isEmpty()) out << QStringLiteral("State is .") + esc(s);
            }
        }
        // "Freq", empty and unknown lines say nothing.
    }
    return out;
}

QStringList reviewReading(const ReviewFields& f) {
    // Remarks are not part of this test: they are read back only along with at least one of the
    // other four fields.
    if (f.callsign.isEmpty() && f.name.isEmpty() && f.city.isEmpty() && f.state.isEmpty())
        return {QStringLiteral("There is nothing to review.")};
    QStringList out;
    if (!f.callsign.isEmpty()) out << QStringLiteral("Call sign ") << QStringLiteral("<SPELL>") + esc(f.callsign) + QStringLiteral("</SPELL>");
    if (!f.name.isEmpty()) out << QStringLiteral("Name ") + esc(f.name);
    if (!f.city.isEmpty()) out << QStringLiteral("the City ") + esc(f.city);
    if (!f.state.isEmpty()) out << QStringLiteral("the State ") + esc(f.state);
    if (!f.remarks.isEmpty()) out << QStringLiteral("Remarks ") + esc(f.remarks);
    return out;
}

QString dxCountryReading(const QString& country) {
    // A country of blanks only counts as none, and the answer then asks for the callsign.
    if (country.trimmed().isEmpty()) return QStringLiteral("You must enter a callsign in the Station field first.");
    return escapeOutside(country) + QStringLiteral(". is the DX.");
}

} // namespace zent::log2
