/*
 * Edits one bank of 100 memory channels as a sheet: read from the radio, changed cell by cell,
 * written back by row or as a whole. A row travels as a TMemoryChannel whose fields follow the
 * sheet's columns, so reading, checking and writing depend on one column order. Timer1 drives the
 * bank read and read_ holds its state, existing just while a read runs. Rows pass
 * MemoryWriteCommand or BankWrite before anything is sent. Button7Click also fills ListBox2, which
 * Button4Click saves, so a save needs a bank write to have been started first.
 */
#include "spreadsheetMemory.h"

#include "Accessibility.h"
#include "AnsiText.h"
#include "Clock.h"
#include "Dialogs.h"
#include "MemoryLists.h"
#include "MemoryToolsLink.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

namespace radiotools {

namespace {

// A header's position is its column number. Column 0 is the row label and column c holds field c -
// 1 of a TMemoryChannel, so Frequency in column 4 is field 3. The picker table and the fixed
// column 4 in the frequency code rely on this order.
const char* const kHeaders[TSHMemory::kColumns] = {"",     "rx",   "Bnk", "Chn",  "Frequency", "Mode",
                                                   "LOut", "Tone", "TNr", "CTSS", "DCS",       "Revr",
                                                   "Sft",  "Offset", "Step", "MGp", "Name"};
constexpr int kWidths[TSHMemory::kColumns] = {25, 36, 38, 42, 118, 53, 55, 54, 58, 53, 57, 54, 51, 81, 51, 47, 77};

// Pads with zeros but never cuts: digits(7, 2) is "07" and digits(123, 2) stays "123".
QString digits(int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

QStringList fromTable(const char* const* texts, size_t n) {
    QStringList out;
    for (size_t i = 0; i < n; ++i) out << QString::fromLatin1(texts[i]);
    return out;
}

// A picker: the entries it offers, which entry a cell's value shows, and the
// value an entry writes. A cell that is empty or no code of the picker shows
// no entry (the operator then chooses one).
struct Picker {
    // Sheet column, counted with the label column as 0.
    int column;
    QStringList entries;
    // Gives -1 when the value fits no entry, which QComboBox shows as no selection.
    std::function<int(const QString&)> entryOf;
    // Expects an index inside entries; setModelData checks that before the call.
    std::function<QString(int)> valueOf;
};

// Turns a numeric code into an entry index. With shift 1 and count 6, "3" gives 2, while "0" and
// "7" fall outside and give -1. Empty text or text that is no number fails in toInt and gives -1
// too.
std::function<int(const QString&)> numberMinus(int shift, int count) {
    return [shift, count](const QString& v) {
        bool ok = false;
        const int n = v.toInt(&ok) - shift;
        return ok && n >= 0 && n < count ? n : -1;
    };
}

std::function<int(const QString&)> sameText(const QStringList& entries) {
    // Needs an exact match of the text, so a value with other padding than the entry finds
    // nothing.
    return [entries](const QString& v) { return int(entries.indexOf(v)); };
}

// In each row entryOf has to undo valueOf, or a picker would open on a different entry than the
// one it wrote. In column 8, entry 0 writes "01" and numberMinus(1, 38) leads back to 0; in column
// 10, entry 5 writes "005" and numberMinus(0, kDcsCount) leads back to 5.
std::vector<Picker> pickers() {
    QStringList tones;
    // The 38 has to agree with the count given to numberMinus for columns 8 and 9, else some tones
    // could be picked but not shown again.
    for (int i = 0; i < 38; ++i) tones << QString::fromLatin1(ToneFrequencies[size_t(i)]);
    const QStringList offsets = fromTable(kOffsetChoices.data(), kOffsetChoices.size());
    const QStringList groups = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const QStringList banks = {"0", "1", "2"};
    const QStringList offOn = {"OFF", "ON"};
    // plain writes the entry index itself and belongs with shift 0; plus1 writes index + 1 and
    // belongs with shift 1. The padding matters because rowChannel takes the cell text as it
    // stands.
    auto plain = [](int w) { return [w](int i) { return digits(i, w); }; };
    auto plus1 = [](int w) { return [w](int i) { return digits(i + 1, w); }; };
    return {
        {2, banks, sameText(banks), [banks](int i) { return banks[i]; }},
        {5, fromTable(kSheetModeNames.data(), kSheetModeNames.size()), numberMinus(1, 6), plus1(1)},
        {6, offOn, numberMinus(0, 2), plain(1)},
        {7, {"OFF", "TONE", "CTCSS", "DCS"}, numberMinus(0, 4), plain(1)},
        {8, tones, numberMinus(1, 38), plus1(2)},
        {9, tones, numberMinus(1, 38), plus1(2)},
        {10, fromTable(DcsCodes.data(), DcsCodes.size()), numberMinus(0, kDcsCount), plain(3)},
        {11, offOn, numberMinus(0, 2), plain(1)},
        {12, fromTable(kSheetShiftNames.data(), kSheetShiftNames.size()), numberMinus(0, 4), plain(1)},
        {13, offsets, sameText(offsets), [offsets](int i) { return offsets[i]; }},
        {15, groups, sameText(groups), [groups](int i) { return groups[i]; }},
    };
}

// The drop-down list laid over a cell of a picker column while it is edited.
class PickerDelegate : public QStyledItemDelegate {
public:
    PickerDelegate(Picker picker, QObject* parent) : QStyledItemDelegate(parent), p_(std::move(picker)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->addItems(p_.entries);
        box->setAccessibleName(QStringLiteral("%1 picker").arg(QString::fromLatin1(kHeaders[p_.column])));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // Blanks around the value are ignored for the lookup; the cell itself is not changed by
        // opening the picker.
        static_cast<QComboBox*>(editor)->setCurrentIndex(p_.entryOf(index.data().toString().trimmed()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const int i = static_cast<QComboBox*>(editor)->currentIndex();
        // With nothing chosen the cell keeps its text, so opening and leaving a picker on an
        // unknown code does not erase it.
        if (i >= 0 && i < p_.entries.size()) model->setData(index, p_.valueOf(i));
    }

private:
    Picker p_;
};

const char* const kHelp =
    "Load All reads the bank chosen under BANK from the radio, one channel every 150 ms; rows the radio did not "
    "answer are marked with \"?\".\n\n"
    "Each cell holds the number the radio stores. Edit a cell by typing, or press F2 in a picker column to choose "
    "from a list.\n\n"
    "To write one row: check \"Allow double-click a row to write a memory channel.\" and double-click the row (or "
    "press Ctrl+Enter in the sheet).\n\n"
    "Write Spreadsheet to Internal Memory writes the whole sheet into the bank under BANK after asking. Every row is "
    "checked first; a row the radio cannot take stops the write and is named. Channels 90-99 of bank 2 are only "
    "written when \"Overwrite last 10 channels?\" is checked.\n\n"
    "Type a frequency in MHz and press Enter to get the radio's frequency field; drag it onto a row, or press Enter "
    "in it to put it into the current row.";

} // namespace

TSHMemory::TSHMemory(MemoryToolsLink& link, zent::Dialogs& dialogs, zent::Clock& clock, const QString& programFolder,
                     QWidget* parent)
    : QMainWindow(parent, Qt::Tool | Qt::WindowStaysOnTopHint), link_(link), dialogs_(dialogs), clock_(clock),
      folder_(programFolder) {
    using zent::Button;
    using zent::CheckBox;
    using zent::Label;
    setObjectName(QStringLiteral("SHMemory"));
    setWindowTitle(QStringLiteral("Spreadsheet Memory Toolkit"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 4);

    // Reading.
    auto* top = new QHBoxLayout;
    SpinEdit1 = new zent::SpinEdit(QStringLiteral("SpinEdit1"), central);
    SpinEdit1->setRange(0, 2);
    SpinEdit4 = new zent::SpinEdit(QStringLiteral("SpinEdit4"), central);
    SpinEdit4->setRange(0, 100);
    Button3 = new Button(QStringLiteral("Button3"), QStringLiteral("Load All"), central);
    Label11 = new Label(QStringLiteral("Label11"), QStringLiteral(" WAIT "), central);
    Label11->setStyleSheet(QStringLiteral("color: red; font-size: 18pt; font-weight: bold"));
    // Shown by Button3Click and hidden by finishRead, so it marks a running read.
    Label11->hide();
    top->addWidget(zent::labelFor(QStringLiteral("BANK"), SpinEdit1, central));
    top->addWidget(SpinEdit1);
    top->addWidget(zent::labelFor(QStringLiteral("CHANNEL"), SpinEdit4, central));
    top->addWidget(SpinEdit4);
    top->addWidget(Button3);
    top->addWidget(Label11);
    Label8 = new Label(QStringLiteral("Label8"),
                       QStringLiteral("Press the Load All button  to display memory.  Sheet displays the numbers the "
                                      "radio stores. Change values column by column.  Check gray checkbox and double "
                                      "click row  to write a single line. Spreadsheet button change an entire BANK.   "
                                      "Read Help first. "),
                       central);
    Label8->setWordWrap(true);
    top->addWidget(Label8, 1);
    column->addLayout(top);

    // Frequency converter, single-row and bank writes.
    auto* mid = new QHBoxLayout;
    Edit1 = new zent::Edit(QStringLiteral("Edit1"), central);
    Edit1->setToolTip(QStringLiteral("Type frequency and ENTER"));
    Edit1->setText(QStringLiteral("10.1"));
    Edit1->setMaximumWidth(90);
    Edit2 = new zent::Edit(QStringLiteral("Edit2"), central);
    Edit2->setToolTip(QStringLiteral("Drag to Frequency column."));
    Edit2->setReadOnly(true);
    Edit2->setMaximumWidth(110);
    Edit2->setAccessibleName(QStringLiteral("Frequency field, drag to Frequency column"));
    mid->addWidget(zent::labelFor(QStringLiteral("Frequency in Mhz"), Edit1, central));
    mid->addWidget(Edit1);
    mid->addWidget(Edit2);
    auto* single = new QVBoxLayout;
    Label6 = new Label(QStringLiteral("Label6"), QStringLiteral("Change a single memory channel:"), central);
    CheckBox2 = new CheckBox(QStringLiteral("CheckBox2"),
                             QStringLiteral("Allow double-click a row to write a memory channel."), central);
    CheckBox1 = new CheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Allow Modification of Channel and Bank"),
                             central);
    single->addWidget(Label6);
    single->addWidget(CheckBox2);
    single->addWidget(CheckBox1);
    mid->addLayout(single);
    auto* bank = new QVBoxLayout;
    Label7 = new Label(QStringLiteral("Label7"), QStringLiteral("Change the entire memory bank:"), central);
    Button7 = new Button(QStringLiteral("Button7"), QStringLiteral("Write Spreadsheet to Internal Memory"), central);
    Button7->setToolTip(QStringLiteral("Select Bank with upper left Spinedit control and write to memory."));
    CheckBox3 = new CheckBox(QStringLiteral("CheckBox3"), QStringLiteral("Overwrite last 10 channels?"), central);
    // SpinEdit1Change shows it for bank 2 alone.
    CheckBox3->hide();
    bank->addWidget(Label7);
    bank->addWidget(Button7);
    bank->addWidget(CheckBox3);
    mid->addLayout(bank);
    Button4 = new Button(QStringLiteral("Button4"),
                         QStringLiteral("Save a Memory Contents file for the current memory bank."), central);
    // Appears with the first press of Load All.
    Button4->hide();
    mid->addWidget(Button4);
    mid->addStretch(1);
    column->addLayout(mid);

    Label12 = new Label(QStringLiteral("Label12"), QString(), central);
    Label12->setWordWrap(true);
    column->addWidget(Label12);

    auto* body = new QHBoxLayout;
    buildSheet(central);
    body->addWidget(StringGrid1, 1);
    auto* side = new QVBoxLayout;
    ListBox2 = new zent::ListBox(QStringLiteral("ListBox2"), central);
    ListBox2->setSortingEnabled(true);
    ListBox2->setFont(QFont(QStringLiteral("Courier New"), 8));
    ListBox2->setMaximumWidth(220);
    side->addWidget(zent::labelFor(QStringLiteral("Posted write lines"), ListBox2, central));
    side->addWidget(ListBox2, 1);
    Button1 = new Button(QStringLiteral("Button1"), QStringLiteral("Close"), central);
    side->addWidget(Button1);
    body->addLayout(side);
    column->addLayout(body, 1);
    setCentralWidget(central);

    QAction* help = menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("How to use the spreadsheet"));
    connect(help, &QAction::triggered, this, [this] { Help1Click(); });

    Timer1 = new zent::Timer(QStringLiteral("Timer1"), this);
    // Sets the pace of the bank read: each tick can send one request. The timer is started by
    // Button3Click, not here.
    Timer1->setInterval(kReadIntervalMs);
    Timer1->OnTimer = [this] { Timer1Timer(); };

    Button3->OnClick = [this] { Button3Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button1->OnClick = [this] { close(); };
    SpinEdit1->OnChange = [this] { SpinEdit1Change(); };
    Edit1->OnKeyPress = [](QChar& key) {
        // Digits and the decimal marks; editing keys pass.
        if (key.isPrint() && !key.isDigit() && key != QLatin1Char('.') && key != QLatin1Char(',')) key = QChar();
    };
    Edit1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            Button6Click();
        }
    };
    // The keyboard's counterpart to dragging: Enter puts the field into the sheet's current row.
    Edit2->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            dropFrequency(StringGrid1->row());
        }
    };
    Edit2->installEventFilter(this);
    // Brings the write button's caption and CheckBox3 in line with the starting bank, before any
    // change event has come.
    SpinEdit1Change();

