/*
 * Steers a LogDataSource from a row of tool buttons. A press, by the operator or through click(),
 * ends in act(), which calls the source or an owner's callback; updateButtons() then reads the
 * source's state back and enables what can act next. The source's recordChanged leads to the same
 * update, so moves made elsewhere show here too. The buttons are built once from a table and then
 * found by their id in buttons_.
 */
#include "ZedirizNavigator.h"

#include "Dialogs.h"
#include "LogDataSource.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace zent::log1 {

using dbf::TDataSetState;

namespace {
struct ButtonDesign {
    TZedirizNavigator::Btn id;
    const char* caption;
    const char* name;
};
// The order here is the order on the bar. Every Btn needs an entry: updateButtons looks buttons up
// with [], which would create a null pointer for a missing id and then use it.
constexpr ButtonDesign kButtons[] = {
    {TZedirizNavigator::nbFirst, "|<", "First"},     {TZedirizNavigator::nbPrior, "<", "Prior"},
    {TZedirizNavigator::nbNext, ">", "Next"},        {TZedirizNavigator::nbLast, ">|", "Last"},
    {TZedirizNavigator::nbInsert, "+", "Insert"},    {TZedirizNavigator::nbCopy, "Copy", "Copy"},
    {TZedirizNavigator::nbEdit, "Edit", "Edit"},     {TZedirizNavigator::nbDelete, "-", "Delete"},
    {TZedirizNavigator::nbPost, "Post", "Post"},     {TZedirizNavigator::nbCancel, "X", "Cancel"},
    {TZedirizNavigator::nbFind, "Find", "Find"},     {TZedirizNavigator::nbRefresh, "Refresh", "Refresh"},
};
}  // namespace

TZedirizNavigator::TZedirizNavigator(const QString& name, Dialogs* dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs) {
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (const auto& d : kButtons) {
        auto* b = new QToolButton(this);
        // A bar named "Nav" has the buttons "NavFirst", "NavPrior" and so on.
        b->setObjectName(name + QLatin1String(d.name));
        b->setText(QString::fromLatin1(d.caption));
        b->setAccessibleName(QString::fromLatin1(d.name));
        // A tool button does not take the focus on a click by default. With this it does, so a
        // cell editor loses the focus, and Qt's delegate commits its text, before the button acts.
        b->setFocusPolicy(Qt::StrongFocus);
        connect(b, &QToolButton::clicked, this, [this, id = d.id] { act(id); });
        buttons_[d.id] = b;
        row->addWidget(b);
    }
    row->addStretch();
    updateButtons();
}

void TZedirizNavigator::setDataSource(LogDataSource* source) {
    source_ = source;
    connect(source, &LogDataSource::recordChanged, this, [this] { updateButtons(); });
    updateButtons();
}

// Buttons not listed are hidden but keep their enabled state, so click() still works on them.
void TZedirizNavigator::setVisibleButtons(std::initializer_list<Btn> buttons) {
    for (auto& [id, b] : buttons_) b->setVisible(std::find(buttons.begin(), buttons.end(), id) != buttons.end());
}

void TZedirizNavigator::setHint(Btn b, const QString& hint) {
    buttons_.at(b)->setToolTip(hint);
    buttons_.at(b)->setAccessibleName(hint);
}

// Goes to act() directly; the tool button's clicked signal is not emitted.
void TZedirizNavigator::click(Btn b) {
    if (buttons_.at(b)->isEnabled()) act(b);
}

void TZedirizNavigator::act(Btn b) {
    if (!source_) return;
    switch (b) {
    case nbFirst: source_->first(); break;
    case nbPrior: source_->prior(); break;
    case nbNext: source_->next(); break;
    case nbLast: source_->last(); break;
    case nbInsert: source_->insert(); break;
    case nbCopy:
        if (OnCopyClick) OnCopyClick();
        break;
    case nbEdit: source_->edit(); break;
    case nbDelete:
        // With ConfirmDelete on but no dialogs to ask with, nothing is deleted.
        if (!ConfirmDelete || (dialogs_ && dialogs_->ask(DialogKind::Confirmation, QString(),
                                                         QStringLiteral("Delete record?"),
                                                         {DialogButton::Ok, DialogButton::Cancel}) == DialogButton::Ok))
            source_->remove();
        break;
    case nbPost: source_->post(); break;
    case nbCancel: source_->cancel(); break;
    case nbFind:
        if (OnFindClick) OnFindClick();
        break;
    case nbRefresh: source_->refresh(); break;
    }
    // Also covers actions after which the source sends no recordChanged.
    updateButtons();
}

void TZedirizNavigator::updateButtons() {
    const bool active = source_ && source_->active();
    const bool browsing = active && source_->state() == TDataSetState::Browse;
    // Any active state other than Browse counts as editing, inserting included.
    const bool editing = active && !browsing;
    // The defaults hold for a missing or inactive source, whose dataset is not touched. On an
    // empty table that can be modified, Insert is enabled while browsing, but Edit and Delete are
    // not.
    bool bof = true, eof = true, empty = true;
    if (active) {
        auto& ds = source_->dataSet();
        bof = ds.Bof();
        eof = ds.Eof();
        empty = ds.IsEmpty();
    }
    const bool canModify = active && source_->dataSet().CanModify();
    buttons_[nbFirst]->setEnabled(browsing && !bof);
    buttons_[nbPrior]->setEnabled(browsing && !bof);
    buttons_[nbNext]->setEnabled(browsing && !eof);
    buttons_[nbLast]->setEnabled(browsing && !eof);
    buttons_[nbInsert]->setEnabled(canModify && browsing);
    buttons_[nbCopy]->setEnabled(active);
    buttons_[nbEdit]->setEnabled(canModify && browsing && !empty);
    buttons_[nbDelete]->setEnabled(canModify && browsing && !empty);
    buttons_[nbPost]->setEnabled(editing);
    buttons_[nbCancel]->setEnabled(editing);
    buttons_[nbFind]->setEnabled(active);
    buttons_[nbRefresh]->setEnabled(active);
}

}  // namespace zent::log1
