/*
 * Checks the entry fields and the radio's state, then fills one record or gives a refusal text in
 * its place. The checks run in a fixed order and the first that fails ends the work, so an outcome
 * holds a record or a single reason. Nothing is stored here: the time and the contact's number
 * come in as arguments, and appending the record is left to the caller.
 */
#include "LogIt.h"

#include "RadioItems.h"

#include <algorithm>

namespace zent::log2 {

namespace {
// Blanks around the number are ignored, but the rest must be a number throughout: " 59 " gives 59,
// while "5NN" and empty text give nothing.
std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}
} // namespace

LogItOutcome buildContact(const EntryFields& f, const RadioState& radio, const StationSettings& s,
                          const QDateTime& localNow, qint64 nextId, bool direct) {
    LogItOutcome out;
    const QString call = f.callsign.trimmed().toUpper();
    if (call.isEmpty()) {
        out.refusal = QStringLiteral("You must enter a callsign first.");
        return out;
    }
    // Without a radio the operator types the band (and the mode); the
    // contact then has no frequency.
    const bool typed = !radio.haveFrequency;
    if (typed && !wholeNumber(radio.bandField)) {
        out.refusal = QStringLiteral("No frequency from the radio and no band typed. The contact was not logged.");
        return out;
    }
    if (!typed && !frequencyMHz(radio.freqDisplay)) {
        out.refusal = QStringLiteral("No frequency from the radio. The contact was not logged.");
        return out;
    }
    std::optional<QString> tableBand;
    if (!typed) {
        tableBand = logBandOfFrequency(radio.freqDisplay);
        if (!tableBand) {
            out.refusal = QStringLiteral("%1 megahertz is outside the band table. The contact was not logged.")
                              .arg(radio.freqDisplay);
            return out;
        }
    }
    // With a radio, the band normally follows from the frequency, whatever the band field says.
    // Direct logging takes the band field, although the frequency must still have passed the table
    // check above. The table's band is read only when a frequency exists, which is when it was
    // set.
    const auto band = (direct || typed) ? wholeNumber(radio.bandField) : wholeNumber(*tableBand);
    if (!band) {
        out.refusal = QStringLiteral("No band from the radio. The contact was not logged.");
        return out;
    }
    const auto sent = wholeNumber(f.sent);
    if (!sent) {
        out.refusal = QStringLiteral("The sent report must be a number. The contact was not logged.");
        return out;
    }
    const auto rcvd = wholeNumber(f.rcvd);
    if (!rcvd) {
        out.refusal = QStringLiteral("The received report must be a number. The contact was not logged.");
        return out;
    }
    std::optional<qint64> tenTen;
    // Direct logging does not write this number, so a wrong entry does not stop it.
    if (!direct && !f.tenTen.trimmed().isEmpty()) {
        tenTen = wholeNumber(f.tenTen);
        if (!tenTen) {
            out.refusal = QStringLiteral("The Ten-Ten number must be a number. The contact was not logged.");
            return out;
        }
    }

    // Converted once for both fields; two readings around midnight could pair the old date with
    // the new day's time.
    const QDateTime utc = utcMoment(localNow, s.utcOffsetHours);
    TQsoRecord r;
    r.DATE = utc.date();
    r.TIME = utc.toString(QStringLiteral("hh:mm"));
    r.ID = nextId;
    r.STATION = call;
    r.NRSENT = QString::number(*sent);
    r.NRRCVD = QString::number(*rcvd);
    r.STATE = f.state;
    r.BAND = *band;
    r.SPARE1 = loggedName(f.name);
    r.CITY = f.city;
    r.QTH = f.qth;
    // Only the exact mode USB is replaced; LSB stays as it is even with the setting on.
    r.MODE = (s.ssbAsPsk && radio.mode == QLatin1String("USB")) ? QStringLiteral("PSK") : radio.mode;
    r.FREQ = typed ? QString() : radio.freqDisplay;
    r.PREFIX = f.prefix;
    r.CQZONE = f.cqZone;
    r.ITUZONE = f.ituZone;
    r.REMARK = f.remarks;
    r.OPERATR = s.ownCall;
    r.TXPWR = s.power;
    if (!direct) {
        r.GRIDSQR = f.grid;
        r.COUNTY = f.county;
        r.TENTEN = tenTen;
        r.IOTA = f.iota;
    }
    // Must follow the last assignment, or a field set later would go out unfitted.
    r.fitToSizes();
    out.record = std::move(r);
    return out;
}

qint64 nextContactId(std::optional<qint64> highestId) { return highestId ? *highestId + 1 : 1; }

QString loggedName(const QString& name) {
    QString n = name.toUpper();
    if (n.size() >= 20) n.truncate(19);
    return n;
}

} // namespace zent::log2
