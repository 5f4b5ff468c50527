#include "ZedirizTableModel.h"

#include "zd6_dbsy.h"

#include <algorithm>

namespace zent::dbf {

namespace {
// Whether the dataset's order is an index tag that holds every record once:
// no FOR condition, no filter.
bool IndexOverEveryRecord(const TZedirizDataSet& ds) {
    const auto* h = dynamic_cast<const ZDO_dBHandler*>(ds.TableHandler());
    return h && h->ActiveTag && h->ActiveTag->ForExpression.find_first_not_of(' ') == std::string::npos &&
           !h->FilterActive && !ds.Filtered() && !ds.OnFilterRecord;
}

// 0x80..0x9F of Windows-1252; the rest is Latin-1.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

std::string ZedirizTableModel::ToAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        char b = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b = static_cast<char>(u);
        } else {
            for (int i = 0; i < 32; ++i)
                if (kHigh[i] == u) b = static_cast<char>(0x80 + i);
        }
        out.push_back(b);
    }
    return out;
}

QString ZedirizTableModel::FromAnsi(const std::string& text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (unsigned char c : text) out.append(QChar(c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : char16_t(c)));
    return out;
}

ZedirizTableModel::ZedirizTableModel(TZedirizDataSet* dataset, QObject* parent)
    : QAbstractTableModel(parent), DataSet(dataset) {
    ListenerSlot = DataSet->DataChangedListeners.size();
    DataSet->DataChangedListeners.push_back([this] {
        if (!Posting) reload();
    });
    Recount();
}

ZedirizTableModel::~ZedirizTableModel() {
    if (ListenerSlot < DataSet->DataChangedListeners.size()) DataSet->DataChangedListeners[ListenerSlot] = nullptr;
}

void ZedirizTableModel::Recount() {
    Rows.clear();
    Tail.clear();
    Cache.clear();
    CacheIndex.clear();
    DirectRows = 0;
    CountedRows = 0;
    Fetches = 0;
    Direct = false;
    Counted = false;
    Joined = false;
    AtEnd = true;
    if (!DataSet->Active()) return;
    Direct = DataSet->IsSequenced() && DataSet->UseDeleted() && !DataSet->OnFilterRecord;
    if (Direct) {
        DirectRows = DataSet->TableHandler()->RecordCount;
    } else if (IndexOverEveryRecord(*DataSet)) {
        Counted = true;
        CountedRows = DataSet->TableHandler()->RecordCount;
    } else {
        AtEnd = false;
    }
}

void ZedirizTableModel::reload() {
    beginResetModel();
    Recount();
    endResetModel();
}

bool ZedirizTableModel::inserting() const {
    return DataSet->Active() && DataSet->State() == TDataSetState::Insert;
}

int ZedirizTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return baseRows() + (inserting() ? 1 : 0);
}

int ZedirizTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !DataSet->Active()) return 0;
    return static_cast<int>(DataSet->FieldDefs().size());
}

bool ZedirizTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !Direct && !Counted && !AtEnd && DataSet->Active() &&
           DataSet->State() == TDataSetState::Browse && !Posting;
}

void ZedirizTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    DBFObject* h = DataSet->TableHandler();
    const int32_t standing = DataSet->RecNo();
    // Each fetch in a row takes twice the last, up to sixteen chunks: a
    // long scroll needs few round trips, the first screen stays small.
    const int chunk = std::max(1, fetchChunk) << std::min(Fetches, 4);
    ++Fetches;
    std::vector<int32_t> found;
    found.reserve(static_cast<size_t>(chunk));
    try {
        if (Rows.empty()) {
            h->GoRecord(-3);
        } else {
            h->GoRecord(Rows.back());
            ++Reads;
            h->GoRecord(-1);
        }
        while (!h->AtEOF && !h->AtBOF) {
            ++Reads;
            found.push_back(h->RecNo);
            if (static_cast<int>(found.size()) >= chunk) break;
            h->GoRecord(-1);
        }
        if (h->AtEOF || h->AtBOF) AtEnd = true;
    } catch (...) {
        AtEnd = true;
    }
    // Back to where the dataset's cursor stands.
    try {
        if (standing > 0) h->GoRecord(standing);
    } catch (...) {
    }
    if (found.empty()) return;
    const int first = static_cast<int>(Rows.size());
    beginInsertRows({}, first, first + static_cast<int>(found.size()) - 1);
    Rows.insert(Rows.end(), found.begin(), found.end());
    endInsertRows();
}

