/*
 * Feeds table views from the logbook store in one of two ways. Without a filter only the number of
 * rows is held, and records are read by their position; with a filter the ids of the matching
 * contacts are held in order, and records are looked up by id. Both share one page cache, which is
 * emptied when the rows shown change. A new order or filter resets the model, while a single
 * append, deletion or edit is signalled as such where its row is known. Row counts change only
 * between the begin and end calls that views depend on.
 */
#include "LogGridModel.h"

#include <algorithm>
#include <unordered_set>

namespace zent::log2 {

namespace {
// Rows read at a time, and how many such pages are kept (a few screens).
constexpr int kPageRows = 128;
// With 128 rows to a page, at most 3072 records are held in memory.
constexpr size_t kPagesKept = 24;
// Finding a contact's row counts the rows on one side of it; up to this many
// are counted before the other side is tried.
constexpr int kCountFirst = 4096;
} // namespace

// Built on first use and then shared. The field position is looked up by the field's own name, not
// by the title, so the column titled NAME still reads and writes SPARE1.
const std::vector<std::pair<QString, int>>& LogGridModel::gridColumns() {
    static const std::vector<std::pair<QString, int>> cols = [] {
        std::vector<std::pair<QString, int>> c;
        const char* names[] = {"DATE",   "TIME",   "STATION", "BAND",   "MODE",   "SPARE1",  "QTH",
                               "CITY",   "STATE",  "RST",     "NRSENT", "NRRCVD", "QSLS",    "QSLR",
                               "PREFIX", "CQZONE", "ITUZONE", "FREQ",   "TENTEN", "REMARK",  "NUMBER",
                               "CONTEST", "GRIDSQR", "IOTA",  "OPERATR", "TXPWR"};
        for (const char* n : names) {
            const QString name = QString::fromLatin1(n);
            const QString title = name == QLatin1String("SPARE1")    ? QStringLiteral("NAME")
                                  : name == QLatin1String("OPERATR") ? QStringLiteral("OPERATOR")
                                                                     : name;
            c.emplace_back(title, fieldIndex(name));
        }
        return c;
    }();
    return cols;
}

LogGridModel::LogGridModel(LogbookStore& store, QObject* parent) : QAbstractTableModel(parent), store_(store) {}

// A table has no rows below its cells, so a valid parent gets 0.
int LogGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }
int LogGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(gridColumns().size()); }

// ---- reading rows

void LogGridModel::forgetPages() const { pages_.clear(); }

// Returns a pointer into the page cache. It holds until forgetPages() or until a later call pushes
// its page out, so copy what is needed before either. Example: row 300 is on page 2, which starts
// at row 256, at position 44.
const std::pair<LogGridModel::ContactId, TQsoRecord>* LogGridModel::entry(int gridRow) const {
    if (gridRow < 0 || gridRow >= count_) return nullptr;
    const int page = gridRow / kPageRows;
    auto it = pages_.find(page);
    if (it == pages_.end()) {
        // Room is made before the new page is read. The lowest use stamp marks the page that has
        // gone unread the longest.
        if (pages_.size() >= kPagesKept)
            pages_.erase(std::min_element(pages_.begin(), pages_.end(),
                                          [](const auto& a, const auto& b) { return a.second.used < b.second.used; }));
        Page p;
        const int from = page * kPageRows;
        if (filter_) {
            // The last page may be short: with 300 rows, page 2 runs from 256 to 299 and holds 44.
            const int to = std::min(count_, from + kPageRows);
            p.rows.reserve(size_t(to - from));
            for (int i = from; i < to; ++i) {
                const ContactId id = ids_[size_t(i)];
                // A contact that cannot be read still takes its slot, with an empty record;
                // skipping it would shift the later rows of the page against ids_.
                p.rows.emplace_back(id, store_.contact(id).value_or(TQsoRecord()));
            }
        } else {
            p.rows = store_.window(sort_, from, kPageRows);
        }
        it = pages_.emplace(page, std::move(p)).first;
    }
    it->second.used = ++pageUse_;
    const size_t at = size_t(gridRow % kPageRows);
    // If the store gave fewer rows than count_ led to expect, the row counts as absent instead of
    // being read past the end.
    return at < it->second.rows.size() ? &it->second.rows[at] : nullptr;
}

LogGridModel::ContactId LogGridModel::contactAt(int gridRow) const {
    const auto* e = entry(gridRow);
    return e ? e->first : 0;
}

std::optional<TQsoRecord> LogGridModel::recordAt(int gridRow) const {
    const auto* e = entry(gridRow);
    if (!e || !e->first) return std::nullopt;
    return e->second;
}

