#include "LogbookSchema.h"

namespace zent::log2 {

const std::array<FieldDef, kFieldCount>& logbookFields() {
    static const std::array<FieldDef, kFieldCount> fields{{
        {"DATE", FieldType::Date, 0},     {"TIME", FieldType::Text, 10},    {"ID", FieldType::Number, 0},
        {"STATION", FieldType::Text, 15}, {"BAND", FieldType::Number, 0},   {"QTH", FieldType::Text, 40},
        {"RST", FieldType::Text, 5},      {"NRSENT", FieldType::Text, 20},  {"NRRCVD", FieldType::Text, 28},
        {"SPARE1", FieldType::Text, 20},  {"MODE", FieldType::Text, 6},     {"PREFIX", FieldType::Text, 5},
        {"STATE", FieldType::Text, 3},    {"CQZONE", FieldType::Text, 3},   {"ITUZONE", FieldType::Text, 3},
        {"TENTEN", FieldType::Number, 0}, {"QSLS", FieldType::Text, 2},     {"QSLR", FieldType::Text, 2},
        {"CITY", FieldType::Text, 30},    {"REMARK", FieldType::Text, 100}, {"FREQ", FieldType::Text, 10},
        {"COUNTY", FieldType::Text, 20},  {"CONTEST", FieldType::Text, 15}, {"OPERATR", FieldType::Text, 8},
        {"IOTA", FieldType::Text, 8},     {"TXPWR", FieldType::Text, 4},    {"GRIDSQR", FieldType::Text, 6},
    }};
    return fields;
}

int fieldIndex(const QString& name) {
    const auto& f = logbookFields();
    for (int i = 0; i < kFieldCount; ++i)
        if (name == QLatin1String(f[i].name)) return i;
    return -1;
}

namespace {
QString* textField(TQsoRecord& r, int field) {
    switch (field) {
    case fTIME: return &r.TIME;
    case fSTATION: return &r.STATION;
    case fQTH: return &r.QTH;
    case fRST: return &r.RST;
    case fNRSENT: return &r.NRSENT;
    case fNRRCVD: return &r.NRRCVD;
    case fSPARE1: return &r.SPARE1;
    case fMODE: return &r.MODE;
    case fPREFIX: return &r.PREFIX;
    case fSTATE: return &r.STATE;
    case fCQZONE: return &r.CQZONE;
    case fITUZONE: return &r.ITUZONE;
    case fQSLS: return &r.QSLS;
    case fQSLR: return &r.QSLR;
    case fCITY: return &r.CITY;
    case fREMARK: return &r.REMARK;
    case fFREQ: return &r.FREQ;
    case fCOUNTY: return &r.COUNTY;
    case fCONTEST: return &r.CONTEST;
    case fOPERATR: return &r.OPERATR;
    case fIOTA: return &r.IOTA;
    case fTXPWR: return &r.TXPWR;
    case fGRIDSQR: return &r.GRIDSQR;
    default: return nullptr;
    }
}
std::optional<qint64>* numberField(TQsoRecord& r, int field) {
    switch (field) {
    case fID: return &r.ID;
    case fBAND: return &r.BAND;
    case fTENTEN: return &r.TENTEN;
    default: return nullptr;
    }
}
} // namespace

QString* TQsoRecord::text(int field) { return textField(*this, field); }
std::optional<qint64>* TQsoRecord::number(int field) { return numberField(*this, field); }

QVariant TQsoRecord::value(int field) const {
    auto& self = const_cast<TQsoRecord&>(*this);
    if (field == fDATE) return DATE.isValid() ? QVariant(DATE) : QVariant();
    if (auto* n = numberField(self, field)) return *n ? QVariant(**n) : QVariant();
    if (auto* t = textField(self, field)) return *t;
    return {};
}

void TQsoRecord::setValue(int field, const QVariant& v) {
    if (field == fDATE) {
        DATE = v.toDate();
    } else if (auto* n = numberField(*this, field)) {
        bool ok = false;
        const qint64 x = v.toLongLong(&ok);
        *n = (v.isValid() && ok) ? std::optional<qint64>(x) : std::nullopt;
    } else if (auto* t = textField(*this, field)) {
        *t = v.toString().left(logbookFields()[field].size);
    }
}

void TQsoRecord::fitToSizes() {
    for (int i = 0; i < kFieldCount; ++i)
        if (auto* t = textField(*this, i)) t->truncate(logbookFields()[i].size);
}

} // namespace zent::log2