    resize(1003, 571 + menuBar()->sizeHint().height());
    move(4, 3);
}

TSHMemory::~TSHMemory() = default;

void TSHMemory::buildSheet(QWidget* parent) {
    StringGrid1 = new zent::StringGrid(QStringLiteral("StringGrid1"), parent);
    StringGrid1->setAccessibleName(QStringLiteral("Memory sheet"));
    StringGrid1->setColCount(kColumns);
    // Row 0 carries the headers, so a channel sits one row below its number.
    StringGrid1->setRowCount(kRows);
    StringGrid1->setFixedRows(1);
    StringGrid1->setFixedCols(1);
    StringGrid1->setFont(QFont(QStringLiteral("Courier New"), 9));
    for (int c = 0; c < kColumns; ++c) {
        StringGrid1->setCells(c, 0, QString::fromLatin1(kHeaders[c]));
        StringGrid1->setColWidth(c, kWidths[c]);
    }
    QFont bold = StringGrid1->font();
    bold.setBold(true);
    for (int c = 0; c < kColumns; ++c)
        if (auto* it = StringGrid1->item(0, c)) it->setFont(bold);
    // Row 1 is labelled 0 and row 100 is labelled 99. finishRead may add "?" to a label, and
    // Button3Click writes them afresh.
    for (int r = 1; r < kRows; ++r) StringGrid1->setCells(0, r, QString::number(r - 1));
    // Double click is left out because it writes the row to the radio instead of opening an
    // editor.
    StringGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    for (Picker& p : pickers()) {
        const int col = p.column;
        // A Qt view does not own its column delegates, so the grid is made their parent and
        // deletes them.
        StringGrid1->setItemDelegateForColumn(col, new PickerDelegate(std::move(p), StringGrid1));
    }
    // Stays locked until a bank read or showForEditing enables it; dropFrequency respects the lock
    // as well.
    StringGrid1->setEnabled(false);
    QObject::connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { StringGrid1DblClick(); });
    StringGrid1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers mods) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (mods & Qt::ControlModifier)) {
            key = 0;
            StringGrid1DblClick();
        }
    };
    // Selecting a row replaces the converter's result in Edit2 with that row's frequency. To use
    // Enter in Edit2, the row is therefore chosen first and the frequency converted afterwards.
    StringGrid1->OnSelectCell = [this](int, int row, bool&) { Edit2->setText(StringGrid1->cells(4, row)); };
    // Item views get mouse and drop events on their viewport, so the drop setting and the filter
    // belong there and not on the grid itself.
    StringGrid1->viewport()->setAcceptDrops(true);
    StringGrid1->viewport()->installEventFilter(this);
}

