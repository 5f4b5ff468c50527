/*
 * Turns received serial bytes into a bounded text screen and shows it in a read-only editor. Bytes
 * reach receive() through the port's receive tap, TerminalScreen::feed() edits the rows, and
 * render() copies the whole screen into the widget. Typed keys go out through the port and are
 * drawn here only with local echo on. The tap captures the terminal's address, so it must be
 * removed before either side goes away.
 */
#include "ComTerminal.h"

#include "ComPort.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QScrollBar>

namespace zent {

TerminalScreen::TerminalScreen(int columns, int rows)
    : columns_(columns > 0 ? columns : 80), rows_(rows > 0 ? rows : 100) {
    lines_.emplace_back();
}

void TerminalScreen::setColumns(int columns) { columns_ = columns > 0 ? columns : 80; }

void TerminalScreen::clear() {
    lines_.clear();
    lines_.emplace_back();
    row_ = col_ = 0;
    esc_ = Esc::None;
}

QStringList TerminalScreen::lines() const {
    QStringList out;
    for (const auto& l : lines_) out << l;
    return out;
}

void TerminalScreen::lineFeed() {
    ++row_;
    if (row_ >= int(lines_.size())) lines_.emplace_back();
    // Dropping the oldest row shifts the indexes down by one, so row_ moves too: with 100 rows
    // kept, row 100 becomes 99.
    while (int(lines_.size()) > rows_) {
        lines_.pop_front();
        --row_;
    }
}

// The wrap is delayed: after 80 characters in 80 columns the cursor rests at column 80 and only
// the next character moves down, so a carriage return in between leaves no blank row. Without
// wrap, the last column is overwritten.
void TerminalScreen::put(QChar c) {
    if (col_ >= columns_) {
        if (wrap_) {
            lineFeed();
            col_ = 0;
        } else {
            col_ = columns_ - 1;
        }
    }
    QString& line = lines_[size_t(row_)];
    // A line feed keeps the column, so a new row may need padding up to the cursor.
    if (line.size() < col_) line += QString(col_ - line.size(), QLatin1Char(' '));
    if (line.size() == col_) line += c;
    else line[col_] = c;
    ++col_;
}

// The escape state outlives the call, so a sequence split over two chunks is still swallowed.
void TerminalScreen::feed(const QByteArray& bytes) {
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (esc_ != Esc::None) {
            // Swallow the sequence; it is never answered.
            ++escLen_;
            if (escLen_ > 64) esc_ = Esc::None;  // runaway sequence
            else if (esc_ == Esc::Start) esc_ = b == '[' ? Esc::Csi : b == ']' ? Esc::Osc : Esc::None;
            else if (esc_ == Esc::Csi && b >= 0x40 && b <= 0x7e) esc_ = Esc::None;
            else if (esc_ == Esc::Osc && (b == 0x07 || b == 0x1b)) esc_ = Esc::None;
            continue;
        }
        switch (b) {
        case 0x1b: esc_ = Esc::Start; escLen_ = 0; break;
        case '\r':
            col_ = 0;
            if (lfAfterCr_) lineFeed();
            break;
        case '\n': lineFeed(); break;
        case '\b': if (col_ > 0) --col_; break;
        case '\t': {
            // Capped at the right edge so that put() cannot wrap inside the loop: from column 97
            // of 100 the tab ends at 100, not 104.
            const int next = std::min(columns_, (col_ / 8 + 1) * 8);
            while (col_ < next) put(QLatin1Char(' '));
            break;
        }
        default:
            if (b >= 0x20 && b != 0x7f) put(QChar(QLatin1Char(ch)));
            break;
        }
    }
}

// ---------------------------------------------------------------------------

ComTerminal::ComTerminal(QWidget* parent) : QPlainTextEdit(parent), screen_(80, 100) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

ComTerminal::~ComTerminal() { setComPort(nullptr); }

void ComTerminal::setComPort(ComPort* port) {
    if (port_ && tapId_) port_->removeReceiveTap(tapId_);
    tapId_ = 0;
    port_ = port;
    if (port_) tapId_ = port_->addReceiveTap([this](const QByteArray& b) { receive(b); });
}

void ComTerminal::receive(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    screen_.feed(bytes);
    render();
    if (onRxChar)
        for (char c : bytes) onRxChar(c);
    if (onRxString) onRxString(bytes);
}

void ComTerminal::clearScreen() {
    screen_.clear();
    render();
}

void ComTerminal::render() {
    // Rebuilding the text costs; a terminal nobody sees (the start panel once
    // START has handed over, a tab in the background) only keeps its screen.
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    ++renders_;
    setPlainText(screen_.text());
    if (auto* bar = verticalScrollBar()) bar->setValue(bar->maximum());
}

void ComTerminal::showEvent(QShowEvent* e) {
    QPlainTextEdit::showEvent(e);
    if (stale_) render();
}

void ComTerminal::keyPressEvent(QKeyEvent* e) {
    const QString text = e->text();
    // Keys that carry no text, such as the arrows, stay with the editor for scrolling and
    // selection.
    if (text.isEmpty() || !port_ || !isEnabled()) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    const QByteArray bytes = text.toLatin1();
    port_->writeStr(bytes);
    if (localEcho_) {
        screen_.feed(bytes);
        render();
    }
}

} // namespace zent
