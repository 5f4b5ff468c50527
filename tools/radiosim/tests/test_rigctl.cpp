// An independent client against the simulator: Hamlib's rigctl for the
// TS-2000 sets and reads both VFOs and the mode over the program's link.
#include "RadioSim.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QCoreApplication* app() {
    static int c = 1;
    static char a[] = "t";
    static char* v[] = {a, nullptr};
    static QCoreApplication* x = new QCoreApplication(c, v);
    return x;
}

struct Rigctl : ::testing::Test {
    QTemporaryDir dir;
    QString rigctl;
    QString link;
    QProcess sim;

    void SetUp() override {
        app();
        rigctl = QStandardPaths::findExecutable("rigctl");
        if (rigctl.isEmpty()) GTEST_SKIP() << "rigctl not installed (package libhamlib-utils)";
        link = dir.filePath("ts2000");
        sim.start(QStringLiteral(RADIOSIM_PATH), {"--link", link, "--log", dir.filePath("radio.log")});
        ASSERT_TRUE(sim.waitForStarted(5000));
        ASSERT_TRUE(sim.waitForReadyRead(5000));
    }
    void TearDown() override {
        if (sim.state() != QProcess::NotRunning) {
            sim.terminate();
            sim.waitForFinished(5000);
        }
    }
    // One rigctl run in VFO mode; returns its standard output lines.
    QStringList run(const QStringList& commands, bool vfoMode = true) {
        QProcess p;
        QStringList args{"-m", "2014", "-r", link, "-s", "57600"};
        if (vfoMode) args.prepend("-o");
        p.start(rigctl, args + commands);
        EXPECT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    QStringList log() {
        QFile f(dir.filePath("radio.log"));
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

TEST_F(Rigctl, SetsAndReadsBothVfosAndTheMode) {
    run({"F", "VFOA", "3573000", "F", "VFOB", "10136000", "M", "VFOA", "CW", "0"});
    const QStringList sent = log();
    EXPECT_TRUE(sent.contains("FA00003573000;"));
    EXPECT_TRUE(sent.contains("FB00010136000;"));
    EXPECT_TRUE(sent.contains("MD3;"));

    // A fresh rigctl has no cache: these values come from the radio.
    const QStringList out = run({"f", "VFOA", "f", "VFOB", "m", "VFOA"});
    ASSERT_GE(out.size(), 3);
    EXPECT_EQ(out[0], "3573000");
    EXPECT_EQ(out[1], "10136000");
    EXPECT_EQ(out[2], "CW");

    run({"F", "VFOA", "14074000", "M", "VFOA", "USB", "0"});
    const QStringList again = run({"f", "VFOA", "m", "VFOA"});
    ASSERT_GE(again.size(), 2);
    EXPECT_EQ(again[0], "14074000");
    EXPECT_EQ(again[1], "USB");
    // Nothing rigctl sent was refused: replay its commands into a radio here.
    zent::sim::RadioSim replay;
    for (const QString& c : log()) {
        replay.receive(c.toStdString());
        EXPECT_EQ(replay.takeOutput().find("?;"), std::string::npos) << c.toStdString();
    }
}

TEST_F(Rigctl, SelectsVfoBAndSetsAndReadsIt) {
    const QStringList out = run({"V", "VFOB", "F", "10136000", "v", "f"}, false);
    ASSERT_GE(out.size(), 2) << log().join(' ').toStdString();
    EXPECT_EQ(out[0], "VFOB");
    EXPECT_EQ(out[1], "10136000");
    const QStringList sent = log();
    EXPECT_TRUE(sent.contains("FB00010136000;")) << sent.join(' ').toStdString();
    zent::sim::RadioSim replay;
    for (const QString& c : sent) {
        replay.receive(c.toStdString());
        EXPECT_EQ(replay.takeOutput().find("?;"), std::string::npos) << c.toStdString();
    }
}

} // namespace