// ---- rows -------------------------------------------------------------------------

TMemoryChannel TSHMemory::rowChannel(int row) const {
    TMemoryChannel ch;
    // Skips the label column and puts column c into field c - 1. The text is neither trimmed nor
    // checked here; that is left to MemoryWriteCommand and BankWrite.
    for (int c = 1; c < kColumns; ++c) ch.fields[size_t(c - 1)] = StringGrid1->cells(c, row).toLatin1().toStdString();
    return ch;
}

void TSHMemory::setRowChannel(int row, const TMemoryChannel& ch) {
    // The reverse of rowChannel. The label in column 0 is not touched, so a "?" put there
    // survives.
    for (int c = 1; c < kColumns; ++c)
        StringGrid1->setCells(c, row, QString::fromLatin1(ch.fields[size_t(c - 1)].c_str()));
}

void TSHMemory::showForEditing() {
    Timer1->setEnabled(false);
    // Drops the read without the summary finishRead would give, and later ticks find nothing to
    // place in the sheet.
    read_.reset();
    Label11->hide();
    // Unlike Button3Click this clears no rows, so what the sheet already holds can be edited
    // without reading a bank.
    StringGrid1->setEnabled(true);
    show();
    raise();
}

bool TSHMemory::send(const std::string& command) {
    // False tells the caller to stop. Going on after it would show the error again for each
    // remaining command.
    if (link_.writeStr(QString::fromLatin1(command.c_str()))) return true;
    dialogs_.error(QString(), QStringLiteral("The radio's port is not open; nothing more was sent."));
    return false;
}

