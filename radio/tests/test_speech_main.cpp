// Speech in the main window, heard through the recording voice: what each
// trigger says, silence while speech is off, the automatic announcement,
// abort and rate, hints, accessible names and the dockable frequency display.
#include "Bench.h"
#include "DockableLabel.h"

#include <QLayout>

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QEnterEvent>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <functional>

using namespace radio;
using namespace radio::test;

namespace {

class Speech : public ::testing::Test {
protected:
    void SetUp() override {
        bench.create();
        m().Label11->setCaption(QStringLiteral("14.19500"));
        m().state.SubRadioFreqText = QStringLiteral("145.80000");
    }
    TPktForm1& m() { return bench.main(); }
    void speechOn() {
        m().SCheckbox6->setChecked(true);
        ASSERT_TRUE(m().state.SpeechOn);
        bench.voice.clear();
    }
    QAction* action(const char* name) { return m().findChild<QAction*>(QString::fromLatin1(name)); }
    void caretOnLine(int line) {
        QTextCursor c(m().Memo3->document()->findBlockByNumber(line));
        m().Memo3->setTextCursor(c);
    }

    Bench bench;
};

struct Trigger {
    const char* name;
    std::function<void(TPktForm1&)> setup; // before listening (selectors speak for themselves)
    std::function<void(TPktForm1&)> run;
    QStringList heard;
};

} // namespace

TEST_F(Speech, SwitchingOnSpeaksAndShowsTheSpeechControls) {
    m().SCheckbox6->setChecked(true);
    EXPECT_TRUE(m().state.SpeechOn);
    EXPECT_EQ(bench.voice.spoken(), QStringList{"Speech capabilities active."});
    for (QWidget* w : std::initializer_list<QWidget*>{m().GroupBox7, m().BitBtn15, m().TrackBar7, m().Label61})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    m().SCheckbox6->setChecked(false);
    EXPECT_FALSE(m().state.SpeechOn);
    for (QWidget* w : std::initializer_list<QWidget*>{m().GroupBox7, m().BitBtn15, m().TrackBar7, m().Label61})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    // Off and on again: the greeting once more.
    m().SPEECH1->trigger();
    EXPECT_EQ(bench.voice.spoken(), (QStringList{"Speech capabilities active.", "Speech capabilities active."}));
}

TEST(SpeechAtStart, SpeechOnInTheSettingsSwitchesItOnAtCreation) {
    Bench bench;
    bench.writeFile(QStringLiteral("ZENT.cfg"), {"0", "Windows", "true", "SpeechOn", "JN58"});
    bench.create();
    EXPECT_TRUE(bench.main().state.SpeechOn);
    EXPECT_EQ(bench.voice.spoken().value(0), "Speech capabilities active.");
    EXPECT_FALSE(bench.main().GroupBox7->isHidden());
}

TEST(SpeechNoVoice, SwitchingOnWithoutAVoiceSaysSoAndStaysOff) {
    Bench bench;
    bench.station.voice = nullptr;
    bench.create();
    bench.main().SCheckbox6->setChecked(true);
    EXPECT_FALSE(bench.main().state.SpeechOn);
    EXPECT_EQ(bench.dialogs.texts().last(), "Speech is not available: no speech program answered. SPEECH stays off.");
    EXPECT_FALSE(bench.main().Say(QStringLiteral("Band Up")));
    // Unticked again, and said once a run.
    EXPECT_FALSE(bench.main().SCheckbox6->checked());
    const size_t said = bench.dialogs.records().size();
    bench.main().SCheckbox6->setChecked(true);
    EXPECT_FALSE(bench.main().SCheckbox6->checked());
    EXPECT_EQ(bench.dialogs.records().size(), said);
}