int32_t ZedirizTableModel::recordAt(int row) const {
    if (row < 0) return 0;
    if (Direct) return row < DirectRows ? row + 1 : 0;
    if (Counted) return countedRecord(row);
    return row < static_cast<int>(Rows.size()) ? Rows[static_cast<size_t>(row)] : 0;
}

int ZedirizTableModel::rowOf(int32_t record) const {
    if (Direct) return record >= 1 && record <= DirectRows ? record - 1 : -1;
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i] == record) return static_cast<int>(i);
    if (Counted)
        for (size_t i = 0; i < Tail.size(); ++i)
            if (Tail[i] == record) return CountedRows - 1 - static_cast<int>(i);
    return -1;
}

int32_t ZedirizTableModel::countedRecord(int row) const {
    if (row >= CountedRows) return 0;
    const size_t fromTop = static_cast<size_t>(row), fromEnd = static_cast<size_t>(CountedRows - 1 - row);
    for (int attempt = 0;; ++attempt) {
        if (fromTop < Rows.size()) return Rows[fromTop];
        if (fromEnd < Tail.size()) return Tail[fromEnd];
        // After the walks met, a row found by neither is a hidden deleted
        // record's, about to go.
        if (Joined || attempt > 0) return 0;
        // From the nearer end, a chunk past the row so its neighbours come
        // along.
        const size_t chunk = static_cast<size_t>(std::max(1, fetchChunk));
        const size_t headGap = fromTop - Rows.size(), tailGap = fromEnd - Tail.size();
        if (headGap <= tailGap) walkCounted(true, headGap + chunk);
        else walkCounted(false, tailGap + chunk);
    }
}

void ZedirizTableModel::walkCounted(bool fromTop, size_t steps) const {
    if (Joined || steps == 0) return;
    DBFObject* h = DataSet->TableHandler();
    const int32_t standing = DataSet->RecNo();
    std::vector<int32_t>& mine = fromTop ? Rows : Tail;
    const std::vector<int32_t>& other = fromTop ? Tail : Rows;
    const int32_t meet = other.empty() ? 0 : other.back();
    const int32_t onward = fromTop ? -1 : -2;
    bool met = false;
    try {
        if (mine.empty()) {
            h->GoRecord(fromTop ? -3 : -4);
        } else {
            h->GoRecord(mine.back());
            ++Reads;
            h->GoRecord(onward);
        }
        for (size_t n = 0; n < steps; ++n) {
            if (h->AtEOF || h->AtBOF || h->RecNo == meet ||
                Rows.size() + Tail.size() >= static_cast<size_t>(CountedRows)) {
                met = true;
                break;
            }
            ++Reads;
            mine.push_back(h->RecNo);
            h->GoRecord(onward);
        }
    } catch (...) {
        // A walk that cannot go on ends here; the rows it did not reach
        // stay empty, and none are dropped for it.
        Joined = true;
    }
    // Back to where the dataset's cursor stands.
    try {
        if (standing > 0) h->GoRecord(standing);
    } catch (...) {
    }
    if (!met) return;
    Joined = true;
    if (Rows.size() + Tail.size() < static_cast<size_t>(CountedRows)) {
        // Not while the view paints: once it is done.
        auto* self = const_cast<ZedirizTableModel*>(this);
        QMetaObject::invokeMethod(self, [self] { self->dropUnfoundRows(); }, Qt::QueuedConnection);
    }
}

void ZedirizTableModel::dropUnfoundRows() {
    if (!Counted || !Joined) return;
    const int found = static_cast<int>(Rows.size() + Tail.size());
    if (found >= CountedRows) return;
    const int first = static_cast<int>(Rows.size());
    beginRemoveRows({}, first, first + (CountedRows - found) - 1);
    CountedRows = found;
    endRemoveRows();
}

