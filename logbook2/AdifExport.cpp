#include "AdifExport.h"

#include "AdifBands.h"
#include "AdifWriter.h"
#include "RadioItems.h"

#include "AnsiText.h"

#include <QFileInfo>

namespace zent::log2 {

std::optional<QString> adifBandOfContact(const QString& freq, std::optional<qint64> bandMetres) {
    if (const auto mhz = frequencyMHz(freq))
        if (const auto band = adif::bandOfFrequency(*mhz))
            return QString::fromLatin1(band->data(), qsizetype(band->size())).toUpper();
    if (bandMetres && *bandMetres > 0) return QString::number(*bandMetres) + QLatin1Char('M');
    return std::nullopt;
}

namespace {

void put(adif::Writer& w, const char* tag, const QString& value) {
    const QByteArray bytes = encodeCp1252(value);
    w.field(tag, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

QString numberText(const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); }

void writeRecord(adif::Writer& w, const TQsoRecord& r) {
    put(w, "STX", numberText(r.ID));
    if (r.DATE.isValid()) put(w, "QSO_DATE", r.DATE.toString(QStringLiteral("yyyyMMdd")));
    QString time = r.TIME;
    if (time.size() >= 3) time.remove(2, 1); // "hh:mm" -> "hhmm"
    put(w, "TIME_ON", time);
    put(w, "CALL", r.STATION);
    put(w, "RST_SENT", r.NRSENT);
    put(w, "RST_RCVD", r.NRRCVD);
    put(w, "FREQ", r.FREQ);
    put(w, "MODE", r.MODE);
    put(w, "QTH", r.QTH.trimmed());
    put(w, "NAME", r.SPARE1.trimmed());
    put(w, "CITY", r.CITY.trimmed()); // the contact's city is part of the record
    if (const auto band = adifBandOfContact(r.FREQ, r.BAND)) put(w, "BAND", *band);
    put(w, "STATE", r.STATE.trimmed());
    put(w, "DXBPFX", r.PREFIX.trimmed());
    put(w, "CQZ", r.CQZONE.trimmed());
    put(w, "ITUZ", r.ITUZONE.trimmed());
    put(w, "TEN_TEN", numberText(r.TENTEN));
    put(w, "QSL_SENT", r.QSLS.trimmed());
    put(w, "QSL_RCVD", r.QSLR.trimmed());
    put(w, "COMMENT", r.REMARK.trimmed());
    put(w, "CNTY", r.COUNTY);
    put(w, "CONTEST_ID", r.CONTEST);
    put(w, "GRIDSQUARE", r.GRIDSQR);
    put(w, "IOTA", r.IOTA);
    put(w, "TX_PWR", r.TXPWR);
    put(w, "OPERATOR", r.OPERATR);
    w.endRecord();
}

} // namespace

QByteArray adifRecordOf(const TQsoRecord& r) {
    std::string out;
    adif::Writer w(out);
    w.endHeader();
    out.clear();
    writeRecord(w, r);
    out.resize(out.size() - 2); // without the line end
    return QByteArray(out.data(), qsizetype(out.size()));
}

QByteArray adifOfLogbook(const LogbookStore& store, const QString& logbookFileName,
                         const std::function<void(int)>& progress, QString* error) {
    std::string out;
    out.reserve(std::size_t(store.count()) * 320 + 128);
    adif::Writer w(out);
    w.line("Version 1.01");
    const QByteArray about = encodeCp1252(QStringLiteral("ZENT Log II logbook ") + logbookFileName);
    w.line(std::string_view(about.constData(), std::size_t(about.size())));
    w.field("ADIF_VER", "1.00");
    w.endHeader();
    int written = 0;
    const bool read = store.forEach(QString(), std::nullopt, {}, [&](LogbookStore::ContactId, const TQsoRecord& r) {
        writeRecord(w, r);
        if (progress) progress(++written);
        return true;
    }, error);
    if (!read) return {}; // part of a logbook is no export of it
    return QByteArray(out.data(), qsizetype(out.size()));
}

QString adifExportName(const QString& logbookFileName, bool asText, bool* truncated) {
    const QString file = QFileInfo(logbookFileName).fileName();
    QString base = file.section(QLatin1Char('.'), 0, 0);
    const bool cut = base.size() > 8;
    if (cut) base.truncate(8);
    if (truncated) *truncated = cut;
    return base + (asText ? QStringLiteral(".txt") : QStringLiteral(".adi"));
}

} // namespace zent::log2
