#pragma once
// Starting other programs, opening files and web pages with the desktop's
// viewer, and asking one of our own programs to close.
//
// A program is always started by an absolute path with an argument list and a
// working folder: no shell, no search of PATH or a system folder, so outside
// text can never become a command. launch() checks what it can before it
// starts anything (the program file exists and may be executed, the working
// folder exists) and says which of these failed.
//
// The close request talks to the program's own single-instance endpoint in
// the per-user link folder (see InstanceEndpoint) and never blocks: the answer
// or the time-out arrives later through the event loop.
//
// The program uses ProcessLauncher; tests use FakeLauncher, which records what
// would have been started or opened and starts nothing.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

namespace zent {

struct LaunchRequest {
    QString program;        // absolute path of the program file
    QStringList arguments;
    QString workingDir;     // absolute path; empty: the launcher's own folder
    bool operator==(const LaunchRequest&) const = default;
};

enum class LaunchResult {
    Started,
    NoFolder,     // the working folder does not exist
    NoProgram,    // no program configured, not absolute, missing or not executable
    Failed,       // it exists but could not be started
};

class Launcher {
public:
    virtual ~Launcher() = default;

    // Checks the request, then starts the program detached.
    LaunchResult launch(const LaunchRequest& request);

    // Opens a local file or a web address with the desktop's viewer.
    virtual bool open(const QUrl& url) = 0;

    // Asks the program serving `service` to close. `done(true)` runs once it
    // has accepted; `done(false)` when nobody serves the name, it refused, or
    // no answer came within timeoutMs. A socket file nobody listens on (left
    // by a crash) is removed. `done` always runs from the event loop,
    // never inside this call.
    virtual void requestClose(const QString& service, int timeoutMs, std::function<void(bool)> done);

protected:
    // Starts a checked request; false when the system could not start it.
    virtual bool startDetached(const LaunchRequest& request) = 0;
};

// The real thing: QProcess::startDetached and QDesktopServices.
class ProcessLauncher : public Launcher {
public:
    bool open(const QUrl& url) override;

protected:
    bool startDetached(const LaunchRequest& request) override;
};

// Records instead of starting. Every call also lands in `events`, in order
// ("start <program>", "open <url>", "close <service>"), so a test can see that
// a close request went out before a start.
class FakeLauncher : public Launcher {
public:
    bool open(const QUrl& url) override;
    void requestClose(const QString& service, int timeoutMs, std::function<void(bool)> done) override;

    std::vector<LaunchRequest> started;   // checked requests handed to the system
    std::vector<QUrl> opened;
    QStringList events;
    bool failStart = false;               // the system refuses every start
    bool failOpen = false;                // no viewer for anything

protected:
    bool startDetached(const LaunchRequest& request) override;
};

} // namespace zent
