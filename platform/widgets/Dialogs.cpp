#include "Dialogs.h"

#include <QCoreApplication>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace zent {

void Dialogs::information(const QString& title, const QString& text) {
    ask(DialogKind::Information, title, text, {DialogButton::Ok});
}

void Dialogs::warning(const QString& title, const QString& text) {
    ask(DialogKind::Warning, title, text, {DialogButton::Ok});
}

void Dialogs::error(const QString& title, const QString& text) {
    ask(DialogKind::Error, title, text, {DialogButton::Ok});
}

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

} // namespace

DialogButton QtDialogs::ask(DialogKind kind, const QString& title, const QString& text,
                            const std::vector<DialogButton>& buttons, DialogButton def) {
    QMessageBox box(parent_);
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    box.setTextFormat(Qt::PlainText); // outside text never becomes markup
    switch (kind) {
    case DialogKind::Information: box.setIcon(QMessageBox::Information); break;
    case DialogKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case DialogKind::Error: box.setIcon(QMessageBox::Critical); break;
    case DialogKind::Confirmation:
    case DialogKind::Input: box.setIcon(QMessageBox::Question); break;
    }
    std::vector<std::pair<QAbstractButton*, DialogButton>> made;
    for (DialogButton b : buttons) {
        if (b == DialogButton::All) {
            made.emplace_back(box.addButton(QMessageBox::tr("All"), QMessageBox::AcceptRole), b);
            continue;
        }
        const auto q = toQt(b);
        if (q != QMessageBox::NoButton) made.emplace_back(box.addButton(q), b);
    }
    if (made.empty()) made.emplace_back(box.addButton(QMessageBox::Ok), DialogButton::Ok);
    for (auto& [w, b] : made)
        if (b == def) box.setDefaultButton(qobject_cast<QPushButton*>(w));
    box.exec();
    for (auto& [w, b] : made)
        if (box.clickedButton() == w) return b;
    return DialogButton::Cancel;
}

std::optional<QString> QtDialogs::inputQuery(const QString& title, const QString& prompt, const QString& initial) {
    bool ok = false;
    const QString v = QInputDialog::getText(parent_, titleOr(title), prompt, QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<QFont> QtDialogs::chooseFont(const QString& title, const QFont& initial) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent_, titleOr(title));
    if (!ok) return std::nullopt;
    return f;
}

// ---- ScriptedDialogs --------------------------------------------------------

DialogButton ScriptedDialogs::ask(DialogKind kind, const QString& title, const QString& text,
                                  const std::vector<DialogButton>& buttons, DialogButton def) {
    Record r{kind, title, text, buttons, DialogButton::None, std::nullopt, false};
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
    Record r{DialogKind::Input, title, prompt, {DialogButton::Ok, DialogButton::Cancel}, DialogButton::Cancel,
             std::nullopt, false};
    if (!inputs_.empty()) {
        r.input = inputs_.front();
        inputs_.pop_front();
        r.scripted = true;
        r.answer = r.input ? DialogButton::Ok : DialogButton::Cancel;
    }
    records_.push_back(r);
    return r.input;
}

std::optional<QFont> ScriptedDialogs::chooseFont(const QString& title, const QFont& initial) {
    Record r{DialogKind::Font, title, initial.toString(), {DialogButton::Ok, DialogButton::Cancel}, DialogButton::Cancel,
             std::nullopt, false};
    std::optional<QFont> chosen;
    if (!fonts_.empty()) {
        chosen = fonts_.front();
        fonts_.pop_front();
        r.scripted = true;
        r.answer = chosen ? DialogButton::Ok : DialogButton::Cancel;
    }
    r.font = chosen;
    records_.push_back(r);
    return chosen;
}

QStringList ScriptedDialogs::texts() const {
    QStringList out;
    for (const Record& r : records_) out << r.text;
    return out;
}

void ScriptedDialogs::clear() {
    answers_.clear();
    inputs_.clear();
    fonts_.clear();
    records_.clear();
}

} // namespace zent
