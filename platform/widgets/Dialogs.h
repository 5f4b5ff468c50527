#pragma once
// The one way windows show message boxes and ask questions.
//
// Windows get a Dialogs& (QtDialogs in the programs, ScriptedDialogs in
// tests) and never open a QMessageBox themselves, so no test ever blocks on a
// modal box and every box shown can be checked afterwards.
//
//   dialogs.information(title, text);
//   if (dialogs.yesNo(title, text)) ...;
//   switch (dialogs.ask(DialogKind::Warning, title, text,
//           {DialogButton::Ok, DialogButton::Cancel, DialogButton::Ignore, DialogButton::Help})) ...
//   if (auto v = dialogs.inputQuery(title, prompt, initial)) use(*v);
//   if (auto path = dialogs.openFile({title, folder, "Sheets|*.arp|Text files|*.txt"})) load(*path);
//   if (auto font = dialogs.chooseFont(title, current, 12, 36)) use(*font);
//   if (auto choice = dialogs.print(printer, 1, pageCount)) print(*choice);
//
// File filters are written as pairs "description|pattern|description|pattern";
// a pattern may list several globs separated by ";".
//
// An empty title means the program's name (QCoreApplication::applicationName()).
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;
class QWidget;

namespace zent {

enum class DialogKind { Information, Warning, Error, Confirmation, Input, File, Font, Print, Folder };
enum class DialogButton { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore, Help, All, NoToAll, YesToAll };

// What an open or save dialog shows and starts with.
struct FileDialogSpec {
    QString title;
    QString folder;           // where the dialog starts
    QString filter;           // "description|pattern|description|pattern"
    int filterIndex = 0;      // the pair chosen at the start (0-based)
    QString defaultSuffix;    // added to a typed name without one ("arp")
};

// What the print dialog settled: every page, a range of pages (from..to), or the selection.
struct PrintChoice {
    enum class Range { All, Pages, Selection };
    Range range = Range::All;
    int from = 0;
    int to = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows a box with these buttons and returns the one chosen. `def` is the
    // button Enter presses (None: the first). Closing the box with Escape
    // gives Cancel, No or the last button, whichever the box has first.
    virtual DialogButton ask(DialogKind kind, const QString& title, const QString& text,
                             const std::vector<DialogButton>& buttons, DialogButton def = DialogButton::None) = 0;
    // A one-line text; nullopt when the operator cancels.
    virtual std::optional<QString> inputQuery(const QString& title, const QString& prompt,
                                              const QString& initial = {}) = 0;
    // An existing file to open, a file name to save to; nullopt when cancelled.
    virtual std::optional<QString> openFile(const FileDialogSpec& spec) = 0;
    virtual std::optional<QString> saveFile(const FileDialogSpec& spec) = 0;
    // Existing files to open (one unless `multiple`); nullopt when cancelled.
    virtual std::optional<QStringList> openFiles(const FileDialogSpec& spec, bool multiple) = 0;
    // An existing folder, starting at `folder`; nullopt when cancelled.
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& folder) = 0;
    // A font with a point size within minPt..maxPt; nullopt when cancelled.
    virtual std::optional<QFont> chooseFont(const QString& title, const QFont& initial, int minPt, int maxPt) = 0;
    // The print dialog offering pages minPage..maxPage of `printer`; nullopt when cancelled.
    virtual std::optional<PrintChoice> print(QPrinter* printer, int minPage, int maxPage) = 0;
    // The printer setup dialog; false when cancelled.
    virtual bool printerSetup(QPrinter* printer) = 0;

    void showMessage(const QString& text) { information({}, text); }
    void information(const QString& title, const QString& text);
    void warning(const QString& title, const QString& text);
    void error(const QString& title, const QString& text);
    // True for Yes.
    bool yesNo(const QString& title, const QString& text, DialogButton def = DialogButton::Yes);
    DialogButton yesNoCancel(const QString& title, const QString& text);
    DialogButton okCancel(const QString& title, const QString& text);

    // A box with OK shown once the running handler has returned, for handlers
    // of socket, serial or process input: a box's own event loop inside such a
    // handler lets the device be torn down under it. The same text posted
    // again while its box waits or is up is dropped.
    void post(DialogKind kind, const QString& title, const QString& text);

private:
    std::unique_ptr<QObject> postContext_;
    QStringList posted_;
};

