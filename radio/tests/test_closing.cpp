// Every way out: window close, EXIT and "&Exit".
#include "Bench.h"

#include <QAction>
#include <QCloseEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;

namespace {

// Leaves the main window by each of its exits and checks the commands sent, the files stored and
// what is shut down. leave() turns a Way into the window's close(), the EXIT2 action or the
// BitBtn6 button, so one table can hold all three to the same expectations. Settings are written
// before create() and read back after leaving, and mark() separates the closing commands from
// earlier traffic. The Bench counts requests to end the program instead of carrying them out,
// except in the last test, which runs the event loop with the program's own way out.
enum class Way { Close, Exit, ExitButton };

void leave(Bench& bench, Way way) {
    switch (way) {
    case Way::Close: bench.main().close(); break;
    case Way::Exit: bench.main().EXIT2->trigger(); break;
    case Way::ExitButton: bench.main().BitBtn6->click(); break;
    }
}

} // namespace

TEST(Closing, EveryWayStoresReleasesAndHandsThePortBack) {
    // terminated is the number of requests to end the program: closing the window makes none, EXIT
    // and the button make one each.
    struct Case { Way way; bool transmitting; bool autoInfo; int terminated; };
    const Case cases[] = {
        {Way::Close, false, true, 0},      {Way::Close, true, true, 0},     {Way::Exit, false, true, 1},
        {Way::Exit, true, false, 1},       {Way::ExitButton, false, true, 1}, {Way::ExitButton, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "way " << int(c.way) << " tx " << c.transmitting << " ai " << c.autoInfo);
        Bench bench;
        bench.writeFile("ZENT.cfg", {"2", "Carbon", "true", "SpeechOn", "JN58"});
        bench.create();
        TPktForm1& m = bench.main();
        m.sButton1->click();
        // The box works in reverse: checking it turns auto information off, which ZENT.cfg then
        // stores as "false" in its third line.
        if (!c.autoInfo) m.CheckBox13->setChecked(true);
        if (c.transmitting) {
            // The operator keyed the radio with a PTT button.
            bench.cat->clearEvents();
            // The caption and the command together imitate a PTT press, one for the program's side
            // and one for the radio's. The assertion below confirms that the radio really is
            // transmitting.
            m.Button135->setCaption(TPktForm1::kPttTransmit);
            m.ComPort1->writeStr(QByteArray("TX;"));
            ASSERT_TRUE(bench.radio.state().tx);
        }
        m.Button11->click();
        // The answers to the burst and their follow-ups are handled first.
        for (int i = 0; i < 5; ++i) bench.settle();
        // Marked only after the traffic has settled, since a late follow-up command would
        // otherwise count as part of the closing sequence.
        bench.mark();
        leave(bench, c.way);

        // The transmitter is released before anything else.
        Transcript want;
        if (c.transmitting) want.push_back("RX;");
        // Closing while transmitting with auto information on gives RX;, TC 1;, TC 1;, AI2; in
        // that order; with it off, the last one is left out.
        want.insert(want.end(), {"TC 1;", "TC 1;"});
        if (c.autoInfo) want.push_back("AI2;");
        EXPECT_EQ(bench.sent(), want);
        EXPECT_FALSE(bench.radio.state().tx);
        EXPECT_FALSE(m.ComPort1->connected());
        EXPECT_FALSE(bench.cat->rts());
        EXPECT_TRUE(m.state.StopPolling);
        EXPECT_FALSE(m.PollTimer->enabled());
        EXPECT_FALSE(m.Timer1->enabled());
        EXPECT_EQ(bench.terminated, c.terminated);
        const auto cfg = bench.readFile("ZENT.cfg");
        ASSERT_TRUE(cfg);
        EXPECT_EQ(*cfg, (QStringList{"2", "Carbon", c.autoInfo ? "true" : "false", "SpeechOn", "JN58"}));
        EXPECT_TRUE(bench.fileExists("zent2.ini"));
        EXPECT_TRUE(bench.fileExists("zent3.ini"));
    }
}

TEST(Closing, ClosingTwiceWritesOnce) {
    Bench bench;
    bench.create();
    bench.mark();
    bench.main().EXIT2->trigger();
    // The second way out finds the work done; repeating it would put another three commands on the
    // wire.
    bench.main().close();
    EXPECT_EQ(bench.sent(), (Transcript{"TC 1;", "TC 1;", "AI2;"}));
}

