// Logs: a new log, the load list and the default log, the index every load
// builds, the sort order, the band and call filters, pack, reindex and the
// worked list.
#include "PSKUnit1.h"

#include "LogFilters.h"
#include "LogSchema.h"
#include "NewLogForm.h"

#include "AnsiText.h"
#include "Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zent::log1 {

namespace {
// Reads the strings as UTF-8, which suits the fixed sort and band items; names and calls from a
// log go through ansiText instead.
QStringList Items(const std::vector<std::string>& v) {
    QStringList out;
    for (const auto& s : v) out << QString::fromStdString(s);
    return out;
}
}  // namespace

// Creates the page layouts that bindGrids and bindEntry later fetch and insert into, so it has to
// come before both. The handlers attached here also use DBGrid1 and DBGrid3, which exist only
// after bindGrids; they must not fire until then.
void TForm1::bindLogs() {
    // ---- LOG page: the loaded log's name, the UTC time, the load list
    auto* logPage = new QVBoxLayout(TabSheet1);
    auto* top = new QHBoxLayout;
    Panel2 = new QWidget(TabSheet1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    Label19 = new Label(QStringLiteral("Label19"), QStringLiteral("LogBook Empty"), Panel2);
    p2->addWidget(Label19);
    Panel2->hide();
    top->addWidget(Panel2);
    top->addStretch();
    top->addWidget(new Label(QStringLiteral("Label2"), QStringLiteral("UTC"), TabSheet1));
    Label1 = new Label(QStringLiteral("Label1"), TabSheet1);
    top->addWidget(Label1);
    logPage->addLayout(top);
    FileListBox1 = new ListBox(QStringLiteral("FileListBox1"), TabSheet1);
    FileListBox1->setToolTip(QStringLiteral("Double-click to select"));
    FileListBox1->OnDblClick = [this] { Button16Click(); };
    FileListBox1->setMaximumHeight(140);
    FileListBox1->hide();
    logPage->addWidget(FileListBox1);

    // ---- Edit page: the navigator and grid come from the grids; find,
    // pack and reindex below them.
    auto* editPage = new QVBoxLayout(TabSheet2);
    auto* tools = new QHBoxLayout;
    Edit19 = new Edit(QStringLiteral("Edit19"), TabSheet2);
    Edit19->setToolTip(QStringLiteral("Call to find in the current logbook"));
    Edit19->setMaxLength(15);
    upperCase(Edit19);
    // Character 13 is Enter. The key comes by reference and is cleared before the search starts,
    // so Enter acts as a press of Button14 and does not remain as typed input.
    Edit19->OnKeyPress = [this](QChar& key) {
        if (key == QChar(13)) {
            key = QChar();
            Button14Click();
        }
    };
    Button14 = new Button(QStringLiteral("Button14"), QStringLiteral("< Find Call"), TabSheet2);
    Button14->setToolTip(QStringLiteral("Find call in current logbook"));
    Button14->OnClick = [this] { Button14Click(); };
    Button13 = new Button(QStringLiteral("Button13"), QStringLiteral("Pack"), TabSheet2);
    Button13->setToolTip(QStringLiteral("Pack the current logbook"));
    Button13->OnClick = [this] { Button13Click(); };
    Button12 = new Button(QStringLiteral("Button12"), QStringLiteral("ReIndex"), TabSheet2);
    Button12->setToolTip(QStringLiteral(
        "ReIndex the current logbook.  Improves  lookup speed for logbooks that have been in service for a while."));
    Button12->OnClick = [this] { Button12Click(); };
    auto* red = new Label(QStringLiteral("Panel5"), QStringLiteral("EDIT"), TabSheet2);
    red->setStyleSheet(QStringLiteral("background: red; color: white; padding: 2px 8px;"));
    // The element type is spelled out because a braced list of Label, Edit and Button pointers has
    // no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{red, Edit19, Button14}) tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(Button13);
    tools->addWidget(Button12);
    editPage->addLayout(tools);
    editPage->addWidget(new Label(QStringLiteral("Label60"),
                                  QStringLiteral("Caution: Any changes using the colored icons are made immediately!"),
                                  TabSheet2));

    // ---- INFO page
    auto* info = new QVBoxLayout(TabSheet5);
    ListBox3 = new ListBox(QStringLiteral("ListBox3"), TabSheet5);
    ListBox3->setToolTip(QStringLiteral("Stations worked; double-click to show their contacts"));
    // Together with wrapping and Adjust this fills the list column by column and lays it out again
    // when the page is resized.
    ListBox3->setFlow(QListView::TopToBottom);
    ListBox3->setWrapping(true);
    ListBox3->setResizeMode(QListView::Adjust);
    ListBox3->OnDblClick = [this] { ListBox3DblClick(); };
    Button15 = new Button(QStringLiteral("Button15"), QStringLiteral("Stations Worked"), TabSheet5);
    Button15->OnClick = [this] { Button15Click(); };
    info->addWidget(ListBox3, 1);
    info->addWidget(Button15, 0, Qt::AlignLeft);

    // ---- below the pages
    ComboBox5->setToolTip(QStringLiteral("Sort the spreadsheet logbook on the field indicated"));
    ComboBox5->setItems(Items(SortItems()));
    // Set before OnChange is attached, so the starting value cannot run ComboBox5Change and ask
    // for a sort while the form is still being built. ComboBox8 below follows the same order.
    ComboBox5->setText(QStringLiteral("DATE"));
    ComboBox5->OnChange = [this] { ComboBox5Change(); };
    ComboBox8->setToolTip(QStringLiteral("Filter the logbook for the indicated operating band"));
    ComboBox8->setItems(Items(BandItems()));
    ComboBox8->setText(QStringLiteral("NONE"));
    ComboBox8->OnChange = [this] { ComboBox8Change(); };
    sCheckBox1->OnClick = [this] { sCheckBox1Click(); };
    sCheckBox1->setToolTip(QStringLiteral("Switch the log's filter off (checked) or on again"));
}

// Lists plain files of the current directory, sorted by name without regard to case, and keeps
// those InLoadList accepts. The names carry no path; Button16Click completes them against the
// current directory, so that must not change between filling the list and picking from it.
QStringList TForm1::loadListNames() {
    QStringList out;
    for (const QString& n : QDir::current().entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (InLoadList(n.toStdString())) out << n;
    return out;
}

void TForm1::refreshLoadList() { FileListBox1->setItems(loadListNames()); }

// ---- new log

void TForm1::NEWLog1Click() {
    if (windows.PrintForm) {
        windows.PrintForm->show();
        windows.PrintForm->raise();
        windows.PrintForm->activateWindow();
    }
}

// Returns false when the name is refused or the work inside guarded fails, and true otherwise.
// True therefore does not prove that a log exists: a blank name returns it at once, and so does a
// Create that ends without making a log.
bool TForm1::createLog(const QString& typed) {
    if (typed.trimmed().isEmpty()) return true;
    const NewLogName checked = CheckNewLogName(ansiBytes(typed));
    if (!checked.Error.empty()) {
        information(QString::fromStdString(checked.Error));
        return false;
    }
    const QString name = ansiText(checked.Name);
    Label19->setText(name);
    setLogPanel(QStringLiteral("Current Log: ") + name);
    bool created = false;
    const bool ok = guarded([&] {
        created = logTable.Create(checked.Name, [this](const std::string& question) {
            // Without a dialog service the answer is no, and No is also the default button, so
            // agreement takes a deliberate Yes.
            return svc_.dialogs && svc_.dialogs->yesNo(QString(), QString::fromStdString(question), DialogButton::No);
        });
        // A new log gets its index at once, so it sorts like a loaded one.
        if (created) logTable.BuildIndex();
    });
    if (!ok) return false;
    refreshLoadList();
    // The grid and the loaded name are shown only if Create really made the log; the load list
    // above is read again either way.
    if (created) {
        DBGrid1->show();
        setLogPanel(QStringLiteral(" LogBook: ") + ansiText(logTable.LoadedName()));
    }
    return true;
}

// ---- loading

void TForm1::LoadLog1Click() {
    PageControl1->setActivePage(TabSheet1);
    // Read again at each opening, so files added or removed since the last time are taken into
    // account.
    refreshLoadList();
    FileListBox1->show();
}

// Loads the row picked in FileListBox1. A refused file or a failure leaves the list open for
// another choice; only a successful load hides it and goes on to afterLoad.
void TForm1::Button16Click() {
    const int row = FileListBox1->itemIndex();
    if (row < 0) return;
    const QString picked = QDir::current().absoluteFilePath(FileListBox1->itemText(row));
    // The starting value is never acted on: a failed guarded call returns before result is looked
    // at.
    LogTable::LoadResult result = LogTable::LoadResult::Loaded;
    if (!guarded([&] { result = logTable.LoadPicked(ansiBytes(picked), confirmShortLog()); })) return;
    if (result == LogTable::LoadResult::Refused) {
        information(QStringLiteral("Cannot use this file."));
        setLogPanel(QStringLiteral(" LogBook: None Loaded"));
        return;
    }
    FileListBox1->hide();
    afterLoad(true);
}

// No default log in the settings, or one that cannot be found, ends quietly without a message.
// After a load, false leaves the visibility of the editing grid as it was.
void TForm1::Button9Click() {
    const std::string name = settings_.DefaultLogFile;
    if (name.empty() || FindAnyCase({}, name).empty()) return;
    if (guarded([&] { logTable.LoadDefault(name, confirmShortLog()); })) afterLoad(false);
}

// Hands LogTable a question it can put to the operator during a load. As in createLog, a lack of
// dialogs counts as no.
LogTable::Confirm TForm1::confirmShortLog() {
    return [this](const std::string& question) {
        return svc_.dialogs && svc_.dialogs->yesNo(QString(), ansiText(question), DialogButton::No);
    };
}

void TForm1::afterLoad(bool showEditGrid) {
    Label19->setText(ansiText(logTable.LoadedName()));
    setLogPanel(QStringLiteral(" LogBook: ") + ansiText(logTable.LoadedName()));
    DBGrid1->show();
    if (showEditGrid) DBGrid3->show();
    // Every load ends in date order.
    ComboBox5->setText(QStringLiteral("DATE"));
}

void TForm1::Button8Click() { guarded([this] { logTable.BuildIndex(); }); }

// ---- order and filters

void TForm1::ComboBox5Change() {
    // Starts as true so that a failure inside guarded, which leaves it unset, does not also bring
    // up the missing index message.
    bool sorted = true;
    guarded([&] { sorted = logTable.SortBy(ansiBytes(ComboBox5->text())); });
    if (!sorted) information(QStringLiteral("No CDX file."));
}

void TForm1::ComboBox8Change() {
    guarded([this] { logTable.Filter(BandFilter(ansiBytes(ComboBox8->text()))); });
}

void TForm1::sCheckBox1Click() {
    // The box means "filter off", hence the negation: checked passes false, unchecked passes true.
    guarded([this] { logTable.SetFiltered(!sCheckBox1->checked()); });
}

void TForm1::Button14Click() {
    guarded([this] { logTable.Filter(FindCallFilter(ansiBytes(Edit19->text()))); });
}

// Searches for the same Edit19 text as Button14Click; the two differ only in the function that
// builds the filter expression.
void TForm1::ZedirizNavigator1FindClick() {
    guarded([this] { logTable.Filter(NavigatorFindFilter(ansiBytes(Edit19->text()))); });
}

// ---- upkeep

void TForm1::Button13Click() {
    // Packing cannot be undone, so with no dialog service to ask the question nothing is packed.
    // Any answer but Yes leaves the log alone as well.
    if (!dbf1.Active() || !svc_.dialogs) return;
    const DialogButton answer = svc_.dialogs->ask(
        DialogKind::Confirmation, QStringLiteral("Contest"),
        QStringLiteral("Pack permanently deletes all records previously deleted using the toolbar.  Do you want to "
                       "permanently delete those records?"),
        {DialogButton::Yes, DialogButton::No}, DialogButton::No);
    if (answer != DialogButton::Yes) return;
    guarded([this] { logTable.Pack(); });
}

void TForm1::Button12Click() {
    if (!dbf1.Active()) return;
    guarded([this] { logTable.ReIndex(); });
}

// ---- worked list

void TForm1::Button15Click() {
    std::vector<std::string> calls;
    // The calls are gathered before the list box is touched, so a failure keeps the previous list
    // on display.
    if (!guarded([&] { calls = logTable.StationsWorked(); })) return;
    QStringList items;
    for (const auto& c : calls) items << ansiText(c);
    ListBox3->setItems(items);
}

void TForm1::ListBox3DblClick() {
    const int row = ListBox3->itemIndex();
    if (row < 0) return;
    // Turns the text back into ANSI bytes, the reverse of the ansiText step in Button15Click,
    // because the filter works on the log's own bytes.
    const std::string call = ansiBytes(ListBox3->itemText(row));
    guarded([&] {
        logTable.FilterOff();
        logTable.FilterOn(WorkedCallFilter(call));
        // Has to follow FilterOn to land on the last of this station's contacts instead of the
        // last of the whole log. With the log in date order that is the most recent one.
        dbf1.Last();
    });
}

}  // namespace zent::log1