// Real boxes on screen. Each box belongs to the window that asked: the box
// already up, else the active window, else `parent` (the program's main
// window) when it is shown. It is parented to (transient for) that window and
// stands above it, also above a stay-on-top tool window; no other window is
// raised with it. Message boxes and input queries stay on top always.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    DialogButton ask(DialogKind kind, const QString& title, const QString& text,
                     const std::vector<DialogButton>& buttons, DialogButton def = DialogButton::None) override;
    std::optional<QString> inputQuery(const QString& title, const QString& prompt, const QString& initial = {}) override;
    std::optional<QString> openFile(const FileDialogSpec& spec) override;
    std::optional<QString> saveFile(const FileDialogSpec& spec) override;
    std::optional<QStringList> openFiles(const FileDialogSpec& spec, bool multiple) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& folder) override;
    std::optional<QFont> chooseFont(const QString& title, const QFont& initial, int minPt, int maxPt) override;
    std::optional<PrintChoice> print(QPrinter* printer, int minPage, int maxPage) override;
    bool printerSetup(QPrinter* printer) override;

private:
    QWidget* parent_;
};

// For tests: answers are queued in advance and every box is recorded.
// A box with no queued answer is still recorded (scripted == false) and
// answered as the operator pressing Enter would: the default button (the
// first button when none is given); an input query with no queued answer is
// cancelled. A queued answer is used even when the box lacks that button,
// and such a box is recorded with answerFitted == false so tests can see it.
// File, folder and font dialogs take their own queues; with none queued they
// are cancelled. They are recorded with kind File, Folder or Font, the title
// as text, the file or folder chosen as input and their spec in `file` (for a
// folder choice, the starting folder in file.folder). The print dialog takes
// its own queue (cancelled when empty) and is recorded with kind Print, the
// title "Print" and the pages offered as text ("1-5"); the printer setup
// dialog is recorded with the title "Printer Setup" and accepted.
class ScriptedDialogs : public Dialogs {
public:
    struct Record {
        DialogKind kind;
        QString title;
        QString text;
        std::vector<DialogButton> buttons;
        DialogButton answer;
        std::optional<QString> input; // for input queries
        bool scripted;
        bool answerFitted = true;
        FileDialogSpec file = {};      // for file dialogs
        std::optional<QStringList> files = std::nullopt; // what a many-file choice returned
    };

    void answerNext(DialogButton b) { answers_.push_back(b); }
    void answerNextInput(std::optional<QString> value) { inputs_.push_back(std::move(value)); }
    void answerNextFile(std::optional<QString> path) { files_.push_back(std::move(path)); }
    // The paths the next many-file choice returns; nullopt is a cancel.
    void answerNextFiles(std::optional<QStringList> paths) { fileLists_.push_back(std::move(paths)); }
    void answerNextFont(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }
    // The folder the next folder choice returns; nullopt is a cancel.
    void answerNextFolder(std::optional<QString> path) { folders_.push_back(std::move(path)); }
    void answerNextPrint(std::optional<PrintChoice> choice) { prints_.push_back(choice); }

    DialogButton ask(DialogKind kind, const QString& title, const QString& text,
                     const std::vector<DialogButton>& buttons, DialogButton def = DialogButton::None) override;
    std::optional<QString> inputQuery(const QString& title, const QString& prompt, const QString& initial = {}) override;
    std::optional<QString> openFile(const FileDialogSpec& spec) override;
    std::optional<QString> saveFile(const FileDialogSpec& spec) override;
    std::optional<QStringList> openFiles(const FileDialogSpec& spec, bool multiple) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& folder) override;
    std::optional<QFont> chooseFont(const QString& title, const QFont& initial, int minPt, int maxPt) override;
    std::optional<PrintChoice> print(QPrinter* printer, int minPage, int maxPage) override;
    bool printerSetup(QPrinter* printer) override;

    const std::vector<Record>& records() const { return records_; }
    const Record* last() const { return records_.empty() ? nullptr : &records_.back(); }
    QStringList texts() const;
    bool allAnswersUsed() const { return answers_.empty() && inputs_.empty() && files_.empty() && folders_.empty() && fileLists_.empty() && fonts_.empty() && prints_.empty(); }
    void clear();

private:
    std::deque<DialogButton> answers_;
    std::deque<std::optional<QString>> inputs_;
    std::deque<std::optional<QString>> files_;
    std::deque<std::optional<QString>> folders_;
    std::deque<std::optional<QFont>> fonts_;
    std::deque<std::optional<QStringList>> fileLists_;
    std::deque<std::optional<PrintChoice>> prints_;
    std::optional<QString> fileDialog(const FileDialogSpec& spec);
    // An input or file box answered from `queue` (cancelled when it is empty).
    std::optional<QString> textBox(Record r, std::deque<std::optional<QString>>& queue);
    std::vector<Record> records_;
};

// Rejects every dialog still waiting for the operator. A dialog runs a loop
// of its own, so a program told to end (a signal, a close request) while one
// is up would otherwise stay until somebody answers it.
void rejectOpenDialogs();

} // namespace zent
