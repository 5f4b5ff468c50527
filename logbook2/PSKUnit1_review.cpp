// Reviewing the logbook: sort order, band filter, Find Call, Locate, moving
// through the contacts, the grid options and the Edit and View pages.
#include "PSKUnit1.h"

#include "LogGrid.h"
#include "LogReaders.h"
#include "RadioItems.h"

#include "Dialogs.h"
#include "SapiMarkup.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace zent::log2 {

// Builds the controls for reviewing the logbook and moves one shared cursor through the contacts.
// The cursor is the current index of DBGrid1: buttons, sorting, filters, Locate, insert and delete
// change it through setCurrentGridRow or goLast, and its currentChanged signal refreshes the View
// page. Changes to contacts go through the model or the store, and a rebuild of the rows saves the
// cursor's contact beforehand and looks it up again afterwards. bindReview must run after
// TabSheet1 has its grids and combo boxes and after DBGrid1 has a model, because it connects to
// that grid's selection model.
void TForm1::bindReview() {
    // ---- LOG page: the grid options
    CheckBox3 = new CheckBox(QStringLiteral("CheckBox3"), QStringLiteral("Edit?"), TabSheet1);
    CheckBox3->setToolTip(QStringLiteral("Edit the spreadsheet logbook"));
    CheckBox4 = new CheckBox(QStringLiteral("CheckBox4"), QStringLiteral("Magnify?"), TabSheet1);
    CheckBox4->setToolTip(QStringLiteral("Magnify the spreadsheet font"));
    CheckBox14 = new CheckBox(QStringLiteral("CheckBox14"), QStringLiteral("Toggle Ss"), TabSheet1);
    CheckBox14->setToolTip(QStringLiteral("Toggle Logger Spreadsheet colors"));
    // If the page has no grid layout the boxes still exist as children of TabSheet1 and keep their
    // handlers; they are just not placed in a row.
    if (auto* log = qobject_cast<QGridLayout*>(TabSheet1->layout())) {
        auto* row = new QHBoxLayout;
        for (QWidget* w : std::initializer_list<QWidget*>{CheckBox3, CheckBox4, CheckBox14}) row->addWidget(w);
        row->addStretch();
        log->addLayout(row, 5, 2, 1, 6);
    }
    CheckBox4->setAccessibleName(QStringLiteral("Magnify the log grid?"));
    DBGrid1->setAccessibleName(QStringLiteral("Log grid"));
    CheckBox3->OnClick = [this] { CheckBox3Click(); };
    CheckBox4->OnClick = [this] { DBGrid1->magnify(CheckBox4->checked()); };
    CheckBox14->OnClick = [this] { CheckBox14Click(); };
    ComboBox5->OnChange = [this] { ComboBox5Change(); };
    ComboBox8->OnChange = [this] { ComboBox8Change(); };

    // ---- Edit page: navigator, caution, Find Call
    auto* editPage = qobject_cast<QVBoxLayout*>(TabSheet2->layout());
    DBNavigator1 = new QWidget(TabSheet2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto* nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    auto navButton = [this, nav](const char* name, const char* caption) {
        auto* b = new Button(QString::fromLatin1(name), QString::fromLatin1(caption), DBNavigator1);
        nav->addWidget(b);
        return b;
    };
    NavFirst = navButton("NavFirst", "First");
    NavPrior = navButton("NavPrior", "Prior");
    NavNext = navButton("NavNext", "Next");
    NavLast = navButton("NavLast", "Last");
    NavInsert = navButton("NavInsert", "Insert");
    NavDelete = navButton("NavDelete", "Delete");
    NavEdit = navButton("NavEdit", "Edit");
    NavPost = navButton("NavPost", "Post");
    NavCancel = navButton("NavCancel", "Cancel");
    nav->addStretch();
    // NavCancel is left out because "Cancel record" would mislead a screen reader; it gets its own
    // wording below.
    for (Button* b : {NavFirst, NavPrior, NavNext, NavLast, NavInsert, NavDelete, NavEdit, NavPost})
        b->setAccessibleName(b->caption() + QStringLiteral(" record"));
    NavCancel->setAccessibleName(QStringLiteral("Cancel edit"));
    Label10 = new Label(QStringLiteral("Label10"),
                        QStringLiteral("Caution: Any changes using the colored icons are made immediately!"), TabSheet2);
    CheckBox6 = new CheckBox(QStringLiteral("CheckBox6"), QStringLiteral("Magnify?"), TabSheet2);
    CheckBox6->setAccessibleName(QStringLiteral("Magnify the editing grid?"));
    DBGrid3->setAccessibleName(QStringLiteral("Editing grid"));
    Edit19 = new Edit(QStringLiteral("Edit19"), TabSheet2);
    Edit19->setAccessibleName(QStringLiteral("Find call"));
    Button14 = new Button(QStringLiteral("Button14"), QStringLiteral("< Find Call"), TabSheet2);
    Button14->setToolTip(QStringLiteral("Find call in current logbook"));
    auto* find = new QHBoxLayout;
    find->addWidget(Edit19);
    find->addWidget(Button14);
    find->addWidget(CheckBox6);
    find->addStretch();
    // Inserting at 0 and then 1 puts the navigator and the caution above whatever the page already
    // holds, while the Find Call row goes to the bottom.
    if (editPage) {
        editPage->insertWidget(0, DBNavigator1);
        editPage->insertWidget(1, Label10);
        editPage->addLayout(find);
    }
    NavFirst->OnClick = [this] { setCurrentGridRow(0); };
    // With no current row this gives max(0, -2) = 0, so Prior lands on the first contact; on the
    // first contact it stays there.
    NavPrior->OnClick = [this] { setCurrentGridRow(std::max(0, currentGridRow() - 1)); };
    // On the last of 10 rows this is min(9, 10) = 9, so the cursor stays. In an empty grid it is
    // min(-1, 0) = -1, which setCurrentGridRow ignores.
    NavNext->OnClick = [this] { setCurrentGridRow(std::min(model_->rowCount() - 1, currentGridRow() + 1)); };
    NavLast->OnClick = [this] { goLast(); };
    NavInsert->OnClick = [this] { navigatorInsert(); };
    NavDelete->OnClick = [this] { navigatorDelete(); };
    NavEdit->OnClick = [this] {
        // Opens the cell editor on DBGrid3's own current cell; without a valid one the button does
        // nothing.
        if (DBGrid3->currentIndex().isValid()) DBGrid3->edit(DBGrid3->currentIndex());
    };
    NavPost->OnClick = [this] { DBGrid3->post(); };
    NavCancel->OnClick = [this] { DBGrid3->cancel(); };
    CheckBox6->OnClick = [this] { DBGrid3->magnify(CheckBox6->checked()); };
    Button14->OnClick = [this] { Button14Click(); };
    Edit19->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) Button14Click();
    };

    // ---- View page: one contact at a time
    auto* view = new QGridLayout(TabSheet5);
    DBEdit1 = new Edit(QStringLiteral("DBEdit1"), TabSheet5);
    DBEdit1->setAccessibleName(QStringLiteral("Station:"));
    auto text = [this](const char* name) { return new Label(QString::fromLatin1(name), TabSheet5); };
    DBText1 = text("DBText1");
    DBText2 = text("DBText2");
    DBText3 = text("DBText3");
    DBText4 = text("DBText4");
    DBText5 = text("DBText5");
    DBText6 = text("DBText6");
    DBText7 = text("DBText7");
    DBText8 = text("DBText8");
    DBText9 = text("DBText9");
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Station:"), DBEdit1);
    // The order of these pairs is the order of the rows on the View page. Each caption must stay
    // with the label that showCurrentRowOnViewPage fills with that value, because the caption also
    // becomes the label's accessible name.
    const std::pair<const char*, Label*> shown[] = {{"Date:", DBText1},      {"Time:", DBText2},   {"QTH:", DBText3},
                                                    {"QSLSent:", DBText4},   {"QSL Rcvd:", DBText5}, {"Remarks:", DBText6},
                                                    {"City:", DBText7},      {"State:", DBText8},  {"Name:", DBText9}};
    for (const auto& [caption, label] : shown) {
        label->setAccessibleName(QString::fromLatin1(caption));
        label->setFocusPolicy(Qt::TabFocus); // a value display the keyboard can reach
        label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        fields->addRow(QString::fromLatin1(caption), label);
    }
    view->addLayout(fields, 0, 0, 4, 1);
    Button26 = new Button(QStringLiteral("Button26"), QStringLiteral("Last"), TabSheet5);
    Button26->setToolTip(QStringLiteral("The most recent log entry"));
    Button30 = new Button(QStringLiteral("Button30"), QStringLiteral("< Previous"), TabSheet5);
    Button30->setToolTip(QStringLiteral("Previous contact"));
    Button29 = new Button(QStringLiteral("Button29"), QStringLiteral("Next >"), TabSheet5);
    Button29->setToolTip(QStringLiteral("Next contact"));
    Button33 = new Button(QStringLiteral("Button33"), QStringLiteral("Read the log entry"), TabSheet5);
    auto* moves = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Button26, Button30, Button29, Button33}) moves->addWidget(w);
    view->addLayout(moves, 0, 1);
    Edit21 = new Edit(QStringLiteral("Edit21"), TabSheet5);
    Edit21->setToolTip(QStringLiteral("Call to locate using button to right"));
    Edit21->setAccessibleName(QStringLiteral("Call to locate"));
    Button31 = new Button(QStringLiteral("Button31"), QStringLiteral("< Locate"), TabSheet5);
    Button31->setToolTip(QStringLiteral("Locate the call typed to the box on the left"));
    auto* locate = new QHBoxLayout;
    locate->addWidget(Edit21);
    locate->addWidget(Button31);
    view->addLayout(locate, 1, 1);
    view->addWidget(new QLabel(QStringLiteral("Order and log entries that are announced"), TabSheet5), 2, 1);
    ListBox9 = new ListBox(QStringLiteral("ListBox9"), TabSheet5);
    ListBox9->setAccessibleName(QStringLiteral("Order and log entries that are announced"));
    view->addWidget(ListBox9, 3, 1);
    view->setRowStretch(3, 1);

    Button26->OnClick = [this] { Button26Click(); };
    Button30->OnClick = [this] { Button30Click(); };
    Button29->OnClick = [this] { Button29Click(); };
    Button31->OnClick = [this] { Button31Click(); };
    Edit21->OnEnter = [this] { say(QStringLiteral("   Type the Callsign of the station you want to locate")); };
    // Echoes typed characters as speech. Keys such as Backspace arrive as control characters,
    // which isPrint rejects, so they stay silent.
    Edit21->OnKeyPress = [this](QChar& c) {
        if (c.isPrint()) say(escapeOutside(QString(c)));
    };
    Edit21->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
        // The text has to be taken before Button31Click, which empties Edit21 when it finishes.
        say(spelledText(Edit21->text()));
        Button31Click();
    };
    DBEdit1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
        const int row = currentGridRow();
        // Enter is what stores a changed callsign; typing alone changes nothing in the logbook.
        if (row >= 0) model_->setData(model_->index(row, 2), DBEdit1->text(), Qt::EditRole); // STATION column
        // Reads the contact back from the model, so the field ends up showing what is really
        // stored, even if the model did not take the typed text.
        showCurrentRowOnViewPage();
    };

    // Both indexes must be valid and the columns must differ, so neither the first placing of the
    // cursor nor a plain move up or down counts as entering a column. The focus test keeps moves
    // made from other pages from triggering it.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                showCurrentRowOnViewPage();
                if (now.isValid() && before.isValid() && now.column() != before.column() && DBGrid1->hasFocus())
                    DBGrid1ColEnter();
            });
    // A re-sort, a new filter or an edited callsign rebuilds the rows: the
    // cursor stays on the contact it was on when that contact is still shown.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { cursorContact_ = model_->contactAt(currentGridRow()); });
    // A model reset clears the current index without a currentChanged signal, so the View page has
    // to be refreshed here by hand. An id of 0 means no contact was remembered, and a contact that
    // the new filter hides has no row, which setCurrentGridRow ignores.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (cursorContact_) setCurrentGridRow(model_->gridRowOf(cursorContact_));
        showCurrentRowOnViewPage();
    });
}

