#include "Launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace zent {

bool ProcessLauncher::startDetached(const QString& program, const QStringList& args, const QString& workingDir,
                                    QString* error) {
    const QFileInfo info(program);
    QString why;
    if (program.isEmpty() || !QDir::isAbsolutePath(program)) why = QStringLiteral("not an absolute path");
    else if (!info.exists()) why = QStringLiteral("no such file");
    else if (!info.isFile() || !info.isExecutable()) why = QStringLiteral("not an executable file");
    else if (!workingDir.isEmpty() && !QFileInfo(workingDir).isDir()) why = QStringLiteral("no such folder: ") + workingDir;
    if (why.isEmpty()) {
        QProcess p;
        p.setProgram(program);
        p.setArguments(args);
        if (!workingDir.isEmpty()) p.setWorkingDirectory(workingDir);
        if (p.startDetached()) return true;
        why = p.errorString();
    }
    if (error) *error = why;
    return false;
}

Launcher& systemLauncher() {
    static ProcessLauncher launcher;
    return launcher;
}

bool FakeLauncher::startDetached(const QString& program, const QStringList& args, const QString& workingDir,
                                 QString* error) {
    if (!fail_.isEmpty()) {
        if (error) *error = fail_;
        fail_.clear();
        return false;
    }
    starts_.push_back({program, args, workingDir});
    return true;
}

} // namespace zent
