// The transmit side of the terminal, its preferences window and its
// settings file: the texts that go on the air, the TX and Tune buttons, live
// typing, the F-keys and menus, PTT around an over, and qorpsk.ini.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "PSKsetup.h"
#include "PskIni.h"
#include "PskSend.h"
#include "PskTerminalFixture.h"
#include "PskTestUtil.h"

using namespace zent;

// Texts in failure messages, with their control characters shown.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The expected texts are built from these two, so that a carriage return and a line feed can't be
// confused: the canned calls begin with CR, while "@" in a macro becomes LF.
const QString CR(QChar(13));
const QString LF(QChar(10));

// A station with an own call, an offset of 16 Hz and three macros (the
// fourth empty unless `macros` gives it); `technical` adds settings.
QByteArray stationIni(const QByteArray& call = "K1ABC", const QByteArray& macros = {},
                      const QByteArray& technical = {}) {
    // `technical` lands inside the [Technical] section and `macros` at the end of [Macros], so
    // every line handed in must bring its own "\r\n". Without it, the next section header or key
    // would run into that line.
    return "[General]\r\ncall=" + call + "\r\n[Technical]\r\noffsetst=16\r\n" + technical +
           "[Macros]\r\nMacro1=cq cq de % %@pse k~\r\nMacro1name=CQ\r\nMacro2=de %@\r\nMacro3=73 %~\r\n" + macros;
}

// Bytes of a literal, NULs included.
template <std::size_t N>
QByteArray bytes(const char (&s)[N]) {
    // The length is passed explicitly because building a QByteArray from a plain pointer would
    // stop at the first NUL. N counts the terminating NUL of the literal, hence N - 1.
    return QByteArray(s, qsizetype(N - 1));
}

// A click of the operator: toggles a toggle button, and does nothing on a
// disabled one.
void press(Button* b) { b->QAbstractButton::click(); }

// Clears the trace first, so the result holds just what `action` caused, in order. What is
// recorded later, while an over runs on, isn't in the returned copy.
QStringList traceOf(Terminal& t, const std::function<void()>& action) {
    t.trace.clear();
    action();
    return t.trace;
}

// Ends whatever over is running and waits until the terminal is receiving.
void endOver(Terminal& t) {
    // Tune is released before the abort, since its button stays down until it is pressed again.
    // The wait then needs all three: TX up, PTT released and an empty queue; otherwise the next
    // action in a test would start in the middle of the old over. A failed ASSERT here returns
    // from this helper, not from the test that called it.
    if (t.form->TuneBtn->isChecked()) press(t.form->TuneBtn);
    t.modem()->AbortTransmit();
    ASSERT_TRUE(waitFor([&] {
        return !t.form->TXBtn->isChecked() && !t.ptt->isKeyed() && t.modem()->TXCharsRemaining() == 0;
    }));
    // Delivers events still posted to this thread, so that they don't turn up in the next trace.
    QCoreApplication::processEvents();
}

// Sends the press and the release straight to the widget with a text of the caller's choosing,
// which is how Tab and Ctrl+C arrive with their control characters. sendEvent is synchronous, so
// the widget has handled both when this returns.
void sendKeyText(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &release);
}

// The operator's choice of a list entry.
void choose(ComboBox* box, int index) {
    // Setting the index in code isn't a user's choice to Qt, so `activated` is raised by hand. The
    // index is set first, so that a handler reading it finds the new entry.
    box->setItemIndex(index);
    emit box->activated(index);
}

// A file that can't be opened gives an empty array, so the checks that look for lines in it fail
// instead of crashing.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// ---- the texts --------------------------------------------------------------------------