TEST(SpeechNoVoice, SpeechFromTheSettingsWithoutAVoiceStartsQuietlyAndKeepsTheSetting) {
    Bench bench;
    bench.station.voice = nullptr;
    bench.station.voiceProblem = QStringLiteral("could not create SpVoice (espeak-ng found no sound device)");
    bench.writeFile(QStringLiteral("ZENT.cfg"), {"0", "Windows", "true", "SpeechOn", "JN58"});
    bench.create();
    for (const QString& t : bench.dialogs.texts()) EXPECT_FALSE(t.contains("Speech") || t.contains("SpVoice")) << t.toStdString();
    EXPECT_FALSE(bench.main().SCheckbox6->checked());
    EXPECT_FALSE(bench.main().state.SpeechOn);
    EXPECT_EQ(bench.main().StatusBar1->panelText(0), "Speech is not available: espeak-ng found no sound device.");
    // The operator's choice stays as it was for the next start.
    bench.main().close();
    const auto cfg = bench.readFile(QStringLiteral("ZENT.cfg"));
    ASSERT_TRUE(cfg.has_value());
    EXPECT_EQ(cfg->value(3), "SpeechOn");
}

TEST_F(Speech, EachTriggerSpeaksItsText) {
    m().Memo8->setLines({"Welcome to the station.", "Second line"});
    m().Memo3->setLines({"Tuning", "Use the arrows to tune", "Press F2 to stop speech.", "   ", "Last heading"});
    m().Label62->setCaption(QStringLiteral("S5"));
    const QString time = TPktForm1::SpokenTime(bench.now.time());
    ASSERT_FALSE(time.isEmpty());
    const Trigger triggers[] = {
        {"TIME", {}, [](TPktForm1& f) { f.Button113->click(); }, {time}},
        {"Announce Time", {}, [](TPktForm1& f) { f.AnnounceTime1->trigger(); }, {time}},
        {"FREQUENCY", {}, [](TPktForm1& f) { f.Button119->click(); }, {"14.19500 mega hertz"}},
        {"Announce Frequency", {}, [](TPktForm1& f) { f.AnnounceFr1->trigger(); }, {"14.19500 mega hertz"}},
        {"FREQUENCY empty", {}, [](TPktForm1& f) { f.Label11->setCaption({}); f.Button119->click(); f.Label11->setCaption("14.19500"); }, {}},
        {"MODE USB", [](TPktForm1& f) { f.RadioGroup2->setItemIndex(0); }, [](TPktForm1& f) { f.Button120->click(); }, {"upper sideband"}},
        {"MODE LSB", [](TPktForm1& f) { f.RadioGroup2->setItemIndex(1); }, [](TPktForm1& f) { f.AnnounceMODE1->trigger(); }, {"lower sideband"}},
        {"MODE CW", [](TPktForm1& f) { f.RadioGroup2->setItemIndex(2); }, [](TPktForm1& f) { f.Button120->click(); }, {"cw"}},
        {"MODE FM", [](TPktForm1& f) { f.RadioGroup2->setItemIndex(3); }, [](TPktForm1& f) { f.Button120->click(); }, {"fm"}},
        {"MODE AM", [](TPktForm1& f) { f.RadioGroup2->setItemIndex(4); }, [](TPktForm1& f) { f.Button120->click(); }, {"am"}},
        {"MODE FSK", [](TPktForm1& f) { f.RadioGroup2->setItemIndex(5); }, [](TPktForm1& f) { f.Button120->click(); }, {"f.s.k."}},
        {"MODE none", [](TPktForm1& f) { f.RadioGroup2->setItemIndex(-1); }, [](TPktForm1& f) { f.Button120->click(); }, {}},
        {"SUB FREQ", {}, [](TPktForm1& f) { f.Button125->click(); }, {"145.80000 mega hertz"}},
        {"menu Frequency VFO A", [](TPktForm1& f) { f.RadioGroup8->setItemIndex(0); }, [](TPktForm1& f) { f.Frequency1->trigger(); }, {"14.19500 mega hertz ", "VFO A"}},
        {"menu Frequency VFO B", [](TPktForm1& f) { f.RadioGroup8->setItemIndex(1); }, [](TPktForm1& f) { f.Frequency1->trigger(); }, {"14.19500 mega hertz ", "VFO B"}},
        {"menu Frequency Memory", [](TPktForm1& f) { f.RadioGroup8->setItemIndex(2); }, [](TPktForm1& f) { f.Frequency1->trigger(); }, {"14.19500 mega hertz ", "Memory"}},
        {"menu Sub Radio off", [](TPktForm1& f) { f.RadioGroup10->setItemIndex(0); }, [](TPktForm1& f) { f.SubRadioFrequency1->trigger(); }, {"145.80000 mega hertz ", "sub radio is currently turned off"}},
        {"menu Sub Radio on", [](TPktForm1& f) { f.RadioGroup10->setItemIndex(1); }, [](TPktForm1& f) { f.SubRadioFrequency1->trigger(); }, {"145.80000 mega hertz "}},
        {"S meter", {}, [](TPktForm1& f) { f.AnnounceSmeter1->trigger(); }, {"Signal is S5"}},
        {"READ IT", {}, [](TPktForm1& f) { f.Button112->click(); }, {"Welcome to the station.\nSecond line"}},
    };
    speechOn();
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.name);
        if (t.setup) t.setup(m());
        bench.voice.clear();
        t.run(m());
        EXPECT_EQ(bench.voice.spoken(), t.heard);
    }
    // Instructions: a line with its period is read; a heading reads the line below with one.
    struct Line { int line; QStringList heard; };
    for (const Line& l : {Line{0, {"Use the arrows to tune."}}, Line{2, {"Press F2 to stop speech."}}, Line{3, {}},
                          Line{4, {}}}) {
        SCOPED_TRACE(l.line);
        bench.voice.clear();
        caretOnLine(l.line);
        m().Memo3DblClick();
        EXPECT_EQ(bench.voice.spoken(), l.heard);
    }
}

