// The terminal window against the real modem control, which runs on memory
// audio and a fake PTT line: events the modem would raise are raised on it
// directly, and one test plays a recording through the whole chain.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <random>

#include "AudioPort.h"
#include "Dialogs.h"
#include "LinkClient.h"
#include "LinkServer.h"
#include "P31Items.h"
#include "PskDisplay.h"
#include "PskTestUtil.h"
#include "PskTerminalFixture.h"
#include "PttLine.h"
#include "TP31Fm.h"
#include "TSMeterX.h"
#include "TPskModemX.h"
#include "Wav.h"

using namespace zent;

namespace {

// The ASSERT leaves only this helper, so when the text is not found a failure is recorded and the
// calling test goes on with the selection it had. The first match is taken, so the wanted text
// should not occur earlier in the window.
void selectText(Memo* memo, const QString& what) {
    const int at = memo->toPlainText().indexOf(what);
    ASSERT_GE(at, 0) << what.toStdString();
    QTextCursor c = memo->textCursor();
    c.setPosition(at);
    // Moving with KeepAnchor leaves the anchor at the start and the caret at the end. A plain
    // setPosition would move both and select nothing.
    c.setPosition(at + what.size(), QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
}

// The release of a mouse button that ends a selection in the window.
void releaseMouseIn(Memo* memo) {
    // It goes to the viewport, where a scroll area receives its mouse events. The list of buttons
    // held is empty because it describes the state after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), memo->viewport()->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so a test can check the captured field on the next
    // line without waiting.
    QCoreApplication::sendEvent(memo->viewport(), &release);
}

}  // namespace

// ---- received text -------------------------------------------------------------

TEST(PskTerminalReceive, CharactersGoToTheirChannelsWindowAtTheEnd) {
    // Both windows are checked for each row, so text that also lands in the wrong window fails as
    // surely as text that goes missing.
    struct Case {
        const char* name;
        QByteArray text;
        int channel;
        QString memo1, memo4;
    };
    // The rows pin down how line ends pair up: CR followed by LF is one end, any other order is
    // two. In "ab\r\n\bc" the pair makes one line break, the backspace removes that break whole,
    // and "c" joins "ab". In the last row the bytes E9 and 80 come out as e acute and the euro
    // sign, as in Windows-1252.
    const Case cases[] = {
        {"channel 0", "cq de k1abc", 0, "cq de k1abc", ""},
        {"channel 1", "qrz?", 1, "", "qrz?"},
        {"transmit echo", "tnx fer call", 2, "tnx fer call", ""},
        {"CR LF is one line end", "ab\r\ncd\r\n", 0, "ab\ncd\n", ""},
        {"lone CR and lone LF each end a line", "ab\rcd\nef", 1, "", "ab\ncd\nef"},
        {"LF CR is two line ends", "ab\n\rcd", 0, "ab\n\ncd", ""},
        {"backspace takes back the last character", "abx\bc", 0, "abc", ""},
        {"backspace over a line end", "ab\r\n\bc", 0, "abc", ""},
        {"backspace in an empty window", "\bab", 1, "", "ab"},
        {"a received tilde is text", "go ~ back", 0, "go ~ back", ""},
        {"code page characters", "73 \xe9\x80", 0, QString::fromUtf8("73 \xc3\xa9\xe2\x82\xac"), ""},
    };
    Terminal t;
    for (const Case& c : cases) {
        // One terminal serves all rows, so both windows are emptied first. Otherwise a backspace
        // row could eat text left by the row before.
        t.form->Memo1->clear();
        t.form->Memo4->clear();
        t.receive(c.text, c.channel);
        EXPECT_EQ(t.form->Memo1->toPlainText(), c.memo1) << c.name;
        EXPECT_EQ(t.form->Memo4->toPlainText(), c.memo4) << c.name;
    }
}

TEST(PskTerminalReceive, TextIsAppendedAtTheEndWhereverTheCaretWas) {
    Terminal t;
    t.receive("first line\r\nsecond", 0);
    QTextCursor c = t.form->Memo1->textCursor();
    c.setPosition(3);  // the operator clicked into the first line
    t.form->Memo1->setTextCursor(c);
    t.receive(" part", 0);
    // A character and its backspace cancel out at the end of the text. If the backspace worked at
    // the caret, it would take a letter from "first line" and leave the "x" standing.
    t.receive("x\b", 0);
    EXPECT_EQ(t.form->Memo1->toPlainText(), "first line\nsecond part");
}

// ---- "~" and the end of an over ---------------------------------------------------

TEST(PskTerminalTilde, OnlyTheEchoEndsTheOver) {
    Terminal t;
    // Received from another station, "~" neither starts nor ends an over.
    t.receive("~", 0);
    t.receive("~", 1);
    EXPECT_FALSE(t.form->TXBtn->isChecked());
    // setChecked puts the button down without the clicked signal of a real press. The test needs
    // only the button's state, as the echo is raised by hand.
    t.form->TXBtn->setChecked(true);  // transmitting
    t.receive("~", 0);
    t.receive("~", 1);
    EXPECT_TRUE(t.form->TXBtn->isChecked());
    EXPECT_EQ(t.form->Memo1->toPlainText(), "~~");
    EXPECT_EQ(t.form->Memo4->toPlainText(), "~~");

    // Its echo ends the over and is not shown.
    t.form->Memo2->setPlainText("typed");
    // Channel 2 is the transmit echo, the one channel whose "~" counts as the end of an over. The
    // button comes up, Memo2 is emptied and tuning is possible again.
    t.receive("~", 2);
    EXPECT_FALSE(t.form->TXBtn->isChecked());
    EXPECT_EQ(t.form->Memo1->toPlainText(), "~~");
    EXPECT_TRUE(t.form->Memo2->toPlainText().isEmpty());
    EXPECT_TRUE(t.form->TuneBtn->isEnabled());

    // An echoed "~" while receiving starts nothing.
    t.receive("~", 2);
    EXPECT_FALSE(t.form->TXBtn->isChecked());
    // Pending events are run first, so that a transmission wrongly started by the echo would have
    // had the chance to report status 1, the transmit status.
    QCoreApplication::processEvents();
    EXPECT_FALSE(t.statuses.contains(1));
}

TEST(PskTerminalTilde, EchoWithTextStillQueuedAbortsAndClears) {
    Terminal t;
    t.form->TXBtn->setChecked(true);
    // "left over" is 9 characters, and that is the number the panel must give although the queue
    // is empty afterwards. So the count has to be taken before the queue is cleared; the other way
    // round it would say 0.
    t.modem()->QueueText("left over");
    ASSERT_GT(t.modem()->TXCharsRemaining(), 0);
    t.receive("~", 2);
    EXPECT_EQ(t.modem()->TXCharsRemaining(), 0);
    EXPECT_EQ(t.panel(0), "Abort Xmit: 9 characters not sent");
    EXPECT_FALSE(t.form->TXBtn->isChecked());
}

// Here the modem itself sends the over, so the echo comes back through the channel rather than
// from the test. The order to keep is text shown, "~" swallowed, button up, and then the modem's
// return to receive.
TEST(PskTerminalTilde, AnOverEndsWhenItsTildeComesBack) {
    Terminal t;
    t.form->TXBtn->setChecked(true);  // as the transmit side leaves it
    t.modem()->QueueText("hi de k1abc~");
    t.modem()->StartTransmit(0);
    ASSERT_TRUE(waitFor([&] { return !t.form->TXBtn->isChecked(); }));
    EXPECT_EQ(t.form->Memo1->toPlainText(), "hi de k1abc");
    // The button comes up on the echo, which can be before the modem reports status 0, so the end
    // of the over needs a second wait. Status 1 (transmit) and 3 (over ending) must both have been
    // seen on the way.
    ASSERT_TRUE(waitFor([&] { return !t.statuses.isEmpty() && t.statuses.last() == 0; }));
    EXPECT_TRUE(t.statuses.contains(1));
    EXPECT_TRUE(t.statuses.contains(3));
    EXPECT_EQ(t.panel(0), " Receive ");
    EXPECT_EQ(t.panel(5), "BPSK");
}

// ---- capture ------------------------------------------------------------------------

TEST(PskTerminalCapture, CaptureFreezesTheWindowsAndTakesTheSelection) {
    Terminal t;
    EXPECT_EQ(t.form->Edit3->text(), "STATION");  // the call field shows capitals
    EXPECT_EQ(t.form->Edit4->text(), "Name");
    t.receive("de w1aw name is  Joe\r\n", 0);
    t.receive("qrz", 1);

    // Any choice but Inactive stops received text from reaching either window, so that a selection
    // cannot move under the operator. Text arriving meanwhile is dropped, not kept for later:
    // "more text" is still absent from the last check of this test.
    t.form->RadioGroup2->setItemIndex(0);  // Call
    t.receive("more text", 0);
    t.receive(" more", 1);
    EXPECT_EQ(t.form->Memo1->toPlainText(), "de w1aw name is  Joe\n");
    EXPECT_EQ(t.form->Memo4->toPlainText(), "qrz");
    selectText(t.form->Memo1, "w1aw");
    releaseMouseIn(t.form->Memo1);
    EXPECT_EQ(t.form->Edit3->text(), "W1AW");

    t.form->RadioGroup2->setItemIndex(1);  // Name
    // The selection takes in a leading blank and the line break, and the name field must get "Joe"
    // with both trimmed off.
    selectText(t.form->Memo1, " Joe\n");
    releaseMouseIn(t.form->Memo1);
    EXPECT_EQ(t.form->Edit4->text(), "Joe");
    // A click that selects nothing keeps what was taken.
    t.form->Memo1->moveCursor(QTextCursor::End);
    releaseMouseIn(t.form->Memo1);
    EXPECT_EQ(t.form->Edit4->text(), "Joe");

    // Back to the window: start does not run again and wipe the fields.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(t.form.get(), &activate);
    t.form->Start();
    EXPECT_EQ(t.form->Edit3->text(), "W1AW");
    EXPECT_EQ(t.form->Edit4->text(), "Joe");

    // Memo1 already ends in a line break, so the added line gives an empty line, two blanks and
    // then "go". Memo4 ended in "qrz" and gets its break and the two blanks, with nothing after
    // them.
    t.form->RadioGroup2->setItemIndex(5);  // Inactive: a line of two blanks, and text flows again
    t.receive("go", 0);
    EXPECT_EQ(t.form->Memo1->toPlainText(), "de w1aw name is  Joe\n\n  go");
    EXPECT_EQ(t.form->Memo4->toPlainText(), "qrz\n  ");
}

// ---- ZENT2's items --------------------------------------------------------------------

TEST(PskTerminalItems, ModeFilterAndPower) {
    // The labels must show the item's text as it came, while filterLow and filterHigh are the same
    // cuts as numbers. The warning belongs to powers above 50 watts: 50 stays quiet and 75 warns.
    struct Case {
        QString item, mode, low, high, power;
        bool warn;
        int filterLow, filterHigh;
    };
    // The rows include an item with a trailing separator and one with a line feed, and neither may
    // leak into the power text. Leading zeros stay in the display, so "050" is shown as "050
    // watts" but compared as 50.
    const Case cases[] = {
        {"USB , 300 , 2700 , 050 , ", "USB", "300", "2700", "050 watts", false, 300, 2700},
        {"USB , 300 , 2700 , 075", "USB", "300", "2700", "075 watts", true, 300, 2700},
        {"CW-R , 400 , 1000 , 100", "CW-R", "400", "1000", "100 watts", true, 400, 1000},
        {"LSB , 200 , 2800 , 150\n", "LSB", "200", "2800", "150 watts", true, 200, 2800},
        {"FSK , 0 , 500 , 005", "FSK", "0", "500", "005 watts", false, 0, 500},
        {"AM , 10 , 5000 , 50", "AM", "10", "5000", "50 watts", false, 10, 5000},
    };
    Terminal t;
    for (const Case& c : cases) {
        t.form->DdeClientItem2Change(c.item);
        const std::string name = c.item.toStdString();
        EXPECT_EQ(t.form->Label15->text(), c.mode) << name;
        EXPECT_EQ(t.form->Label31->text(), c.low) << name;
        EXPECT_EQ(t.form->Label32->text(), c.high) << name;
        EXPECT_EQ(t.panel(4), c.power) << name;
        EXPECT_EQ(!t.form->Label26->isHidden(), c.warn) << name;
        EXPECT_EQ(t.form->SpinEdit4->value(), c.filterLow) << name;
        EXPECT_EQ(t.form->SpinEdit5->value(), c.filterHigh) << name;
        // Panel 7 is the filter's width, high cut less low cut: for the first row 2700 - 300 gives
        // "2400 Hz".
        EXPECT_EQ(t.panel(7), QString::number(c.filterHigh - c.filterLow) + " Hz") << name;
    }
    EXPECT_TRUE(t.dialogs.records().empty());

    // A cut that is not a number ends the update with the conversion message,
    // shown once the link's handler has returned (never a box inside it), and
    // once while it waits however often the item comes.
    t.form->DdeClientItem2Change("USB , wide , 2700 , 050");
    EXPECT_TRUE(t.dialogs.records().empty());
    t.form->DdeClientItem2Change("USB , wide , 2700 , 051");
    ASSERT_TRUE(waitFor([&] { return !t.dialogs.records().empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(t.dialogs.texts(), QStringList{"'wide' is not a valid integer value"});
    EXPECT_EQ(t.form->Label31->text(), "wide");
    // The label already shows "wide" because the texts are set before the conversion is tried. The
    // number field still holds 10, the low cut of the AM row, since the failed conversion ended
    // the update before reaching it.
    EXPECT_EQ(t.form->SpinEdit4->value(), 10);

    // An empty item (the radio program closing) clears the fields and raises no box.
    t.dialogs.clear();
    // A 75 watt item comes first so that the mode, the cuts and the warning are all showing;
    // otherwise the empty item would have nothing to clear.
    t.form->DdeClientItem2Change("USB , 300 , 2700 , 075");
    t.form->DdeClientItem2Change("");
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.dialogs.records().empty());
    EXPECT_EQ(t.form->Label15->text(), "");
    EXPECT_EQ(t.form->Label31->text(), "");
    EXPECT_EQ(t.panel(4), "");
    EXPECT_TRUE(t.form->Label26->isHidden());
}

TEST(PskTerminalItems, DialFrequency) {
    struct Case {
        QString item, label25, rig;
    };
    // The dial is cut to three decimals, not rounded: 14.0709 gives 14.070. Short values are
    // filled up, so 28.12 gives 28.120, and a text prefix is skipped. The modem gets the same
    // value in kHz, 28120.000. An empty item puts the modem back to plain "14070", the value used
    // without a radio.
    const Case cases[] = {
        {"14.07000", "14.070", "14070.000"},
        {"", "needs ZENT", "14070"},
        {"Freq: 7.0355", "7.035", "7035.000"},
        {"14.0709", "14.070", "14070.000"},
        {"garbage", "14.070", "14070.000"},  // kept from the item before
        {"1234567890123456789", "14.070", "14070.000"},
        {"28.12", "28.120", "28120.000"},
    };
    Terminal t;
    for (const Case& c : cases) {
        // The two rows that must keep the old value are given a known one first, so that what they
        // expect does not depend on the order of the table. The size test picks out the 19-digit
        // row, which is over the 15-character limit.
        if (c.item == "garbage" || c.item.size() > 15) t.form->DdeClientItem1Change("14.07");
        t.form->DdeClientItem1Change(c.item);
        EXPECT_EQ(t.form->Label25->text(), c.label25) << c.item.toStdString();
        EXPECT_EQ(t.modem()->RigRXFrequency(), c.rig) << c.item.toStdString();
    }
    EXPECT_TRUE(t.dialogs.records().empty());
}

TEST(PskTerminalItems, SignalFrequenciesFollowDialAndChannels) {
    Terminal t;
    t.form->DdeClientItem1Change("14.07000");
    emit t.modem()->OnLButtonDown(1000);
    emit t.modem()->OnRButtonDown(1850);
    EXPECT_EQ(t.modem()->ChannelRxFrequency(0), 1000);
    EXPECT_EQ(t.modem()->ChannelRxFrequency(1), 1850);
    // The left click tuned channel 0 and the right click channel 1; the labels are read after a
    // data event. Unlike the dial, a signal's frequency is rounded: 14070 kHz plus 1850 Hz is
    // 14.07185 MHz and shows as 14.072.
    emit t.modem()->OnDataRdy(0, 42);
    EXPECT_EQ(t.form->Label22->text(), "14.071");
    EXPECT_EQ(t.form->Label23->text(), "14.072");
    EXPECT_EQ(t.form->SpinEdit2->value(), 1000);
    EXPECT_EQ(t.form->ProgressBar1->value(), 42);
    EXPECT_EQ(t.form->SMeterX2->SqOnColor(), 0x00FFFFu);
    EXPECT_EQ(t.form->SMeterX5->SqOnColor(), 0x00FF00u);
    EXPECT_EQ(t.form->SMeterX1->BGColor(), 0xC0DCC0u);
}

TEST(PskTerminalItems, FollowsZent2OverTheLink) {
    testApp();
    LinkServer server("ZENT2");
    ASSERT_EQ(server.listen(), LinkServer::ListenResult::Listening);
    server.addItem("zentDDESConv1", "zentDDEItem1");
    server.addItem("zentDDESConv1", "zentDDEItem2");
    // The items have their values before the terminal exists, so it must pick up the current
    // values on connecting and not just later changes.
    server.setItem("zentDDESConv1", "zentDDEItem1", "14.07000");
    server.setItem("zentDDESConv1", "zentDDEItem2", "CW-R , 400 , 1000 , 100");
    Terminal t;
    t.form->show();
    ASSERT_TRUE(waitFor([&] { return t.form->Label15->text() == "CW-R" && t.form->Label25->text() == "14.070"; }));
    EXPECT_FALSE(t.form->Label26->isHidden());
    server.setItem("zentDDESConv1", "zentDDEItem1", "21.07000");
    server.setItem("zentDDESConv1", "zentDDEItem2", "USB , 300 , 2700 , 050 , ");
    // The two items are separate updates, so the wait is for both labels. Waiting for one alone
    // could let the checks below run between them.
    ASSERT_TRUE(waitFor([&] { return t.form->Label15->text() == "USB" && t.form->Label25->text() == "21.070"; }));
    EXPECT_TRUE(t.form->Label26->isHidden());
    EXPECT_EQ(t.modem()->RigRXFrequency(), "21070.000");
    t.form->close();
    EXPECT_FALSE(t.form->DdeClientConv1->isConnected());
}

// ---- filter overlay -------------------------------------------------------------------

TEST(PskTerminalOverlay, Arithmetic) {
    using psk::Bar;
    // Display 300..2700 Hz over 480 pixels: 5 Hz a pixel, the display 8 pixels in.
    EXPECT_EQ(psk::filterBar(400, 1000, 300, 2700, 480), (Bar{28, 120}));
    // The low cut is turned into pixels from the left edge and 8 is added, while the width has no
    // offset. At 5 Hz a pixel, 400 to 1000 Hz starts at 100 / 5 + 8 = 28 and is 600 / 5 = 120
    // wide; the full range starts at 8 and is 480 wide.
    EXPECT_EQ(psk::filterBar(300, 2700, 300, 2700, 480), (Bar{8, 480}));
    // Below the display's left edge the bar starts at the edge; wider than
    // the display it is the display's width.
    EXPECT_EQ(psk::filterBar(100, 3500, 300, 2700, 480), (Bar{8, 480}));
    // Truncated, not rounded: 333 Hz is 6.6 pixels in.
    EXPECT_EQ(psk::filterBar(333, 1000, 300, 2700, 480), (Bar{14, 133}));
    EXPECT_EQ(psk::markerLeft(300, 300, 2700, 480), 8);
    EXPECT_EQ(psk::markerLeft(2700, 300, 2700, 480), 488);
    // 3000 Hz over 600 pixels is again 5 Hz a pixel: 2700 / 5 = 540, plus 8, gives 548.
    EXPECT_EQ(psk::markerLeft(2700, 0, 3000, 600), 548);
    // No span or no width: nothing to draw.
    EXPECT_FALSE(psk::filterBar(300, 2700, 1000, 1000, 480));
    // A reversed range counts as no span, just as an equal one does. Without that, the equal range
    // would divide by zero and the reversed one would give negative positions.
    EXPECT_FALSE(psk::filterBar(300, 2700, 1000, 600, 480));
    EXPECT_FALSE(psk::filterBar(300, 2700, 300, 2700, 0));
    EXPECT_FALSE(psk::markerLeft(300, 500, 500, 480));
}

TEST(PskTerminalOverlay, BarsFollowTheRadioFilterAndTheRange) {
    Terminal t;
    t.form->show();
    // The display has its real width only once the window has been laid out. Every expected
    // position below is worked out from this one width, so the test does not depend on the size
    // the window happens to get.
    ASSERT_TRUE(waitFor([&] { return t.form->Display->width() > 100; }));
    const int w = t.form->Display->width();
    t.form->DdeClientItem2Change("USB , 400 , 1000 , 050");
    auto bar = psk::filterBar(400, 1000, 300, 2700, w);
    // The result is empty when there is nothing to draw, and reading through an empty one is
    // undefined, so the test stops here in that case.
    ASSERT_TRUE(bar);
    EXPECT_EQ(t.form->Label33->x(), bar->left);
    EXPECT_EQ(t.form->Label33->width(), bar->width);
    EXPECT_EQ(t.form->sPanel1->x(), bar->left);
    EXPECT_EQ(t.form->Label35->x(), *psk::markerLeft(300, 300, 2700, w));
    EXPECT_EQ(t.form->Label36->x(), *psk::markerLeft(2700, 300, 2700, w));

    t.form->SpinEdit6->setValue(0);
    t.form->SpinEdit7->setValue(3000);
    t.form->Button26->click();
    EXPECT_EQ(t.modem()->displayMin(), 0);
    EXPECT_EQ(t.modem()->displayMax(), 3000);
    // Setting the range also moves both channels to half its span, (3000 - 0) / 2 = 1500. It is
    // half the span and not the midpoint: at creation, 300 to 2700 gives 1200.
    EXPECT_EQ(t.modem()->ChannelRxFrequency(0), 1500);
    EXPECT_EQ(t.modem()->ChannelRxFrequency(1), 1500);
    bar = psk::filterBar(400, 1000, 0, 3000, w);
    EXPECT_EQ(t.form->Label33->x(), bar->left);
    // The panel shows the radio's filter, 1000 - 400, so a new display range moves the bar but
    // leaves this number alone.
    EXPECT_EQ(t.panel(7), "600 Hz");

    // A reversed range changes nothing.
    t.form->SpinEdit6->setValue(1000);
    // Only the maximum and the bar are checked, against the values from the accepted range; bar is
    // deliberately not worked out again.
    t.form->SpinEdit7->setValue(600);
    t.form->Button26->click();
    EXPECT_EQ(t.modem()->displayMax(), 3000);
    EXPECT_EQ(t.form->Label33->x(), bar->left);
}

// ---- status, meters and settings ------------------------------------------------------

TEST(PskTerminalStatus, PanelsAndErrors) {
    Terminal t;
    emit t.modem()->OnIMDRdy(-27, 0);
    emit t.modem()->OnIMDRdy(-18, 1);
    EXPECT_EQ(t.panel(1), "IMD_0 -27 db ");
    EXPECT_EQ(t.panel(6), "IMD_1 -18 db ");
    // A reading of 100 blanks the panel of its own channel instead of being shown, and the other
    // channel's reading stays.
    emit t.modem()->OnIMDRdy(100, 0);
    EXPECT_EQ(t.panel(1), "");
    EXPECT_EQ(t.panel(6), "IMD_1 -18 db ");
    // The measured clock error is not just displayed; the same -12 is handed back to the modem as
    // its adjustment.
    emit t.modem()->OnClkError(-12, 0);
    EXPECT_EQ(t.panel(2), " Clk Err:  -12 ppm");
    EXPECT_EQ(t.modem()->ClockErrorAdjustment(), -12);

    const std::pair<int, QString> panels[] = {{1, " Transmit "}, {2, "** CPU busy **"}, {3, "Xmit Over"}};
    for (const auto& [status, text] : panels) {
        emit t.modem()->OnStatusChange(status, 0);
        EXPECT_EQ(t.panel(0), text);
    }
    // The button and the sent text are set up first because status 0 does more than change the
    // panel: it releases TX and empties Memo2. The mode name in panel 5 is also taken from
    // RadioGroup4 at that moment, which is why the status is raised again after index 3 is chosen.
    t.form->RadioGroup4->setItemIndex(5);
    t.form->TXBtn->setChecked(true);
    t.form->Memo2->setPlainText("sent");
    emit t.modem()->OnStatusChange(0, 0);
    EXPECT_EQ(t.panel(0), " Receive ");
    EXPECT_EQ(t.panel(5), "PSK63");
    EXPECT_FALSE(t.form->TXBtn->isChecked());
    EXPECT_TRUE(t.form->Memo2->toPlainText().isEmpty());
    t.form->RadioGroup4->setItemIndex(3);
    emit t.modem()->OnStatusChange(0, 0);
    EXPECT_EQ(t.panel(5), "");

    EXPECT_TRUE(t.dialogs.records().empty());
    emit t.modem()->OnStatusChange(12, 0);
    // The count is asserted before the last record is read, since there would be nothing to read
    // if no box had come up. This box appears inside the emit itself, so no wait is needed.
    ASSERT_EQ(t.dialogs.records().size(), 1u);
    EXPECT_EQ(t.dialogs.last()->kind, DialogKind::Warning);
    EXPECT_EQ(t.dialogs.last()->title, "ZENTPSK");
    EXPECT_EQ(t.dialogs.last()->text, "The PTT port cannot be opened: the transmitter cannot be keyed.");
}

// Each error is said in words, once, however many paths report it; after the
// modem worked again the same error is news again.
TEST(PskTerminalStatus, ErrorsAreSaidInWordsOnce) {
    Terminal t;
    // Each entry is a piece of the message, not the whole of it. Code 7 stands for codes without a
    // text of their own, which must still give their number.
    const std::pair<int, const char*> words[] = {
        {10, "No sound card was found"}, {11, "sound card stopped working"}, {12, "PTT port cannot be opened"},
        {13, "time limit"}, {7, "unknown error (code 7)"}};
    for (const auto& [status, text] : words) {
        SCOPED_TRACE(status);
        EXPECT_TRUE(TP31Fm::StatusErrorText(status).contains(text));
        EXPECT_FALSE(TP31Fm::StatusErrorText(status).contains("Error code"));
    }
    emit t.modem()->OnStatusChange(10, 0); // the start's answer
    emit t.modem()->OnStatusChange(10, 0); // the status event of the same failure
    ASSERT_EQ(t.dialogs.records().size(), 1u);
    EXPECT_TRUE(t.dialogs.last()->text.startsWith("No sound card was found"));
    // Status 0 shows the modem working and wipes the memory of the last error, so the next 10
    // makes a second box. Without this step the count would stay at 1.
    emit t.modem()->OnStatusChange(0, 0);
    emit t.modem()->OnStatusChange(10, 0);
    EXPECT_EQ(t.dialogs.records().size(), 2u);
}

TEST(PskTerminalStatus, NothingShownBeforeStart) {
    // With false the terminal is built but not started. Its panel keeps the plain "Receive" it was
    // created with, and even an error status raises no box.
    Terminal t({}, false);
    emit t.modem()->OnStatusChange(1, 0);
    emit t.modem()->OnStatusChange(7, 0);
    EXPECT_EQ(t.panel(0), "Receive");
    EXPECT_TRUE(t.dialogs.records().empty());
}

TEST(PskTerminalSettings, AdjustmentsReachTheModem) {
    Terminal t;
    TPskModemX* m = t.modem();
    // As created.
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_EQ(m->ChannelAfcLimit(ch), 45);
        EXPECT_TRUE(m->ChannelEnabled(ch));
        EXPECT_EQ(m->ChannelSnapRange(ch), 45);
    }
    EXPECT_EQ(m->ChannelRxFrequency(0), 1200);  // the SET step at creation: (2700 - 300) / 2
    EXPECT_EQ(m->DisplayMode(), 1);
    EXPECT_EQ(m->DisplayOptions(), 27);
    EXPECT_EQ(m->AGCIncrement(), 10);
    EXPECT_EQ(m->displayMin(), 300);
    EXPECT_EQ(m->displayMax(), 2700);
    EXPECT_EQ(t.form->SMeterX2->MeterStyle(), 1);
    EXPECT_EQ(t.form->SMeterX1->MeterStyle(), 2);
    EXPECT_EQ(t.form->SMeterX5->SThreshold(), 25);

    t.form->RadioGroup1->setItemIndex(3);
    EXPECT_EQ(m->DisplayMode(), 3);

    // The limit is not simply ten times the position: 2 gives 25, 3 gives 35 and 4 gives 50, while
    // from 5 on it is the position times ten. So 4 and 5 share a limit.
    const std::pair<int, int> afc[] = {{0, 0}, {1, 10}, {2, 25}, {3, 35}, {4, 50}, {5, 50}, {6, 60}, {9, 90}};
    for (const auto& [pos, limit] : afc) {
        // The bar is first moved elsewhere so that the next line is a real change for every row,
        // including one that matches where the bar already stands. Position 5 goes by way of 4,
        // the others by way of 5.
        t.form->TrackBar2->setPosition(pos == 5 ? 4 : 5);
        t.form->TrackBar2->setPosition(pos);
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(m->ChannelAfcLimit(ch), limit) << pos;
        EXPECT_EQ(t.form->CheckBox2->checked(), pos != 0) << pos;
    }

    t.form->TrackBar1->setPosition(0);
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(m->ChannelSquelchSpeed(ch), 0);
    // Off and then on brings the box to checked whatever it was before, with the change handler
    // run on the way.
    t.form->CheckBox4->setChecked(false);
    t.form->CheckBox4->setChecked(true);
    t.form->TrackBar1->setPosition(1);
    // Unchecked, the speed follows the bar, so channel 0 gets 1. Checking the box then forces 0 on
    // the two receive channels and leaves channel 2 at the bar's 1.
    t.form->CheckBox4->setChecked(false);
    EXPECT_EQ(m->ChannelSquelchSpeed(0), 1);
    t.form->CheckBox4->setChecked(true);
    EXPECT_EQ(m->ChannelSquelchSpeed(0), 0);
    EXPECT_EQ(m->ChannelSquelchSpeed(1), 0);
    EXPECT_EQ(m->ChannelSquelchSpeed(2), 1);

    // The threshold set on a meter goes to that meter's own channel, SMeterX2 to channel 0 and
    // SMeterX5 to channel 1, and to the label beside it. Different values show up a swap.
    emit t.form->SMeterX2->OnSThreshSet(40);
    emit t.form->SMeterX5->OnSThreshSet(12);
    EXPECT_EQ(m->ChannelSquelchThreshold(0), 40);
    EXPECT_EQ(m->ChannelSquelchThreshold(1), 12);
    EXPECT_EQ(t.form->Label21->text(), "40");
    EXPECT_EQ(t.form->Label20->text(), "12");

    t.form->SpeedButton1->click();
    EXPECT_EQ(t.form->Memo1->height(), 153);
    EXPECT_TRUE(t.form->Panel9->isHidden());
    EXPECT_EQ(t.form->SpeedButton1->caption(), "Only RX0");
    // The second click must bring back the exact starting height, panel and caption, so that the
    // button can be used any number of times.
    t.form->SpeedButton1->click();
    EXPECT_EQ(t.form->Memo1->height(), 73);
    EXPECT_FALSE(t.form->Panel9->isHidden());
    EXPECT_EQ(t.form->SpeedButton1->caption(), "Both");
}

TEST(PskTerminalSettings, SettingsFileOrDefaults) {
    // The palettes are read back from a modem of their own, so the table can say which one a
    // settings file leads to without repeating any colours.
    psk::Palette grey{}, ttc{};
    {
        Terminal ref;
        ref.modem()->LoadPalette("grey.pal");
        grey = ref.modem()->palette();
        ref.modem()->LoadPalette("TTC.pal");
        ttc = ref.modem()->palette();
        // If neither palette loaded, both could hold the same contents and every palette check
        // below would pass without proving anything.
        ASSERT_NE(grey, ttc);
    }
    struct Case {
        const char* name;
        QByteArray ini;  // null: no file
        QString call, cwid, macro1;
        bool offsetShown;
        const psk::Palette* palette;
    };
    // The identification string is " de ", the call and " *", so an empty call leaves two blanks
    // in the middle. Values that are not numbers count as not given: color=blue ends with the same
    // palette as no file, while color=4 selects the grey one. An offset of 16 both shows CheckBox3
    // and checks it.
    const Case cases[] = {
        {"no file", QByteArray(), "", " de  *", "M1", false, &ttc},
        {"empty keys", "[General]\r\ncall=\r\n[Technical]\r\noffsetst=\r\ncolor=\r\nPTTCOM=\r\n", "", " de  *", "M1", false,
         &ttc},
        {"bad numbers", "[technical]\nCOLOR=blue\nPTTCOM=x\n\x01\x02garbage=\n[", "", " de  *", "M1", false, &ttc},
        {"a station's file",
         "[General]\r\ncall=K1ABC\r\n[Technical]\r\noffsetst=16\r\ncolor=4\r\nPTTCOM=3\r\nPTTMODE=ON\r\n"
         "[Macros]\r\nMacro1=CQ CQ de % % @~\r\nMacro1name=CQ\r\n",
         "K1ABC", " de K1ABC *", "CQ", true, &grey},
    };
    for (const Case& c : cases) {
        Terminal t(c.ini);
        EXPECT_EQ(t.form->YCalllabel->text(), c.call) << c.name;
        EXPECT_EQ(t.modem()->CWIDString(), c.cwid) << c.name;
        EXPECT_EQ(t.form->MacroButtons[0]->caption(), c.macro1) << c.name;
        // No row names the fourth macro, so it must keep its default caption even when the first
        // one is renamed.
        EXPECT_EQ(t.form->MacroButtons[3]->caption(), "M4") << c.name;
        EXPECT_EQ(!t.form->CheckBox3->isHidden(), c.offsetShown) << c.name;
        EXPECT_EQ(t.form->CheckBox3->checked(), c.offsetShown) << c.name;
        EXPECT_EQ(t.form->Label18->text(), c.offsetShown ? "16 hertz" : "0 hertz") << c.name;
        EXPECT_EQ(t.modem()->palette(), *c.palette) << c.name;
        EXPECT_TRUE(t.dialogs.records().empty()) << c.name;
    }
    Terminal t("[Technical]\r\nPTTCOM=3\r\nPTTMODE=ON\r\n[Macros]\r\nMacro1=CQ CQ de % % @~\r\n");
    EXPECT_EQ(t.form->settings().pttCom, 3);
    EXPECT_EQ(t.form->settings().pttMode, "ON");
    // The macro is held exactly as written, with its %, @ and ~ still in place; reading the
    // settings must not expand them.
    EXPECT_EQ(t.form->settings().macro[0], "CQ CQ de % % @~");
}

TEST(PskTerminalMenus, MessagesAndClearing) {
    Terminal t;
    t.receive("abc", 0);
    t.receive("def", 1);
    t.form->Memo2->setPlainText("ghi");
    t.form->ClearXmt1->trigger();
    EXPECT_TRUE(t.form->Memo2->toPlainText().isEmpty());
    EXPECT_EQ(t.form->Memo1->toPlainText(), "abc");
    t.form->ClearRx1->trigger();
    EXPECT_TRUE(t.form->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(t.form->Memo4->toPlainText().isEmpty());

    t.form->HELP1->trigger();
    // A name that cannot be found makes sure no mixer is started on the machine running the test,
    // and leads to the message checked below.
    t.form->MixerPrograms = {"no-such-mixer-program"};
    t.form->AudioPanel1->trigger();
    t.form->Button25->click();
    EXPECT_EQ(t.dialogs.texts(), (QStringList{"Load ZENT first. ZENT must be running for the PSK program to work "
                                              "properly.\nTransmit works with the yellow channel.\nFor instructions, "
                                              "consult the ZENT Help.",
                                              "Volume Control panel not found.", "false"}));

    t.form->Edit3->setText("w1aw");
    EXPECT_EQ(t.form->Edit3->text(), "W1AW");
    t.form->Edit5->setText("579");
    // The fields get values other than the cleared ones first, so the reset can be seen: the call
    // and name become empty, but Edit5 goes back to 599 and not to blank.
    t.form->Button8->click();
    EXPECT_EQ(t.form->Edit3->text(), "");
    EXPECT_EQ(t.form->Edit4->text(), "");
    EXPECT_EQ(t.form->Edit5->text(), "599");
}

// ---- the whole chain: a recording into the first receive window ------------------------

TEST(PskTerminalAudio, RecordedBpsk31AppearsInTheFirstReceiveWindow) {
    zent::WavData wav;
    // readWav answers with an error text, and an empty one means success. The rate is checked too
    // because the samples are fed in just as they are, with nothing here to resample them.
    ASSERT_EQ(zent::readWav((sourceDir() + "/psk/tests/data/peer_bpsk31_1000hz.wav").toStdString(), wav), "");
    ASSERT_EQ(wav.sampleRate, 8000);
    Terminal t;
    // The operator clicks on the signal at 1000 Hz.
    t.modem()->displayClicked(1000, true);
    // The channel must be on 1000 Hz before any sound is fed, or the start of the recording would
    // be decoded at the old frequency and its first letters lost.
    ASSERT_TRUE(waitFor([&] { return t.modem()->ChannelRxFrequency(0) == 1000; }));
    ASSERT_NE(t.audio, nullptr);
    t.audio->feed(wav.samples);
    const QString expected = "de W1AW/7: tnx fer call, ur 599 in MA. 73!\n";
    ASSERT_TRUE(waitFor([&] { return t.form->Memo1->toPlainText().endsWith(expected); }))
        << t.form->Memo1->toPlainText().toStdString();
    // The wait looked only at the end of the text. This check adds that nothing stood before it,
    // such as stray characters decoded ahead of the signal.
    EXPECT_EQ(t.form->Memo1->toPlainText(), expected);
    emit t.modem()->OnDataRdy(0, 0);
    EXPECT_EQ(t.form->Label22->text(), "14.071");  // no radio: 14070 kHz + 1000 Hz
}

// ---- outside text: the radio program's items ---------------------------------------------

TEST(PskTerminalItems, SurviveArbitraryText) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 gen(20261217);
    const std::string alphabet = "0123456789 ,,,..:-+eEUSBLCWR\t\r\n\x01\x7f\xe9\xff";
    const std::string seeds[] = {"14.07000", "USB , 300 , 2700 , 050 , ", "CW-R , 400 , 1000 , 100", "Freq: 7.035"};
    auto randomText = [&](std::size_t maxLen) {
        std::string s;
        // About half the texts start from a valid item with up to three characters replaced, which
        // gets past the first checks of the parsers; the rest are noise from the start. Both kinds
        // then get a random tail of fewer than maxLen characters.
        if (gen() % 2) {
            s = seeds[gen() % 4];
            for (int k = int(gen() % 4); k > 0 && !s.empty(); --k) s[gen() % s.size()] = alphabet[gen() % alphabet.size()];
        }
        for (std::size_t n = gen() % maxLen; n > 0; --n) s.push_back(alphabet[gen() % alphabet.size()]);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        // Every hundredth text may have a tail of up to 3999 characters, to show that the limits
        // of 6 parts and 15 characters hold however long the item is.
        const std::string s = randomText(i % 100 == 0 ? 4000 : 40);
        EXPECT_LE(psk::splitModeItem(s).size(), 6u);
        const psk::FrequencyItem f = psk::parseFrequencyItem(s);
        EXPECT_LE(f.value.size(), 15u);
        if (f.converted) {
            // A converted text shorter than four characters would make substr throw, so this line
            // also fails when the text is too short, not just when its ending is wrong.
            EXPECT_EQ(f.rigKhz.substr(f.rigKhz.size() - 4), ".000");
        }
        // The results of these two calls are not checked; they only have to return without
        // crashing or throwing.
        psk::powerWarns(s);
        psk::signalMhzText(s, int(gen() % 4000));
    }
    Terminal t;
    // Whatever arrives, the dial must read "needs ZENT" or digits, a point and exactly three
    // decimals, so no part of a bad item may reach the operator.
    const QRegularExpression dial("^(needs ZENT|\\d+\\.\\d{3})$");
    for (int i = 0; i < 300; ++i) {
        const std::string s = randomText(60);
        // The length is passed along and each byte becomes one character, so control and high
        // bytes arrive unchanged. Both handlers get the same text, so each also meets items shaped
        // for the other.
        t.form->DdeClientItem1Change(QString::fromLatin1(s.data(), qsizetype(s.size())));
        t.form->DdeClientItem2Change(QString::fromLatin1(s.data(), qsizetype(s.size())));
        ASSERT_TRUE(dial.match(t.form->Label25->text()).hasMatch()) << t.form->Label25->text().toStdString();
        // The frequency left in the modem by any of these items must still be usable for working
        // out a signal's frequency, here 1000 Hz above the dial.
        ASSERT_FALSE(psk::signalMhzText(t.modem()->RigRXFrequency().toStdString(), 1000).empty());
    }
}