// ---- the bank read ------------------------------------------------------------------

void TSHMemory::Button3Click() {
    if (read_) {  // a second press stops the read where it is
        finishRead();
        return;
    }
    const int bank = SpinEdit1->value();
    // Also replaces a "Cancelled" left on the button by an earlier bank write.
    Button7->setCaption(writeCaption());
    Button4->show();
    StringGrid1->setEnabled(true);
    SpinEdit4->setValue(0);
    // Old contents go before the read, so a channel that does not answer leaves an empty row
    // instead of stale values. The labels are rewritten to remove "?" marks from an earlier read.
    for (int r = 1; r < kRows; ++r) {
        setRowChannel(r, TMemoryChannel{});
        StringGrid1->setCells(0, r, QString::number(r - 1));
    }
    std::vector<int> numbers;
    // Bank and channel share one number: bank 1, channel 7 is 107. n % 100 takes the channel out
    // again later.
    for (int c = 0; c < 100; ++c) numbers.push_back(bank * 100 + c);
    link_.clearMemoryAnswer();  // a stale answer must not fill a row
    read_ = std::make_unique<PacedMemoryRead>(std::move(numbers));
    // Counts the channels already shown, so placeAnswers can tell whether a new one has come.
    placed_ = 0;
    Label12->setCaption(QString());
    Label11->show();
    // Override cursors stack, so finishRead has to take this one off again.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    Timer1->setEnabled(true);
}

