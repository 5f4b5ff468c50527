// The DX / WAS page: the Worked All States and DXCC tallies.
#include "PSKUnit1.h"

#include "LogCountry.h"
#include "ReferenceTables.h"
#include "Tally.h"

#include "CT.h"
#include "Dialogs.h"
#include "SapiMarkup.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace zent::log2 {

namespace {
// Stands in the four statistics counts until the first finished tally replaces it.
constexpr const char* kNoCount = "----------";
// Shown in Panel7 while a tally runs. Each way out of runTally that follows puts another caption
// there.
constexpr const char* kPleaseWait = "With large logs, this may take over a minute";

// The band columns as the grids show them: 10, 12 ... 160, then 06 and 02.
const std::vector<std::pair<QString, int>>& gridBandColumns() {
    // Built once, on the first call. Each entry pairs a heading with the index of its band in
    // TallyRow::bands, and fillGrid walks this same list for headings and cells, which keeps a
    // count under its own band.
    static const std::vector<std::pair<QString, int>> cols = [] {
        std::vector<std::pair<QString, int>> c;
        for (int band : {10, 12, 15, 17, 20, 30, 40, 80, 160, 6, 2}) {
            const int column = tallyBandColumn(band);
            // Bands below 10 get a leading zero, so 6 becomes "06" while 10 stays "10".
            c.emplace_back(band < 10 ? QStringLiteral("0%1").arg(band) : QString::number(band), column);
        }
        return c;
    }();
    return cols;
}

// Rebuilds the whole model from the rows. The cells are put together in the same order as the
// titles, so a column added to one list must be added to the other at the same place. A states row
// has 15 cells (name, three modes, eleven bands); a DXCC row has 16, with the prefix after the
// name. Empty rows leave a grid with headings only.
void fillGrid(QStandardItemModel* model, const std::vector<TallyRow>& rows, bool dxcc) {
    QStringList titles;
    if (dxcc) titles << QStringLiteral("NAME") << QStringLiteral("PFX");
    else titles << QStringLiteral("NAME");
    titles << QStringLiteral("CW") << QStringLiteral("SSB") << QStringLiteral("RTTY/PSK");
    for (const auto& [title, column] : gridBandColumns()) titles << title;
    // Clearing also drops the headings and the column count, so both are set again on every fill.
    model->clear();
    model->setColumnCount(int(titles.size()));
    model->setHorizontalHeaderLabels(titles);
    model->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const TallyRow& r = rows[i];
        QStringList cells{r.name};
        if (dxcc) cells << r.key;
        cells << r.cw << r.ssb << r.digital;
        for (const auto& [title, column] : gridBandColumns()) cells << r.bands[column];
        for (int c = 0; c < int(cells.size()); ++c) {
            auto* item = new QStandardItem(cells[c]);
            item->setEditable(false);
            // The model takes ownership of the item and deletes it on the next clear.
            model->setItem(i, c, item);
        }
    }
}

QTableView* tallyGrid(const QString& name, QStandardItemModel* model, QWidget* parent) {
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of stepping through the cells.
    g->setTabKeyNavigation(false);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    return g;
}
} // namespace

