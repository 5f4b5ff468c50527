// The DX / WAS page: the worked-all-states and DXCC tallies into the two
// reference tables, their grids and the statistics box.
#include "PSKUnit1.h"

#include "LogTallies.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zent::log1 {

namespace {
// Pairs of table field and heading for either grid. The DXCC table has two leading columns and the
// states table one, followed in both by three mode and nine band columns: 14 in all for DXCC, 13
// for the states.
std::vector<TDBGrid::Column> TallyColumns(bool dxcc) {
    std::vector<TDBGrid::Column> c;
    if (dxcc) {
        c.push_back({QStringLiteral("CTRYNAME"), QStringLiteral("NAME")});
        c.push_back({QStringLiteral("CTRYPFX"), QStringLiteral("PFX")});
    } else {
        c.push_back({QStringLiteral("NAME"), QString()});
    }
    c.push_back({QStringLiteral("CW"), QString()});
    c.push_back({QStringLiteral("SSB"), QString()});
    c.push_back({QStringLiteral("RTTY"), QStringLiteral("RTTY/PSK")});
    // The band number gives both parts: "10" becomes field M10 under the heading "10".
    for (const char* b : {"10", "12", "15", "17", "20", "30", "40", "80", "160"})
        c.push_back({QStringLiteral("M") + QLatin1String(b), QString::fromLatin1(b)});
    return c;
}

// The hourglass for the length of a run, back whatever happens.
struct BusyCursor {
    // Qt keeps override cursors on a stack, so one set needs exactly one restore. Tying the pair
    // to a local object covers the early returns in the click handlers too.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

// Builds the page from top to bottom: buttons, the two grids, then the statistics box. The tables
// are not opened or counted here; that waits for Button5Click and Button7Click.
void TForm1::bindTallies() {
    auto* page = new QVBoxLayout(TabSheet4);
    auto* top = new QHBoxLayout;
    Button5 = new Button(QStringLiteral("Button5"), QStringLiteral("Check WAS"), TabSheet4);
    Button5->setToolTip(QStringLiteral("Show worked all states status"));
    Button7 = new Button(QStringLiteral("Button7"), QStringLiteral("Check DX"), TabSheet4);
    Button7->setToolTip(QStringLiteral("Show DXCC status"));
    Panel7 = new Label(QStringLiteral("Panel7"), QStringLiteral("WAS / DXCC TALLIES"), TabSheet4);
    Panel7->setAccessibleName(QStringLiteral("Tallies"));
    Panel7->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Panel10 = new Label(QStringLiteral("Panel10"), QStringLiteral("Please WAIT"), TabSheet4);
    Panel10->hide();
    CheckBox5 = new CheckBox(QStringLiteral("CheckBox5"), QStringLiteral("Magnify?"), TabSheet4);
    CheckBox5->setAccessibleName(QStringLiteral("Magnify the DXCC grid"));
    CheckBox9 = new CheckBox(QStringLiteral("CheckBox9"), QStringLiteral("Statistics"), TabSheet4);
    CheckBox9->setToolTip(QStringLiteral("Show statistics = checked"));
    for (QWidget* w : std::initializer_list<QWidget*>{Button5, Button7, Panel7, Panel10, CheckBox5, CheckBox9})
        top->addWidget(w);
    top->addStretch();
    page->addLayout(top);

    // The sources come before the grids because setDataSource needs them. Both report errors
    // through the same handler.
    StatesSource = new LogDataSource(StatesData, this);
    DXSource = new LogDataSource(DXdata, this);
    StatesSource->OnError = DXSource->OnError = [this](const QString& m) { reportError(m); };
    DBGrid4 = new TDBGrid(QStringLiteral("DBGrid4"), TabSheet4);
    DBGrid4->setToolTip(QStringLiteral("Worked all states"));
    DBGrid4->setColumns(TallyColumns(false));
    DBGrid4->setDataSource(StatesSource);
    DBGrid6 = new TDBGrid(QStringLiteral("DBGrid6"), TabSheet4);
    DBGrid6->setToolTip(QStringLiteral("DXCC entities"));
    DBGrid6->setColumns(TallyColumns(true));
    DBGrid6->setDataSource(DXSource);
    // The two grids take turns in the same space. The states grid is the one seen first, and the
    // click handlers swap them.
    DBGrid6->hide();
    MagnifyGrid(DBGrid4, false);
    MagnifyGrid(DBGrid6, false);
    page->addWidget(DBGrid4, 1);
    page->addWidget(DBGrid6, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("WAS / DXCC Statistics"), TabSheet4);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* stats = new QGridLayout(GroupBox1);
    // Three parallel arrays, one entry per statistics column, so their order must stay in step.
    // The label and list arrays hold addresses of the members, which lets the loop assign the
    // members themselves.
    const char* headings[] = {"W.A.S. Worked All Bands", "W.A.S.Confirmed All Bands", "DXCC Worked All Bands",
                              "DXCC Confirmed All Bands"};
    Label** counts[] = {&Label46, &Label47, &Label48, &Label49};
    ListBox** lists[] = {&ListBox4, &ListBox5, &ListBox6, &ListBox7};
    // Names follow from the index: i = 2 makes heading Label44, count Label48 and list ListBox6,
    // all in grid column 2 for "DXCC Worked All Bands".
    for (int i = 0; i < 4; ++i) {
        auto* heading = new Label(QStringLiteral("Label%1").arg(42 + i), QString::fromLatin1(headings[i]), GroupBox1);
        *counts[i] = new Label(QStringLiteral("Label%1").arg(46 + i), QStringLiteral("----------"), GroupBox1);
        (*counts[i])->setAccessibleName(QString::fromLatin1(headings[i]) + QStringLiteral(" count"));
        *lists[i] = new ListBox(QStringLiteral("ListBox%1").arg(4 + i), GroupBox1);
        (*lists[i])->setAccessibleName(QString::fromLatin1(headings[i]));
        (*lists[i])->setFlow(QListView::LeftToRight);
        (*lists[i])->setWrapping(true);
        (*lists[i])->setSortingEnabled(true);
        (*lists[i])->setMaximumHeight(110);
        heading->setBuddy(*lists[i]);
        stats->addWidget(heading, 0, i);
        stats->addWidget(*counts[i], 1, i);
        stats->addWidget(*lists[i], 2, i);
    }
    // Placed in columns 1 and 3, under the two confirmed lists.
    stats->addWidget(new Label(QStringLiteral("Label50"), QStringLiteral("QSL  Received"), GroupBox1), 3, 1);
    stats->addWidget(new Label(QStringLiteral("Label51"), QStringLiteral("QSL  Received"), GroupBox1), 3, 3);
    GroupBox1->hide();
    page->addWidget(GroupBox1);

    Button5->OnClick = [this] { Button5Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    CheckBox5->OnClick = [this] { CheckBox5Click(); };
    CheckBox9->OnClick = [this] { CheckBox9Click(); };
    // Runs on a change to any page other than this one, even between two others. Repeating it does
    // no more than clear the box and hide the statistics again.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->activePage() != TabSheet4) TabSheet4Hide();
    });
}

// Opens the states table, tallies the log dbf1 into it and fills the statistics from the returned
// lists. If guarded reports failure, the lists, counts and caption of the last good run stay as
// they were.
void TForm1::Button5Click() {
    BusyCursor busy;
    DBGrid4->show();
    DBGrid6->hide();
    TallyLists lists;
    const bool ok = guarded([&] {
        OpenReferenceTable(StatesData, "STATES", "STATE");
        // The grid is told twice: here once the table is open, and again after the run, when the
        // tally has changed its contents. The second call also follows a failure, which may have
        // come after the table was opened or partly filled.
        StatesSource->changed();
        lists = TallyStates(dbf1, StatesData);
    });
    StatesSource->changed();
    if (!ok) return;
    ListBox4->setItems(lists.Worked);
    ListBox5->setItems(lists.Confirmed);
    // The counts are the list sizes, so number and list agree. Three worked and one confirmed give
    // " WAS WRKD 3 WAS CNFM 1".
    Label46->setText(QString::number(lists.Worked.size()));
    Label47->setText(QString::number(lists.Confirmed.size()));
    Panel7->setText(QStringLiteral(" WAS WRKD %1 WAS CNFM %2").arg(lists.Worked.size()).arg(lists.Confirmed.size()));
}

// The same course as Button5Click for the DXCC table, with a wait notice and with Timer1 stopped
// for the length of the run.
void TForm1::Button7Click() {
    BusyCursor busy;
    Timer1->setEnabled(false);
    Panel7->setText(QStringLiteral("With large logs, this may take over a minute"));
    Panel10->show();
    DBGrid6->show();
    DBGrid4->hide();
    TallyLists lists;
    const bool ok = guarded([&] {
        OpenReferenceTable(DXdata, "DXCC", "CTRYPFX");
        DXSource->changed();
        lists = TallyDxcc(dbf1, DXdata);
    });
    DXSource->changed();
    // Whatever happened, the wait is over and the clock runs again.
    Panel10->hide();
    // Restarted before ok is looked at, so a failed run cannot leave the timer off. The direct
    // call brings the display up to date without waiting for a tick.
    Timer1->setEnabled(true);
    Timer1Timer();
    if (!ok) {
        // The caption still holds the notice about the long wait, so a failed run has to put the
        // opening text back. The statistics keep their former values.
        Panel7->setText(QStringLiteral("WAS / DXCC TALLIES"));
        return;
    }
    ListBox6->setItems(lists.Worked);
    ListBox7->setItems(lists.Confirmed);
    Label48->setText(QString::number(lists.Worked.size()));
    Label49->setText(QString::number(lists.Confirmed.size()));
    Panel7->setText(QStringLiteral(" DX WRKD %1 DX CNFM %2").arg(lists.Worked.size()).arg(lists.Confirmed.size()));
}

// Acts on the DXCC grid alone; the states grid keeps the plain size set in bindTallies.
void TForm1::CheckBox5Click() { MagnifyGrid(DBGrid6, CheckBox5->checked()); }

void TForm1::CheckBox9Click() { GroupBox1->setVisible(CheckBox9->checked()); }

// Hides the box itself and does not count on setChecked to run the click handler. The statistics
// are therefore closed when the operator comes back to the page.
void TForm1::TabSheet4Hide() {
    CheckBox9->setChecked(false);
    GroupBox1->hide();
}

}  // namespace zent::log1
