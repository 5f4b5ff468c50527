/*
 * Builds the window that takes a new log's name and hands it to the main window, which does the
 * creating. The list offers existing .dbf files as names to start from and is read again at each
 * showing and after a folder change. The chosen folder steers the list alone: just the text of the
 * name box goes to createLog.
 */
#include "NewLogForm.h"

#include "PSKUnit1.h"

#include "Dialogs.h"

#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zent::log1 {

TPrintForm::TPrintForm(TForm1& main, QWidget* parent) : QWidget(parent, Qt::Tool), main_(main) {
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Create New LogBook "));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* v = new QVBoxLayout(this);
    Edit1 = new Edit(QStringLiteral("Edit1"), this);
    Edit1->setText(QStringLiteral("*.dbf"));
    Edit1->setToolTip(QStringLiteral("Name of the new log"));
    Edit1->setAccessibleName(QStringLiteral("Name of the new log"));
    v->addWidget(Edit1);
    v->addWidget(new Label(QStringLiteral("Label1"), QStringLiteral("Must not start with a numeral"), this));
    FileListBox1 = new ListBox(QStringLiteral("FileListBox1"), this);
    FileListBox1->setToolTip(QStringLiteral("Logs in the folder"));
    FileListBox1->setAccessibleName(QStringLiteral("Logs in the folder"));
    FileListBox1->OnClick = [this] {
        // The index is negative when no row is selected; the name typed so far then stays.
        if (FileListBox1->itemIndex() >= 0) Edit1->setText(FileListBox1->itemText(FileListBox1->itemIndex()));
    };
    auto* folderRow = new QHBoxLayout;
    Label2 = new Label(QStringLiteral("Label2"), QString(), this);
    DirectoryListBox1 = new Button(QStringLiteral("DirectoryListBox1"), QStringLiteral("Folder..."), this);
    DirectoryListBox1->setAccessibleName(QStringLiteral("Choose the folder of the log list"));
    DirectoryListBox1->OnClick = [this] { DirectoryListBox1Click(); };
    folderRow->addWidget(Label2, 1);
    folderRow->addWidget(DirectoryListBox1);
    v->addLayout(folderRow);
    v->addWidget(FileListBox1, 1);
    Button3 = new Button(QStringLiteral("Button3"), QStringLiteral("Create New Log"), this);
    Button3->OnClick = [this] { Button3Click(); };
    v->addWidget(Button3);
    resize(320, 360);
}

void TPrintForm::showEvent(QShowEvent* e) {
    refreshList();
    // Each opening starts at the name, all of it selected, so what the
    // operator types is the new name (not keys lost on the button).
    Edit1->setFocus();
    Edit1->selectAll();
    QWidget::showEvent(e);
}

// Asked for at each use, so an empty folder_ follows the process's current folder even if that
// changes.
QString TPrintForm::listFolder() const { return folder_.isEmpty() ? QDir::currentPath() : folder_; }

void TPrintForm::refreshList() {
    const QString folder = listFolder();
    Label2->setCaption(QDir::toNativeSeparators(folder));
    DirectoryListBox1->setAccessibleDescription(Label2->caption());
    QStringList names;
    // The ending is compared without regard to case, so "MYLOG.DBF" and "mylog.dbf" are both
    // listed.
    for (const QString& n : QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (n.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) names << n;
    FileListBox1->setItems(names);
}

void TPrintForm::DirectoryListBox1Click() {
    Dialogs* dialogs = main_.dialogs();
    if (!dialogs) return;
    const auto chosen = dialogs->chooseFolder(QStringLiteral("Folder of the log list"), listFolder());
    // A cancelled or empty choice keeps the folder shown so far, and so does one that does not
    // exist; folder_ is set once the choice has passed both tests.
    if (!chosen || chosen->isEmpty()) return;
    if (!QDir(*chosen).exists()) {
        dialogs->warning(QString(), QStringLiteral("There is no folder %1.").arg(*chosen));
        return;
    }
    folder_ = *chosen;
    refreshList();
}

void TPrintForm::Button3Click() {
    // The text goes over as typed, and a false result keeps the window open with the name still
    // there to correct.
    if (main_.createLog(Edit1->text())) close();
}

}  // namespace zent::log1
