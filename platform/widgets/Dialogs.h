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
//   if (auto f = dialogs.chooseFont(title, current)) apply(*f);
//
// An empty title means the program's name (QCoreApplication::applicationName()).
#include <QFont>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace zent {

enum class DialogKind { Information, Warning, Error, Confirmation, Input, Font };
enum class DialogButton { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore, Help, All, NoToAll, YesToAll };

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
    // A font, starting from `initial`; nullopt when the operator cancels.
    virtual std::optional<QFont> chooseFont(const QString& title, const QFont& initial) = 0;

    void showMessage(const QString& text) { information({}, text); }
    void information(const QString& title, const QString& text);
    void warning(const QString& title, const QString& text);
    void error(const QString& title, const QString& text);
    // True for Yes.
    bool yesNo(const QString& title, const QString& text, DialogButton def = DialogButton::Yes);
    DialogButton yesNoCancel(const QString& title, const QString& text);
    DialogButton okCancel(const QString& title, const QString& text);
};

// Real boxes on screen, parented to `parent` (may be null).
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    DialogButton ask(DialogKind kind, const QString& title, const QString& text,
                     const std::vector<DialogButton>& buttons, DialogButton def = DialogButton::None) override;
    std::optional<QString> inputQuery(const QString& title, const QString& prompt, const QString& initial = {}) override;
    std::optional<QFont> chooseFont(const QString& title, const QFont& initial) override;

private:
    QWidget* parent_;
};

// For tests: answers are queued in advance and every box is recorded.
// A box with no queued answer is still recorded (scripted == false) and
// answered as the operator pressing Enter would: the default button (the
// first button when none is given); an input query with no queued answer is
// cancelled. A queued answer is used even when the box lacks that button,
// and such a box is recorded with answerFitted == false so tests can see it.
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
        std::optional<QFont> font;    // for font choices: the one chosen (text: the font offered)
    };

    void answerNext(DialogButton b) { answers_.push_back(b); }
    void answerNextInput(std::optional<QString> value) { inputs_.push_back(std::move(value)); }
    // A font choice with no queued answer is cancelled.
    void answerNextFont(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }

    DialogButton ask(DialogKind kind, const QString& title, const QString& text,
                     const std::vector<DialogButton>& buttons, DialogButton def = DialogButton::None) override;
    std::optional<QString> inputQuery(const QString& title, const QString& prompt, const QString& initial = {}) override;
    std::optional<QFont> chooseFont(const QString& title, const QFont& initial) override;

    const std::vector<Record>& records() const { return records_; }
    const Record* last() const { return records_.empty() ? nullptr : &records_.back(); }
    QStringList texts() const;
    bool allAnswersUsed() const { return answers_.empty() && inputs_.empty() && fonts_.empty(); }
    void clear();

private:
    std::deque<DialogButton> answers_;
    std::deque<std::optional<QString>> inputs_;
    std::deque<std::optional<QFont>> fonts_;
    std::vector<Record> records_;
};

} // namespace zent
