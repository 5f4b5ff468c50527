/*
 * Fills a grid from a repeater file, lets the user rearrange and edit it there, and copies it on
 * to one of two sheets. An import that succeeds enables both export buttons and sets the four
 * column choosers, either to a known layout or to 15 for "none"; one that fails or is cancelled
 * changes neither. The exports read the choosers through columns() and start at row 1, because row
 * 0 counts as titles. File checks, line splitting, sorting and the conversion to memory channels
 * are done by free functions, so the window holds only the grid, the choices and the messages.
 */
#include "CSV.h"

#include "Dialogs.h"
#include "MemoryToolsLink.h"
#include "spreadsheetMemory.h"

#include "Accessibility.h"
#include "AnsiText.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

namespace radiotools {

namespace {

const QString kFilter = QStringLiteral("CSV files|*.csv|Text files|*.txt|Travel Plus|*.tpe");

// Chooser values of 11 and above name no column of the grid.
int chosen(const zent::SpinEdit* s) { return s->value() < TCSVForm::kColumns ? s->value() : -1; }

} // namespace

// Builds the whole window in code and wires its menus and buttons. The link and the dialogs are
// kept as references, so both must outlive the window. The export sheet is not passed here: sheet_
// stays null until setSheet is called, and Button10Click checks for that.
TCSVForm::TCSVForm(MemoryToolsLink& link, zent::Dialogs& dialogs, const QString& programFolder, QWidget* parent)
    : QMainWindow(parent, Qt::Tool | Qt::WindowStaysOnTopHint), link_(link), dialogs_(dialogs),
      programFolder_(programFolder) {
    using zent::Button;
    using zent::Label;
    using zent::SpinEdit;
    setObjectName(QStringLiteral("CSVForm"));
    setWindowTitle(QStringLiteral("Repeater CSV Export Tool 1.02"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 4);

    auto* imports = new QHBoxLayout;
    Button1 = new Button(QStringLiteral("Button1"), QStringLiteral("Import Repeaters"), central);
    Button3 = new Button(QStringLiteral("Button3"), QStringLiteral("Import TravelPlus"), central);
    Button7 = new Button(QStringLiteral("Button7"), QStringLiteral("Import Generic"), central);
    Button9 = new Button(QStringLiteral("Button9"), QStringLiteral("I. Tab Delimited"), central);
    Button2 = new Button(QStringLiteral("Button2"), QStringLiteral("Export to Repeater Panel"), central);
    Button10 = new Button(QStringLiteral("Button10"), QStringLiteral("Export to Spreadsheet Toolkit"), central);
    for (Button* b : {Button1, Button3, Button7, Button9, Button2, Button10}) imports->addWidget(b);
    Button2->setEnabled(false);
    Button10->setEnabled(false);
    imports->addStretch(1);
    column->addLayout(imports);

    auto* choosers = new QHBoxLayout;
    // Makes one labelled column chooser and records its three widgets in chooserWidgets_, so that
    // setChoosers can show or hide them together.
    auto chooser = [&](const char* name, const char* caption) {
        auto* s = new SpinEdit(QString::fromLatin1(name), central);
        // The range runs past the last grid column, 10, on purpose: 11 to 15 are how the user, or
        // an import without a known layout, says that a field has no column.
        s->setRange(0, 15);
        auto* field = new Label(QStringLiteral("Label_%1").arg(QString::fromLatin1(name)), QStringLiteral("FIELD: "),
                                central);
        auto* l = zent::labelFor(QString::fromLatin1(caption), s, central);
        choosers->addWidget(l);
        choosers->addWidget(field);
        choosers->addWidget(s);
        chooserWidgets_ << l << field << s;
        return s;
    };
    SpinEdit1 = chooser("SpinEdit1", "RX Freq");
    SpinEdit2 = chooser("SpinEdit2", "TX Freq");
    SpinEdit3 = chooser("SpinEdit3", "Tone");
    SpinEdit4 = chooser("SpinEdit4", "Name");
    choosers->addSpacing(12);
    Button5 = new Button(QStringLiteral("Button5"), QStringLiteral("Sort on Field:"), central);
    SpinEdit5 = new SpinEdit(QStringLiteral("SpinEdit5"), central);
    // Values 11 to 15 can be picked here too; SortStringGrid ignores a column outside the grid, so
    // the order then stays as it is.
    SpinEdit5->setRange(0, 15);
    SpinEdit5->setAccessibleName(QStringLiteral("Sort field"));
    Edit1 = new zent::Edit(QStringLiteral("Edit1"), central);
    Edit1->setAccessibleName(QStringLiteral("Search text"));
    Button6 = new Button(QStringLiteral("Button6"), QStringLiteral("Search"), central);
    CheckBox1 = new zent::CheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Edit Spreadsheet"), central);
    for (QWidget* w : std::initializer_list<QWidget*>{Button5, SpinEdit5, Edit1, Button6, CheckBox1})
        choosers->addWidget(w);
    choosers->addStretch(1);
    column->addLayout(choosers);
    // Must come after the four chooser calls, since it writes to all four spin edits and walks the
    // widget list they filled.
    setChoosers(15, 15, 15, 15, true);

    Label5 = new Label(QStringLiteral("Label5"), QString(), central);
    Label5->setWordWrap(true);
    column->addWidget(Label5);

    auto* body = new QHBoxLayout;
    auto* gridColumn = new QVBoxLayout;
    auto* ruler = new QLabel(QStringLiteral("Columns 0 1 2 3 4 5 6 7 8 9 10"), central);
    gridColumn->addWidget(ruler);
    StringGrid1 = new zent::StringGrid(QStringLiteral("StringGrid1"), central);
    StringGrid1->setAccessibleName(QStringLiteral("Repeater list"));
    StringGrid1->setColCount(kColumns);
    // Blank rows for the empty window; the first import replaces this count with its own.
    StringGrid1->setRowCount(100);
    StringGrid1->setFixedRows(1);
    StringGrid1->setFixedCols(0);
    StringGrid1->setDefaultColWidth(72);
    gridColumn->addWidget(StringGrid1, 1);
    body->addLayout(gridColumn, 3);
    auto* rawColumn = new QVBoxLayout;
    ListBox1 = new zent::ListBox(QStringLiteral("ListBox1"), central);
    rawColumn->addWidget(zent::labelFor(QStringLiteral("Raw CSV file"), ListBox1, central));
    rawColumn->addWidget(ListBox1, 1);
    body->addLayout(rawColumn, 1);
    column->addLayout(body, 1);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    connect(file->addAction(QStringLiteral("&Save a Modified Spreadsheet as the Same Name as the Original")),
            &QAction::triggered, this, [this] { SaveModified(); });
    connect(file->addAction(QStringLiteral("Close")), &QAction::triggered, this, [this] { close(); });
    QMenu* modify = menuBar()->addMenu(QStringLiteral("&Modify"));
    connect(modify->addAction(QStringLiteral("&Add a Row to Spreadsheet")), &QAction::triggered, this,
            [this] { AddRow(); });
    connect(modify->addAction(QStringLiteral("&Delete a Row From Spreadsheet")), &QAction::triggered, this,
            [this] { DeleteRow(); });
    connect(menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help")), &QAction::triggered, this,
            [this] { HelpClick(); });

    Button1->OnClick = [this] { Button1Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button9->OnClick = [this] { Button9Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button10->OnClick = [this] { Button10Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    CheckBox1->OnClick = [this] { CheckBox1Click(); };

    // The menu bar's height is added so that the area below it keeps 372 pixels whatever the style
    // or font makes of the bar.
    resize(875, 372 + menuBar()->sizeHint().height());
}

QString TCSVForm::repeatersFolder() const { return QDir(programFolder_).filePath(QStringLiteral("Repeaters")); }

QString TCSVForm::defaultList() const { return QDir(repeatersFolder()).filePath(QStringLiteral("repeaters.csv")); }

// Turns the chooser values into column numbers, with -1 for "none". After Import Repeaters the
// result is {1, 2, 5, 0}; after a generic import it is {-1, -1, -1, -1} until the user picks
// columns. Callers must test for a negative number before they index a row.
RepeaterColumns TCSVForm::columns() const {
    return {chosen(SpinEdit1), chosen(SpinEdit2), chosen(SpinEdit3), chosen(SpinEdit4)};
}

// Sets all four columns at once, in the order RX, TX, tone, name. Hiding the choosers does not
// switch them off: columns() still reads their values.
void TCSVForm::setChoosers(int rx, int tx, int tone, int name, bool visible) {
    SpinEdit1->setValue(rx);
    SpinEdit2->setValue(tx);
    SpinEdit3->setValue(tone);
    SpinEdit4->setValue(name);
    for (QWidget* w : chooserWidgets_) w->setVisible(visible);
}

void TCSVForm::clear_grid() {
    StringGrid1->clearContents();
    StringGrid1->setRowCount(1);
}

// Call only after a load succeeded. Nothing in this class disables the export buttons again, so a
// later import that fails leaves them usable for the list still in the grid.
void TCSVForm::startImport() {
    Button2->setEnabled(true);
    Button10->setEnabled(true);
}

// Shared by the three CSV imports. The file is read and checked in full before the grid is
// touched, which is what lets a refused file leave the previous list in place; keep clear_grid
// below the error return.
bool TCSVForm::loadCsv(const QString& path, int extraRows) {
    const ListFile f = ReadListFile(path);
    if (!f.ok()) {
        dialogs_.error(QString(), f.error + QStringLiteral(" Nothing was loaded."));
        return false;
    }
    clear_grid();
    // The raw list shows the lines as read, so a row can be compared with its source when a column
    // looks wrong.
    ListBox1->setItems(f.lines);
    StringGrid1->setUpdatesEnabled(false);
    // A TravelPlus file of 40 lines, loaded with one extra row, gives 41 rows. The lower bound of
    // 1 keeps the title row when the file is empty.
    StringGrid1->setRowCount(std::max(int(f.lines.size()) + extraRows, 1));
    // Cells past the eleventh are dropped from the grid, and so from a later save, though ListBox1
    // still shows them.
    for (int i = 0; i < f.lines.size(); ++i) StringGrid1->setRowTexts(i, SplitCsvLine(f.lines[i]).mid(0, kColumns));
    StringGrid1->setUpdatesEnabled(true);
    StringGrid1->moveTo(0, 1);
    Label5->setCaption(QStringLiteral("%1 lines of %2 loaded.").arg(f.lines.size()).arg(QFileInfo(path).fileName()));
    return true;
}

// Tests for the file first to give its own short message. This list has a known layout: name in
// column 0, RX in 1, TX in 2 and tone in 5, so it can be exported without choosing columns.
void TCSVForm::Button1Click() {
    if (!QFileInfo(defaultList()).isFile()) {
        dialogs_.error(QString(), QStringLiteral("repeaters.csv file is missing."));
        return;
    }
    if (!loadCsv(defaultList(), 0)) return;
    startImport();
    setChoosers(1, 2, 5, 0, true);
}

// The layout is taken as fixed: name in column 4, RX in 5, TX in 6 and tone in 9. The choosers are
// therefore hidden, but they carry these numbers to the exports.
void TCSVForm::Button3Click() {
    const auto name =
        dialogs_.openFile({QStringLiteral("Import TravelPlus CSV Files"), repeatersFolder(), kFilter, 2, QString()});
    if (!name) {
        dialogs_.information(QString(), QStringLiteral("Open TravelPlus CSV was cancelled"));
        return;
    }
    if (!loadCsv(*name, 1)) return;
    startImport();
    setChoosers(5, 6, 9, 4, false);
}

// Nothing is known about the columns of a generic file, so all four choosers go back to "none" and
// are shown again in case a TravelPlus import hid them.
void TCSVForm::Button7Click() {
    const auto name =
        dialogs_.openFile({QStringLiteral("Import Generic CSV Files"), repeatersFolder(), kFilter, 0, QString()});
    if (!name) {
        dialogs_.information(QString(), QStringLiteral("Open Generic CSV File was cancelled"));
        return;
    }
    if (!loadCsv(*name, 0)) return;
    startImport();
    setChoosers(15, 15, 15, 15, true);
}

// Does not go through loadCsv: ProcessTabDelimitedFile reads the file and fills the grid itself,
// and returns a text only when it left the grid alone.
void TCSVForm::Button9Click() {
    const auto name =
        dialogs_.openFile({QStringLiteral("Import Tab Delimited Files"), repeatersFolder(), kFilter, 1, QString()});
    if (!name) {
        dialogs_.information(QString(), QStringLiteral("Open Tab Delimited File was cancelled"));
        return;
    }
    const QString error = ProcessTabDelimitedFile(*name, *StringGrid1);
    if (!error.isEmpty()) {
        dialogs_.error(QString(), error + QStringLiteral(" Nothing was loaded."));
        return;
    }
    // The raw list belongs to the CSV imports; without this it would still show the lines of an
    // earlier file beside the new grid.
    ListBox1->clear();
    StringGrid1->setColCount(kColumns);  // the list shows its first 11 fields
    Label5->setCaption(QStringLiteral("%1 lines of %2 loaded.").arg(StringGrid1->rowCount()).arg(QFileInfo(*name).fileName()));
    startImport();
    setChoosers(15, 15, 15, 15, true);
}

// ---- exports --------------------------------------------------------------------------

void TCSVForm::Button2Click() {
    dialogs_.information(QString(), QStringLiteral("If FIELD is in red, you need to select the fields to use with the "
                                                   "spin edit buttons."));
    // The link may have no grid to give, in which case nothing is exported and the page is not
    // switched.
    zent::StringGrid* sheet = link_.repeaterGrid();
    if (!sheet) return;
    const RepeaterColumns cols = columns();
    sheet->clearContents();
    // The sheet gets as many rows as the list, so row r of the list lands in row r of the sheet
    // and its memory number is r.
    sheet->setRowCount(std::max(StringGrid1->rowCount(), 1));
    sheet->setRowTexts(0, {QStringLiteral("Mem."), QStringLiteral("Name"), QStringLiteral("RX Freq"),
                           QStringLiteral("TX Freq"), QStringLiteral("Tone"), QString(), QString(),
                           QStringLiteral("P.Out")});
    for (int r = 1; r < StringGrid1->rowCount(); ++r) {
        sheet->setCells(0, r, QString::number(r));
        // Copies one field, or leaves the sheet's cell empty if no column was chosen for it. With
        // the Import Repeaters layout, list column 0 goes to sheet column 1 and list column 1 to
        // sheet column 2.
        const auto put = [&](int sheetCol, int csvCol) {
            if (csvCol >= 0) sheet->setCells(sheetCol, r, StringGrid1->cells(csvCol, r).trimmed());
        };
        put(2, cols.rx);
        put(3, cols.tx);
        put(4, cols.tone);
        put(1, cols.name);
    }
    link_.showRepeaterPage();
}

void TCSVForm::Button10Click() {
    dialogs_.information(QString(),
                         QStringLiteral("After loading data to Spreadsheet Memory, save to a memory bank using the "
                                        "Speadsheet Memory form. If you imported the CSV using the Import Generic or "
                                        "I.Tab Delimited buttons, you MUST select the columns to use with the spin "
                                        "edits."));
    if (!sheet_) return;
    if (dialogs_.ask(zent::DialogKind::Error, QString(), QStringLiteral("Confirm Write to Spreadsheet Memory?"),
                     {zent::DialogButton::Ok}) == zent::DialogButton::Ok) {
        const RepeaterColumns cols = columns();
        QStringList problems;
        int filled = 0;
        // Row 0 holds titles on both sides, so the last usable row is one less than the smaller
        // row count; list rows beyond the sheet's end are not exported.
        const int last = std::min(StringGrid1->rowCount() - 1, TSHMemory::kRows - 1);
        for (int r = 1; r <= last; ++r) {
            const QStringList cells = StringGrid1->rowTexts(r);
            // Rows without an RX frequency are skipped without being reported. With no RX column
            // chosen that is every row, and the outcome reads 0 repeaters.
            if (cols.rx < 0 || cells.value(cols.rx).trimmed().isEmpty()) continue;
            // Channels count from 0 while rows count from 1, so row 1 becomes channel 00. Skipped
            // and refused rows leave a gap instead of moving later ones up: row 5 is channel 04
            // either way.
            const RepeaterChannel rc = RepeaterToChannel(cells, cols, r - 1);
            if (!rc.ok()) {
                problems << QStringLiteral("row %1: %2").arg(r).arg(rc.error);
                continue;
            }
            sheet_->setRowChannel(r, rc.channel);
            ++filled;
        }
        QString text = QStringLiteral("%1 repeater(s) put into the spreadsheet.").arg(filled);
        if (!problems.isEmpty()) {
            // At most ten reasons are spelled out to keep the message readable; with 13 refused
            // rows the text ends in "... (3 more)".
            text += QStringLiteral(" Rows left out: ") + problems.mid(0, 10).join(QStringLiteral("; "));
            if (problems.size() > 10) text += QStringLiteral("; ... (%1 more)").arg(problems.size() - 10);
            dialogs_.warning(QString(), text);
        }
        Label5->setCaption(text);
    }
    // Runs whatever the answer above was, so the sheet opens even if nothing was written to it.
    sheet_->showForEditing();
}

// ---- sort, search, edit -------------------------------------------------------------

void TCSVForm::Button5Click() { SortStringGrid(*StringGrid1, SpinEdit5->value()); }

// Finds cells equal to the whole trimmed term, letter case ignored; part of a cell is no match, so
// "146" does not find "146.94". An empty term would match blank cells and is turned away first.
void TCSVForm::Button6Click() {
    const QString term = Edit1->text().trimmed();
    if (term.isEmpty()) return;
    for (int c = 0; c < kColumns && c < StringGrid1->colCount(); ++c)
        for (int r = 0; r < StringGrid1->rowCount(); ++r)
            if (QString::compare(StringGrid1->cells(c, r), term, Qt::CaseInsensitive) == 0) {
                if (r == 0) return;  // a title matches: the search ends there
                StringGrid1->moveTo(c, r);
                // Leaves only the row loop. The remaining columns are still searched, so with
                // matches in several columns the grid ends on the first matching row of the last
                // one.
                break;
            }
}

void TCSVForm::CheckBox1Click() { StringGrid1->setEditing(CheckBox1->checked()); }

void TCSVForm::AddRow() {
    StringGrid1->setRowCount(StringGrid1->rowCount() + 1);
    StringGrid1->moveTo(0, StringGrid1->rowCount() - 1);
    StringGrid1->setFocus();
}

// Row 0 cannot be deleted, because sorting and both exports take it for the titles.
void TCSVForm::DeleteRow() {
    const int row = StringGrid1->row();
    if (row < 1) {
        dialogs_.warning(QString(), QStringLiteral("Select the record to be deleted."));
        return;
    }
    // With only the titles and one record left, the record is blanked instead of removed, so the
    // grid keeps a row below the fixed one.
    if (StringGrid1->rowCount() < 3) {
        StringGrid1->setRowTexts(row, {});
        return;
    }
    StringGrid1->removeRow(row);
}

// Writes to the default list whichever file was imported, which is why the question names the
// target and Cancel is the preset answer. Row 0 is written too, and rows go out in their present
// order, sorted or not.
void TCSVForm::SaveModified() {
    if (dialogs_.ask(zent::DialogKind::Confirmation, QString(),
                     QStringLiteral("Replace %1 with the list as it is shown?").arg(defaultList()),
                     {zent::DialogButton::Ok, zent::DialogButton::Cancel},
                     zent::DialogButton::Cancel) != zent::DialogButton::Ok)
        return;
    QStringList lines;
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        // Empty cells at the end are cut so that short rows do not gain trailing commas: 146.94,
        // blank, 88.5, blank, blank is saved as "146.94,,88.5". A blank row becomes an empty line.
        QStringList cells = StringGrid1->rowTexts(r);
        while (!cells.isEmpty() && cells.back().isEmpty()) cells.removeLast();
        lines << JoinCsvLine(cells);
    }
    // The folder may not exist yet. The result is not tested here, since a folder that could not
    // be made shows up as a failed write just below.
    QDir().mkpath(repeatersFolder());
    QString error;
    if (!zent::writeAnsiLines(defaultList(), lines, &error))
        dialogs_.error(QString(), QStringLiteral("repeaters.csv could not be saved: ") + error);
    else
        Label5->setCaption(QStringLiteral("%1 lines saved to repeaters.csv.").arg(lines.size()));
}

void TCSVForm::HelpClick() {
    dialogs_.information(QString(), QStringLiteral("Use the main ZENT II help file regarding repeaters and CVS files."));
}

} // namespace radiotools