TEST(Closing, ConfigWrittenAtClose) {
    struct Case { const char* what; std::optional<QStringList> before; QString style; QStringList after; };
    // What is stored is the state in use, not the old text: "Neon" becomes "Windows", radio type 8
    // becomes 0, and a "false" in the third line becomes "true" because creation turns auto
    // information on.
    const Case cases[] = {
        // A file missing at close is written with speech off.
        {"missing", std::nullopt, {}, {"0", "Windows", "true", "SpeechOff", ""}},
        {"unknown style", QStringList{"3", "Neon", "false", "SpeechOn", "KP20"}, {}, {"3", "Windows", "true", "SpeechOn", "KP20"}},
        {"bad radio type", QStringList{"8", "Auric", "true", "SpeechOff", "FN42"}, {}, {"0", "Auric", "true", "SpeechOff", "FN42"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench bench;
        if (c.before) bench.writeFile("ZENT.cfg", *c.before);
        bench.create();
        // Speech is switched on to show that the box does not decide the stored value when there
        // is no file: "SpeechOff" is still expected.
        if (!c.before) bench.main().SCheckbox6->setChecked(true);
        bench.main().close();
        const auto cfg = bench.readFile("ZENT.cfg");
        ASSERT_TRUE(cfg);
        EXPECT_EQ(*cfg, c.after);
    }
}

TEST(Closing, HomeGridComesFromTheClusterWindow) {
    Bench bench;
    bench.writeFile("ZENT.cfg", {"0", "Windows", "true", "SpeechOff", "JN58"});
    bench.create();
    EXPECT_EQ(bench.windows->DXNMainForm->Edit15->text(), "JN58");
    // The grid is edited in the cluster window alone, so the new value can reach the file only if
    // closing reads that field.
    bench.windows->DXNMainForm->Edit15->setText("JN59ab");
    bench.main().close();
    EXPECT_EQ(bench.readFile("ZENT.cfg")->value(4), "JN59ab");
}

TEST(Closing, PortGivenOnTheCommandLineIsThePortStored) {
    Bench bench;
    bench.writeFile("zent2.ini", {"[ComPort]", "Port=COM4", "BaudRate=57600"});
    // Has to be set before create(), which settles the port; it wins over COM4 from the file.
    bench.station.portOverride = "/tmp/zent-radiosim";
    bench.create();
    EXPECT_EQ(bench.main().ComPort1->port(), "/tmp/zent-radiosim");
    bench.main().close();
    // The next start without --port uses the port that was in use.
    const QStringList ini = bench.readFile("zent2.ini").value_or(QStringList());
    EXPECT_TRUE(ini.contains("Port=/tmp/zent-radiosim")) << ini.join(" | ").toStdString();
    EXPECT_FALSE(ini.contains("Port=COM4"));
}

// EXIT in the running program: every window goes, also the cluster window,
// which only hides when closed, and one that refuses to close, and the event
// loop ends.
TEST(Closing, ExitEndsTheLoopWithEveryWindowOpen) {
    // Ignoring the close event keeps the widget open. In Qt 6 a plain quit() is abandoned when a
    // window does this, so the exit must not depend on every window agreeing.
    struct Refusing : QWidget {
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    };
    Bench bench;
    bench.create();
    Refusing refusing;
    bench.station.terminate = nullptr; // the program's own way out
    TPktForm1& m = bench.main();
    QList<QWidget*> shown{&m, bench.windows->FreqChartFm, bench.windows->DXNMainForm, &refusing};
    for (QWidget* w : shown) w->show();
    // Queued so that it runs inside exec(); triggered any earlier, there would be no loop yet for
    // EXIT to end.
    QTimer::singleShot(0, &m, [&m] { m.EXIT2->trigger(); });
    // What a refusing window would leave running ends the test all the same.
    QTimer guard;
    guard.setSingleShot(true);
    // The code 7 tells a loop stopped by the guard after 60 seconds from a proper exit, which
    // returns 0.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(60000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    for (QWidget* w : shown) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(m.ComPort1->connected());
}
