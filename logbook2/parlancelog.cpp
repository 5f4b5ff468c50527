/*
 * Creates an empty logbook under a typed name and switches the logbook window to it. Button3Click
 * drives the sequence: newLogbookFileName checks and completes the name, the logbooks folder is
 * searched for a clash, LogbookStore creates the file, and only then is the main window asked to
 * use it. The list of existing logbooks is a guide for the operator and takes no part in these
 * checks.
 */
#include "parlancelog.h"

#include "LogReaders.h"
#include "LogbookStore.h"
#include "PSKUnit1.h"

#include "Dialogs.h"
#include "SapiMarkup.h"

#include <QDir>
#include <QGridLayout>

namespace zent::log2 {

// Returns the finished file name, or an empty string with the reason in `why`, which may be null.
// Checks run on the trimmed text, and the first one that fails gives the message.
QString newLogbookFileName(const QString& typed, QString* why) {
    const QString name = typed.trimmed();
    auto refuse = [why](const char* text) {
        if (why) *why = QString::fromLatin1(text);
        return QString();
    };
    if (name.isEmpty() || name == QLatin1String(".cds")) return refuse("Type a name for the new logbook.");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")) ||
        name.contains(QLatin1Char(':')))
        return refuse("A logbook name is a plain file name, without folders.");
    // This also refuses the box's starting text, "*.cds", when it is left unchanged.
    for (QChar c : name)
        if (c.unicode() < 0x20 || QStringLiteral("*?\"<>|").contains(c))
            return refuse("A logbook name must not hold wildcards or control characters.");
    if (name.startsWith(QLatin1Char('.'))) return refuse("A logbook name must not start with a dot.");
    QString file = name;
    // "field" becomes "field.cds", while "Field.CDS" is kept as typed. The reserved names are
    // compared after this step, so leaving out the extension does not get round them.
    if (!file.endsWith(QLatin1String(".cds"), Qt::CaseInsensitive)) file += QStringLiteral(".cds");
    if (isRefusedLogbookName(file)) return refuse("That name belongs to a template or a reference file.");
    return file;
}

TPrintForm::TPrintForm(TForm1& main) : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint), main_(main) {
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Create New LogBook "));
    auto* g = new QGridLayout(this);
    Edit1 = new Edit(QStringLiteral("Edit1"), this);
    Edit1->setText(QStringLiteral("*.cds"));
    Edit1->setToolTip(QStringLiteral("Type name of new log here.  Must be in form of   logname + period + c d s"));
    Edit1->setAccessibleName(QStringLiteral("Name of the new logbook"));
    Label1 = new Label(QStringLiteral("Label1"), QStringLiteral("Must not start with a numeral"), this);
    Label1->setStyleSheet(QStringLiteral("color: red;"));
    FileListBox1 = new ListBox(QStringLiteral("FileListBox1"), this);
    FileListBox1->setAccessibleName(QStringLiteral("Logbooks"));
    DirectoryListBox1 = new Button(QStringLiteral("DirectoryListBox1"), QStringLiteral("Folder..."), this);
    DirectoryListBox1->setAccessibleName(QStringLiteral("Choose the folder of the logbook list"));
    Label2 = new Label(QStringLiteral("Label2"), QString(), this);
    Button3 = new Button(QStringLiteral("Button3"), QStringLiteral("Create New Log"), this);
    Button3->setToolTip(QStringLiteral("Create a new log book named as to the box to the left"));
    g->addWidget(Edit1, 0, 0);
    g->addWidget(Button3, 0, 1);
    g->addWidget(Label1, 1, 0, 1, 2);
    g->addWidget(Label2, 2, 0);
    g->addWidget(DirectoryListBox1, 2, 1);
    g->addWidget(FileListBox1, 3, 0, 1, 2);
    resize(420, 320);

    Edit1->OnEnter = [this] { main_.say(QStringLiteral("   Enter name of logbook.  enter as logbook name plus a dot plus C D S")); };
    Edit1->OnKeyPress = [this](QChar& c) {
        if (c.isPrint()) main_.say(escapeOutside(QString(c)));
    };
    Edit1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Edit1->text().isEmpty())
            main_.say(spelledText(Edit1->text(), "</SPELL>"));
    };
    // A click copies an existing name into the box, as a starting point for a new one.
    FileListBox1->OnClick = [this] {
        if (auto* item = FileListBox1->currentItem()) Edit1->setText(item->text());
    };
    Button3->OnClick = [this] { Button3Click(); };
    DirectoryListBox1->OnClick = [this] { DirectoryListBox1Click(); };
    main_.PrintForm = this;
}

