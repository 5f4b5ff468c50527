#pragma once
// The record navigator bar of the logbook's windows, bound to a data
// source: First, Prior, Next, Last, Insert, Copy, Edit, Delete, Post,
// Cancel, Find and Refresh. Copy and Find only raise their events; Delete
// asks "Delete record?" first when ConfirmDelete is on. Buttons are enabled
// as they can act: moves while browsing away from the ends, Post and Cancel
// while editing or inserting.
#include <QWidget>

#include <functional>
#include <map>

class QToolButton;

namespace zent {
class Dialogs;
}

namespace zent::log1 {

class LogDataSource;

class TZedirizNavigator : public QWidget {
public:
    enum Btn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbCopy, nbEdit, nbDelete, nbPost, nbCancel, nbFind, nbRefresh };

    TZedirizNavigator(const QString& name, Dialogs* dialogs, QWidget* parent = nullptr);
    void setDataSource(LogDataSource* source);

    void setVisibleButtons(std::initializer_list<Btn> buttons);
    void setHint(Btn b, const QString& hint);
    QToolButton* button(Btn b) const { return buttons_.at(b); }
    // Presses a button as the operator would (nothing when it is disabled).
    void click(Btn b);

    bool ConfirmDelete = true;
    std::function<void()> OnCopyClick;
    std::function<void()> OnFindClick;

private:
    void act(Btn b);
    void updateButtons();
    Dialogs* dialogs_;
    LogDataSource* source_ = nullptr;
    std::map<Btn, QToolButton*> buttons_;
};

}  // namespace zent::log1
