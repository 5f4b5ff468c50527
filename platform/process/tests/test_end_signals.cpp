// An ending signal reaches the event loop as one received() instead of
// ending the process; later ones while the program closes are ignored.
#include "EndSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace {

QCoreApplication* app()
{
    static int argc = 1;
    static char name[] = "test_process";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = new QCoreApplication(argc, argv);
    return a;
}

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(EndSignals, EachEndingSignalReachesTheEventLoopOnceAndNeverKills)
{
    app();
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        zent::EndSignals ends;
        ASSERT_TRUE(ends.isActive());
        std::vector<int> got;
        QObject::connect(&ends, &zent::EndSignals::received, [&](int s) { got.push_back(s); });
        ::raise(sig);
        EXPECT_TRUE(got.empty()) << "nothing runs inside the handler";
        spin(50);
        ::raise(SIGTERM);
        ::raise(SIGHUP);
        spin(50);
        EXPECT_EQ(got, std::vector<int>{sig});
        EXPECT_EQ(ends.firstSignal(), sig);
    }
}

// A signal that comes before the program has made its EndSignals (while the
// application object is still being made) is kept and delivered later.
TEST(EndSignals, ASignalBeforeTheObjectExistsIsKeptForIt)
{
    app();
    ASSERT_TRUE(zent::EndSignals::install());
    ::raise(SIGTERM); // still alive: the handler took it
    zent::EndSignals ends;
    ASSERT_TRUE(ends.isActive());
    EXPECT_TRUE(ends.endRequested()) << "asked before the event loop ran";
    EXPECT_EQ(ends.firstSignal(), 0);
    std::vector<int> got;
    QObject::connect(&ends, &zent::EndSignals::received, [&](int s) { got.push_back(s); });
    QElapsedTimer t;
    t.start();
    while (got.empty() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(got, std::vector<int>{SIGTERM});
    EXPECT_TRUE(ends.endRequested());
}

} // namespace
