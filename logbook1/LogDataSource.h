#pragma once
// The one link between the log dataset and everything that shows it: both
// grids and the navigator bar go through it, so they share the current
// record, the order and the filter, and each hears when the record or the
// dataset's state changes.
#include "ZedirizTableModel.h"
#include "Zediriz6db.h"

#include <QObject>

#include <functional>

namespace zent::log1 {

class LogDataSource : public QObject {
    Q_OBJECT
public:
    explicit LogDataSource(dbf::TZedirizDataSet& dataset, QObject* parent = nullptr);

    dbf::TZedirizDataSet& dataSet() { return ds_; }
    dbf::ZedirizTableModel* model() { return model_; }
    bool active() const { return ds_.Active(); }
    dbf::TDataSetState state() const { return ds_.State(); }

    // Dataset operations; an engine failure goes to OnError (the record and
    // the state stay as the failure left them) and gives false.
    bool first();
    bool prior();
    bool next();
    bool last();
    bool moveBy(int records);
    bool gotoRow(int row);  // the record a grid row shows
    bool insert();
    bool edit();
    bool post();
    bool cancel();
    bool remove();
    bool refresh();

    // Something else moved the dataset or changed its state (a load, a
    // filter): tells the views.
    void changed();

    std::function<void(const QString& message)> OnError;

signals:
    // The current record or the dataset's state changed.
    void recordChanged();

private:
    bool run(const std::function<void()>& op);
    dbf::TZedirizDataSet& ds_;
    dbf::ZedirizTableModel* model_;
};

}  // namespace zent::log1
