#pragma once
// A plain-text terminal on a port: shows every received byte, keeps the last
// 100 rows, wraps long lines. Escape sequences are swallowed and never
// answered, so nothing a peer sends can make the terminal write to the port.
#include <QByteArray>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace zent {

class ComPort;

// The screen without a widget: CR, LF, backspace, tab, wrap, bounded rows.
class TerminalScreen {
public:
    explicit TerminalScreen(int columns = 80, int rows = 100);

    void setColumns(int columns);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    void setWrap(bool on) { wrap_ = on; }
    // Start-up panel style: a line feed after each carriage return.
    void setLfAfterCr(bool on) { lfAfterCr_ = on; }

    void feed(const QByteArray& bytes);
    void clear();

    QStringList lines() const;
    QString text() const { return lines().join(QLatin1Char('\n')); }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return col_; }

private:
    void put(QChar c);
    void lineFeed();

    int columns_;
    int rows_;
    bool wrap_ = true;
    bool lfAfterCr_ = false;
    std::deque<QString> lines_;
    int row_ = 0, col_ = 0;
    enum class Esc { None, Start, Csi, Osc } esc_ = Esc::None;
    int escLen_ = 0;
};

class ComTerminal : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ComTerminal(QWidget* parent = nullptr);
    ~ComTerminal() override;

    void setComPort(ComPort* port);
    ComPort* comPort() const { return port_; }

    TerminalScreen& screen() { return screen_; }
    void setColumns(int columns) { screen_.setColumns(columns); }
    void setWrap(bool on) { screen_.setWrap(on); }
    void setLfAfterCr(bool on) { screen_.setLfAfterCr(on); }
    // Typed characters are shown as well as sent.
    void setLocalEcho(bool on) { localEcho_ = on; }
    bool localEcho() const { return localEcho_; }

    // Received bytes (also what the port delivers).
    void receive(const QByteArray& bytes);
    void clearScreen();

    // Taps: each received character; each received string (one per chunk).
    std::function<void(char)> onRxChar;
    std::function<void(const QByteArray&)> onRxString;

    // How often the widget's text was rebuilt (a hidden terminal never is:
    // it catches up when shown).
    int renderCount() const { return renders_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void render();

    TerminalScreen screen_;
    ComPort* port_ = nullptr;
    int tapId_ = 0;
    bool localEcho_ = false;
    bool stale_ = false;
    int renders_ = 0;
};

} // namespace zent
