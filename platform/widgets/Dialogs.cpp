/*
 * Puts questions to the operator through modal Qt dialogs, or answers them from prepared queues
 * when under test. The convenience calls and the deferred post() all go through the virtual ask(),
 * so a subclass decides how a box is really answered. QtDialogs picks an owner window, runs the
 * dialog's own event loop and translates the outcome; a cancelled choice comes back as nullopt.
 * ScriptedDialogs opens nothing: it takes the front of the queue for that sort of dialog, appends
 * a Record and returns at once, so answers must be queued before the code that asks runs.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace zent {

// Returns only once ask() does, and the button is discarded. Under ScriptedDialogs even this
// one-button box takes an entry from the answer queue.
void Dialogs::information(const QString& title, const QString& text) {
    ask(DialogKind::Information, title, text, {DialogButton::Ok});
}

void Dialogs::warning(const QString& title, const QString& text) {
    ask(DialogKind::Warning, title, text, {DialogButton::Ok});
}

void Dialogs::error(const QString& title, const QString& text) {
    ask(DialogKind::Error, title, text, {DialogButton::Ok});
}

// Any answer other than Yes counts as false, including the Cancel that ask() returns when no
// button was clicked. A caller that must tell No from a dismissed box needs yesNoCancel().
bool Dialogs::yesNo(const QString& title, const QString& text, DialogButton def) {
    return ask(DialogKind::Confirmation, title, text, {DialogButton::Yes, DialogButton::No}, def) == DialogButton::Yes;
}

DialogButton Dialogs::yesNoCancel(const QString& title, const QString& text) {
    return ask(DialogKind::Confirmation, title, text, {DialogButton::Yes, DialogButton::No, DialogButton::Cancel},
               DialogButton::Yes);
}

DialogButton Dialogs::okCancel(const QString& title, const QString& text) {
    return ask(DialogKind::Confirmation, title, text, {DialogButton::Ok, DialogButton::Cancel}, DialogButton::Ok);
}

void Dialogs::post(DialogKind kind, const QString& title, const QString& text) {
    // Duplicates are matched on the text alone, so the same text under another kind or title is
    // dropped too while the first is pending.
    if (posted_.contains(text)) return;
    posted_ << text;
    if (!postContext_) postContext_ = std::make_unique<QObject>();
    // A zero timer fires when control is back in the event loop, after the calling handler has
    // returned. Tying it to postContext_, which this object owns, means a box still waiting is
    // dropped if the Dialogs is destroyed first, so the lambda never starts with a dangling
    // `this`.
    QTimer::singleShot(0, postContext_.get(), [this, kind, title, text] {
        ask(kind, title, text, {DialogButton::Ok});
        // Removed only after the box has closed; removing it before ask() would let a repeating
        // fault stack up identical boxes, since ask() keeps processing events.
        posted_.removeOne(text);
    });
}

// ---- QtDialogs --------------------------------------------------------------

namespace {

QMessageBox::StandardButton toQt(DialogButton b) {
    switch (b) {
    case DialogButton::Ok: return QMessageBox::Ok;
    case DialogButton::Cancel: return QMessageBox::Cancel;
    case DialogButton::Yes: return QMessageBox::Yes;
    case DialogButton::No: return QMessageBox::No;
    case DialogButton::Abort: return QMessageBox::Abort;
    case DialogButton::Retry: return QMessageBox::Retry;
    case DialogButton::Ignore: return QMessageBox::Ignore;
    case DialogButton::Help: return QMessageBox::Help;
    case DialogButton::All: return QMessageBox::YesToAll;
    case DialogButton::NoToAll: return QMessageBox::NoToAll;
    case DialogButton::YesToAll: return QMessageBox::YesToAll;
    case DialogButton::None: break;
    }
    return QMessageBox::NoButton;
}

QString titleOr(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// The window a box belongs to: the box already up when one asks again, else
// the window the operator is working in, else the program's window when it
// is on screen. Parented to it, the box is kept above it by the window
// manager, and no other window of the program is raised with it.
QWidget* askingWindow(QWidget* programWindow) {
    // Checked first because a modal box blocks the windows beneath it: a second box parented to
    // one of those could open behind the first and leave both unanswerable.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    QWidget* active = QApplication::activeWindow();
    // A drop-down or menu is open: the box belongs to the window it drops from.
    while (active && (active->windowType() == Qt::Popup || active->windowType() == Qt::ToolTip))
        active = active->parentWidget() ? active->parentWidget()->window() : nullptr;
    // `active` may have become null above, when a popup has no parent. For a combo box list inside
    // a dialog, the parent is the combo box and its window() is that dialog, which is what arrives
    // here.
    if (active && active->isVisible()) return active;
    if (programWindow && programWindow->window()->isVisible()) return programWindow->window();
    return nullptr;
}

// Climbs the whole parent chain, past window boundaries, so an ordinary dialog opened from a
// stay-on-top tool window counts as well. A null owner gives false.
bool staysOnTop(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return true;
    return false;
}

// A box of a stay-on-top window must stay on top too, or it opens behind the
// window that waits for it. Message boxes always do: a question hidden
// behind another program's stay-on-top window would hold this one unseen.
void keepAbove(QWidget& box, QWidget* owner, bool always) {
    // Has to happen before the dialog is shown, because changing window flags hides a visible
    // widget. The callers do it right after construction, ahead of exec().
    if (always || staysOnTop(owner)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

} // namespace

DialogButton QtDialogs::ask(DialogKind kind, const QString& title, const QString& text,
                            const std::vector<DialogButton>& buttons, DialogButton def) {
    QWidget* owner = askingWindow(parent_);
    QMessageBox box(owner);
    keepAbove(box, owner, true);
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    box.setTextFormat(Qt::PlainText); // outside text never becomes markup
    switch (kind) {
    case DialogKind::Information: box.setIcon(QMessageBox::Information); break;
    case DialogKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case DialogKind::Error: box.setIcon(QMessageBox::Critical); break;
    case DialogKind::Confirmation:
    case DialogKind::Input: box.setIcon(QMessageBox::Question); break;
    case DialogKind::File:
    case DialogKind::Font:
    case DialogKind::Print:
    case DialogKind::Folder: break;
    }
    // Remembers which DialogButton each Qt button stands for. The answer is looked up by pointer
    // because the custom "All" button has no standard code, and toQt() alone could not tell All
    // from YesToAll.
    std::vector<std::pair<QAbstractButton*, DialogButton>> made;
    for (DialogButton b : buttons) {
        if (b == DialogButton::All) {
            made.emplace_back(box.addButton(QMessageBox::tr("All"), QMessageBox::AcceptRole), b);
            continue;
        }
        const auto q = toQt(b);
        // DialogButton::None maps to NoButton and adds nothing to the box.
        if (q != QMessageBox::NoButton) made.emplace_back(box.addButton(q), b);
    }
    // With an empty list, or one holding only None, the box still gets an OK button so that the
    // operator can close it.
    if (made.empty()) made.emplace_back(box.addButton(QMessageBox::Ok), DialogButton::Ok);
    // If `def` is None or not among the buttons, nothing matches and Qt chooses the default
    // itself.
    for (auto& [w, b] : made)
        if (b == def) box.setDefaultButton(qobject_cast<QPushButton*>(w));
    box.exec();
    for (auto& [w, b] : made)
        if (box.clickedButton() == w) return b;
    // Reached when the box ended without one of its buttons being recorded as clicked. Callers can
    // therefore receive Cancel even from a box that never offered it.
    return DialogButton::Cancel;
}

std::optional<QString> QtDialogs::inputQuery(const QString& title, const QString& prompt, const QString& initial) {
    QWidget* owner = askingWindow(parent_);
    QInputDialog d(owner);
    keepAbove(d, owner, true);
    d.setWindowTitle(titleOr(title));
    d.setLabelText(prompt);
    d.setInputMode(QInputDialog::TextInput);
    d.setTextValue(initial);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.textValue();
}

namespace {

// "Text files|*.txt|Sheets|*.arp" -> {"Text files (*.txt)", "Sheets (*.arp)"}.
QStringList qtFilters(const QString& filter) {
    // Takes the parts two at a time and turns ";" into the space Qt expects between globs:
    // "Sheets|*.arp;*.txt" becomes "Sheets (*.arp *.txt)". A description left without a pattern at
    // the end is ignored.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
    return out;
}

std::optional<QString> runFileDialog(QWidget* programWindow, const FileDialogSpec& spec, bool save) {
    QWidget* owner = askingWindow(programWindow);
    QFileDialog d(owner, titleOr(spec.title), spec.folder);
    keepAbove(d, owner, false);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, while opening insists on an existing
    // file.
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = qtFilters(spec.filter);
    d.setNameFilters(filters);
    // An index outside the list is ignored, leaving Qt's own initial filter. The index counts
    // pairs, not parts: 1 means the second description and pattern.
    if (spec.filterIndex >= 0 && spec.filterIndex < filters.size()) d.selectNameFilter(filters[spec.filterIndex]);
    if (!spec.defaultSuffix.isEmpty()) d.setDefaultSuffix(spec.defaultSuffix);
    // The emptiness check also protects front() below; an accepted dialog with no selection is
    // treated as cancelled.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().front();
}

} // namespace

std::optional<QString> QtDialogs::openFile(const FileDialogSpec& spec) { return runFileDialog(parent_, spec, false); }

std::optional<QString> QtDialogs::saveFile(const FileDialogSpec& spec) { return runFileDialog(parent_, spec, true); }

std::optional<QStringList> QtDialogs::openFiles(const FileDialogSpec& spec, bool multiple) {
    // A single choice reuses runFileDialog() and wraps its path in a one-entry list, so callers
    // handle both modes alike.
    if (!multiple) {
        const auto one = runFileDialog(parent_, spec, false);
        if (!one) return std::nullopt;
        return QStringList{*one};
    }
    QWidget* owner = askingWindow(parent_);
    QFileDialog d(owner, titleOr(spec.title), spec.folder);
    keepAbove(d, owner, false);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFiles);
    const QStringList filters = qtFilters(spec.filter);
    d.setNameFilters(filters);
    if (spec.filterIndex >= 0 && spec.filterIndex < filters.size()) d.selectNameFilter(filters[spec.filterIndex]);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles();
}

std::optional<QString> QtDialogs::chooseFolder(const QString& title, const QString& folder) {
    QFileDialog d(parent_, titleOr(title), folder);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}

std::optional<QFont> QtDialogs::chooseFont(const QString& title, const QFont& initial, int minPt, int maxPt) {
    QWidget* owner = askingWindow(parent_);
    QFontDialog d(initial, owner);
    keepAbove(d, owner, false);
    d.setWindowTitle(titleOr(title));
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    QFont f = d.selectedFont();
    // pointSize() is -1 for a font sized in pixels, so such a font gets minPt. With limits 12 and
    // 36, a choice of 72 becomes 36 and a pixel-sized font becomes 12. minPt must not exceed
    // maxPt, as std::clamp requires.
    f.setPointSize(std::clamp(f.pointSize() > 0 ? f.pointSize() : minPt, minPt, maxPt));
    return f;
}

std::optional<PrintChoice> QtDialogs::print(QPrinter* printer, int minPage, int maxPage) {
    // Stands in when no printer is passed, and is declared before the dialog so that it outlives
    // it. Whatever the operator sets on it is gone on return.
    QPrinter fallback;
    QWidget* owner = askingWindow(parent_);
    QPrintDialog d(printer ? printer : &fallback, owner);
    keepAbove(d, owner, false);
    d.setMinMax(minPage, maxPage);
    // Starts the page fields at the full range, so choosing "pages" without editing them means all
    // those offered.
    d.setFromTo(minPage, maxPage);
    d.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    PrintChoice c;
    // from and to are filled in only for a page range; for every other outcome they stay 0 and
    // must not be read as page numbers.
    if (d.printRange() == QAbstractPrintDialog::PageRange) {
        c.range = PrintChoice::Range::Pages;
        c.from = d.fromPage();
        c.to = d.toPage();
    } else if (d.printRange() == QAbstractPrintDialog::Selection) {
        c.range = PrintChoice::Range::Selection;
    }
    return c;
}

bool QtDialogs::printerSetup(QPrinter* printer) {
    QPrinter fallback;
    QWidget* owner = askingWindow(parent_);
    QPageSetupDialog d(printer ? printer : &fallback, owner);
    keepAbove(d, owner, false);
    return d.exec() == QDialog::Accepted;
}

// ---- ScriptedDialogs --------------------------------------------------------

DialogButton ScriptedDialogs::ask(DialogKind kind, const QString& title, const QString& text,
                                  const std::vector<DialogButton>& buttons, DialogButton def) {
    Record r{kind, title, text, buttons, DialogButton::None, std::nullopt, false};
    // One queue serves all button boxes in the order they appear. If No is queued for a yesNo()
    // but an information box comes first, that box takes the No (answerFitted false) and yesNo()
    // falls back to its default, Yes.
    if (!answers_.empty()) {
        r.answer = answers_.front();
        answers_.pop_front();
        r.scripted = true;
        r.answerFitted = std::find(buttons.begin(), buttons.end(), r.answer) != buttons.end();
    } else if (def != DialogButton::None) {
        r.answer = def;
    } else {
        r.answer = buttons.empty() ? DialogButton::Ok : buttons.front();
    }
    records_.push_back(r);
    return r.answer;
}

std::optional<QString> ScriptedDialogs::inputQuery(const QString& title, const QString& prompt,
                                                   const QString& initial) {
    // Record is filled by position, so reordering its fields breaks these lists. The preset Cancel
    // is what remains when the queue is empty.
    return textBox({DialogKind::Input, title, prompt, {DialogButton::Ok, DialogButton::Cancel}, DialogButton::Cancel,
                    std::nullopt, false},
                   inputs_);
}

std::optional<QString> ScriptedDialogs::textBox(Record r, std::deque<std::optional<QString>>& queue) {
    if (!queue.empty()) {
        // A queued nullopt and an empty queue both return nullopt, but only the first sets
        // `scripted`, which lets a test tell a planned cancel from an unexpected dialog.
        r.input = queue.front();
        queue.pop_front();
        r.scripted = true;
        r.answer = r.input ? DialogButton::Ok : DialogButton::Cancel;
    }
    records_.push_back(r);
    return r.input;
}

std::optional<QString> ScriptedDialogs::fileDialog(const FileDialogSpec& spec) {
    return textBox({DialogKind::File, spec.title, spec.title, {DialogButton::Ok, DialogButton::Cancel},
                    DialogButton::Cancel, std::nullopt, false, true, spec},
                   files_);
}

std::optional<QString> ScriptedDialogs::openFile(const FileDialogSpec& spec) { return fileDialog(spec); }

// Shares files_ with openFile(), so queued paths must follow the order in which opens and saves
// happen.
std::optional<QString> ScriptedDialogs::saveFile(const FileDialogSpec& spec) { return fileDialog(spec); }

std::optional<QString> ScriptedDialogs::chooseFolder(const QString& title, const QString& folder) {
    FileDialogSpec spec;
    spec.title = title;
    spec.folder = folder;
    return textBox({DialogKind::Folder, title, title, {DialogButton::Ok, DialogButton::Cancel}, DialogButton::Cancel,
                    std::nullopt, false, true, spec},
                   folders_);
}

// Reads fileLists_ even for a single choice, so a path given to answerNextFile() is not used here.
// The result goes into `files`, and `input` stays empty.
std::optional<QStringList> ScriptedDialogs::openFiles(const FileDialogSpec& spec, bool multiple) {
    Record r{DialogKind::File, spec.title, spec.title, {DialogButton::Ok, DialogButton::Cancel}, DialogButton::Cancel,
             std::nullopt, false, true, spec};
    if (!fileLists_.empty()) {
        r.files = fileLists_.front();
        fileLists_.pop_front();
        r.scripted = true;
        // Two paths queued for a single-file choice are still both returned; the mismatch shows
        // only in the record.
        if (r.files && !multiple && r.files->size() > 1) r.answerFitted = false;
        r.answer = r.files ? DialogButton::Ok : DialogButton::Cancel;
    }
    records_.push_back(r);
    return r.files;
}

std::optional<QFont> ScriptedDialogs::chooseFont(const QString& title, const QFont& initial, int minPt, int maxPt) {
    Record r{DialogKind::Font, title, title, {DialogButton::Ok, DialogButton::Cancel}, DialogButton::Cancel,
             std::nullopt, false};
    std::optional<QFont> font;
    if (!fonts_.empty()) {
        font = fonts_.front();
        fonts_.pop_front();
        r.scripted = true;
        r.answer = font ? DialogButton::Ok : DialogButton::Cancel;
        // A font sized in pixels passes through unchanged, while a point size is held to the same
        // limits as in the real dialog.
        if (font && font->pointSize() > 0) font->setPointSize(std::clamp(font->pointSize(), minPt, maxPt));
    }
    records_.push_back(r);
    return font;
}

QStringList ScriptedDialogs::texts() const {
    QStringList out;
    for (const Record& r : records_) out << r.text;
    return out;
}

std::optional<PrintChoice> ScriptedDialogs::print(QPrinter*, int minPage, int maxPage) {
    Record r{DialogKind::Print, QStringLiteral("Print"), QStringLiteral("%1-%2").arg(minPage).arg(maxPage),
             {DialogButton::Ok, DialogButton::Cancel}, DialogButton::Cancel, std::nullopt, false};
    std::optional<PrintChoice> choice;
    if (!prints_.empty()) {
        choice = prints_.front();
        prints_.pop_front();
        r.scripted = true;
        r.answer = choice ? DialogButton::Ok : DialogButton::Cancel;
    }
    records_.push_back(r);
    return choice;
}

// Has no queue, so a cancelled setup cannot be scripted; the record keeps `scripted` false.
bool ScriptedDialogs::printerSetup(QPrinter*) {
    records_.push_back({DialogKind::Print, QStringLiteral("Printer Setup"), QString(),
                        {DialogButton::Ok, DialogButton::Cancel}, DialogButton::Ok, std::nullopt, false});
    return true;
}

void ScriptedDialogs::clear() {
    prints_.clear();
    answers_.clear();
    inputs_.clear();
    files_.clear();
    fileLists_.clear();
    fonts_.clear();
    records_.clear();
}

void rejectOpenDialogs() {
    // done() makes each dialog's exec() loop finish, but those loops return only after this call
    // has unwound, innermost first. Hidden dialogs are skipped because nobody is waiting on them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->done(QDialog::Rejected);
}

} // namespace zent