const QStringList& ZedirizTableModel::Texts(int32_t record) const {
    auto it = CacheIndex.find(record);
    if (it != CacheIndex.end()) {
        Cache.splice(Cache.begin(), Cache, it->second);
        return Cache.front().second;
    }
    QStringList texts;
    ++Reads;
    for (const auto& t : DataSet->RecordTexts(record)) texts.append(FromAnsi(t));
    Cache.emplace_front(record, std::move(texts));
    CacheIndex[record] = Cache.begin();
    while (static_cast<int>(Cache.size()) > std::max(cacheSize, 1)) {
        CacheIndex.erase(Cache.back().first);
        Cache.pop_back();
    }
    return Cache.front().second;
}

QString ZedirizTableModel::NumberText(const QString& stored) {
    // Only a plain decimal text is shortened; anything else (a damaged
    // field, an exponent) is shown as stored.
    const qsizetype point = stored.indexOf(QLatin1Char('.'));
    if (point < 0) return stored;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        if (i != point && !c.isDigit() && !(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))) return stored;
    }
    qsizetype end = stored.size();
    while (end > point + 1 && stored.at(end - 1) == QLatin1Char('0')) --end;
    if (end == point + 1) --end;  // nothing after the point: no point either
    QString out = stored.left(end);
    if (out.isEmpty() || out == QLatin1String("-") || out == QLatin1String("+")) return QStringLiteral("0");
    if (out == QLatin1String("-0")) return QStringLiteral("0");
    return out;
}

QVariant ZedirizTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || !DataSet->Active()) return {};
    // A float field (a numeric field with decimals) shows its value as a
    // number is written, without the zeros its stored width pads it with
    // ("10.0000" is 10). The stored text is left as it is.
    const auto& defs = DataSet->FieldDefs();
    const bool number = index.column() < static_cast<int>(defs.size()) &&
                        defs[static_cast<size_t>(index.column())].Type == TFieldType::Float;
    const auto shown = [number](const QString& text) { return number ? NumberText(text) : text; };
    const bool buffer = (inserting() && index.row() == baseRows()) ||
                        (DataSet->State() == TDataSetState::Edit && recordAt(index.row()) == DataSet->RecNo());
    if (buffer) {
        // The record as it is being edited, not as it is stored.
        try {
            return shown(FromAnsi(DataSet->FieldText(index.column())));
        } catch (const std::exception&) {
            return {};
        }
    }
    const int32_t record = recordAt(index.row());
    if (record <= 0) return {};
    try {
        const QStringList& t = Texts(record);
        return index.column() < t.size() ? QVariant(shown(t.at(index.column()))) : QVariant();
    } catch (const std::exception&) {
        return {};
    }
}

Qt::ItemFlags ZedirizTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && DataSet->Active() && DataSet->CanModify() &&
        index.column() < static_cast<int>(DataSet->FieldDefs().size()) &&
        !DataSet->FieldDefs()[static_cast<size_t>(index.column())].Calculated)
        f |= Qt::ItemIsEditable;  // calculated columns are computed, not typed
    return f;
}

void ZedirizTableModel::forget(int32_t record) {
    auto it = CacheIndex.find(record);
    if (it == CacheIndex.end()) return;
    Cache.erase(it->second);
    CacheIndex.erase(it);
}

