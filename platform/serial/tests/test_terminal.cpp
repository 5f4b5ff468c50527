#include "ComPort.h"
#include "ComTerminal.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace zent;

namespace {

QApplication* app() {
    static int c = 1;
    static char a[] = "t";
    static char* v[] = {a, nullptr};
    // Never destroyed: tearing Qt down after the test's statics crashes at exit.
    static QApplication* x = new QApplication(c, v);
    return x;
}

TEST(TerminalScreen, CarriageReturnLineFeedBackspaceAndWrap) {
    TerminalScreen s(10, 100);
    s.feed("hello\r\nworld");
    EXPECT_EQ(s.lines(), (QStringList{"hello", "world"}));
    s.feed("\rW");  // CR alone returns to the start of the line
    EXPECT_EQ(s.lines().last(), "World");
    s.feed("\rworld\b\bLD");
    EXPECT_EQ(s.lines().last(), "worLD");
    s.feed("\r\n0123456789AB");
    EXPECT_EQ(s.lines().mid(2), (QStringList{"0123456789", "AB"}));
}

TEST(TerminalScreen, LineFeedAfterCarriageReturnOnTheStartPanel) {
    TerminalScreen s(80, 100);
    s.setLfAfterCr(true);
    s.feed("cmd:\rOK\r");
    EXPECT_EQ(s.lines(), (QStringList{"cmd:", "OK", ""}));
}

TEST(TerminalScreen, KeepsTheLastHundredRows) {
    TerminalScreen s(80, 100);
    for (int i = 0; i < 250; ++i) s.feed(QByteArray::number(i) + "\r\n");
    const QStringList l = s.lines();
    EXPECT_EQ(l.size(), 100);
    EXPECT_EQ(l.first(), "151");
    EXPECT_EQ(l[98], "249");
}

TEST(TerminalScreen, EscapeSequencesAreSwallowed) {
    TerminalScreen s(80, 100);
    s.feed("a\x1b[6nb\x1b[1;31mc\x1b]0;title\x07" "d\x1bZe");
    EXPECT_EQ(s.lines(), (QStringList{"abcde"}));
}

// A terminal on an open port over a fake line.
class ComTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(port.open());
        term.setComPort(&port);
    }
    // Bytes arrive from the radio and are handed out.
    void receive(const QByteArray& bytes) {
        fake->inject(bytes);
        port.pump();
        port.dispatch();
    }
    QApplication* application = app();  // before any widget
    FakeSerialTransport* fake = new FakeSerialTransport;
    ComPort port{std::unique_ptr<SerialTransport>(fake)};
    ComTerminal term;
};

TEST_F(ComTerminalTest, TapsSeeEveryCharacterAndStringAndNothingIsWrittenBack) {
    term.setLfAfterCr(true);
    bool radioAnswered = false;
    std::vector<QByteArray> strings;
    term.onRxChar = [&](char c) { if (c == '?') radioAnswered = true; };
    term.onRxString = [&](const QByteArray& s) { strings.push_back(s); };

    fake->clearEvents();
    receive("PS1;");
    EXPECT_FALSE(radioAnswered);
    // Device status and identity requests that a VT100 would answer.
    receive("\x1b[6n\x1b[c\x05");
    receive("MR0000abc?xyz;");  // "?" inside another answer counts too
    EXPECT_TRUE(radioAnswered);
    EXPECT_EQ(strings.size(), 3u);
    EXPECT_TRUE(fake->writes().empty());
    EXPECT_TRUE(term.screen().text().contains("PS1;"));
}

TEST_F(ComTerminalTest, AHiddenTerminalKeepsItsScreenAndShowsItWhenShown) {
    for (char c : QByteArray("FA00014195000;IF00014195000;")) receive(QByteArray(1, c));
    EXPECT_EQ(term.renderCount(), 0) << "nobody sees it";
    EXPECT_TRUE(term.toPlainText().isEmpty());
    term.show();
    EXPECT_EQ(term.renderCount(), 1);
    EXPECT_EQ(term.toPlainText(), "FA00014195000;IF00014195000;");
    receive("PC100;");
    EXPECT_EQ(term.renderCount(), 2);
    EXPECT_EQ(term.toPlainText(), "FA00014195000;IF00014195000;PC100;");
    term.hide();
    receive("PS1;");
    EXPECT_EQ(term.renderCount(), 2);
}

TEST_F(ComTerminalTest, TypedKeysGoToThePortWithLocalEcho) {
    term.setLocalEcho(true);
    QKeyEvent k(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
    QApplication::sendEvent(&term, &k);
    EXPECT_EQ(fake->written(), "c");
    EXPECT_EQ(term.screen().lines().first(), "c");
}

} // namespace