void TSHMemory::placeAnswers() {
    // An unchanged count means no new answer, and the sheet is left alone.
    if (!read_ || read_->channels().size() == placed_) return;
    // Channel 107 goes to row 8, one below its channel number. Rows shown before are written again
    // with the same data.
    for (const auto& [n, ch] : read_->channels()) setRowChannel(n % 100 + 1, ch);
    placed_ = read_->channels().size();
}

void TSHMemory::Timer1Timer() {
    // A tick after the read has gone just stops the timer.
    if (!read_) {
        Timer1->setEnabled(false);
        return;
    }
    // One call both takes in the latest answer and yields the next request; an empty string means
    // there is nothing to send at this tick.
    const std::string request = read_->tick(link_.memoryAnswer().toStdString());
    placeAnswers();
    if (!request.empty()) {
        // The channel is the two characters from index 4 of the request, so "07" there shows 7 and
        // the spin box works as a progress display.
        SpinEdit4->setValue(std::stoi(request.substr(4, 2)));
        if (!send(request)) {
            // A closed port ends the read; finishRead then lists the channels still open as
            // missing.
            finishRead();
            return;
        }
    }
    // Tested separately because a tick may send nothing and still not be the last.
    if (read_->finished()) finishRead();
}

// The common end for a complete read, a stop by the operator and a failed send.
void TSHMemory::finishRead() {
    Timer1->setEnabled(false);
    // The test keeps the call from popping a cursor when none is set.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    Label11->hide();
    if (!read_) return;
    // Takes in channels that were read but not yet shown.
    placeAnswers();
    QStringList missing;
    for (int n : read_->missing()) {
        // Channel 107 labels row 8 as "7?" and appears as "07" in the message.
        StringGrid1->setCells(0, n % 100 + 1, QString::number(n % 100) + QLatin1Char('?'));
        missing << digits(n % 100, 2);
    }
    // Has to be asked before the reset below, which destroys the read. Clearing read_ also lets
    // the next press of Button3 start a new read instead of stopping this one.
    const bool stopped = !read_->finished();
    read_.reset();
    if (missing.isEmpty()) {
        Label12->setCaption(QStringLiteral("Bank %1 read: 100 channels.").arg(SpinEdit1->value()));
        return;
    }
    const QString text = QStringLiteral("The read of bank %1 is incomplete%2: no answer for %3 channel(s): %4. Their "
                                        "rows are marked \"?\" and left empty.")
                             .arg(SpinEdit1->value())
                             .arg(stopped ? QStringLiteral(" (stopped)") : QString())
                             .arg(missing.size())
                             .arg(missing.join(QStringLiteral(", ")));
    Label12->setCaption(text);
    // A stopped read gets no dialog: either the operator stopped it or send has already shown an
    // error.
    if (!stopped) dialogs_.warning(QString(), text);
}