TPrintForm::~TPrintForm() {
    // The box outlives this body as a child widget; gaining the focus during teardown must not
    // call into the form.
    Edit1->OnEnter = nullptr;
    if (main_.PrintForm == this) main_.PrintForm = nullptr;
}

void TPrintForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The folder is read again at each showing, so logbooks added since the last time appear.
    refreshList();
    Edit1->setFocus();
}

// An empty folder_ stands for the logbooks folder. A chosen folder changes only what is listed;
// new logbooks are still created in logbooksDir().
QString TPrintForm::listFolder() const { return folder_.isEmpty() ? main_.logbooksDir() : folder_; }

void TPrintForm::refreshList() {
    const QString folder = listFolder();
    Label2->setCaption(QDir::toNativeSeparators(folder));
    DirectoryListBox1->setAccessibleDescription(Label2->caption());
    // QDir matches name filters without regard to case by default, so files ending in .CDS are
    // listed too.
    FileListBox1->setItems(
        QDir(folder).entryList({QStringLiteral("*.cds")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void TPrintForm::DirectoryListBox1Click() {
    if (!main_.dialogs()) return;
    const auto chosen = main_.dialogs()->chooseFolder(QStringLiteral("Folder of the logbook list"), listFolder());
    // A cancelled choice leaves the current folder alone. folder_ is set only once the new one is
    // known to exist.
    if (!chosen || chosen->isEmpty()) return;
    if (!QDir(*chosen).exists()) {
        main_.dialogs()->warning(QString(), QStringLiteral("There is no folder %1.").arg(*chosen));
        return;
    }
    folder_ = *chosen;
    refreshList();
}

void TPrintForm::Button3Click() {
    // The words are spoken before the dialog opens, so they need not wait for it to be closed.
    // Only the spoken copy is escaped; the dialog gets the plain text.
    auto warn = [this](const QString& text) {
        main_.say(escapeOutside(text));
        if (main_.dialogs()) main_.dialogs()->warning(QString(), text);
    };
    QString why;
    const QString name = newLogbookFileName(Edit1->text(), &why);
    if (name.isEmpty()) {
        warn(why);
        return;
    }
    // Names are compared without regard to letter case, as the lists show them.
    const QDir dir(main_.logbooksDir());
    // The check covers the folder where the file will be made, not the one on show. With
    // "Field.cds" present, "FIELD" is refused even on a file system that would allow both.
    for (const QString& existing : dir.entryList(QDir::Files))
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            warn(QStringLiteral("Log name has been used before"));
            return;
        }
    QString error;
    // The logbook that was open has every contact in its file already: nothing is lost by leaving it.
    if (!LogbookStore::create(dir.filePath(name), &error)) {
        warn(error);
        return;
    }
    // If the main window does not take the new logbook, this window stays open and no success is
    // announced.
    if (!main_.useLogbook(name)) return;
    refreshList();
    hide();
    // The name is the operator's own text and goes into speech markup, so it is escaped once here
    // for both sentences.
    const QString spoken = escapeOutside(name);
    main_.say(QStringLiteral("A new log book was created called ") + spoken + QStringLiteral("  ."));
    main_.say(QStringLiteral("To start using the new log book named ") + spoken +
              QStringLiteral("  type the callsign of a new contact now."));
}

} // namespace zent::log2
