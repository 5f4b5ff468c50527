// Programs start only from absolute paths to executables, with their
// arguments as a list (never read by a shell) and in the folder asked for.
#include "Launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString writeScript(const QTemporaryDir& dir, const QString& name, const QByteArray& body, bool executable) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body);
    f.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) p |= QFile::ExeOwner;
    QFile::setPermissions(path, p);
    return path;
}

TEST(Launcher, RefusesWhatIsNotAnAbsoluteExecutablePath) {
    QTemporaryDir dir;
    const QString plain = writeScript(dir, QStringLiteral("plain.sh"), "#!/bin/sh\n", false);
    struct Case { QString program; QString workingDir; const char* why; };
    const Case cases[] = {
        {QString(), QString(), "not an absolute path"},
        {QStringLiteral("sh"), QString(), "not an absolute path"},           // no search of PATH
        {QStringLiteral("bin/sh"), QString(), "not an absolute path"},
        {dir.filePath(QStringLiteral("missing")), QString(), "no such file"},
        {plain, QString(), "not an executable file"},
        {dir.path(), QString(), "not an executable file"},                  // a folder
        {QStringLiteral("/bin/sh"), dir.filePath(QStringLiteral("gone")), "no such folder"},
    };
    zent::ProcessLauncher launcher;
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(launcher.startDetached(c.program, {}, c.workingDir, &error)) << c.program.toStdString();
        EXPECT_TRUE(error.startsWith(QLatin1String(c.why))) << c.program.toStdString() << ": " << error.toStdString();
    }
}

TEST(Launcher, StartsWithItsArgumentsUntouchedInTheFolderAsked) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("work"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const QString script = writeScript(
        dir, QStringLiteral("record.sh"),
        QByteArray("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > '") + out.toUtf8() + "'\n", true);
    zent::ProcessLauncher launcher;
    // A shell would expand or split these; an argument list passes them as they are.
    ASSERT_TRUE(launcher.startDetached(script, {QStringLiteral("/rec"), QStringLiteral("a b; rm -rf *"), QStringLiteral("$HOME")},
                                       dir.filePath(QStringLiteral("work"))));
    QElapsedTimer t;
    t.start();
    QByteArray text;
    while (t.elapsed() < 5000) {
        QFile f(out);
        if (f.open(QIODevice::ReadOnly)) text = f.readAll();
        if (text.count('\n') >= 4) break;
        QThread::msleep(10);
    }
    EXPECT_EQ(text, QDir(dir.filePath(QStringLiteral("work"))).canonicalPath().toUtf8() +
                        "\n[/rec]\n[a b; rm -rf *]\n[$HOME]\n");
}

TEST(Launcher, FakeRecordsStartsAndFailsOnRequest) {
    zent::FakeLauncher fake;
    EXPECT_TRUE(fake.startDetached(QStringLiteral("/opt/a"), {QStringLiteral("x")}, QStringLiteral("/tmp")));
    fake.failNext(QStringLiteral("busy"));
    QString error;
    EXPECT_FALSE(fake.startDetached(QStringLiteral("/opt/b"), {}, {}, &error));
    EXPECT_EQ(error, QStringLiteral("busy"));
    ASSERT_EQ(fake.starts().size(), 1u);
    EXPECT_EQ(fake.starts()[0].program, QStringLiteral("/opt/a"));
    EXPECT_EQ(fake.starts()[0].args, QStringList{QStringLiteral("x")});
    EXPECT_EQ(fake.starts()[0].workingDir, QStringLiteral("/tmp"));
}

} // namespace