TEST_F(Speech, SwrReportSpeaksByTheLastReading) {
    struct Case { int reading; const char* heard; };
    const Case cases[] = {{0, "S.W.R. less than two to one"}, {7, "S.W.R. less than two to one"},
                          {8, "S.W.R. less than three to one"}, {14, "S.W.R. less than three to one"},
                          {15, "S.W.R. is too high"}, {30, "S.W.R. is too high"}, {31, nullptr}};
    speechOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        bench.voice.clear();
        bench.mark();
        m().state.SwrReading = c.reading;
        m().Button122->click();
        EXPECT_EQ(bench.voice.spoken(), c.heard ? QStringList{c.heard} : QStringList{});
        EXPECT_EQ(bench.sent(), (Transcript{"RM1;", "RM1;", "RM;", "RM1;", "RM3;"}));
    }
    // The TS-480/590 has no such report.
    m().state.RadioType = 4;
    bench.voice.clear();
    bench.mark();
    m().Button122->click();
    EXPECT_TRUE(bench.voice.spoken().isEmpty());
    EXPECT_EQ(bench.sent(), Transcript{});
}

TEST_F(Speech, WithSpeechOffNothingSpeaksButTheSwrReportStillMeters) {
    m().Memo8->setLines({"Welcome."});
    m().Memo3->setLines({"Press F2 to stop speech."});
    m().SCheckBox7->setChecked(true);
    m().InstallAppHint();
    m().state.SwrReading = 20;
    bench.mark();
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m().Button113, m().Button119, m().Button120,
                                                                       m().Button122, m().Button125, m().Button112})
        static_cast<zent::Button*>(b)->click();
    for (const char* a : {"Frequency1", "SubRadioFrequency1", "AnnounceFr1", "AnnounceMODE1", "AnnounceTime1",
                          "AnnounceSmeter1"})
        action(a)->trigger();
    caretOnLine(0);
    m().Memo3DblClick();
    m().AppHint(QStringLiteral("Speech on     off"));
    m().Edit13->setText(QStringLiteral("14.19500"));
    m().Timer5->trigger();
    EXPECT_FALSE(m().Timer5->enabled());
    EXPECT_TRUE(bench.voice.spoken().isEmpty()) << bench.voice.spoken().join('|').toStdString();
    EXPECT_FALSE(m().Say(QStringLiteral("Band Up")));
    EXPECT_EQ(bench.sent(), (Transcript{"RM1;", "RM1;", "RM;", "RM1;", "RM3;"}));
}

