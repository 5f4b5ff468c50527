#pragma once
// Starting other programs. A program is named by an absolute path and gets an
// argument list: no shell ever reads a command line, and no search path is
// consulted, so text from a settings file can never become a command.
#include <QString>
#include <QStringList>

#include <vector>

namespace zent {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts `program` detached from this process, in `workingDir` (empty:
    // this process's current folder). False when `program` is not an absolute
    // path to an executable file, or it could not be started; `error` then says why.
    virtual bool startDetached(const QString& program, const QStringList& args, const QString& workingDir,
                               QString* error = nullptr) = 0;
};

// Starts real processes (QProcess).
class ProcessLauncher final : public Launcher {
public:
    bool startDetached(const QString& program, const QStringList& args, const QString& workingDir,
                       QString* error = nullptr) override;
};

// The launcher of a running program.
Launcher& systemLauncher();

// For tests: records every start; starts nothing.
class FakeLauncher final : public Launcher {
public:
    struct Start {
        QString program;
        QStringList args;
        QString workingDir;
    };
    bool startDetached(const QString& program, const QStringList& args, const QString& workingDir,
                       QString* error = nullptr) override;
    // The next start fails with this reason.
    void failNext(const QString& why) { fail_ = why; }
    const std::vector<Start>& starts() const { return starts_; }
    void clear() { starts_.clear(); }

private:
    std::vector<Start> starts_;
    QString fail_;
};

} // namespace zent
