// Without a speech daemon, and with espeak-ng unable to load its data or to
// find a sound device, the voice is reported unavailable and the program
// goes on. Each case is a fresh process: the engine starts once per process.
#include "Voice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QCoreApplication* app() {
    static int c = 1;
    static char a[] = "test_missing_voice";
    static char* v[] = {a, nullptr};
    static QCoreApplication* x = new QCoreApplication(c, v);
    return x;
}

bool soundCardsListed() {
    QFile cards("/proc/asound/cards");
    if (!cards.open(QIODevice::ReadOnly)) return false;
    const QByteArray t = cards.readAll().trimmed();
    return !t.isEmpty() && !t.contains("no soundcards");
}

struct Probe {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
};

// The probe with no speech daemon and no sound server; `espeakData` replaces
// the engine's data folder when given.
Probe probe(const QTemporaryDir& dir, const QString& espeakData = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SPEECHD_ADDRESS", "unix_socket:" + dir.filePath("no-speechd.sock"));
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.remove("PULSE_SERVER");
    if (!espeakData.isEmpty()) env.insert("ESPEAK_DATA_PATH", espeakData);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VOICE_PROBE_PATH), {});
    Probe r;
    if (!p.waitForFinished(30000)) return r;
    r.exitCode = p.exitCode();
    r.status = p.exitStatus();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return r;
}

TEST(MissingVoice, AnEmptyEspeakDataFolderIsReportedNotFatal) {
    app();
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("espeak-ng-data");
    const Probe r = probe(dir, dir.filePath("espeak-ng-data"));
    EXPECT_EQ(r.status, QProcess::NormalExit);
    EXPECT_EQ(r.exitCode, 0) << "the engine's start ended the process";
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("unavailable: ") + zent::kCouldNotCreateVoice)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("voice data")) << r.out.toStdString();
}

TEST(MissingVoice, NoSoundDeviceIsSaidInsteadOfSpeakingIntoNothing) {
    app();
    if (soundCardsListed()) GTEST_SKIP() << "this machine has a sound card";
    QTemporaryDir dir;
    const Probe r = probe(dir);
    EXPECT_EQ(r.exitCode, 0);
    if (r.out.contains("voice data")) GTEST_SKIP() << "espeak-ng-data is not installed";
    EXPECT_EQ(r.out, QStringLiteral("unavailable: ") + zent::kCouldNotCreateVoice + " (espeak-ng found no sound device)");
}

} // namespace