// ---- writes -------------------------------------------------------------------------

void TSHMemory::StringGrid1DblClick() {
    const int row = StringGrid1->row();
    // Refuses the header row and the -1 that stands for no current row.
    if (row < 1 || row >= kRows) return;
    // Read before the box is cleared. The tick is used up even when the row is then refused or the
    // port is closed.
    const bool allowed = CheckBox2->checked();
    CheckBox2->setChecked(false);  // every write needs a fresh tick
    if (!allowed) return;
    // The changes below go into this copy, so the sheet keeps its own values.
    TMemoryChannel ch = rowChannel(row);
    ch[MemField::Rx] = "0";
    // With this box ticked the target comes from the two spin boxes and not from the row. A row
    // read from channel 05 can so be written to channel 42 of bank 1; a channel of 7 is padded to
    // "07".
    if (CheckBox1->checked()) {
        ch[MemField::Bank] = std::to_string(SpinEdit1->value());
        ch[MemField::Channel] = digits(SpinEdit4->value(), 2).toStdString();
    }
    // The row is checked in full before anything goes out, and a refusal names it by its channel
    // label, row - 1.
    const MwCommand mw = MemoryWriteCommand(ch, link_.catRange());
    if (!mw.ok()) {
        dialogs_.error(QString(), QStringLiteral("Row %1 was not written: %2.")
                                      .arg(row - 1)
                                      .arg(QString::fromStdString(mw.refusal->text())));
        return;
    }
    // Neither the repeat nor the success message follows a failed first write.
    if (!send(mw.command)) return;
    // The radio takes a single write surely when it comes twice. The repeat
    // is dropped when the window is gone by then (the program is closing).
    clock_.schedule(20, [self = QPointer<TSHMemory>(this), cmd = mw.command] {
        // Calls writeStr directly, so a failed repeat brings up no error after the write was
        // reported. The command is captured by value because mw is gone when the clock fires.
        if (self) self->link_.writeStr(QString::fromLatin1(cmd.c_str()));
    });
    dialogs_.information(QString(), QStringLiteral("The row information in the row was written to Memory Channel %1 "
                                                   "in Memory Bank %2.")
                                        .arg(QString::fromStdString(ch[MemField::Channel]))
                                        .arg(QString::fromStdString(ch[MemField::Bank])));
}