TEST(PskSend, MacroStandInsAreReplacedOnce) {
    struct Case {
        const char* name;
        QString text, call, sent;
    };
    // The third case is why the expansion must be a single pass: with the call K1%@X, a second
    // pass over the result would take the inserted "%" for the call again and the inserted "@" for
    // a line feed.
    const Case cases[] = {
        {"call, line feed, call", "%@%", "K1ABC", "K1ABC" + LF + "K1ABC"},
        {"the tilde stays for the echo", "cq de %~", "K1ABC", "cq de K1ABC~"},
        {"a call holding % and @ goes out as it is", "de % %", "K1%@X", "de K1%@X K1%@X"},
        {"a call's tilde would end the over: dropped", "de % k", "K1~X", "de K1X k"},
        {"the own call keeps its letters' case", "de %", "k1abc", "de k1abc"},
        {"nothing to replace", "ur 599 599", "K1ABC", "ur 599 599"},
        {"empty", "", "K1ABC", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pskSend::expandMacro(c.text, c.call), c.sent) << c.name;
}

TEST(PskSend, CannedCalls) {
    struct Case {
        const char* name;
        QString theirs, mine, callStation, btu, call;
    };
    // Unlike macros, canned calls put both calls in capitals, and "~" and control characters are
    // dropped from them: "w1~aw\x01" goes out as W1AW. Empty calls leave their separating blanks,
    // so "de" is followed by one, two and three blanks, six in all, before "PSE K".
    const Case cases[] = {
        {"plain", "w1aw", "k1abc", CR + "W1AW W1AW de K1ABC K1ABC K1ABC   PSE K" + CR + "~",
         CR + "BTU  W1AW de K1ABC ~", CR + "W1AW  de K1ABC "},
        {"stand-in characters are not expanded", "w1aw", "k1%@x",
         CR + "W1AW W1AW de K1%@X K1%@X K1%@X   PSE K" + CR + "~", CR + "BTU  W1AW de K1%@X ~",
         CR + "W1AW  de K1%@X "},
        {"a captured call cannot end the over early", "w1~aw\x01", "k1~abc",
         CR + "W1AW W1AW de K1ABC K1ABC K1ABC   PSE K" + CR + "~", CR + "BTU  W1AW de K1ABC ~", CR + "W1AW  de K1ABC "},
        {"no calls", "", "", CR + "  de      PSE K" + CR + "~", CR + "BTU   de  ~", CR + "  de  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pskSend::callStationText(c.theirs, c.mine), c.callStation) << c.name;
        EXPECT_EQ(pskSend::btuText(c.theirs, c.mine), c.btu) << c.name;
        EXPECT_EQ(pskSend::callText(c.theirs, c.mine), c.call) << c.name;
    }
    // Items 0 to 4 are their own codes, item 5 (PSK63) is code 8, and an index out of range, such
    // as -1 for no selection, falls back to 0.
    const std::pair<int, int> codes[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 8}, {6, 0}};
    for (const auto& [item, code] : codes) EXPECT_EQ(pskSend::modeCode(item), code) << item;
}

// ---- every macro and canned call, as the modem is told --------------------------------

TEST(PskTransmit, EachActionQueuesItsTextInTheSelectedMode) {
    // Each action is compared with its complete list of modem operations, so an extra, missing or
    // reordered call fails as well as a wrong text. In particular, the text has to be queued
    // before StartTransmit.
    struct Action {
        const char* name;
        std::function<void(TP31Fm&)> run;
        // The operations after the transmit frequency, with %1 for the
        // queued own call as it goes into canned calls and %2 in macros.
        QStringList expected;
    };
    const QString start = QStringLiteral("StartTransmit {mode}");
    const Action actions[] = {
        {"Call Station", [](TP31Fm& f) { f.Button9->click(); },
         {"ClearTransmitBuffer", "QueueText " + CR + "W1AW W1AW de %1 %1 %1   PSE K" + CR + "~", start}},
        {"BTU", [](TP31Fm& f) { f.Button11->click(); }, {"QueueText " + CR + "BTU  W1AW de %1 ~", start}},
        {"Call", [](TP31Fm& f) { f.Button12->click(); },
         {"ClearTransmitBuffer", "QueueText " + CR + "W1AW  de %1 ", "QueueText ", start}},
        {"M1 sends the transmit window and a CR", [](TP31Fm& f) { f.MacroButtons[0]->click(); },
         {"QueueText cq cq de %2 %2" + LF + "pse k~" + CR, start}},
        {"M2", [](TP31Fm& f) { f.MacroButtons[1]->click(); }, {"QueueText de %2" + LF, start}},
        {"M3", [](TP31Fm& f) { f.MacroButtons[2]->click(); }, {"QueueText 73 %2~", start}},
        {"M4, empty, ends at once", [](TP31Fm& f) { f.MacroButtons[3]->click(); },
         {"QueueText ", start, "EndTransmit"}},
        {"type-ahead", [](TP31Fm& f) { f.Button20->click(); },
         {"ClearTransmitBuffer", "QueueText rig is 5 w" + LF + "ant dipole", start}},
    };
    // The second station shows the two treatments of one call: "k1%@~q" becomes K1%@Q in canned
    // calls and k1%@q in macros. Both lose the "~", which would otherwise end the over in the
    // middle of the call.
    struct Station {
        QByteArray call;
        QString inCalls, inMacros;
    };
    for (const Station& st : {Station{"K1ABC", "K1ABC", "K1ABC"}, Station{"k1%@~q", "K1%@Q", "k1%@q"}})
        for (bool net : {true, false})
            for (int mode : {0, 5}) {
                // Every combination of station, NET and mode gets a fresh terminal: 2 x 2 x 2 = 8
                // terminals with 8 actions each. The actions share one terminal, so each over has
                // to be ended before the next starts.
                Terminal t(stationIni(st.call));
                t.form->Edit3->setText("w1aw");
                t.form->Memo3->setPlainText("rig is 5 w\nant dipole");
                t.form->NetBox->setChecked(net);
                t.form->RadioGroup4->setItemIndex(mode);
                t.modem()->setChannelRxFrequency(0, 1000);
                // The signal is raised by hand so that the form hears of the 1000 Hz receive
                // frequency without any audio having to arrive.
                emit t.modem()->OnDataRdy(1000, 0);
                for (const Action& a : actions) {
                    SCOPED_TRACE(testing::Message() << a.name << ", call " << st.call.data() << ", NET " << net
                                                    << ", mode item " << mode);
                    // With NET checked the modem is given the offset alone, 16; unchecked it is
                    // given the receive frequency plus the offset, 1000 + 16 = 1016.
                    QStringList expected{QStringLiteral("TXFrequency %1").arg(net ? 16 : 1016)};
                    // The placeholders are filled one after another. That works with the odd call
                    // too, because K1%@Q contains neither "%1" nor "%2" for a later replacement to
                    // hit.
                    for (const QString& e : a.expected)
                        expected << QString(e)
                                        .replace("{mode}", QString::number(mode == 5 ? 8 : 0))
                                        .replace("%1", st.inCalls)
                                        .replace("%2", st.inMacros);
                    EXPECT_EQ(traceOf(t, [&] { a.run(*t.form); }), expected);
                    EXPECT_TRUE(t.form->TXBtn->isChecked());
                    EXPECT_FALSE(t.form->TuneBtn->isEnabled());
                    endOver(t);
                }
            }
}

TEST(PskTransmit, TransmitWindowAfterEachAction) {
    // The window is checked straight after the click, with no waiting, so these are the changes
    // the click itself makes and not the echo of what was sent.
    Terminal t(stationIni());
    t.form->MacroButtons[1]->click();
    EXPECT_EQ(t.form->Memo2->toPlainText(), "de K1ABC\n");  // the expanded macro, shown
    endOver(t);
    t.form->MacroButtons[2]->click();
    EXPECT_EQ(t.form->Memo2->toPlainText(), "");  // M3 clears it
    endOver(t);
    t.form->Memo2->setPlainText("typed");
    t.form->Button11->click();  // BTU clears it
    EXPECT_EQ(t.form->Memo2->toPlainText(), "");
    endOver(t);
}

// ---- the TX and Tune buttons ---------------------------------------------------------------

TEST(PskTransmit, TxButtonBothWaysInEveryMode) {
    Terminal t(stationIni());
    const int codes[] = {0, 1, 2, 3, 4, 8};
    const char* panels[] = {"BPSK", "QPSK usb", "QPSK lsb", "TUNE", "Tune / CW Id", "PSK63"};
    // Item 0 comes last, so that selecting it is a real change from item 5 and leaves the terminal
    // in mode 0.
    for (int i : {1, 2, 3, 4, 5, 0}) {
        SCOPED_TRACE(i);
        t.form->RadioGroup4->setItemIndex(i);
        EXPECT_EQ(t.panel(5), panels[i]);
        // Codes 3 and 4 can be sent but not received. For the others, both receive channels must
        // follow the selected mode.
        if (codes[i] != 3 && codes[i] != 4) {  // the tune codes leave the receive mode alone
            EXPECT_EQ(t.modem()->ChannelRxMode(0), codes[i]);
            EXPECT_EQ(t.modem()->ChannelRxMode(1), codes[i]);
        }
        EXPECT_EQ(traceOf(t, [&] { press(t.form->TXBtn); }),
                  (QStringList{"TXFrequency 16", QStringLiteral("StartTransmit %1").arg(codes[i])}));
        EXPECT_TRUE(t.form->TXBtn->isChecked());
        EXPECT_FALSE(t.form->TuneBtn->isEnabled());
        EXPECT_EQ(t.form->TXBtn->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
        // Released with nothing left to send: the over ends normally.
        EXPECT_EQ(traceOf(t, [&] { press(t.form->TXBtn); }), QStringList{"EndTransmit"});
        EXPECT_TRUE(t.form->TuneBtn->isEnabled());
        EXPECT_NE(t.form->TXBtn->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
        endOver(t);
    }
    // Released with text still waiting: aborted and the rest thrown away.
    t.form->RadioGroup4->setItemIndex(0);
    press(t.form->TXBtn);
    // The text is put into the modem's queue directly, while the window gets a text of its own, so
    // that both can be seen to be emptied by the release.
    t.modem()->QueueText("a long message that is still waiting to go out");
    t.form->Memo2->setPlainText("a long message");
    EXPECT_EQ(traceOf(t, [&] { press(t.form->TXBtn); }), (QStringList{"AbortTransmit", "ClearTransmitBuffer"}));
    // The operator hears how much of the text did not go.
    EXPECT_TRUE(t.panel(0).startsWith("Abort Xmit: ")) << t.panel(0).toStdString();
    EXPECT_TRUE(t.panel(0).endsWith(" characters not sent")) << t.panel(0).toStdString();
    EXPECT_EQ(t.form->Memo2->toPlainText(), "");
    EXPECT_EQ(t.modem()->TXCharsRemaining(), 0);
}

// Tune borrows code 4 for as long as its button is down, whatever mode is selected, and the
// selection on the form must look untouched both during and after it.
TEST(PskTransmit, TuneSendsTheCarrierAndIdAndExcludesTx) {
    Terminal t(stationIni());
    for (int item : {0, 3}) {
        SCOPED_TRACE(item);
        t.form->RadioGroup4->setItemIndex(item);
        EXPECT_EQ(traceOf(t, [&] { press(t.form->TuneBtn); }), (QStringList{"TXFrequency 16", "StartTransmit 4"}));
        EXPECT_EQ(t.form->RadioGroup4->itemIndex(), item);  // the mode comes back, the carrier stays
        EXPECT_FALSE(t.form->TXBtn->isEnabled());
        QCoreApplication::processEvents();
        // Nothing is queued for a tune, so an empty queue together with status 1 shows that the
        // modem started on the carrier alone.
        EXPECT_TRUE(t.modem()->TXCharsRemaining() == 0 && t.statuses.contains(1));
        // While tuning, TX, F2, the macros and the calls start nothing.
        const QStringList none = traceOf(t, [&] {
            press(t.form->TXBtn);
            t.form->ToggleXmt1->trigger();
            t.form->MacroButtons[0]->click();
            t.form->Button9->click();
        });
        EXPECT_TRUE(none.isEmpty()) << none.join('|').toStdString();
        // A disabled button ignores the click, but the menu entry, the macro and the canned call
        // come in by other ways and could still have pressed TX, so its state is checked after all
        // four.
        EXPECT_FALSE(t.form->TXBtn->isChecked());
        // A second click ends it (the CW identification follows in the modem).
        EXPECT_TRUE(traceOf(t, [&] { press(t.form->TuneBtn); }).contains("EndTransmit"));
        EXPECT_TRUE(t.form->TXBtn->isEnabled());
        EXPECT_EQ(t.form->RadioGroup4->itemIndex(), item);
        endOver(t);
    }
    // PSK63 keeps its mode: the frequency is set, nothing is started.
    t.form->RadioGroup4->setItemIndex(5);
    // In PSK63 the Tune button still goes down and locks TX, although no StartTransmit follows.
    // The next press has to unlock TX even though there is no over to end.
    EXPECT_EQ(traceOf(t, [&] { press(t.form->TuneBtn); }), QStringList{"TXFrequency 16"});
    EXPECT_FALSE(t.form->TXBtn->isEnabled());
    press(t.form->TuneBtn);
    EXPECT_TRUE(t.form->TXBtn->isEnabled());
}

// One offset rule: "Freq. Offset" checked gives the settings' offset as a
// number (0 when it is not one) for the label and every over; unchecked, 0.
TEST(PskTransmit, OffsetRule) {
    struct Case {
        QByteArray offsetst;
        bool checked;
        int hz;
    };
    // "abc" and "0" both come to 0 Hz but differ on the form: the check box is hidden just for the
    // literal "0", and "abc" leaves it visible.
    const Case cases[] = {{"16", true, 16}, {"16", false, 0}, {"25", true, 25}, {"-30", true, -30},
                          {"abc", true, 0}, {"0", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsetst.data());
        Terminal t("[Technical]\r\noffsetst=" + c.offsetst + "\r\n");
        EXPECT_EQ(t.form->CheckBox3->isHidden(), c.offsetst == "0");
        t.form->CheckBox3->setChecked(c.checked);
        EXPECT_EQ(t.form->Label18->text(), QStringLiteral("%1 hertz").arg(c.hz));
        t.modem()->setChannelRxFrequency(0, 1500);
        emit t.modem()->OnDataRdy(1500, 0);
        for (bool net : {true, false}) {
            t.form->NetBox->setChecked(net);
            // For the offset -30 this gives -30 with NET and 1500 - 30 = 1470 without it.
            const int expected = (net ? 0 : 1500) + c.hz;
            // value(0) gives an empty string when nothing was recorded, so a click without effect
            // is reported as a mismatch and not as an index out of range.
            EXPECT_EQ(traceOf(t, [&] { press(t.form->TXBtn); }).value(0), QStringLiteral("TXFrequency %1").arg(expected));
            // TX must be up again before Tune is tried, since Tune is disabled while TX is down.
            press(t.form->TXBtn);
            EXPECT_EQ(traceOf(t, [&] { press(t.form->TuneBtn); }).value(0), QStringLiteral("TXFrequency %1").arg(expected));
            endOver(t);
        }
    }
}

// ---- typing --------------------------------------------------------------------------------

TEST(PskTransmit, EachKeyReachesTheQueueAtOnce) {
    Terminal t(stationIni());
    Memo* memo = t.form->Memo2;
    t.form->show();
    // The test keys go to the transmit window as they would from the keyboard, so the form is
    // shown and the window given the focus first.
    memo->setFocus();
    t.trace.clear();
    QTest::keyClicks(memo, "cq");
    // 99 and 113 are the character codes of "c" and "q". Ordinary characters carry the flag false;
    // the two control keys below are passed as small codes with the flag true.
    EXPECT_EQ(t.trace, (QStringList{"SendKey 99 false", "SendKey 113 false"}));
    EXPECT_EQ(t.modem()->TXCharsRemaining(), 2);  // queued when the key event returned
    QTest::keyClick(memo, Qt::Key_Backspace);
    // The backspace works on both sides at once: the queue goes from two characters to one and the
    // window from "cq" to "c". If just one of them changed, the operator would see something other
    // than what goes out.
    EXPECT_EQ(t.modem()->TXCharsRemaining(), 1);  // a character not yet sent is taken back
    EXPECT_EQ(memo->toPlainText(), "c");
    t.trace.clear();
    sendKeyText(memo, Qt::Key_Tab, Qt::NoModifier, "\t");
    sendKeyText(memo, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    // The code passed on isn't the character typed: Tab, character 9, arrives as 2, and Ctrl+C,
    // character 3, as 1.
    EXPECT_EQ(t.trace, (QStringList{"SendKey 2 true", "SendKey 1 true"}));
    // Queue and window still hold the "c" and the control codes. Both are emptied, or they would
    // go out ahead of "de k1abc" and spoil the comparison with the echo.
    t.modem()->ClearTransmitBuffer();
    memo->clear();

    // During an over, what is typed goes out and comes back as the echo.
    press(t.form->TXBtn);
    // The focus is set again because the TX button was worked in between.
    memo->setFocus();
    QTest::keyClicks(memo, "de k1abc");
    ASSERT_TRUE(waitFor([&] { return t.form->Memo1->toPlainText() == "de k1abc"; }))
        << t.form->Memo1->toPlainText().toStdString();
    EXPECT_EQ(memo->toPlainText(), "de k1abc");
    press(t.form->TXBtn);
    endOver(t);
}

// ---- keys and menus ---------------------------------------------------------------------------

TEST(PskTransmit, FunctionKeysAndMenus) {
    Terminal t(stationIni());
    EXPECT_EQ(t.form->ToggleXmt1->shortcut(), QKeySequence(Qt::Key_F2));
    // Qt numbers its function keys consecutively, so i = 0 to 7 gives F3 to F10.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t.form->SendKeys1[i]->shortcut(), QKeySequence(Qt::Key_F3 + i)) << i;

    // F3..F10 run what their buttons run.
    const QString firstQueued[] = {"QueueText " + CR + "STATION STATION de", "QueueText " + CR + "BTU  STATION de",
                                   "QueueText " + CR + "STATION  de",        "QueueText cq cq de K1ABC",
                                   "QueueText de K1ABC",                    "QueueText 73 K1ABC",
                                   "QueueText ",                            "QueueText typed ahead"};
    // No call has been entered for the other station here, which is why the expected canned texts
    // say STATION in its place.
    t.form->Memo3->setPlainText("typed ahead");
    for (int i = 0; i < 8; ++i) {
        const QStringList trace = traceOf(t, [&] { t.form->SendKeys1[i]->trigger(); });
        // Some actions clear the buffer, and the frequency is set first, so the queued text isn't
        // at a fixed place in the trace. The first QueueText line is looked up instead.
        const auto queued = std::find_if(trace.begin(), trace.end(), [](const QString& l) { return l.startsWith("QueueText"); });
        // This has to be an ASSERT: the iterator is dereferenced on the next line.
        ASSERT_NE(queued, trace.end()) << i;
        EXPECT_TRUE(queued->startsWith(firstQueued[i])) << i << ": " << queued->toStdString();
        endOver(t);
    }

    // F2 presses and releases TX, by the key itself too.
    t.form->show();
    // Qt fires a window's shortcuts only while that window is active, so without this the F2 key
    // press below could go unheard.
    QApplication::setActiveWindow(t.form.get());
    t.form->ToggleXmt1->trigger();
    EXPECT_TRUE(t.form->TXBtn->isChecked());
    QTest::keyClick(t.form.get(), Qt::Key_F2);
    EXPECT_FALSE(t.form->TXBtn->isChecked());

    // The two menu entries are separate halves: one stops the modem and leaves the buffer, the
    // other empties the buffer and doesn't touch the over.
    EXPECT_EQ(traceOf(t, [&] { t.form->AbortXmit1->trigger(); }), QStringList{"AbortTransmit"});
    EXPECT_EQ(traceOf(t, [&] { t.form->AbortMessage1->trigger(); }), QStringList{"ClearTransmitBuffer"});
    t.form->Button18->click();
    EXPECT_EQ(t.form->Memo3->toPlainText(), "");

    // "abort" mid-over: the modem stops and the terminal is receiving again.
    t.form->MacroButtons[0]->click();
    ASSERT_TRUE(waitFor([&] { return t.ptt->snapshot().isEmpty() || t.statuses.contains(1); }));
    t.form->Button10->click();
    // The button comes up as a consequence of the modem's stopping, not within the click, so the
    // test waits for it.
    EXPECT_TRUE(waitFor([&] { return !t.form->TXBtn->isChecked(); }));
    EXPECT_EQ(t.modem()->TXCharsRemaining(), 0);
}

// Each error is raised twice, once with TX down and once with Tune down, and each time the pressed
// button must come up and the other one be enabled again. Otherwise the form would show an over
// that the modem has given up.
TEST(PskTransmit, ModemErrorsBringTheButtonsUp) {
    Terminal t(stationIni());
    for (int error : {10, 12, 13}) {
        SCOPED_TRACE(error);
        press(t.form->TXBtn);
        emit t.modem()->OnStatusChange(error, 0);
        EXPECT_FALSE(t.form->TXBtn->isChecked());
        EXPECT_TRUE(t.form->TuneBtn->isEnabled());
        press(t.form->TuneBtn);
        emit t.modem()->OnStatusChange(0, 0);  // the error is news again
        emit t.modem()->OnStatusChange(error, 0);
        EXPECT_FALSE(t.form->TuneBtn->isChecked());
        EXPECT_TRUE(t.form->TXBtn->isEnabled());
        // Status 0 is reported between errors because a status repeated without a change isn't
        // announced again; without it the dialog count below would be short.
        emit t.modem()->OnStatusChange(0, 0);
        endOver(t);
    }
    // Three error codes, each met once under TX and once under Tune, make six dialogs.
    EXPECT_EQ(t.dialogs.records().size(), 6u);
}

// ---- through the real modem ---------------------------------------------------------------------

TEST(PskTransmit, MacroOverDecodesBackAndEndsAtItsTilde) {
    Terminal t(stationIni("K1ABC", "Macro4=cq cq de %@pse k~\r\n"));
    // Without the offset the signal lies at exactly 1000 Hz, the frequency at which the second
    // terminal is told to listen.
    t.form->CheckBox3->setChecked(false);
    t.modem()->setChannelRxFrequency(0, 1000);
    t.form->MacroButtons[3]->click();
    EXPECT_TRUE(t.form->TXBtn->isChecked());
    // The over ends by itself when "~" comes back on the echo channel.
    ASSERT_TRUE(waitFor([&] { return !t.form->TXBtn->isChecked(); }));
    // The button comes up at the echo of "~", before the transmitter has finished. Waiting for
    // status 0 makes sure that the recorded audio is complete before it is played to the other
    // terminal. The isEmpty test guards last(), which must not be called on an empty list.
    ASSERT_TRUE(waitFor([&] { return !t.statuses.isEmpty() && t.statuses.last() == 0; }));
    // "@" has become a line break and "~" isn't shown.
    EXPECT_EQ(t.form->Memo1->toPlainText(), "cq cq de K1ABC\npse k");

    Terminal other;
    other.modem()->displayClicked(1000, true);
    // The receive frequency is set asynchronously and the audio object exists only once the modem
    // has opened it, so both are awaited before feed().
    ASSERT_TRUE(waitFor([&] { return other.modem()->ChannelRxFrequency(0) == 1000 && other.audio; }));
    // Plays the audio written by the first terminal into a second, independent one. The echo alone
    // would not show that another station can read the signal.
    other.audio->feed(t.audio->written());
    EXPECT_TRUE(waitFor([&] { return other.form->Memo1->toPlainText() == "cq cq de K1ABC\npse k"; }))
        << other.form->Memo1->toPlainText().toStdString();
}

TEST(PskTransmit, LineEndAfterTheTildeGoesOutBeforeTheOverEnds) {
    // M1 sends the transmit window's text and a carriage return after the
    // macro's "~": the other station's answer must start on a new line.
    Terminal t(stationIni("K1ABC", {}, {}).replace("Macro1=cq cq de % %@pse k~", "Macro1=de %~"));
    t.form->CheckBox3->setChecked(false);
    t.modem()->setChannelRxFrequency(0, 1000);
    t.form->MacroButtons[0]->click();
    ASSERT_TRUE(waitFor([&] { return !t.form->TXBtn->isChecked(); }));
    ASSERT_TRUE(waitFor([&] { return !t.statuses.isEmpty() && t.statuses.last() == 0; }));
    EXPECT_EQ(t.form->Memo1->toPlainText(), "de K1ABC\n");
    // Releasing TX with text waiting normally aborts and reports what was not sent. The end caused
    // by "~" must not go that way, or the CR would be thrown away.
    EXPECT_FALSE(t.panel(0).startsWith("Abort Xmit"));

    Terminal other;
    other.modem()->displayClicked(1000, true);
    ASSERT_TRUE(waitFor([&] { return other.modem()->ChannelRxFrequency(0) == 1000 && other.audio; }));
    other.audio->feed(t.audio->written());
    EXPECT_TRUE(waitFor([&] { return other.form->Memo1->toPlainText() == "de K1ABC\n"; }))
        << other.form->Memo1->toPlainText().toStdString();
}

TEST(PskTransmit, CaptionSaysWhileTheTransmitterIsOn) {
    // "Send TA Msg." leaves the transmitter keyed, sending idle, until TX or F2.
    Terminal t(stationIni());
    const QString receiving = t.form->windowTitle();
    EXPECT_FALSE(receiving.contains("TRANSMITTING"));
    // There is no "~" in the text, so nothing in it ends the over.
    t.form->Memo3->setPlainText("hi");
    t.form->Button20->click();
    ASSERT_TRUE(waitFor([&] { return t.form->windowTitle().contains("TRANSMITTING"); }));
    ASSERT_TRUE(waitFor([&] { return t.modem()->TXCharsRemaining() == 0; }));
    // Gives a late event the chance to bring the button up before it is checked; without this the
    // next two checks could pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.form->TXBtn->isChecked());
    EXPECT_TRUE(t.form->windowTitle().contains("TRANSMITTING"));  // idle, still keyed
    t.form->ToggleXmt1->trigger();
    EXPECT_TRUE(waitFor([&] { return !t.statuses.isEmpty() && t.statuses.last() == 0; }));
    EXPECT_EQ(t.form->windowTitle(), receiving);
}

TEST(PskTransmit, TimeLimitIsASettingAndIsSaidWhenItEndsTheOver) {
    struct Case {
        QByteArray technical;
        int seconds;
    };
    // The setting is in minutes and the modem's limit in seconds: 3 becomes 180. A missing value,
    // 0, one that is far too large and one that isn't a number all give the default of 10 minutes,
    // 600 seconds.
    const Case cases[] = {{{}, 600}, {"TXLimit=3\r\n", 180}, {"TXLimit=0\r\n", 600},
                          {"TXLimit=9999\r\n", 600}, {"TXLimit=ten\r\n", 600}};
    for (const Case& c : cases) {
        Terminal t(stationIni("K1ABC", {}, c.technical));
        EXPECT_EQ(t.modem()->TxTimeLimit(), c.seconds) << c.technical.toStdString();
        EXPECT_EQ(t.form->PSKpref->TxLimitEdit->value(), c.seconds / 60) << c.technical.toStdString();
    }
    Terminal t(stationIni());
    t.form->PSKpref->TxLimitEdit->setValue(25);
    t.form->PSKpref->SaveButton->click();
    EXPECT_EQ(t.modem()->TxTimeLimit(), 25 * 60);
    // 25 minutes must reach the modem as 1500 seconds at once, and the file as the plain number of
    // minutes.
    EXPECT_TRUE(readAll(t.iniPath()).contains("TXLimit=25\r\n"));

    // At the limit the over ends, the button comes up and the operator is told.
    t.modem()->setTxTimeLimit(1);
    t.form->Memo3->setPlainText("a long text typed ahead");
    t.form->Button20->click();
    // First makes sure that the over has really begun; a released PTT proves nothing if it was
    // never keyed.
    ASSERT_TRUE(waitFor([&] { return t.ptt->isKeyed() || t.statuses.contains(1); }));
    // 13 is the status that reports the time limit. The text contains no "~", so the over can't
    // have ended by itself.
    ASSERT_TRUE(waitFor([&] { return t.statuses.contains(13) && !t.form->TXBtn->isChecked(); }));
    EXPECT_TRUE(waitFor([&] { return !t.ptt->isKeyed() && t.statuses.last() == 0; }));
    ASSERT_NE(t.dialogs.last(), nullptr);
    EXPECT_EQ(t.dialogs.last()->text, "The transmit time limit of 1 second was reached: the transmitter was released.");
    EXPECT_FALSE(t.form->windowTitle().contains("TRANSMITTING"));
}

TEST(PskTransmit, PttRaisedBeforeTheAudioAndReleasedAfterItDrained) {
    Terminal t(stationIni("K1ABC", "Macro4=hi~\r\n", "PTTCOM=2\r\nPTTMODE=ON\r\n"), true, {}, 40);
    // COM ports are counted from 1 and the devices from 0, so PTTCOM=2 opens /dev/ttyS1.
    EXPECT_EQ(t.pttDevices, QStringList{"/dev/ttyS1"});
    t.form->MacroButtons[3]->click();
    ASSERT_TRUE(waitFor([&] { return !t.form->TXBtn->isChecked() && !t.statuses.isEmpty() && t.statuses.last() == 0; }));
    // The order is the point. The line is released right after opening, so that starting the
    // program doesn't key the radio; it is keyed before the first audio and released only after
    // the last has drained, or the beginning or end of the over would be cut off.
    EXPECT_EQ(t.ptt->snapshot(), (QStringList{"open", "unkey", "key", "audio", "drained", "unkey"}));
}

TEST(PskTransmit, ClosingTheWindowMidOverReleasesPtt) {
    Terminal t(stationIni("K1ABC", {}, "PTTCOM=2\r\nPTTMODE=ON\r\n"));
    t.form->MacroButtons[0]->click();
    ASSERT_TRUE(waitFor([&] { return t.ptt->isKeyed(); }));
    t.form->close();
    // Checked without waiting: PTT must already be released when close() returns, because the
    // program may be gone before another event is handled.
    EXPECT_FALSE(t.ptt->isKeyed());
    EXPECT_EQ(t.ptt->snapshot().last(), "unkey");
}

// PTT follows the settings at start and each change, and never keys the
// radio's CAT port.
TEST(PskTransmit, PttNeverOnTheCatPort) {
    struct Case {
        const char* name;
        QByteArray zent2;  // null: no zent2.ini (ZENT2 then uses COM1)
        QByteArray pttcom;
        QStringList opened;
    };
    // The ports are compared by device, not by the way they are written: "/dev/ttyS4" in zent2.ini
    // is the same port as PTTCOM=5. That case also has its section and key in small letters.
    const Case cases[] = {
        {"CAT on COM3, PTT on COM3", "[ComPort]\r\nPort=COM3\r\nBaudRate=57600\r\n", "3", {}},
        {"CAT on COM3, PTT on COM2", "[ComPort]\r\nPort=COM3\r\n", "2", {"/dev/ttyS1"}},
        {"no zent2.ini, PTT on COM1", QByteArray(), "1", {}},
        {"no zent2.ini, PTT on COM4", QByteArray(), "4", {"/dev/ttyS3"}},
        {"CAT named by its device", "[comport]\r\nport = /dev/ttyS4\r\n", "5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t("[Technical]\r\nPTTCOM=" + c.pttcom + "\r\nPTTMODE=ON\r\n", true, c.zent2);
        EXPECT_EQ(t.pttDevices, c.opened);
        QCoreApplication::processEvents();
        // A refused port is reported in exactly one dialog, and a port that was opened in none.
        EXPECT_EQ(t.dialogs.records().size(), c.opened.isEmpty() ? 1u : 0u);
        // Choosing the CAT port in the preferences is refused as well.
        if (!c.opened.isEmpty()) continue;
        t.pttDevices.clear();
        // The list's index is the COM number, with item 0 for no port, so the number from the file
        // can be used as it is.
        choose(t.form->PSKpref->ComboBox1, c.pttcom.toInt());
        EXPECT_TRUE(t.pttDevices.isEmpty());
    }
    // "Use PTT" alone reaches the modem too.
    Terminal t("[Technical]\r\nPTTCOM=2\r\nPTTMODE=OFF\r\n");
    EXPECT_TRUE(t.pttDevices.isEmpty());
    // The port number is passed on even while PTT is off. That is what lets the check box alone
    // open /dev/ttyS1 below.
    EXPECT_TRUE(t.trace.contains("SetPttPort 2 false"));
    t.form->PSKpref->CheckBox1->setChecked(true);
    EXPECT_EQ(t.pttDevices, QStringList{"/dev/ttyS1"});
}

// ---- the settings file --------------------------------------------------------------------------

TEST(PskSettingsFile, RoundTripKeepsEveryCharacter) {
    QTemporaryDir dir;
    const QString path = dir.filePath("qorpsk.ini");
    PskIni s;
    s.call = "K1ABC";
    s.offsetst = "16";
    s.color = 4;
    s.pttCom = 3;
    s.pttMode = "ON";
    // These values would suffer in a careless INI reader: blanks at both ends, a semicolon that
    // could start a comment, a second "=", and quotes that belong to the text.
    s.macro = {"@cq de % %@~", "  blanks at both ends  ", "a,b;c = d", "\"quoted\""};
    s.macroName = {"CQ", " QRZ ", "5;9", ""};
    ASSERT_TRUE(s.write(path));
    const PskIni r = PskIni::read(path);
    EXPECT_EQ(r.call, s.call);
    EXPECT_EQ(r.offsetst, s.offsetst);
    EXPECT_EQ(r.color, 4);
    EXPECT_EQ(r.pttCom, 3);
    EXPECT_TRUE(r.usePtt());
    EXPECT_EQ(r.macro, s.macro);
    EXPECT_EQ(r.macroName, s.macroName);
    EXPECT_TRUE(r.damaged.isEmpty());
    const QByteArray raw = readAll(path);
    // A value with blanks at its ends is written in quotes to keep them. A text that has quotes
    // itself gets a second pair, because reading strips one pair: ""quoted"" comes back as
    // "quoted".
    for (const char* line : {"[General]\r\ncall=K1ABC\r\n", "color=4\r\n", "PTTCOM=3\r\n", "PTTMODE=ON\r\n",
                             "Macro2=\"  blanks at both ends  \"\r\n", "Macro4=\"\"quoted\"\"\r\n", "Macro4name=\r\n"})
        EXPECT_TRUE(raw.contains(line)) << line;
}

TEST(PskSettingsFile, HandWrittenWindowsFileReadsTheSame) {
    QTemporaryDir dir;
    const QString path = dir.filePath("qorpsk.ini");
    // Section and key names are written in mixed case, blanks stand around "=" and after the call,
    // and one macro uses single quotes. Outer blanks are dropped unless quotes protect them, so '
    // hi ' keeps its two.
    Terminal::write(path, "; my station\r\n[general]\r\nCALL = K1ABC \r\n\r\n[TECHNICAL]\r\nOffsetSt=16\r\nColor= 2\r\n"
                          "pttcom=3\r\npttmode=ON\r\n[Macros]\r\nmacro1=cq de % %@~\r\nMACRO1NAME=CQ\r\n"
                          "Macro2=' hi '\r\nMacro3=tnx, 73; gl\r\n");
    PskIni r = PskIni::read(path);
    EXPECT_EQ(r.call, "K1ABC");
    EXPECT_EQ(r.offsetst, "16");
    EXPECT_EQ(r.color, 2);
    EXPECT_EQ(r.pttCom, 3);
    EXPECT_TRUE(r.usePtt());
    EXPECT_EQ(r.macro[0], "cq de % %@~");
    EXPECT_EQ(r.macroName[0], "CQ");
    EXPECT_EQ(r.macro[1], " hi ");
    EXPECT_EQ(r.macro[2], "tnx, 73; gl");
    // Written back, it keeps its comment and reads the same again.
    ASSERT_TRUE(r.write(path));
    // Writing over an existing file must keep the lines that aren't settings, such as the
    // operator's comment at the top.
    EXPECT_TRUE(readAll(path).startsWith("; my station\r\n"));
    const PskIni again = PskIni::read(path);
    EXPECT_EQ(again.macro, r.macro);
    EXPECT_EQ(again.call, r.call);
}

TEST(PskSettingsFile, WhatCannotBeReadGivesDefaults) {
    struct Case {
        const char* name;
        QByteArray ini;  // null: no file
        int color, pttCom;
        QString call, macro1;
        QStringList damaged;
    };
    const QByteArray huge(200000, 'x');
    // A port number out of range gives -1, which stays distinct from 0, the result for a missing
    // value or one that isn't a number. A damaged text is dropped whole and its key listed: "K1"
    // followed by a NUL doesn't become the call K1. Junk that has no key in it lists nothing.
    const Case cases[] = {
        {"no file", QByteArray(), 3, 0, "", "", {}},
        {"PTTCOM 3", "[Technical]\r\nPTTCOM=3\r\n", 3, 3, "", "", {}},
        {"PTTCOM 9", "[Technical]\r\nPTTCOM=9\r\ncolor=4\r\n", 4, -1, "", "", {}},
        {"PTTCOM -1", "[Technical]\r\nPTTCOM=-1\r\n", 3, -1, "", "", {}},
        {"not numbers", "[Technical]\r\nPTTCOM=x\r\ncolor=blue\r\n", 3, 0, "", "", {}},
        {"binary", bytes("[General]\r\ncall=K1\0\x01\xff\r\n[Macros]\r\nMacro1=\x02\x03"), 3, 0, "", "",
         {"call", "Macro1"}},
        {"huge line", "[Macros]\r\nMacro1=" + huge + "\r\nMacro2=fine\r\n", 3, 0, "", "", {"Macro1"}},
        {"huge junk without lines", huge, 3, 0, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("qorpsk.ini");
        // isNull tells "no file" from an empty one, so a null array leaves the path without a
        // file.
        if (!c.ini.isNull()) Terminal::write(path, c.ini);
        const PskIni r = PskIni::read(path);
        EXPECT_EQ(r.color, c.color);
        EXPECT_EQ(r.pttCom, c.pttCom);
        EXPECT_FALSE(r.usePtt());
        EXPECT_EQ(r.call, c.call);
        EXPECT_EQ(r.macro[0], c.macro1);
        EXPECT_EQ(r.damaged, c.damaged);
        EXPECT_EQ(r.offsetst, "0");
        // Saving over a damaged file writes a sound one.
        ASSERT_TRUE(r.write(path));
        const QByteArray raw = readAll(path);
        EXPECT_FALSE(raw.contains('\0'));
        // Writing keeps foreign lines, so this bound makes sure that the 200000 characters of junk
        // aren't carried over with them.
        EXPECT_LT(raw.size(), 1000);
        EXPECT_TRUE(PskIni::read(path).damaged.isEmpty());
    }
}

// ---- the preferences window ------------------------------------------------------------------------

TEST(PskPreferences, CreatedHiddenFromTheSettings) {
    struct Case {
        const char* name;
        QByteArray ini;
        QString call, m1name;
        int com;
        bool usePtt;
        int palette;
        QString ptt;  // what the modem was told
    };
    // The file counts the palettes from 1 and the radio group from 0: color=4 selects item 3, and
    // the default 3 selects item 2. PTTCOM=9 leaves the list without a selection, -1, while the
    // modem is told port 0, so no port is named to it.
    const Case cases[] = {
        {"no file", QByteArray(), "", "CQ", 0, false, 2, "SetPttPort 0 false"},
        {"a station",
         "[General]\r\ncall=K1ABC\r\n[Technical]\r\ncolor=4\r\nPTTCOM=3\r\nPTTMODE=ON\r\n[Macros]\r\nMacro1name=Run\r\n",
         "K1ABC", "Run", 3, true, 3, "SetPttPort 3 true"},
        {"PTTCOM 9 still chooses the palette", "[Technical]\r\ncolor=1\r\nPTTCOM=9\r\nPTTMODE=ON\r\n", "", "CQ", -1, true,
         0, "SetPttPort 0 true"},
        {"PTTMODE neither ON nor OFF", "[Technical]\r\nPTTCOM=2\r\nPTTMODE=maybe\r\n", "", "CQ", 2, false, 2,
         "SetPttPort 2 false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(c.ini);
        TPSKpref* p = t.form->PSKpref;
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isHidden());
        EXPECT_EQ(p->windowTitle(), "PSK Preferences");
        EXPECT_EQ(p->YourCall1->text(), c.call);
        EXPECT_EQ(p->Mname[0]->text(), c.m1name);
        EXPECT_EQ(p->ComboBox1->itemIndex(), c.com);
        EXPECT_EQ(p->CheckBox1->checked(), c.usePtt);
        EXPECT_EQ(p->RadioGroup1->itemIndex(), c.palette);
        EXPECT_EQ(p->Edit1->text(), "0");
        EXPECT_FALSE(p->Edit1->isEnabled());
        EXPECT_TRUE(t.trace.contains(c.ptt)) << t.trace.join('|').toStdString();
    }
}

TEST(PskPreferences, MenusShowAndHideIt) {
    Terminal t;
    t.form->show();
    t.form->General1->trigger();
    EXPECT_TRUE(t.form->PSKpref->isVisible());
    // A menu entry hides the window if it is visible, even if the other entry opened it, and shows
    // it if it is hidden.
    t.form->Macros1->trigger();
    EXPECT_FALSE(t.form->PSKpref->isVisible());
    t.form->Macros1->trigger();
    EXPECT_TRUE(t.form->PSKpref->isVisible());
}

TEST(PskPreferences, SaveWritesTheFileAndAppliesAtOnce) {
    // These two outlive the block below, whose end destroys the first terminal. The second one can
    // then know the settings only from the saved bytes.
    psk::Palette grey;
    QByteArray saved;
    {
        Terminal t;
        TPSKpref* p = t.form->PSKpref;
        t.form->General1->trigger();
        p->YourCall1->setText("k1abc");
        // The field turns the call into capitals as soon as it is set, before anything is saved.
        EXPECT_EQ(p->YourCall1->text(), "K1ABC");
        const QString texts[] = {"cq cq de % %@~", "  padded  ", "73, gl; cu", ""};
        const QString names[] = {"CQ", "Pad", "73", ""};
        for (int i = 0; i < 4; ++i) {
            p->Mtext[i]->setText(texts[i]);
            p->Mname[i]->setText(names[i]);
        }
        p->RadioGroup1->setItemIndex(3);  // Grey Tones: at once
        grey = t.modem()->palette();
        p->CheckBox1->setChecked(true);
        // PTT was switched on while no port was chosen, which opens nothing, so the choice of COM2
        // accounts for the single device recorded.
        choose(p->ComboBox1, 2);
        EXPECT_EQ(t.pttDevices, QStringList{"/dev/ttyS1"});

        p->SaveButton->click();
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(t.form->YCalllabel->text(), "K1ABC");
        EXPECT_EQ(t.modem()->CWIDString(), " de K1ABC *");
        EXPECT_EQ(t.form->MacroButtons[1]->caption(), "Pad");
        // An empty macro name is saved empty, but the button falls back to "M4" so that it isn't
        // left blank.
        EXPECT_EQ(t.form->MacroButtons[3]->caption(), "M4");
        saved = readAll(t.iniPath());
        for (const char* line : {"call=K1ABC\r\n", "color=4\r\n", "PTTCOM=2\r\n", "PTTMODE=ON\r\n",
                                 "Macro2=\"  padded  \"\r\n", "Macro4=\r\n", "offsetst=0\r\n"})
            EXPECT_TRUE(saved.contains(line)) << line;
        // The saved text is what the macro sends.
        t.trace.clear();
        t.form->MacroButtons[1]->click();
        // Three blanks stand before the text: one belongs to the trace entry and two to the macro,
        // which must not be trimmed on its way through the file and the modem.
        EXPECT_TRUE(t.trace.contains("QueueText   padded  "));
        endOver(t);
    }
    // The next start reads it back: the grey palette, the port, the macros.
    Terminal t(saved);
    TPSKpref* p = t.form->PSKpref;
    EXPECT_EQ(t.modem()->palette(), grey);
    EXPECT_EQ(p->RadioGroup1->itemIndex(), 3);
    EXPECT_EQ(p->ComboBox1->itemIndex(), 2);
    EXPECT_EQ(p->Mtext[1]->text(), "  padded  ");
    EXPECT_EQ(t.form->MacroButtons[2]->caption(), "73");
    // A macro cleared and saved stays cleared.
    p->Mtext[1]->setText("");
    p->Mname[1]->setText("");
    p->SaveButton->click();
    // The file is read again to show that an empty text is stored as such and doesn't come back as
    // the old one.
    const PskIni again = PskIni::read(t.iniPath());
    EXPECT_EQ(again.macro[1], "");
    EXPECT_EQ(again.macroName[1], "");
    EXPECT_EQ(t.form->MacroButtons[1]->caption(), "M2");
}

// Ignore, or Escape from the keyboard, leaves everything as it was.
TEST(PskPreferences, IgnoreWritesNothingAndPutsTheFieldsBack) {
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Ignore");
        const QByteArray ini = "[General]\r\ncall=K1ABC\r\n[Technical]\r\ncolor=3\r\nPTTCOM=2\r\nPTTMODE=ON\r\n";
        Terminal t(ini);
        TPSKpref* p = t.form->PSKpref;
        const psk::Palette before = t.modem()->palette();
        t.form->General1->trigger();
        p->YourCall1->setText("W9XYZ");
        p->Mtext[0]->setText("changed");
        p->RadioGroup1->setItemIndex(0);
        choose(p->ComboBox1, 4);
        // Palette and port take effect while the window is still open, so leaving it without
        // saving has to undo them actively and not just refill the fields.
        EXPECT_NE(t.modem()->palette(), before);
        // Cleared after COM4 was chosen, so the last check sees just the port that is opened on
        // leaving: COM2 from the file again.
        t.pttDevices.clear();
        if (byEscape) {
            QApplication::setActiveWindow(p);
            // Escape takes its own way out of a window in Qt, past the Ignore button's click, so
            // it must be shown to restore the same things.
            QTest::keyClick(p->Mtext[0], Qt::Key_Escape);
        } else {
            p->IgnoreButton->click();
        }
        EXPECT_FALSE(p->isVisible());
        // Compared byte for byte: even rewriting the same settings would show, since a save adds
        // keys that this short file lacks.
        EXPECT_EQ(readAll(t.iniPath()), ini);
        EXPECT_EQ(p->YourCall1->text(), "K1ABC");
        EXPECT_EQ(p->Mtext[0]->text(), "");
        EXPECT_EQ(t.form->YCalllabel->text(), "K1ABC");
        EXPECT_EQ(t.modem()->palette(), before);
        EXPECT_EQ(p->ComboBox1->itemIndex(), 2);
        EXPECT_EQ(t.pttDevices, QStringList{"/dev/ttyS1"});
    }
}

TEST(PskPreferences, DamagedFileStartsWithDefaultsAndSays) {
    // Built through bytes() because of the NULs inside the call; the long macro is added
    // separately. Unreadable numbers fall back to their defaults without being named, so the
    // message lists "call, Macro1" with nothing in between.
    Terminal t(bytes("[General]\r\ncall=\x01\x02\0\0\xff\xfe\r\n[Technical]\r\ncolor=x\r\nPTTCOM=\xff\r\n"
                     "[Macros]\r\nMacro1=") +
               QByteArray(100000, 'y') + "\r\n");
    TPSKpref* p = t.form->PSKpref;
    EXPECT_EQ(t.form->YCalllabel->text(), "");
    EXPECT_EQ(p->YourCall1->text(), "");
    EXPECT_EQ(p->Mtext[0]->text(), "");
    EXPECT_EQ(p->Mname[0]->text(), "CQ");
    EXPECT_EQ(p->ComboBox1->itemIndex(), 0);
    EXPECT_EQ(p->RadioGroup1->itemIndex(), 2);
    // All the damage is reported in one dialog at the start, not in one for each key.
    ASSERT_EQ(t.dialogs.records().size(), 1u);
    EXPECT_EQ(t.dialogs.last()->kind, DialogKind::Warning);
    EXPECT_TRUE(t.dialogs.last()->text.contains("damaged")) << t.dialogs.last()->text.toStdString();
    EXPECT_TRUE(t.dialogs.last()->text.contains("call, Macro1")) << t.dialogs.last()->text.toStdString();
}

TEST(PskPreferences, SaveThatFailsKeepsTheWindowAndSaysWhy) {
    Terminal t;
    // A folder in the file's place makes the write fail even for a user whom file permissions
    // wouldn't stop.
    QDir().mkpath(t.iniPath());  // a folder where the file belongs
    TPSKpref* p = t.form->PSKpref;
    t.form->General1->trigger();
    p->Mtext[0]->setText("keep me");
    p->SaveButton->click();
    // The window has to stay open with the operator's text in it; if it closed as after a good
    // save, the changes would seem to be stored.
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->Mtext[0]->text(), "keep me");
    ASSERT_EQ(t.dialogs.records().size(), 1u);
    EXPECT_EQ(t.dialogs.last()->kind, DialogKind::Error);
    EXPECT_TRUE(t.dialogs.last()->text.startsWith("The settings could not be saved."));
}
