/*
 * Lets the operator arrange which logging fields are announced and in what order. Drags and keys
 * both end in dropOn, which reads the selection, has moveListItems work out the new contents and
 * writes them back to the list boxes. The lists themselves are the only state, so nothing reaches
 * the disk or the logbook window until Button4Click, which writes the file first and then hands
 * the same lines to the window.
 */
#include "orderit.h"

#include "LogTextFiles.h"
#include "PSKUnit1.h"

#include "AnsiText.h"
#include "Dialogs.h"

#include <QDragEnterEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace zent::log2 {

ListMove moveListItems(QStringList from, QStringList to, QList<int> rows, int at, bool sameList) {
    // The rows may come in selection order. The loop below needs them ascending, and a repeated
    // row would take a second, unselected item.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList moved;
    // For a reorder, items are taken from and put back into the one list `to`; `from` is then
    // ignored.
    QStringList& source = sameList ? to : from;
    at = std::clamp(at, 0, int(source.size()));
    // Working from the highest row down keeps the lower row numbers valid, and prepend restores
    // the top-to-bottom order. Reordering A B C D with rows 0 and 1 and at 3: B is taken and at
    // becomes 2, A is taken and at becomes 1, and the insert gives C A B D.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const int r = rows[i];
        if (r < 0 || r >= source.size()) continue;
        moved.prepend(source.takeAt(r));
        if (sameList && r < at) --at; // the place moves up with the items taken from above it
    }
    at = std::clamp(at, 0, int(to.size()));
    for (int i = 0; i < moved.size(); ++i) to.insert(at + i, moved[i]);
    return {sameList ? to : from, to};
}

// source() is null for a drag that starts in another program, and the cast is null for any other
// kind of widget, so both are turned away.
void AnnounceListBox::dragEnterEvent(QDragEnterEvent* e) {
    if (qobject_cast<AnnounceListBox*>(e->source())) e->acceptProposedAction();
    else e->ignore();
}

void AnnounceListBox::dragMoveEvent(QDragMoveEvent* e) {
    if (qobject_cast<AnnounceListBox*>(e->source())) e->acceptProposedAction();
    else e->ignore();
}

// A drop on empty space has no valid index and passes count(), the place after the last row. The
// action is set to copy because a move result would make the source view delete its selected rows
// once the drag ends, on top of the rewrite done by OnDragDrop.
void AnnounceListBox::dropEvent(QDropEvent* e) {
    auto* source = qobject_cast<AnnounceListBox*>(e->source());
    if (!source) return;
    const QModelIndex at = indexAt(e->position().toPoint());
    if (OnDragDrop) OnDragDrop(source, at.isValid() ? at.row() : count());
    // The lists were rewritten already; the view must not move anything itself.
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

TOrderItfm::TOrderItfm(TForm1& main) : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint), main_(main) {
    setObjectName(QStringLiteral("OrderItfm"));
    setWindowTitle(QStringLiteral("Configure Log Announcements"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("1. Drag the items to be announced from the yellow box to the white box, "
                                           "in the order they are to be announced."),
                            this),
                 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("2. Then use \"Create New List\"."), this), 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Logging fields that can be announced"), this), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Items to be announced"), this), 2, 1);
    ListBox2 = new AnnounceListBox(QStringLiteral("ListBox2"), this);
    ListBox2->setAccessibleName(QStringLiteral("Logging fields that can be announced"));
    ListBox2->setAccessibleDescription(QStringLiteral("Enter moves the selected fields to the end of the items to be announced"));
    ListBox2->setStyleSheet(QStringLiteral("QListWidget { background: yellow; color: black; }"));
    ListBox1 = new AnnounceListBox(QStringLiteral("ListBox1"), this);
    ListBox1->setAccessibleName(QStringLiteral("Items to be announced"));
    ListBox1->setToolTip(QStringLiteral("Drag item from yellow list"));
    ListBox1->setAccessibleDescription(
        QStringLiteral("Delete moves the selected items back; Ctrl with Up or Down moves an item in the order"));
    ListBox1->setStyleSheet(QStringLiteral("QListWidget { background: white; color: black; }"));
    // Both boxes get the same handler, each bound to itself as the target, so a drag works in
    // either direction and within one box.
    for (AnnounceListBox* l : {ListBox2, ListBox1}) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setDragEnabled(true);
        l->setAcceptDrops(true);
        l->setDropIndicatorShown(true);
        l->setDragDropMode(QAbstractItemView::DragDrop);
        l->OnDragDrop = [this, l](AnnounceListBox* source, int at) { dropOn(l, source, at); };
    }
    ListBox2->setItems(announceKeywords());
    g->addWidget(ListBox2, 3, 0);
    g->addWidget(ListBox1, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Select at least two fields and drag them; change your mind? Drag back the "
                                           "ones you do not need. You can also change their order with your mouse."),
                            this),
                 4, 0, 1, 2);
    Button4 = new Button(QStringLiteral("Button4"), QStringLiteral("Create New List"), this);
    g->addWidget(Button4, 5, 1);
    Button4->OnClick = [this] { Button4Click(); };

    // The same moves from the keyboard.
    ListBox2->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return;
        dropOn(ListBox1, ListBox2, ListBox1->count());
        key = 0;
    };
    ListBox1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers mods) {
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            dropOn(ListBox2, ListBox1, ListBox2->count());
            key = 0;
        } else if ((mods & Qt::ControlModifier) && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            const int row = ListBox1->currentRow();
            if (row < 0) return;
            // The place is counted before the item is taken out, so one step down is row + 2. With
            // A B C and row 0, at is 2; taking A makes it 1, and the result is B A C. Row + 1
            // would put A back where it was.
            const int at = key == Qt::Key_Up ? std::max(0, row - 1) : row + 2;
            dropOn(ListBox1, ListBox1, at);
            key = 0;
        }
    };
    resize(560, 420);
    main_.OrderItfm = this;
}

