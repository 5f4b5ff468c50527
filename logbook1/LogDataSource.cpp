/*
 * Passes every dataset operation through run(), which reports a thrown engine error via OnError
 * and then tells the views, so callers get a plain true or false.
 */
#include "LogDataSource.h"

namespace zent::log1 {

using namespace zent::dbf;

LogDataSource::LogDataSource(TZedirizDataSet& dataset, QObject* parent)
    : QObject(parent), ds_(dataset), model_(new ZedirizTableModel(&dataset, this)) {}

void LogDataSource::changed() {
    model_->currentMoved();
    emit recordChanged();
}

bool LogDataSource::run(const std::function<void()>& op) {
    // A closed dataset gives false with no message and no signal.
    if (!ds_.Active()) return false;
    bool ok = true;
    try {
        op();
    } catch (const std::exception& e) {
        ok = false;
        if (OnError) OnError(QString::fromLocal8Bit(e.what()));
    }
    // Runs after a failure too, because the operation may have moved the record or changed the
    // state before it threw.
    changed();
    return ok;
}

bool LogDataSource::first() { return run([this] { ds_.First(); }); }
bool LogDataSource::prior() { return run([this] { ds_.Prior(); }); }
bool LogDataSource::next() { return run([this] { ds_.Next(); }); }
bool LogDataSource::last() { return run([this] { ds_.Last(); }); }
bool LogDataSource::moveBy(int records) { return run([this, records] { ds_.MoveBy(records); }); }

bool LogDataSource::gotoRow(int row) {
    const int32_t record = model_->recordAt(row);
    // Picking the row already current also gives false, so false here need not mean an error; it
    // also stops a view that answers recordChanged() by selecting its row from looping.
    if (record <= 0 || record == ds_.RecNo()) return false;
    return run([this, record] { ds_.SetRecNo(record); });
}

bool LogDataSource::insert() {
    // The record being inserted is one more row.
    return run([this] { model_->insertRow([this] { ds_.Insert(); }); });
}

bool LogDataSource::edit() { return run([this] { ds_.Edit(); }); }

bool LogDataSource::post() { return run([this] { ds_.Post(); }); }

bool LogDataSource::cancel() {
    return run([this] { model_->dropInsertRow([this] { ds_.Cancel(); }); });
}

bool LogDataSource::remove() { return run([this] { ds_.Delete(); }); }
bool LogDataSource::refresh() { return run([this] { ds_.Refresh(); }); }

}  // namespace zent::log1