bool ZedirizTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    LastError.clear();
    if (!index.isValid() || role != Qt::EditRole || !DataSet->Active()) return false;
    const int column = index.column();
    if (column < 0 || column >= static_cast<int>(DataSet->FieldDefs().size())) return false;
    const TZedirizFieldDef& def = DataSet->FieldDefs()[static_cast<size_t>(column)];
    // What the grid shows is what it takes back: dates as mm/dd/yyyy.
    const QString text = value.toString().trimmed();
    TFieldValue v;
    if (text.isEmpty()) {
        v = std::monostate{};
    } else if (def.Type == TFieldType::Date) {
        const QStringList p = text.split(QLatin1Char('/'));
        bool ok1 = false, ok2 = false, ok3 = false;
        if (p.size() == 3) v = TDateValue{p[2].toInt(&ok3), p[0].toInt(&ok1), p[1].toInt(&ok2)};
        if (!(ok1 && ok2 && ok3)) {
            LastError = QStringLiteral("'%1' is not a valid date").arg(text);
            return false;
        }
    } else {
        v = ToAnsi(text);
    }
    const bool buffered = DataSet->State() != TDataSetState::Browse;
    const int32_t record = recordAt(index.row());
    try {
        if (buffered) {
            // Editing or inserting already: the field waits for the post.
            DataSet->SetFieldValue(column, v);
        } else {
            if (record <= 0) return false;
            Posting = true;
            if (DataSet->RecNo() != record) DataSet->SetRecNo(record);
            DataSet->Edit();
            try {
                DataSet->SetFieldValue(column, v);
                DataSet->Post();
            } catch (...) {
                if (DataSet->State() == TDataSetState::Edit) DataSet->Cancel();
                throw;
            }
            Posting = false;
            forget(record);
        }
    } catch (const std::exception& e) {
        Posting = false;
        LastError = QString::fromLocal8Bit(e.what());
        return false;
    }
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    currentMoved();
    return true;
}

void ZedirizTableModel::insertRow(const std::function<void()>& op) {
    const int row = baseRows();
    beginInsertRows({}, row, row);
    try {
        op();
    } catch (...) {
        endInsertRows();
        if (!inserting()) reload();
        throw;
    }
    endInsertRows();
    if (!inserting()) reload();
}

void ZedirizTableModel::dropInsertRow(const std::function<void()>& op) {
    if (!inserting()) {
        op();
        return;
    }
    const int row = baseRows();
    beginRemoveRows({}, row, row);
    try {
        op();
    } catch (...) {
        endRemoveRows();
        if (inserting()) reload();
        throw;
    }
    endRemoveRows();
    if (inserting()) reload();
}

int ZedirizTableModel::currentRow() {
    if (!DataSet->Active()) return -1;
    if (inserting()) return baseRows();
    const int32_t record = DataSet->RecNo();
    if (record <= 0) return -1;
    int row = rowOf(record);
    if (Counted) {
        // A load or a change of order stands on the last record: the walk
        // from the bottom goes first, then one from the top, each time
        // further.
        size_t chunk = static_cast<size_t>(std::max(1, fetchChunk));
        while (row < 0 && !Joined) {
            walkCounted(false, chunk);
            row = rowOf(record);
            if (row >= 0) break;
            walkCounted(true, chunk);
            row = rowOf(record);
            chunk = std::min(chunk * 2, static_cast<size_t>(16 * std::max(1, fetchChunk)));
        }
        return row;
    }
    while (row < 0 && canFetchMore()) {
        const int before = static_cast<int>(Rows.size());
        fetchMore();
        for (size_t i = static_cast<size_t>(before); i < Rows.size() && row < 0; ++i)
            if (Rows[i] == record) row = static_cast<int>(i);
    }
    return row;
}

void ZedirizTableModel::currentMoved() {
    const int rows = rowCount();
    if (rows > 0) emit headerDataChanged(Qt::Vertical, 0, rows - 1);
}

QVariant ZedirizTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical && role == RowStateRole) {
        if (!DataSet->Active()) return int(NotCurrent);
        const bool current = inserting() ? section == baseRows()
                                         : DataSet->RecNo() > 0 && recordAt(section) == DataSet->RecNo();
        if (!current) return int(NotCurrent);
        switch (DataSet->State()) {
        case TDataSetState::Edit: return int(CurrentEdit);
        case TDataSetState::Insert: return int(CurrentInsert);
        default: return int(CurrentBrowse);
        }
    }
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (!DataSet->Active() || section < 0 || section >= static_cast<int>(DataSet->FieldDefs().size())) return {};
    return QString::fromLatin1(DataSet->FieldDefs()[static_cast<size_t>(section)].Name.c_str());
}

}  // namespace zent::dbf