TEST_F(Speech, FrequencyIsAnnouncedOnceTwoSecondsAfterTheFirstChange) {
    speechOn();
    EXPECT_EQ(m().Timer5->interval(), 2000);
    m().Edit13->setText(QStringLiteral("14.19500"));
    ASSERT_TRUE(m().Timer5->enabled());
    QTest::qWait(500);
    m().Label11->setCaption(QStringLiteral("14.20000"));
    m().Edit13->setText(QStringLiteral("14.20000"));
    // The second change does not restart the timer: it fires 2 s after the first.
    EXPECT_LE(m().Timer5->remainingTime(), 1600);
    EXPECT_GT(m().Timer5->remainingTime(), 0);
    EXPECT_TRUE(bench.voice.spoken().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bench.voice.spoken().isEmpty(); }, 3000));
    EXPECT_EQ(bench.voice.spoken(), QStringList{"14.20000 mega hertz. "});
    EXPECT_FALSE(m().Timer5->enabled());
    QTest::qWait(100);
    EXPECT_EQ(bench.voice.spoken().size(), 1);
}

TEST_F(Speech, AbortEmptiesTheQueue) {
    speechOn();
    for (const char* t : {"one.", "two.", "three."}) m().Say(QString::fromLatin1(t));
    ASSERT_EQ(bench.voice.queue().size(), 3);
    m().BitBtn15->click();
    EXPECT_TRUE(bench.voice.queue().isEmpty());
    // The menu's abort works whatever the speech box says.
    m().Say(QStringLiteral("four."));
    m().SCheckbox6->setChecked(false);
    m().AbortSpeech1->trigger();
    EXPECT_TRUE(bench.voice.queue().isEmpty());
    EXPECT_EQ(bench.voice.cancelCount(), 2);
}

TEST_F(Speech, RateChangeAbortsFirst) {
    speechOn();
    m().Say(QStringLiteral("a long text."));
    m().TrackBar7->setPosition(-3);
    EXPECT_EQ(bench.voice.events().mid(bench.voice.events().size() - 2), (QStringList{"cancel", "rate:-3"}));
    EXPECT_EQ(bench.voice.rate(), -3);
    EXPECT_TRUE(bench.voice.queue().isEmpty());
    EXPECT_EQ(m().TrackBar7->minimum(), -10);
    EXPECT_EQ(m().TrackBar7->maximum(), 10);
}

TEST_F(Speech, SpelledMarkupIsSpelled) {
    speechOn();
    m().Say(QStringLiteral("<SPELL> SWR </SPELL>"));
    m().Say(QStringLiteral("Meter <SPELL>ALC</SPELL> on"));
    EXPECT_EQ(bench.voice.spoken(), (QStringList{"S W R", "Meter A L C on"}));
    // The operator's own text is read as written, never as markup.
    m().Memo8->setLines({"<SPELL>CQ</SPELL> & more"});
    m().Button112->click();
    EXPECT_EQ(bench.voice.spoken().last(), "<SPELL>CQ</SPELL> & more");
}