void TSHMemory::Button7Click() {
    const int bank = SpinEdit1->value();
    SpinEdit4->setValue(0);
    std::vector<TMemoryChannel> rows;
    QStringList posted;
    for (int r = 1; r < kRows; ++r) {
        rows.push_back(rowChannel(r));
        const QString line = QStringLiteral("MW") + QString::fromLatin1(rows.back().params().c_str()) + QLatin1Char(';');
        // Lines under 40 characters, counting "MW" and the semicolon, are left out of the list;
        // their rows still go to BankWrite.
        if (line.size() >= 40) posted << line;
    }
    // Filled before the check and the question, so a cancelled write still leaves a list for
    // Button4Click. Its message to the operator relies on exactly that.
    ListBox2->setItems(posted);
    ListBox2->sortItems();
    // The third argument holds back the last ten channels unless CheckBox3 is ticked. No command
    // is sent until the plan for the whole sheet is free of bad rows.
    const CheckedWrite plan = BankWrite(rows, bank, !CheckBox3->checked(), link_.catRange());
    if (!plan.ok()) {
        std::vector<BadLine> named = plan.bad;
        for (BadLine& b : named) b.line -= 1;  // rows are labelled by channel
        const QString text = QStringLiteral("Nothing was written. Rows the radio cannot take (by channel label): ") +
                             QString::fromStdString(DescribeBadLines(named)).replace(QStringLiteral("line "),
                                                                                     QStringLiteral("row "));
        Label12->setCaption(text);
        dialogs_.error(QString(), text);
        return;
    }
    // No bad rows and no commands: there is nothing to ask about.
    if (plan.commands.empty()) {
        dialogs_.information(QString(), QStringLiteral("The sheet holds no channel to write."));
        return;
    }
    // Cancel is the default button, and any answer but Ok leaves the radio untouched.
    if (dialogs_.ask(zent::DialogKind::Confirmation, QStringLiteral("Open Error"),
                     QStringLiteral("Do you really want to overwrite the entire contents of this memory bank"),
                     {zent::DialogButton::Ok, zent::DialogButton::Cancel},
                     zent::DialogButton::Cancel) != zent::DialogButton::Ok) {
        // Stays on the button until the bank is changed or a read starts, since both set the
        // caption anew.
        Button7->setCaption(QStringLiteral("Cancelled"));
        return;
    }
    Button7->setCaption(QStringLiteral("Writing Memories"));
    int written = 0;
    for (const std::string& cmd : plan.commands) {
        // Stops at the first failure. Channels sent before it are not taken back, and the count in
        // Label12 tells how many were sent.
        if (!send(cmd)) break;
        ++written;
    }
    Button7->setCaption(QStringLiteral("Write spreadsheet to Internal Memory"));
    Label12->setCaption(QStringLiteral("%1 channel(s) written to bank %2.").arg(written).arg(bank));
}

