#pragma once
// The data grid every window of the logbook uses: a table view over the log
// dataset's model with the look and the wheel of the logbook's grids.
//  * Titles are drawn by the style's header; the title under the mouse is
//    highlighted (hotColumn), one at a time, and leaving the grid clears it.
//  * The indicator column (the vertical header) shows the current record:
//    an arrow while browsing, a pencil mark while editing, a star while
//    inserting.
//  * The wheel moves the dataset: 2 records a notch, 1 with Shift, a page
//    less one row with Ctrl; a cell edit open in the grid is discarded and
//    an edit or insert of the dataset cancelled first.
//  * A lower-case letter a-z typed into a cell becomes upper case.
#include <QHeaderView>
#include <QTableView>

#include <functional>
#include <map>
#include <vector>

namespace zent::log1 {

class LogDataSource;

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(const QString& name, QWidget* parent = nullptr);

    // Shows the data source's records; the grid's current row follows the
    // data source's current record and the other way round.
    void setDataSource(LogDataSource* source);
    LogDataSource* dataSource() const { return source_; }
    // Which fields are shown, in order, and their titles (a field's name
    // when the title is empty).
    struct Column {
        QString field, title;
    };
    void setColumns(const std::vector<Column>& columns);
    // Editing by the operator on or off (the model always can).
    void setEditing(bool on);
    bool editing() const { return editing_; }
    // The title column under the mouse, -1 when none.
    int hotColumn() const;
    // Rows that fit in the grid's area.
    int visibleRowCount() const;
    // The model column shown for a field name, -1 when none.
    int columnOf(const QString& field) const;
    // The title a model column shows.
    QString title(int logical) const;

    // The wheel step rule: records to move for one notch (down > 0).
    static int wheelStep(bool down, Qt::KeyboardModifiers mods, int visibleRows);

protected:
    void wheelEvent(QWheelEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followSource();
    // After a reset of the rows: once control is back in the event loop, so
    // the passing states of a load or a change of order (a reopen, the index
    // files, the tag) are not each searched for the current record.
    void followSourceSoon();
    void applyColumns();
    LogDataSource* source_ = nullptr;
    std::vector<Column> columns_;
    bool editing_ = false;
    bool syncing_ = false;
    bool followPending_ = false;
};

// The title row: the style's header sections, the one under the mouse
// highlighted.
class ThemedTitles : public QHeaderView {
public:
    explicit ThemedTitles(QWidget* parent);
    int hot() const { return hot_; }
    // Titles that differ from the field names, by model column.
    std::map<int, QString> titles;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void setHot(int section);
    int hot_ = -1;
};

// The indicator column.
class RowIndicator : public QHeaderView {
public:
    explicit RowIndicator(QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

}  // namespace zent::log1