// Builds the page and connects its controls. It has to run before any tally, since runTally uses
// the labels, models, grids and lists made here without checking them.
void TForm1::bindTally() {
    auto* page = new QGridLayout(TabSheet4);
    Button5 = new Button(QStringLiteral("Button5"), QStringLiteral("Check WAS"), TabSheet4);
    Button5->setToolTip(QStringLiteral("Show worked all states status"));
    Button7 = new Button(QStringLiteral("Button7"), QStringLiteral("Check DX"), TabSheet4);
    Button7->setToolTip(QStringLiteral("Show DXCC status"));
    CheckBox9 = new CheckBox(QStringLiteral("CheckBox9"), QStringLiteral("Statistics"), TabSheet4);
    CheckBox9->setToolTip(QStringLiteral("Show statistics = checked"));
    CheckBox5 = new CheckBox(QStringLiteral("CheckBox5"), QStringLiteral("Magnify?"), TabSheet4);
    CheckBox5->setAccessibleName(QStringLiteral("Magnify the DXCC grid?"));
    Panel7 = new Label(QStringLiteral("Panel7"), QStringLiteral("WAS / DXCC TALLIES"), TabSheet4);
    Panel7->setFocusPolicy(Qt::TabFocus);
    Panel7->setAccessibleName(QStringLiteral("Tally result"));
    Label66 = new Label(QStringLiteral("Label66"), TabSheet4);
    QFont big = Label66->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    Label66->setFont(big);
    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Button5, Button7, CheckBox9, CheckBox5, Panel7, Label66})
        top->addWidget(w);
    top->addStretch();
    page->addLayout(top, 0, 0, 1, 2);

    statesdata = new QStandardItemModel(this);
    DXData = new QStandardItemModel(this);
    DBGrid4 = tallyGrid(QStringLiteral("DBGrid4"), statesdata, TabSheet4);
    DBGrid4->setAccessibleName(QStringLiteral("Worked all states"));
    DBGrid6 = tallyGrid(QStringLiteral("DBGrid6"), DXData, TabSheet4);
    DBGrid6->setAccessibleName(QStringLiteral("DXCC"));
    // Filling with no rows puts the headings up before the first tally.
    fillGrid(statesdata, {}, false);
    fillGrid(DXData, {}, true);
    DBGrid6->hide();
    // Both grids sit in the same layout cell, so only one may be visible at a time; the states
    // grid is the one shown at the start, and runTally switches them.
    page->addWidget(DBGrid4, 1, 0);
    page->addWidget(DBGrid6, 1, 0);

    GroupBox1 = new QGroupBox(QStringLiteral("WAS / DXCC Statistics"), TabSheet4);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* stats = new QGridLayout(GroupBox1);
    // Each entry carries the addresses of the member pointers, so the loop below can create the
    // control and store it in the form in one pass.
    const std::tuple<const char*, const char*, ListBox**, const char*, Label**> lists[] = {
        {"ListBox4", "W.A.S.Worked All Bands", &ListBox4, "Label46", &Label46},
        {"ListBox5", "W.A.S.Confirmed All Bands", &ListBox5, "Label47", &Label47},
        {"ListBox6", "DXCC Worked All Bands", &ListBox6, "Label48", &Label48},
        {"ListBox7", "DXCC Confirmed All Bands", &ListBox7, "Label49", &Label49}};
    int c = 0;
    for (const auto& [listName, caption, list, countName, count] : lists) {
        stats->addWidget(new QLabel(QString::fromLatin1(caption), GroupBox1), 0, c);
        *list = new ListBox(QString::fromLatin1(listName), GroupBox1);
        (*list)->setAccessibleName(QString::fromLatin1(caption));
        stats->addWidget(*list, 1, c);
        *count = new Label(QString::fromLatin1(countName), QLatin1String(kNoCount), GroupBox1);
        (*count)->setAccessibleName(QString::fromLatin1(caption) + QStringLiteral(" count"));
        (*count)->setFocusPolicy(Qt::TabFocus);
        stats->addWidget(*count, 2, c);
        ++c;
    }
    Button32 = new Button(QStringLiteral("Button32"), QStringLiteral("Hide"), GroupBox1);
    stats->addWidget(Button32, 3, 0);
    GroupBox1->hide();
    page->addWidget(GroupBox1, 1, 1);
    page->setRowStretch(1, 1);

    Button5->OnClick = [this] { Button5Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    CheckBox9->OnClick = [this] { GroupBox1->setVisible(CheckBox9->checked()); };
    // The check box is cleared along with hiding the group, otherwise it would still claim that
    // the statistics are showing.
    Button32->OnClick = [this] {
        CheckBox9->setChecked(false);
        GroupBox1->hide();
    };
    CheckBox5->OnClick = [this] {
        QFont f = DBGrid6->font();
        f.setPointSize(CheckBox5->checked() ? 12 : 8);
        DBGrid6->setFont(f);
    };
}

void TForm1::Button5Click() { runTally(true); }
void TForm1::Button7Click() { runTally(false); }