void TSHMemory::Button4Click() {
    const int bank = SpinEdit1->value();
    // Fewer than five lines counts as no list posted yet, so no file is written over with a nearly
    // empty one.
    if (ListBox2->count() < 5) {
        dialogs_.information(QString(), QStringLiteral("You need to Save the memory contents using button Write "
                                                       "Spreadsheet to Memory BANK xx first.  When asked if you really "
                                                       "want to rewrite the memory, press Cancel. Now press the Save a "
                                                       "Memory.. button again."));
        return;
    }
    // Bank 1 is saved as memorylist1.txt in the program folder.
    const QString name = QStringLiteral("memorylist%1.txt").arg(bank);
    QString error;
    if (!zent::writeAnsiLines(QDir(folder_).filePath(name), ListBox2->items(), &error)) {
        dialogs_.error(QString(), QStringLiteral("%1 could not be saved: %2").arg(name, error));
        return;
    }
    dialogs_.information(QString(), name + QStringLiteral(" saved"));
    // The next save needs a newly posted list. After a failed save the lines stay, so it can be
    // tried again.
    ListBox2->clear();
}

QString TSHMemory::writeCaption() const {
    return QStringLiteral("Write Spreadsheet to Memory BANK ") + QString::number(SpinEdit1->value());
}

void TSHMemory::SpinEdit1Change() {
    Button7->setCaption(writeCaption());
    // Leave to overwrite the last ten channels does not carry over from one bank choice to the
    // next.
    CheckBox3->setChecked(false);
    CheckBox3->setVisible(SpinEdit1->value() == 2);
}

// ---- the frequency converter ---------------------------------------------------------

void TSHMemory::Button6Click() {
    // Checked against the same CAT range as the writes.
    const FreqField f = FreqFieldFromMhz(Edit1->text().toStdString(), link_.catRange());
    if (!f.ok()) {
        // Emptied so that the result of an earlier conversion cannot be dragged or entered by
        // mistake; both ways refuse an empty field.
        Edit2->setText(QString());
        dialogs_.error(QString(), QStringLiteral("\"%1\" is no frequency the radio can take: %2.")
                                      .arg(Edit1->text(), QString::fromStdString(f.error)));
        return;
    }
    Edit2->setText(QString::fromLatin1(f.field.c_str()));
}

void TSHMemory::dropFrequency(int row) {
    // Refuses the header row, a missing row, an empty field and a sheet that is still locked.
    if (row < 1 || row >= kRows || Edit2->text().isEmpty() || !StringGrid1->isEnabled()) return;
    StringGrid1->setCells(4, row, Edit2->text());
}

bool TSHMemory::eventFilter(QObject* watched, QEvent* event) {
    // The drag starts at the press itself, without waiting for a movement. An empty field lets the
    // press through to the edit as usual.
    if (watched == Edit2 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !Edit2->text().isEmpty()) {
        auto* drag = new QDrag(Edit2);
        auto* mime = new QMimeData;
        mime->setText(Edit2->text());
        drag->setMimeData(mime);
        // exec returns when the drag is over but handles events meanwhile, so the drop branch
        // below runs inside this call. Qt deletes the drag object afterwards, and the mime data
        // with it.
        drag->exec(Qt::CopyAction);
        // Keeps the press from also starting a text selection in the field.
        return true;
    }
    if (watched == StringGrid1->viewport()) {
        // Qt asks on entering and again on moving, and both need the same answer or the drop is
        // refused.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* e = static_cast<QDropEvent*>(event);
            // source() is null for drags from another program, so just text from a line edit
            // within this one is accepted.
            if (qobject_cast<QLineEdit*>(e->source()) && e->mimeData()->hasText()) e->acceptProposedAction();
            else e->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            // A drop from elsewhere is swallowed, which keeps the grid's own drop handling from
            // changing cells.
            if (!qobject_cast<QLineEdit*>(e->source())) return true;
            // The viewport receives the event, so the position is already in its coordinates. Just
            // the height counts: wherever in the row the text lands, it goes into column 4. rowAt
            // gives -1 below the last row, which is ignored like the header row.
            const int row = StringGrid1->rowAt(e->position().toPoint().y());
            if (row >= 1) StringGrid1->setCells(4, row, e->mimeData()->text());
            e->acceptProposedAction();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TSHMemory::Help1Click() { dialogs_.information(QStringLiteral("How to use the spreadsheet"), QString::fromLatin1(kHelp)); }

} // namespace radiotools
