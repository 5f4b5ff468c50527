#pragma once
// "Configure Log Announcements": the operator drags the fields to be read
// aloud from the yellow list to the white one, in the order to be read, and
// saves them as LogAnnounce.txt and the logbook window's announcement list.
#include "Controls.h"

#include <QWidget>

namespace zent::log2 {

class TForm1;

// Moves the items at `rows` of `from` (taken from the top) into `to` before
// position `at` (its count or more: at the end), keeping their order. The
// two may be the same list (reordering). Returns the new lists.
struct ListMove {
    QStringList from, to;
};
ListMove moveListItems(QStringList from, QStringList to, QList<int> rows, int at, bool sameList);

// A list box that takes items dragged from another list box (or itself).
class AnnounceListBox : public ListBox {
    Q_OBJECT
public:
    using ListBox::ListBox;
    std::function<void(AnnounceListBox* source, int at)> OnDragDrop;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

class TOrderItfm : public QWidget {
    Q_OBJECT
public:
    explicit TOrderItfm(TForm1& main);
    ~TOrderItfm() override;

    AnnounceListBox* ListBox2; // yellow: the fields that can be announced
    AnnounceListBox* ListBox1; // white: the fields to be announced, in order
    Button* Button4;           // Create New List

    // Moves the selected items of `source` into `target` before `at`.
    void dropOn(AnnounceListBox* target, AnnounceListBox* source, int at);
    void Button4Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TForm1& main_;
};

} // namespace zent::log2