QVariant LogGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (index.column() < 0 || index.column() >= columnCount()) return {};
    const int field = gridColumns()[size_t(index.column())].second;
    const auto* e = entry(index.row());
    if (field < 0 || !e) return {};
    const QVariant v = e->second.value(field);
    // Only the display text is formatted. The edit role gets the field's own value, so an editor
    // starts from the date and not from its text.
    if (field == fDATE && role == Qt::DisplayRole)
        return v.isValid() ? v.toDate().toString(QStringLiteral("MM/dd/yyyy")) : QString();
    return v;
}

QVariant LogGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role == Qt::DisplayRole && o == Qt::Horizontal && section >= 0 && section < columnCount())
        return gridColumns()[size_t(section)].first;
    return {};
}

Qt::ItemFlags LogGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A column without a field stays read only; setData() refuses it as well.
    if (index.isValid() && gridColumns()[size_t(index.column())].second >= 0) f |= Qt::ItemIsEditable;
    return f;
}

int LogGridModel::gridRowOf(ContactId id) const {
    if (!id) return -1;
    if (filter_) {
        const auto it = std::find(ids_.begin(), ids_.end(), id);
        return it == ids_.end() ? -1 : int(it - ids_.begin());
    }
    return unfilteredRowOf(id, false).value_or(-1);
}

// The row follows from the number of contacts on one side. In a logbook of 10000, a contact with 3
// after it is at row 10000 - 1 - 3 = 9996, and one with 3 before it is at row 3. The two limited
// counts come first; the count without a limit runs only when the caller accepts its cost.
std::optional<int> LogGridModel::unfilteredRowOf(ContactId id, bool nearEndsOnly) const {
    const int total = store_.count(); // the contact included
    if (const auto after = store_.countAfter(sort_, id, kCountFirst)) return total - 1 - *after;
    if (const auto before = store_.countBefore(sort_, id, kCountFirst)) return *before;
    if (nearEndsOnly) return std::nullopt;
    if (const auto after = store_.countAfter(sort_, id)) return total - 1 - *after;
    return std::nullopt;
}

bool LogGridModel::forEachShown(const std::vector<int>& fields,
                                const std::function<bool(ContactId, const TQsoRecord&)>& visit, QString* error) const {
    // A closed logbook is treated as an empty view: nothing is visited and the pass succeeds.
    if (!store_.isOpen()) return true;
    return store_.forEach(sort_, filter_, fields, visit, error);
}

std::vector<LogGridModel::ContactId> LogGridModel::shownWithCall(const QString& call, bool exact) const {
    using Kind = LogbookStore::Filter::Kind;
    // The store searches the whole logbook in the view's order. Under a filter the finds are then
    // narrowed to the ids shown, and remove_if keeps the remaining ones in their order.
    std::vector<ContactId> found = store_.ids(sort_, LogbookStore::Filter{exact ? Kind::Call : Kind::CallPrefix, call, 0});
    if (!filter_) return found;
    const std::unordered_set<ContactId> shown(ids_.begin(), ids_.end());
    found.erase(std::remove_if(found.begin(), found.end(), [&](ContactId id) { return !shown.count(id); }), found.end());
    return found;
}

bool LogGridModel::isDuplicate(const QString& call, qint64 band) const { return store_.hasContact(call, band); }

// ---- the view

void LogGridModel::recount() {
    forgetPages();
    // Emptied in every case, so that an unfiltered or closed view keeps no ids from an earlier
    // filter.
    ids_.clear();
    if (!store_.isOpen()) {
        count_ = 0;
        return;
    }
    if (filter_) {
        ids_ = store_.ids(sort_, *filter_);
        count_ = int(ids_.size());
    } else {
        count_ = store_.count();
    }
}

void LogGridModel::resetView(const std::function<void()>& change) {
    // Readers of the old rows (the cursor's contact) still see them until the reset begins.
    beginResetModel();
    // The change runs inside the reset, so views are already told to drop their rows when the
    // order, the filter or a record becomes different. recount() must follow it, as it reads all
    // three.
    if (change) change();
    recount();
    endResetModel();
}

void LogGridModel::reload() { resetView(); }

void LogGridModel::setSortOrder(const QString& name) {
    // A reset makes views lose their selection, so choosing the current order again leaves
    // everything alone.
    if (name == sort_) return;
    resetView([&] { sort_ = name; });
}

void LogGridModel::setFilter(std::optional<LogbookStore::Filter> f) {
    // Callsigns beginning with nothing: every contact, which needs no list.
    if (f && f->kind == LogbookStore::Filter::Kind::CallPrefix && f->call.isEmpty()) f.reset();
    resetView([&] { filter_ = std::move(f); });
}

void LogGridModel::setCallFilter(const QString& call, bool exact) {
    using Kind = LogbookStore::Filter::Kind;
    setFilter(LogbookStore::Filter{exact ? Kind::Call : Kind::CallPrefix, call, 0});
}
void LogGridModel::setBandFilter(qint64 band) { setFilter(LogbookStore::Filter{LogbookStore::Filter::Kind::Band, {}, band}); }
void LogGridModel::clearFilter() { setFilter(std::nullopt); }