// Runs one tally from start to end: the reference rows first, then the contacts, then the count,
// then the display. True counts states into DBGrid4, false counts DXCC entities into DBGrid6.
// Nothing from the previous tally is overwritten until the new result is complete.
void TForm1::runTally(bool states) {
    Panel7->setCaption(QLatin1String(kPleaseWait));
    Label66->setCaption(QStringLiteral("Please WAIT"));
    DBGrid4->setVisible(states);
    DBGrid6->setVisible(!states);
    if (!states) {
        Timer1->setEnabled(false);
        say(QStringLiteral("This may take a while.  Please be patient.  An announcement will be made when the "
                           "tabulation concludes."));
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Whatever happens below, the page, the cursor and the clock come back.
    struct Restore {
        TForm1* f;
        // Being a destructor, this also covers the early returns below. It enables Timer1 after a
        // states tally too, although only the DXCC branch stops it.
        ~Restore() {
            QApplication::restoreOverrideCursor();
            f->Label66->setCaption(QString());
            f->Timer1->setEnabled(true);
        }
    } restore{this};

    // A fresh reference every time, never written back.
    std::vector<TallyRow> reference;
    if (states) {
        for (const StateRow& s : stateReferenceRows()) reference.emplace_back(s.state, s.name);
    } else {
        CountryTable cty;
        // The reason starts as "not found" and stays so when the path is empty, because load is
        // then not called. A failing load is given the string for its own reason. After a good
        // load the text matters only if no reference row comes out.
        std::string why = "it was not found.";
        const QString path = countryFilePath(svc_.programDir);
        if (!path.isEmpty() && cty.load(QFile::encodeName(path).toStdString(), &why)) why = "it names no entity.";
        for (const DxccRow& d : dxccReferenceRows(cty)) reference.emplace_back(d.prefix, d.name);
        // Without entities there is nothing to count against, so the run ends here with the
        // earlier DXCC figures still in place.
        if (reference.empty()) {
            const QString text = QStringLiteral("The DXCC tally needs the country file cty.dat: ") + QString::fromStdString(why);
            Panel7->setCaption(QStringLiteral("WAS / DXCC TALLIES"));
            say(escapeOutside(text));
            information(text);
            return;
        }
    }

    // The contacts the grids show: under the current filter, in the current order.
    std::vector<TallyContact> contacts;
    contacts.reserve(size_t(model_->rowCount()));
    QString readError;
    // The six fields asked for are the six the callback copies; keep the two lists in step.
    const bool read = model_->forEachShown({fSTATE, fPREFIX, fMODE, fQSLS, fQSLR, fBAND},
                                           [&contacts](LogGridModel::ContactId, const TQsoRecord& r) {
                                               contacts.push_back({r.STATE, r.PREFIX, r.MODE, r.QSLS, r.QSLR, r.BAND});
                                               return true;
                                           },
                                           &readError);
    if (!read) {
        // A tally of part of the logbook would be a wrong answer.
        Panel7->setCaption(QStringLiteral("WAS / DXCC TALLIES"));
        // The spoken text is escaped for the speech markup, while the dialog gets the message as
        // it is.
        say(escapeOutside(readError));
        if (svc_.dialogs) svc_.dialogs->error(QString(), readError);
        return;
    }
    auto result = std::make_unique<TallyResult>(states ? tallyStates(reference, contacts) : tallyDxcc(reference, contacts));

    // The model chosen here must belong to the grid made visible above, and the last argument adds
    // the prefix column for DXCC.
    fillGrid(states ? statesdata : DXData, result->rows, !states);
    ListBox* worked = states ? ListBox4 : ListBox6;
    ListBox* confirmed = states ? ListBox5 : ListBox7;
    worked->setItems(result->worked);
    confirmed->setItems(result->confirmed);
    // The counts are simply the lengths of the two lists, so labels, caption and announcement
    // agree with what the lists show.
    const QString w = QString::number(result->worked.size());
    const QString cf = QString::number(result->confirmed.size());
    (states ? Label46 : Label48)->setCaption(w);
    (states ? Label47 : Label49)->setCaption(cf);
    if (states) {
        // With 40 states worked and 12 confirmed, the caption reads "WAS WRKD   40   WAS CNFM
        // 12".
        Panel7->setCaption(QStringLiteral(" WAS WRKD   ") + w + QStringLiteral("  ") + QStringLiteral(" WAS CNFM  ") + cf);
        say(QStringLiteral("The states tally is done. %1 states worked, %2 confirmed.").arg(w, cf));
    } else {
        Panel7->setCaption(QStringLiteral(" DX WRKD ") + w + QStringLiteral("  ") + QStringLiteral(" DX CNFM  ") + cf);
        say(QStringLiteral("The DXCC tally is done. %1 entities worked, %2 confirmed.").arg(w, cf));
    }
    // Moved last, because everything above still reads the result; after this line the local
    // pointer is empty. A failed run never gets here and leaves the earlier tally in lastTally_.
    lastTally_ = std::move(result);
}

} // namespace zent::log2
