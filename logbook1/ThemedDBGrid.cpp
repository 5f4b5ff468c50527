/*
 * Keeps a table view and a LogDataSource on the same record in both directions, and paints its own
 * titles and row marks. A move of the current cell to another row goes out through currentChanged
 * to gotoRow; recordChanged comes back through followSource, which raises syncing_ so its own
 * change of cell is not sent out again. The wheel moves the source rather than the view, and the
 * view then follows. The wanted columns are kept by field name and matched to the model again
 * after each reset, while the search for the current row waits for the event loop.
 */
#include "ThemedDBGrid.h"

#include "LogDataSource.h"
#include "ZedirizTableModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace zent::log1 {

using dbf::TDataSetState;
using dbf::ZedirizTableModel;

namespace {

// Cell editors that turn typed lower-case letters a-z into upper case.
class UpperCaseDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            // setText does not emit textEdited, so the rewrite below does not call this handler
            // again.
            QObject::connect(line, &QLineEdit::textEdited, line, [line](const QString& t) {
                QString u = t;
                for (QChar& c : u)
                    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
                if (u != t) {
                    // setText puts the cursor at the end, so its place is kept. One letter
                    // replaces one letter, so the place still fits: x typed after "W1" in "W1AW"
                    // gives "W1xAW" with the cursor at 3, then "W1XAW" with it at 3 again.
                    const int pos = line->cursorPosition();
                    line->setText(u);
                    line->setCursorPosition(pos);
                }
            });
        }
        return w;
    }
};

}  // namespace

// ---- titles

ThemedTitles::ThemedTitles(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // Without tracking, move events would come only while a button is held, and the highlight
    // would not follow the mouse.
    setMouseTracking(true);
    setSectionsClickable(false);  // titles never take a pressed look
    setHighlightSections(false);
}

// Repaints just the section losing the highlight and the one gaining it; the early return spares a
// repaint for every move within one title. -1 means none, which is also what logicalIndexAt gives
// past the last section.
void ThemedTitles::setHot(int section) {
    if (section == hot_) return;
    const int old = hot_;
    hot_ = section;
    if (old >= 0) updateSection(old);
    if (hot_ >= 0) updateSection(hot_);
}

void ThemedTitles::mouseMoveEvent(QMouseEvent* e) {
    // While a border is dragged the highlight stays where it was.
    if (!(e->buttons() & Qt::LeftButton)) setHot(logicalIndexAt(e->position().toPoint()));
    QHeaderView::mouseMoveEvent(e);
}

void ThemedTitles::leaveEvent(QEvent* e) {
    setHot(-1);
    QHeaderView::leaveEvent(e);
}

void ThemedTitles::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    // Must come after initStyleOptionForIndex, which fills in the model's own header text and
    // would overwrite the title.
    if (auto it = titles.find(logicalIndex); it != titles.end()) opt.text = it->second;
    if (logicalIndex == hot_) opt.state |= QStyle::State_MouseOver;
    painter->save();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
    // A tint of 60 out of 255 over the finished section leaves the title readable, and shows even
    // with a style that ignores State_MouseOver.
    if (logicalIndex == hot_) {
        painter->save();
        QColor hl = palette().color(QPalette::Highlight);
        hl.setAlpha(60);
        painter->fillRect(rect, hl);
        painter->restore();
    }
}

// ---- indicator column

RowIndicator::RowIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionResizeMode(QHeaderView::Fixed);
    setFixedWidth(14);
    setSectionsClickable(true);
    setHighlightSections(false);
}

void RowIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text.clear();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    // The model decides the row's mark; a state other than the three tested below leaves a plain
    // header section. The marks are placed from the centre of the section, so they follow the row
    // height.
    const int state = model() ? model()->headerData(logicalIndex, Qt::Vertical, ZedirizTableModel::RowStateRole).toInt()
                              : 0;
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QPoint c = rect.center();
    if (state == ZedirizTableModel::CurrentBrowse) {
        // The two-tone arrow: white, then black one pixel to the left.
        for (auto [dx, color] : {std::pair{1, QColor(Qt::white)}, std::pair{0, QColor(Qt::black)}}) {
            // For a section 14 wide and 20 high the centre is (6, 9): black runs (4, 4), (9, 9),
            // (4, 14) and covers all of the white arrow but an edge on its right.
            QPainterPath arrow;
            arrow.moveTo(c.x() - 2 + dx, c.y() - 5);
            arrow.lineTo(c.x() + 3 + dx, c.y());
            arrow.lineTo(c.x() - 2 + dx, c.y() + 5);
            arrow.closeSubpath();
            painter->fillPath(arrow, color);
        }
    } else if (state == ZedirizTableModel::CurrentEdit) {
        // A pencil: the record is being edited.
        painter->setPen(QPen(Qt::black, 2));
        painter->drawLine(c.x() - 4, c.y() + 4, c.x() + 3, c.y() - 3);
        painter->drawPoint(c.x() - 5, c.y() + 5);
    } else if (state == ZedirizTableModel::CurrentInsert) {
        // A star: a new record.
        painter->setPen(QPen(Qt::black, 1));
        painter->drawLine(c.x() - 4, c.y(), c.x() + 4, c.y());
        painter->drawLine(c.x(), c.y() - 4, c.x(), c.y() + 4);
        painter->drawLine(c.x() - 3, c.y() - 3, c.x() + 3, c.y() + 3);
        painter->drawLine(c.x() - 3, c.y() + 3, c.x() + 3, c.y() - 3);
    }
    painter->restore();
}

// ---- grid

TDBGrid::TDBGrid(const QString& name, QWidget* parent) : QTableView(parent) {
    setObjectName(name);
    // hotColumn, title and applyColumns cast horizontalHeader() to ThemedTitles unchecked, so no
    // other kind of header may replace this one.
    setHorizontalHeader(new ThemedTitles(this));
    setVerticalHeader(new RowIndicator(this));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsMovable(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    setItemDelegate(new UpperCaseDelegate(this));
    setEditing(false);
}

// The source must not be null. setModel comes before the modelReset connection, so on a reset the
// view and its headers have dealt with it before the columns are arranged again.
void TDBGrid::setDataSource(LogDataSource* source) {
    source_ = source;
    setModel(source->model());
    connect(source, &LogDataSource::recordChanged, this, &TDBGrid::followSource);
    connect(source->model(), &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        followSourceSoon();
    });
    // Columns go first: without a current cell, followSource takes the leftmost column in view,
    // which depends on their order and on which are hidden.
    applyColumns();
    followSource();
}

void TDBGrid::setColumns(const std::vector<Column>& columns) {
    columns_ = columns;
    applyColumns();
}

// Compares with the model's header text, not the title shown, and case counts.
int TDBGrid::columnOf(const QString& field) const {
    if (!model()) return -1;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (model()->headerData(c, Qt::Horizontal).toString() == field) return c;
    return -1;
}

// Does nothing until both a model with columns and a column list are there, so setColumns and
// setDataSource may come in either order. An empty list leaves the model's own columns as they
// are.
void TDBGrid::applyColumns() {
    if (!model() || columns_.empty()) return;
    const int count = model()->columnCount();
    if (count == 0) return;
    std::vector<bool> shown(static_cast<size_t>(count), false);
    QHeaderView* h = horizontalHeader();
    int visual = 0;
    for (const Column& c : columns_) {
        const int logical = columnOf(c.field);
        if (logical < 0) continue;
        shown[static_cast<size_t>(logical)] = true;
        // Each move shifts other sections, so the visual index is read afresh. With model columns
        // A, B, C and the list C, A: C goes from 2 to 0, A is then at 1 and stays, and B is hidden
        // below. An unknown field does not advance visual and so leaves no gap.
        h->moveSection(h->visualIndex(logical), visual++);
    }
    for (int c = 0; c < count; ++c) setColumnHidden(c, !shown[static_cast<size_t>(c)]);
    auto* titles = static_cast<ThemedTitles*>(horizontalHeader());
    // Titles are keyed by model column, and a field may sit at another number after a reset, so
    // old entries cannot be kept.
    titles->titles.clear();
    for (const Column& c : columns_)
        if (!c.title.isEmpty() && columnOf(c.field) >= 0) titles->titles[columnOf(c.field)] = c.title;
}