TEST_F(Speech, HintsReachTheHintWindowAndTheVoice) {
    THintBox* box = bench.windows->HintBox;
    ASSERT_TRUE(box->isHidden());
    // The hint window is on screen only with hints on and a hint to show:
    // never an empty stay-on-top box over the frequency display.
    m().SCheckBox7->setChecked(true);
    EXPECT_TRUE(box->isHidden());
    EXPECT_TRUE(box->hintsOn());
    m().VocalizeHints1->trigger();
    EXPECT_FALSE(box->hintsOn());
    m().SCheckBox7->setChecked(true);

    speechOn();
    QStatusTipEvent overAbort(m().BitBtn15->statusTip());
    // Before START the hints are not the main window's yet.
    QApplication::sendEvent(m().BitBtn15, &overAbort);
    EXPECT_EQ(box->Label1->caption(), "");
    EXPECT_TRUE(box->isHidden());
    m().InstallAppHint();
    QApplication::sendEvent(m().BitBtn15, &overAbort);
    EXPECT_EQ(box->Label1->caption(), "F2 Key - truncate audio stream");
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(bench.voice.spoken(), QStringList{"F2 Key - truncate audio stream"});
    // Going on to the next control (the hint empties and comes back in one
    // turn) keeps the window up.
    QStatusTipEvent away{QString()};
    QStatusTipEvent overReset(QStringLiteral("Reset the displays"));
    QApplication::sendEvent(m().BitBtn15, &away);
    QApplication::sendEvent(m().Button146, &overReset);
    QApplication::processEvents();
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->Label1->caption(), "Reset the displays");
    // Leaving for a place without a hint empties it, and the empty window goes;
    // an empty hint is not spoken.
    QApplication::sendEvent(m().Button146, &away);
    EXPECT_EQ(box->Label1->caption(), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->isHidden(); }, 5000));
    EXPECT_EQ(bench.voice.spoken().size(), 2);
    // Without the hints box nothing changes.
    m().SCheckBox7->setChecked(false);
    QApplication::sendEvent(m().BitBtn15, &overAbort);
    EXPECT_EQ(box->Label1->caption(), "");
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(bench.voice.spoken().size(), 2);
}

// Talk to Me switches hints on before any hint exists: the hint window waits
// for the first hint. A hint given to a control after the window was first
// shown (the frequency display's is the frequency) reaches it too.
TEST_F(Speech, TalkToMeOpensNoEmptyHintWindowAndLaterHintsReachIt) {
    THintBox* box = bench.windows->HintBox;
    m().show();
    m().TalktoMe1->trigger();
    ASSERT_TRUE(m().Panel1->isHidden()) << "START ran";
    QApplication::processEvents();
    EXPECT_TRUE(box->isHidden());
    EXPECT_TRUE(box->hintsOn());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    m().Label11->setCaption(QStringLiteral("14.19500"));
    QApplication::sendEvent(m().Label11, &enter);
    EXPECT_EQ(box->Label1->caption(), "14.19500");
    EXPECT_FALSE(box->isHidden());
    m().Button146->setToolTip(QStringLiteral("Reset every display"));
    EXPECT_EQ(m().Button146->statusTip(), "Reset every display");
    m().hide();
    box->hide();
}

// Keyboard focus gives the same hint as the mouse, so "Vocalize Hints" also
// speaks for the operator who tabs through the window.
TEST_F(Speech, TheHintOfTheFocusedControlIsSpokenWithHintsOn) {
    m().SCheckBox7->setChecked(true);
    speechOn();
    m().InstallAppHint();
    m().show();
    QApplication::setActiveWindow(&m());
    bench.voice.clear();
    m().Button146->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(bench.voice.spoken(), QStringList{"Reset the displays"});
    EXPECT_EQ(bench.windows->HintBox->Label1->caption(), "Reset the displays");
    // A click already gave the hint on the way to the control; hints off: silence.
    m().BitBtn6->setFocus(Qt::MouseFocusReason);
    m().SCheckBox7->setChecked(false);
    m().Button146->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(bench.voice.spoken(), QStringList{"Reset the displays"});
    m().hide();
}

TEST_F(Speech, TalkToMeSwitchesEverythingOnAndStarts) {
    ASSERT_FALSE(m().Panel1->isHidden());
    m().TalktoMe1->trigger();
    EXPECT_TRUE(m().SCheckBox7->checked());
    EXPECT_TRUE(m().SCheckbox6->checked());
    EXPECT_TRUE(m().state.SpeechOn);
    EXPECT_TRUE(m().Panel1->isHidden()) << "START ran";
    EXPECT_EQ(bench.voice.spoken().value(0), "Speech capabilities active.");
}