// ---- the cursor

int TForm1::currentGridRow() const {
    const QModelIndex i = DBGrid1->currentIndex();
    // Callers rely on -1 for "no contact", for example in an empty logbook or straight after a
    // reset.
    return i.isValid() ? i.row() : -1;
}

// Rows outside the grid are ignored, which lets callers pass the -1 they compute for an empty grid
// or a contact that is not shown. The column is kept so that moving between contacts does not
// count as a column change; an invalid index has column -1, hence the max with 0. Only DBGrid1's
// index is set here, DBGrid3 is just scrolled to the same row.
void TForm1::setCurrentGridRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    const int col = std::max(0, DBGrid1->currentIndex().column());
    const QModelIndex i = model_->index(row, col);
    DBGrid1->setCurrentIndex(i);
    DBGrid1->scrollTo(i);
    DBGrid3->scrollTo(i);
}

// The row may be -1; callers must be ready for an empty result.
std::optional<TQsoRecord> TForm1::currentRecord() const {
    return model_->recordAt(currentGridRow());
}

// Fills the View page from the contact at the cursor. Without one, a default record is shown
// instead, so values of the previous contact do not linger.
void TForm1::showCurrentRowOnViewPage() {
    const std::optional<TQsoRecord> r = currentRecord();
    const TQsoRecord empty;
    const TQsoRecord& c = r ? *r : empty;
    DBEdit1->blockSignals(true);
    // setText is not virtual in QLineEdit, so calling it through the base pointer bypasses any
    // setText that Edit declares itself.
    QLineEdit* station = DBEdit1;
    station->setText(c.STATION); // shown, not a change of the contact
    DBEdit1->blockSignals(false);
    DBText1->setCaption(c.DATE.isValid() ? c.DATE.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    DBText2->setCaption(c.TIME);
    DBText3->setCaption(c.QTH);
    DBText4->setCaption(c.QSLS);
    DBText5->setCaption(c.QSLR);
    DBText6->setCaption(c.REMARK);
    DBText7->setCaption(c.CITY);
    DBText8->setCaption(c.STATE);
    // SPARE1 is the field that holds the operator's name, as the callbook fill also uses it.
    DBText9->setCaption(c.SPARE1);
}

// ---- sort and filters

void TForm1::ComboBox5Change() {
    QString key = ComboBox5->text();
    // The list shows a shorter word than the name of the logbook field, so this one entry is
    // translated; the others are passed on as they are.
    if (key == QLatin1String("GRID")) key = QStringLiteral("GRIDSQR");
    model_->setSortOrder(key); // "DATE" orders by date, then time; "NUMBER" by the contact number
    setCurrentGridRow(0);
    // The reset handler may have put the cursor back on its former contact; after a new sort order
    // it goes to the last one instead.
    goLast();
}

void TForm1::ComboBox8Change() {
    const QString band = ComboBox8->text();
    bool ok = false;
    const qint64 metres = band.toLongLong(&ok);
    // "40" filters on 40 metres; "NONE", an empty text or anything that is not a whole number
    // shows all bands again.
    if (band == QLatin1String("NONE") || !ok) model_->clearFilter();
    else model_->setBandFilter(metres);
    goLast();
}

void TForm1::Button14Click() {
    const QString call = Edit19->text().trimmed();
    // Searching with an empty box is the way to remove the filter.
    if (call.isEmpty()) model_->clearFilter();
    else model_->setCallFilter(call.toUpper(), false);
    goLast();
}

// ---- moving through the contacts

void TForm1::readEntryIfViewing() {
    // Must be called after the cursor has moved, since the reading takes the contact at the
    // cursor.
    if (PageControl1->currentWidget() == TabSheet5 && speechOn()) Button33Click();
}

void TForm1::Button26Click() {
    // Stops the previous entry first, so that stepping quickly does not leave the user listening
    // to contacts already passed.
    haltSpeech();
    goLast();
    readEntryIfViewing();
}

void TForm1::Button30Click() {
    haltSpeech();
    // On the first contact the row stays 0 and that entry is read again.
    setCurrentGridRow(std::max(0, currentGridRow() - 1));
    readEntryIfViewing();
}

void TForm1::Button29Click() {
    haltSpeech();
    const int row = currentGridRow();
    // With no current row it starts at 0; in an empty grid that 0 is refused as out of range.
    setCurrentGridRow(row < 0 ? 0 : std::min(model_->rowCount() - 1, row + 1));
    readEntryIfViewing();
}

void TForm1::FindaContact1Click() {
    // The page is made current first, so that Edit21 is on the visible page when it takes the
    // focus.
    PageControl1->setActivePage(TabSheet5);
    PageControl1->setTabVisible(TabSheet4, true);
    say(QStringLiteral("Enter a callsign followed by RETUrN NOW."));
    Edit21->setFocus();
}

// Searches only the contacts the current filter shows. An exact match is required for the first
// hit; the cursor then moves on at once to the next contact that begins with the same text. With
// W1A in row 3 and W1AB in row 8, typing w1a goes to row 3, reads it if the View page is speaking,
// then ends on row 8. If no second one exists the cursor stays on row 3 and that is announced.
void TForm1::Button31Click() {
    haltSpeech();
    const QString call = Edit21->text().trimmed().toUpper();
    const QString spoken = escapeOutside(call);
    // The first contact shown with this callsign, in grid order.
    const std::vector<LogGridModel::ContactId> exact =
        call.isEmpty() ? std::vector<LogGridModel::ContactId>() : model_->shownWithCall(call, true);
    const int found = exact.empty() ? -1 : model_->gridRowOf(exact.front());
    if (found < 0) {
        say(QStringLiteral("The callsign.") + spoken + QStringLiteral(". was not found in your log."));
    } else {
        setCurrentGridRow(found);
        readEntryIfViewing();
        // The next contact with this callsign, or one beginning with it, after the one found.
        const std::vector<LogGridModel::ContactId> begins = model_->shownWithCall(call, false);
        const auto at = std::find(begins.begin(), begins.end(), exact.front());
        // Gives -1 both when the first hit is missing from the wider list and when it is its last
        // element; the order of the tests keeps at + 1 from being formed on end().
        const int more = at == begins.end() || at + 1 == begins.end() ? -1 : model_->gridRowOf(*(at + 1));
        if (more < 0) {
            say(QStringLiteral("additional instances of callsign.") + spoken + QStringLiteral(". were not found."));
        } else {
            setCurrentGridRow(more);
            readEntryIfViewing();
        }
    }
    Edit21->setText(QString());
}

// ---- grid options and the navigator

void TForm1::CheckBox3Click() { DBGrid1->setEditable(CheckBox3->checked()); }

// Keeps the two menu marks exclusive and repaints. The colours appear only while Toggle Ss is
// checked; otherwise the choice is just remembered in the marks. Both menu items must already
// exist.
void TForm1::setSpreadsheetColours(bool red) {
    WhiteLog1->setChecked(!red);
    RedLog1->setChecked(red);
    CheckBox14Click();
}

void TForm1::CheckBox14Click() {
    if (!CheckBox14->checked()) {
        // An empty palette and style sheet hand the grid back to the application's own look.
        DBGrid1->setPalette(QPalette());
        DBGrid1->setStyleSheet(QString());
        return;
    }
    const bool red = RedLog1 && RedLog1->isChecked();
    DBGrid1->setStyleSheet(red ? QStringLiteral("QTableView { background: red; color: white; }")
                               : QStringLiteral("QTableView { background: white; color: black; }"));
}

void TForm1::navigatorInsert() {
    if (!store_.isOpen()) return;
    // A new, empty contact with the next number, written at once like every change.
    TQsoRecord r;
    r.ID = nextContactId(store_.highestId());
    // The date is the UTC one and can differ from the local date: 22:00 at five hours behind UTC
    // is already 03:00 on the next day.
    r.DATE = utcMoment(svc_.localNow(), offsetHours_).date();
    r.OPERATR = config_.ownCall;
    r.TXPWR = Edit18->text();
    QString error;
    // The store is written before the model is told, so a failed write leaves the grid as it was.
    if (!store_.append(r, &error)) {
        if (svc_.dialogs) svc_.dialogs->error(QString(), error);
        return;
    }
    model_->rowAppended();
    // The row is looked up because the sort order may place the new contact anywhere; if a filter
    // hides it, the cursor does not move.
    setCurrentGridRow(model_->gridRowOf(store_.lastAppended()));
    DBGrid3->setFocus();
}

void TForm1::navigatorDelete() {
    const int row = currentGridRow();
    if (row < 0) return;
    // No is the preset answer, so a stray Enter does not delete. Without a dialogs object the
    // question is skipped.
    if (svc_.dialogs && !svc_.dialogs->yesNo(QString(), QStringLiteral("Delete record?"), DialogButton::No)) return;
    QString error;
    if (!model_->removeGridRow(row, &error)) {
        if (svc_.dialogs) svc_.dialogs->error(QString(), error);
        return;
    }
    // Keeps the cursor at the same position, now the following contact. Deleting row 9 of 10 gives
    // min(9, 8) = 8, the new last row; deleting the only contact gives -1, which is ignored.
    setCurrentGridRow(std::min(row, model_->rowCount() - 1));
}

} // namespace zent::log2