// To be called after each single append, before the next one. The new total is compared with the
// old count: a difference of exactly one row can be shown as an insertion, and other cases fall
// back to a reset.
void LogGridModel::rowAppended() {
    const ContactId id = store_.lastAppended();
    if (!store_.isOpen() || !id) return;
    if (filter_) {
        const auto r = store_.contact(id);
        if (!r || !filter_->matches(*r)) return; // not shown: the rows shown stay as they are
        std::vector<ContactId> now = store_.ids(sort_, *filter_);
        const auto it = std::find(now.begin(), now.end(), id);
        // Any other length means that more than this append has changed, and announcing one
        // inserted row would leave the views with a wrong count. Example: ids 5, 9 becoming 5, 12,
        // 9 is an insertion at row 1.
        if (it == now.end() || now.size() != ids_.size() + 1) {
            resetView();
            return;
        }
        const int row = int(it - now.begin());
        // Announced while ids_ and count_ still describe the old rows; the pages go before the end
        // call, since views may read again from there on.
        beginInsertRows({}, row, row);
        ids_ = std::move(now);
        count_ = int(ids_.size());
        forgetPages();
        endInsertRows();
        return;
    }
    // Its row, when it is near either end (Log It's contacts nearly always
    // are); deep inside a large logbook the view starts again instead, which
    // costs no more than the window shown.
    const std::optional<int> row = store_.count() == count_ + 1 ? unfilteredRowOf(id, true) : std::nullopt;
    // Either the total did not grow by exactly one or the contact lies far from both ends.
    if (!row) {
        resetView();
        return;
    }
    beginInsertRows({}, *row, *row);
    count_ = store_.count();
    forgetPages();
    endInsertRows();
}

// The store deletes first, and the view is touched only when that succeeded. A row without a
// contact gives false and leaves the error text as it was.
bool LogGridModel::removeGridRow(int gridRow, QString* error) {
    const ContactId id = contactAt(gridRow);
    if (!id || !store_.removeContact(id, error)) return false;
    beginRemoveRows({}, gridRow, gridRow);
    if (filter_) ids_.erase(ids_.begin() + gridRow);
    --count_;
    forgetPages();
    endRemoveRows();
    return true;
}

// ---- editing

bool LogGridModel::keyOfView(int field) const {
    // No field is called NUMBER, so that order is compared under the field name ID.
    const QString order = sort_ == QLatin1String("NUMBER") ? QStringLiteral("ID") : sort_;
    // Under the DATE order an edit of the time also counts as a change of place.
    if (order == QLatin1String("DATE") && (field == fDATE || field == fTIME)) return true;
    if (LogbookStore::sortOrderNames().contains(order) && field == fieldIndex(order)) return true;
    // The two callsign filters both depend on STATION; only the band filter depends on BAND.
    if (filter_) return field == (filter_->kind == LogbookStore::Filter::Kind::Band ? fBAND : fSTATION);
    return false;
}

// Works on a copy of the whole record, so a refused value or a failed write leaves the cached one
// unchanged. Text that does not fit a date or number field is refused before anything is written;
// empty text clears such a field.
bool LogGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() < 0 || index.column() >= columnCount()) return false;
    const int field = gridColumns()[size_t(index.column())].second;
    const auto* e = entry(index.row());
    if (field < 0 || !e || !e->first) return false;
    const ContactId id = e->first;
    TQsoRecord r = e->second;
    if (field == fDATE) {
        const QString t = value.toString().trimmed();
        QDate d = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
        // Typed text is expected as month, day and year. An editor may instead hand over a real
        // date, whose text has another form, and this conversion accepts it.
        if (!d.isValid()) d = value.toDate();
        if (!t.isEmpty() && !d.isValid()) return false;
        r.DATE = d;
    } else if (logbookFields()[size_t(field)].type == FieldType::Number) {
        const QString t = value.toString().trimmed();
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!t.isEmpty() && !ok) return false;
        // Empty text gives an unset value, which is not the same as 0.
        r.setValue(field, t.isEmpty() ? QVariant() : QVariant(n));
    } else {
        r.setValue(field, value.toString().toUpper());
    }
    if (keyOfView(field)) {
        // Its place in the order, or whether the filter still lets it through, may change.
        bool written = false;
        // Written inside the reset, so that recount() already finds the contact by its new value.
        // The view is reset even when the write fails.
        resetView([&] { written = store_.updateContact(id, r); });
        return written;
    }
    if (!store_.updateContact(id, r)) return false;
    // The cached page still holds the old record and must go before the signal makes the views
    // read the row again.
    forgetPages();
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return true;
}

} // namespace zent::log2