TOrderItfm::~TOrderItfm() {
    // The pointer is cleared only if it still names this window, so a newer one that has
    // registered stays known.
    if (main_.OrderItfm == this) main_.OrderItfm = nullptr;
}

void TOrderItfm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    ListBox2->setFocus();
}

void TOrderItfm::dropOn(AnnounceListBox* target, AnnounceListBox* source, int at) {
    QList<int> rows;
    for (QListWidgetItem* item : source->selectedItems()) rows << source->row(item);
    // With nothing selected the lists stay as they are. Past this point the target holds at least
    // one item, which keeps the row numbers below from going negative.
    if (rows.isEmpty()) return;
    const bool same = target == source;
    const ListMove m = moveListItems(source->items(), target->items(), rows, at, same);
    const int first = std::min(int(m.to.size()) - 1, std::clamp(at, 0, int(m.to.size())));
    source->setItems(m.from);
    target->setItems(m.to);
    // The moved items stay selected where they landed.
    int start = first;
    // Within one list the moved block starts higher by the number of items taken from above the
    // drop place. Rows 0 and 1 dropped at 3 give above 2 and start 1, matching the place
    // moveListItems used.
    if (same) {
        int above = 0;
        for (int r : rows)
            if (r < at) ++above;
        start = std::max(0, at - above);
    }
    for (int i = start; i < start + int(rows.size()) && i < target->count(); ++i) target->item(i)->setSelected(true);
    // NoUpdate moves the current row without touching the selection just made; the default would
    // reduce it to a single item.
    target->setCurrentRow(std::min(start, target->count() - 1), QItemSelectionModel::NoUpdate);
}

void TOrderItfm::Button4Click() {
    if (ListBox1->count() == 0) {
        if (main_.dialogs()) main_.dialogs()->information(QString(), QStringLiteral("You must have at least one item to be announced."));
        return;
    }
    const QStringList lines = announceFileLines(ListBox1->items());
    QString error;
    // A failed write returns before setAnnounceList, so the logbook window goes on with its former
    // list and does not differ from the file.
    if (!writeAnsiLines(main_.programDir() + QStringLiteral("LogAnnounce.txt"), lines, &error)) {
        if (main_.dialogs()) main_.dialogs()->error(QString(), error);
        return;
    }
    main_.setAnnounceList(lines);
}

} // namespace zent::log2
