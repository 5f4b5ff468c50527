// The two log grids on the one data source, the navigator bar of the Edit
// page and the grid switches.
#include "PSKUnit1.h"

#include "LogSchema.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace zent::log1 {

namespace {
// The order of the design list becomes the order of the grid's columns. A null Title is handed on
// as an empty string, so a schema entry may leave it out.
std::vector<TDBGrid::Column> Columns(const std::vector<GridColumn>& design) {
    std::vector<TDBGrid::Column> out;
    for (const auto& c : design)
        out.push_back({QString::fromLatin1(c.Field), c.Title ? QString::fromLatin1(c.Title) : QString()});
    return out;
}
}  // namespace

// Switches between 12 and 8 points. The row height is worked out from the metrics of the new font
// plus 4 pixels; without that step the rows would keep the height of the former size and cut off
// or space out the text.
void MagnifyGrid(TDBGrid* grid, bool on) {
    QFont f = grid->font();
    f.setPointSize(on ? 12 : 8);
    grid->setFont(f);
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
}

// Relies on bindLogs having run: the layouts of TabSheet1 and TabSheet2 are created there, and the
// casts here take them for QVBoxLayouts without checking.
void TForm1::bindGrids() {
    // ---- LOG page
    auto* logPage = static_cast<QVBoxLayout*>(TabSheet1->layout());
    DBGrid1 = new TDBGrid(QStringLiteral("DBGrid1"), TabSheet1);
    DBGrid1->setToolTip(QStringLiteral("The logbook"));
    DBGrid1->setColumns(Columns(LogGridColumns()));
    DBGrid1->setDataSource(DataSource1);
    // Stays hidden until createLog or afterLoad has a log to show.
    DBGrid1->hide();
    logPage->addWidget(DBGrid1, 1);
    auto* switches = new QHBoxLayout;
    CheckBox3 = new CheckBox(QStringLiteral("CheckBox3"), QStringLiteral("Edit?"), TabSheet1);
    CheckBox3->setToolTip(QStringLiteral("Edit the spreadsheet logbook"));
    CheckBox3->OnClick = [this] { CheckBox3Click(); };
    CheckBox4 = new CheckBox(QStringLiteral("CheckBox4"), QStringLiteral("Magnify?"), TabSheet1);
    CheckBox4->setToolTip(QStringLiteral("Magnify the spreadsheet font"));
    CheckBox4->OnClick = [this] { CheckBox4Click(); };
    // Kept off the page, yet its state counts: LogEdit3Change reads it to decide whether a typed
    // call is passed to the DXStuff window.
    CheckBox2 = new CheckBox(QStringLiteral("CheckBox2"), QStringLiteral("Auto QTH/DXCC entity"), TabSheet1);
    CheckBox2->hide();
    switches->addWidget(CheckBox3);
    switches->addWidget(CheckBox4);
    switches->addStretch();
    logPage->addLayout(switches);

    // ---- Edit page: navigator first, then the editing grid
    auto* editPage = static_cast<QVBoxLayout*>(TabSheet2->layout());
    ZedirizNavigator1 = new TZedirizNavigator(QStringLiteral("ZedirizNavigator1"), svc_.dialogs, TabSheet2);
    using N = TZedirizNavigator;
    ZedirizNavigator1->setVisibleButtons(
        {N::nbFirst, N::nbPrior, N::nbNext, N::nbLast, N::nbInsert, N::nbEdit, N::nbDelete, N::nbPost, N::nbCancel,
         N::nbFind});
    const std::pair<N::Btn, const char*> hints[] = {
        {N::nbFirst, "Go to beginning"},  {N::nbPrior, "Move back one"},   {N::nbNext, "Move forward one"},
        {N::nbLast, "Move to most recent"}, {N::nbInsert, "Append an entry"}, {N::nbEdit, "Edit"},
        {N::nbDelete, "Delete"},          {N::nbPost, "Post"},             {N::nbCancel, "Cancel an action"}};
    for (auto [b, hint] : hints) ZedirizNavigator1->setHint(b, QString::fromLatin1(hint));
    ZedirizNavigator1->button(N::nbFind)->setAccessibleName(QStringLiteral("Find the call less its last letter"));
    ZedirizNavigator1->setDataSource(DataSource1);
    ZedirizNavigator1->OnFindClick = [this] { ZedirizNavigator1FindClick(); };
    // Positions 0, 1 and 2 put the navigator, the grid and the font switch above the find row and
    // the caution text that bindLogs has already added.
    editPage->insertWidget(0, ZedirizNavigator1);
    DBGrid3 = new TDBGrid(QStringLiteral("DBGrid3"), TabSheet2);
    DBGrid3->setToolTip(QStringLiteral("The logbook for editing"));
    DBGrid3->setColumns(Columns(EditGridColumns()));
    DBGrid3->setDataSource(DataSource1);
    // Switched on once here, while DBGrid1 on the LOG page follows CheckBox3.
    DBGrid3->setEditing(true);
    editPage->insertWidget(1, DBGrid3, 1);
    CheckBox6 = new CheckBox(QStringLiteral("CheckBox6"), QStringLiteral("Magnify?"), TabSheet2);
    CheckBox6->setToolTip(QStringLiteral("Magnify the editing grid's font"));
    CheckBox6->setAccessibleName(QStringLiteral("Magnify the editing grid"));
    CheckBox6->OnClick = [this] { CheckBox6Click(); };
    editPage->insertWidget(2, CheckBox6);
    // Gives both grids the 8 point font and matching rows that go with unchecked Magnify boxes.
    MagnifyGrid(DBGrid1, false);
    MagnifyGrid(DBGrid3, false);
    // Both font switches carry the caption "Magnify?", so their accessible names have to tell them
    // apart.
    CheckBox4->setAccessibleName(QStringLiteral("Magnify the log grid"));
}

void TForm1::CheckBox3Click() { DBGrid1->setEditing(CheckBox3->checked()); }
void TForm1::CheckBox4Click() { MagnifyGrid(DBGrid1, CheckBox4->checked()); }
void TForm1::CheckBox6Click() { MagnifyGrid(DBGrid3, CheckBox6->checked()); }

}  // namespace zent::log1
