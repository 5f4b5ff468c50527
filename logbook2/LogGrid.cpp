/*
 * Table view whose open cell editor can be written or dropped from outside. Both ways start from
 * the same test, that the view is editing and the focus lies inside the grid, and give false when
 * it fails. Row height is derived from the font, at the start and again whenever the font size
 * changes.
 */
#include "LogGrid.h"

#include <QApplication>
#include <QHeaderView>

namespace zent::log2 {

LogGrid::LogGrid(const QString& name, QWidget* parent) : QTableView(parent) {
    setObjectName(name);
    installCommonEvents(this, this);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false); // Tab leaves the grid; the arrows move between cells
}

QWidget* LogGrid::openEditor() const {
    QWidget* f = QApplication::focusWidget();
    return state() == QAbstractItemView::EditingState && f && f != this && isAncestorOf(f) ? f : nullptr;
}

bool LogGrid::post() {
    QWidget* e = openEditor();
    if (!e) return false;
    commitData(e);
    // NoHint only closes the editor, so the commit has to come first or the typed value is lost.
    closeEditor(e, QAbstractItemDelegate::NoHint);
    return true;
}

bool LogGrid::cancel() {
    QWidget* e = openEditor();
    if (!e) return false;
    closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    return true;
}

void LogGrid::magnify(bool on) {
    QFont f = font();
    f.setPointSize(on ? 12 : 8);
    setFont(f);
    // Fixed sections do not follow the font by themselves.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
}

void LogGrid::setEditable(bool on) {
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

} // namespace zent::log2