TEST_F(Speech, EveryInteractiveControlHasAnAccessibleName) {
    m().NameControls();
    auto nameOf = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    int named = 0;
    for (QWidget* w : m().findChildren<QWidget*>()) {
        const bool interactive = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                                 qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
                                 qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                                 qobject_cast<QAbstractItemView*>(w);
        if (!interactive || w->objectName().isEmpty() || w->objectName().startsWith("qt_") || w->isHidden()) continue;
        EXPECT_FALSE(nameOf(w).isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString() << " in "
            << (w->parentWidget() ? w->parentWidget()->objectName().toStdString() : "");
        ++named;
    }
    EXPECT_GT(named, 50);
    // Caption first, else the hint.
    EXPECT_EQ(nameOf(m().Button122), "S.W.R.");
    EXPECT_EQ(nameOf(m().SCheckBox7), "HinTs, Hints On / Off");  // two "Hints" controls: the hint tells them apart
    EXPECT_EQ(nameOf(m().BitBtn15), "F2 Key - truncate audio stream");
    EXPECT_EQ(nameOf(m().TrackBar7), "Speech Rate");
    EXPECT_EQ(m().BitBtn15->statusTip(), "F2 Key - truncate audio stream");
}

// A caption that changes carries its name along; the frequency display reads
// as the frequency it shows.
TEST(AccessibleNames, StartFollowsItsCaptionAndTheFrequencyDisplayItsText) {
    auto nameOf = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    Bench waiting(zent::sim::Model::TS2000, Link::NoPort);
    waiting.create();
    waiting.main().show();
    EXPECT_EQ(nameOf(waiting.main().sButton1), "Wait");
    waiting.main().hide();

    Bench bench;
    bench.create();
    bench.main().show();
    EXPECT_EQ(nameOf(bench.main().sButton1), "START");
    bench.main().Label11->setCaption(QStringLiteral("14.19500"));
    EXPECT_EQ(nameOf(bench.main().Label11), "14.19500");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bench.main().Label11)->text(QAccessible::Description),
              "Operating frequency");
    bench.main().hide();
}

// The drag itself is tested with the label alone (test_speech_dock); here the
// main window's part: the end of a drag offers "Return Display", which docks back.
TEST_F(Speech, FrequencyDisplayCanBeDraggedAwayAndReturned) {
    zent::Label* label = m().Label59;
    ASSERT_EQ(label->parentWidget(), m().tabSheet(9));
    EXPECT_EQ(label->toolTip(), "Drag frequency display wherever you want it.");
    EXPECT_TRUE(m().Button180->isHidden());
    m().Label59Dock->undock(QPoint(300, 200));
    ASSERT_TRUE(m().Label59Dock->OnEndDock);
    m().Label59Dock->OnEndDock();
    EXPECT_FALSE(m().Button180->isHidden());
    EXPECT_NE(label->window(), &m());

    m().Button180->click();
    EXPECT_FALSE(m().Label59Dock->isFloating());
    EXPECT_EQ(label->parentWidget(), m().tabSheet(9));
    EXPECT_EQ(m().tabSheet(9)->layout()->indexOf(label), 0);
    EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(m().Button180->isHidden());
}

TEST_F(Speech, ShowHintsTogglesTheOperatingHintsWindow) {
    QWidget* box = bench.windows->OperatingHintBox;
    ASSERT_TRUE(box->isHidden());
    m().Button208->click();
    EXPECT_FALSE(box->isHidden());
    m().Button208->click();
    EXPECT_TRUE(box->isHidden());
}

TEST(SpeechNoVoice, F9ShowsTheShortcutInstructionsWhenSpeechIsOff) {
    Bench bench;
    bench.create();
    ASSERT_FALSE(bench.main().state.SpeechOn);
    bench.main().Memo8->setLines({"Ctrl+S starts the radio.", "F10 speaks the S meter."});
    bench.main().panelAction(QStringLiteral("ShortcutInstructions1"))->trigger();
    ASSERT_FALSE(bench.dialogs.texts().isEmpty());
    EXPECT_TRUE(bench.dialogs.texts().last().contains("Ctrl+S starts the radio."));
    EXPECT_TRUE(bench.dialogs.texts().last().contains("F10 speaks the S meter."));
    EXPECT_TRUE(bench.voice.spoken().isEmpty());
}