QString TDBGrid::title(int logical) const {
    const auto& t = static_cast<const ThemedTitles*>(horizontalHeader())->titles;
    if (auto it = t.find(logical); it != t.end()) return it->second;
    return model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
}

void TDBGrid::setEditing(bool on) {
    editing_ = on;
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

int TDBGrid::hotColumn() const { return static_cast<ThemedTitles*>(horizontalHeader())->hot(); }

// Whole rows only: a height of 100 with rows of 19 gives 5. The result is at least 1, even before
// the grid has a size.
int TDBGrid::visibleRowCount() const {
    const int h = verticalHeader()->defaultSectionSize();
    return h > 0 ? std::max(1, viewport()->height() / h) : 1;
}

// With 20 rows visible a page is 19, so one row stays in sight; with 1 row it is still 1. The
// directions differ when modifiers are combined: down, Ctrl gives a page whatever else is held;
// up, Ctrl must be alone, so Ctrl+Shift moves 1 and Ctrl+Alt moves 2.
int TDBGrid::wheelStep(bool down, Qt::KeyboardModifiers mods, int visibleRows) {
    const int page = std::max(1, visibleRows - 1);
    const int n = down ? ((mods & Qt::ControlModifier) ? page : (mods & Qt::ShiftModifier) ? 1 : 2)
                       : ((mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) ==
                                  Qt::ControlModifier
                              ? page
                          : (mods & Qt::ShiftModifier) ? 1
                                                       : 2);
    return down ? n : -n;
}

void TDBGrid::wheelEvent(QWheelEvent* e) {
    // Just the sign is used, so an event moves one step however large its delta. A purely
    // horizontal turn has 0 here and goes to the base class.
    const int delta = e->angleDelta().y();
    if (delta == 0 || !source_) {
        QTableView::wheelEvent(e);
        return;
    }
    e->accept();
    // The wheel discards an edit: the cell editor's text and the dataset's
    // unposted changes.
    if (state() == QAbstractItemView::EditingState) {
        // The open editor is found as the focused widget inside the grid. It is closed before the
        // dataset is cancelled and moved, so its text is not written to the model on the way.
        QWidget* w = QApplication::focusWidget();
        if (w && w != this && isAncestorOf(w)) closeEditor(w, QAbstractItemDelegate::RevertModelCache);
    }
    if (source_->state() == TDataSetState::Edit || source_->state() == TDataSetState::Insert) source_->cancel();
    if (!isEnabled() || focusPolicy() == Qt::NoFocus) return;
    setFocus(Qt::MouseFocusReason);
    source_->moveBy(wheelStep(delta < 0, e->modifiers(), visibleRowCount()));
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !source_ || !current.isValid()) return;
    // Moving sideways within a row is no move of the record. An invalid previous index has row -1,
    // so the first cell chosen does reach the source.
    if (current.row() != previous.row()) source_->gotoRow(current.row());
}

// Several resets in one go lead to a single followSource.
void TDBGrid::followSourceSoon() {
    if (followPending_) return;
    followPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before the call, so that a reset during followSource can queue another.
            followPending_ = false;
            followSource();
        },
        Qt::QueuedConnection);
}

void TDBGrid::followSource() {
    if (!source_) return;
    // Repainted even when the row stays the same, because going from browsing to editing changes
    // only the mark.
    viewport()->update();
    verticalHeader()->viewport()->update();
    const int row = source_->model()->currentRow();
    if (row < 0) return;
    // setCurrentIndex calls currentChanged before it returns, so the flag has to cover it.
    syncing_ = true;
    // Keeps the operator's column. columnAt gives -1 when no column is there, hence the floor of
    // 0.
    const int column = currentIndex().isValid() ? currentIndex().column() : std::max(0, columnAt(0));
    const QModelIndex target = model()->index(row, column);
    if (target.isValid() && target.row() != currentIndex().row())
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    if (target.isValid()) scrollTo(target);
    syncing_ = false;
}

}  // namespace zent::log1
