// zentLog and the radio program together: the simulated radio is retuned at
// its front panel, ZENT2's item server publishes the new operating
// frequency, and the LOG page takes it as its frequency and band.
#include "Bench.h"
#include "LinkServer.h"
#include "LogFolder.h"
#include "PSKUnit1.h"

#include "Dialogs.h"
#include "dbf_fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;

// The new frequency enters at the simulated front panel and is read only from the log form's own
// controls, so the whole chain between them has to work. FA00007074000 is 7,074,000 Hz, shown as
// 7.074 and put on the 40 band.
TEST(ZentLogFollowsTheRadio, AFrontPanelRetuneReachesFrequencyAndBand) {
    app();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray saved = qgetenv("ZENT_RUNTIME_DIR");
    // Set before the server listens and the form is made, so both ends use this run's own link
    // folder. The inner block ends before the old value is put back.
    qputenv("ZENT_RUNTIME_DIR", (tmp.path() + QStringLiteral("/run")).toLocal8Bit());
    {
        log1test::LogFolder folder("radio_link");
        dbftest::WriteFile("ConfigLog.cfg", "N0CALL\r\n1111\r\n35.5\r\n-97.5\r\n0\r\nAUTODXYES\r\nmylog.dbf\r\n");
        zent::LinkServer server(QStringLiteral("ZENT2"));
        ASSERT_EQ(server.listen(), zent::LinkServer::ListenResult::Listening) << server.errorString().toStdString();
        Bench bench;
        bench.station.link = &server;
        bench.create();

        zent::ScriptedDialogs dialogs;
        zent::log1::Log1Services s;
        s.dialogs = &dialogs;
        s.radioService = server.service();
        // Reports success without taking a real hot key from the system.
        s.grabSystemHotKey = [](std::function<void()>) { return true; };
        zent::log1::TForm1 log(s);
        log.FormShow();

        ASSERT_TRUE(bench.radio.frontPanel("FA00007074000;", bench.clock.nowMs()));
        // The wait evaluates its condition again and again, and each pass settles the bench, which
        // moves the radio side on.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                bench.settle();
                return log.Label4->caption() == QLatin1String("7.074");
            },
            5000))
            << log.Label4->caption().toStdString();
        // Read without another wait: once the frequency shows, the band must already be set. The
        // second retune waits for the band and then reads the frequency.
        EXPECT_EQ(log.LogEdit7->text(), "40");
        ASSERT_TRUE(bench.radio.frontPanel("FA00021074000;", bench.clock.nowMs()));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                bench.settle();
                return log.LogEdit7->text() == QLatin1String("15");
            },
            5000));
        EXPECT_EQ("21.074", log.Label4->caption());
    }
    qputenv("ZENT_RUNTIME_DIR", saved);
}
