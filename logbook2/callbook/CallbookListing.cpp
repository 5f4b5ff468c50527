/*
 * Reads a station's listing out of a callbook reply by position and by keyword, and makes the
 * caption and address texts from the result. Everything hangs on findCallLine: the name, street,
 * city and extra lines sit at fixed distances from the "Call" line, while county, grid and
 * coordinates are searched for by word. The two tests that decide whether a reply can be read use
 * the same search, so they agree with readListing on where the listing starts. LineFilter alone
 * keeps state from one line to the next.
 */
#include "CallbookListing.h"

namespace zent::callbook {

namespace {

// An index outside the list gives an empty text, so readListing can ask for fixed offsets without
// checking how much has arrived.
QString lineAt(const QStringList& lines, int i) { return i >= 0 && i < lines.size() ? lines.at(i) : QString(); }

bool beginsWith(const QString& line, const char* head) { return line.startsWith(QLatin1String(head)); }

// Index of the first "Call" line before any "Sorry" line; -1 when none.
int findCallLine(const QStringList& lines, bool* sorry = nullptr) {
    for (int i = 0; i < lines.size(); ++i) {
        if (beginsWith(lines.at(i), "Sorry")) {
            // Written only in this case, so the caller has to start the flag at false.
            if (sorry) *sorry = true;
            return -1;
        }
        if (beginsWith(lines.at(i), "Call")) return i;
    }
    return -1;
}

QString lastContaining(const QStringList& lines, const char* word) {
    // Searches from the end over all the lines, ignoring case, so a later mention wins even over
    // one inside the listing proper.
    for (int i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).contains(QLatin1String(word), Qt::CaseInsensitive)) return lines.at(i);
    return {};
}

// Up to `n` characters after the first ":" of `line` (empty without one).
QString afterColon(const QString& line, int n) {
    const int colon = line.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : line.mid(colon + 1, n);
}

} // namespace

Listing readListing(const QStringList& lines) {
    Listing l;
    const int i = findCallLine(lines, &l.notFound);
    if (i < 0) return l;
    l.callLine = i;
    l.callText = lineAt(lines, i);
    l.nameText = lineAt(lines, i + 1);
    l.streetText = lineAt(lines, i + 2);
    l.cityText = lineAt(lines, i + 3);
    for (int k = 0; k < 3; ++k) l.extra[k] = lineAt(lines, i + 10 + k);
    l.countyText = lastContaining(lines, "County");
    l.gridText = lastContaining(lines, "Grid");
    l.latitudeText = lastContaining(lines, "Latitude");
    l.longitudeText = lastContaining(lines, "Longitude");

    const int colon = l.callText.indexOf(QLatin1Char(':'));
    // Looked for only after the first colon. For "Call: K1AB Class: Extra" the colon is at 4 and
    // "Class:" at 11, so the six characters between them are taken and trimmed to "K1AB". Without
    // "Class:" the rest of the line is the call.
    const int cls = l.callText.indexOf(QLatin1String("Class:"), colon < 0 ? 0 : colon);
    if (colon >= 0) l.call = l.callText.mid(colon + 1, cls < 0 ? -1 : cls - colon - 1).trimmed();

    const int comma = l.nameText.indexOf(QLatin1Char(','));
    // The ten characters include the blank after the comma: "Doe, Jonathan A" gives " Jonathan ",
    // trimmed to "Jonathan". Without a comma the first ten characters of the line serve.
    l.firstName = (comma < 0 ? l.nameText.left(10) : l.nameText.mid(comma + 1, 10)).trimmed();

    const int cityComma = l.cityText.indexOf(QLatin1Char(','));
    if (cityComma >= 0) {
        l.city = l.cityText.left(cityComma).trimmed();
        // Three characters are a blank and a two-letter state: "Hartford, CT 06103" gives "CT".
        l.state = l.cityText.mid(cityComma + 1, 3).trimmed();
    } else {
        l.city = l.cityText.trimmed();
    }

    const QString countyValue = afterColon(l.countyText, 40).trimmed();
    const int word = countyValue.indexOf(QLatin1String("County"));
    // The word "County" must follow the value: "County: Hartford County" gives "Hartford", and a
    // line without the second "County" gives an empty text.
    l.county = word < 0 ? QString() : countyValue.left(word).trimmed();
    // Seven characters leave room for a blank and a six-character grid.
    l.grid = afterColon(l.gridText, 7).trimmed();
    return l;
}

bool listingComplete(const QStringList& lines) {
    bool sorry = false;
    const int i = findCallLine(lines, &sorry);
    if (sorry) return true;
    // The last line the listing uses is the 12th after "Call"; the one after
    // it shows that the service has gone past it.
    return i >= 0 && lines.size() > i + 13;
}

bool listingUsable(const QStringList& lines) {
    // No flag is passed, so a "Sorry" reply simply counts as not usable here; listingComplete is
    // what accepts it.
    const int i = findCallLine(lines);
    return i >= 0 && lines.size() > i + 3;
}

QString summaryCaption(const Listing& l, const QString& host) {
    const QString gap(4, QLatin1Char(' '));
    return QString(12, QLatin1Char(' ')) + l.call + gap + l.firstName + gap + l.streetText + gap + l.city +
           QStringLiteral(", ") + l.state + QStringLiteral("      reported grid: ") + l.grid +
           QStringLiteral("  reported county: ") + l.county + QString(32, QLatin1Char(' ')) +
           QStringLiteral("(Listing courtesy ") + host + QLatin1Char(')');
}

QStringList addressLines(const QString& callLabel, const QString& name, const QString& street, const QString& city) {
    // Starts from the whole label text: "Call: K1AB Class: Extra" loses its head and everything
    // from "Class:" on, leaving "K1AB".
    QString call = callLabel;
    call.remove(QStringLiteral("Call:"));
    const int cls = call.indexOf(QLatin1String("Class:"));
    if (cls >= 0) call.truncate(cls);
    return {QStringLiteral(" "), QStringLiteral("Amateur Radio Station ") + call.trimmed(), name, street, city,
            QStringLiteral(" ")};
}

QString cleanLine(std::string_view bytes) {
    QString out;
    out.reserve(int(bytes.size()));
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes are dropped, not replaced: a tab between two words joins them, and an escape
        // sequence loses its escape byte but keeps the printable characters after it.
        if (u >= 0x20 && u < 0x7f) out += QLatin1Char(c);
    }
    return out.trimmed();
}

bool LineFilter::pass(const QString& line) {
    // The tests run in this order on the same line, so a line that ends the hiding is itself shown
    // and a line that starts it is itself hidden. States 1 and 2 both hide; they only tell the two
    // groups of commands apart.
    if (line.startsWith(ownCall_) || line.startsWith(QLatin1String("DX de"))) state_ = 0;
    for (const char* head : {"show/muf", "show/wwv", "show/wcy"})
        if (line.startsWith(QLatin1String(head))) state_ = 1;
    for (const char* head : {"sh/dx", "show/dx", "show/filters"})
        if (line.startsWith(QLatin1String(head))) state_ = 2;
    return state_ == 0 && !line.isEmpty();
}

} // namespace zent::callbook
