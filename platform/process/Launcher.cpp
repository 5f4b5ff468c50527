#include "Launcher.h"

#include <QFile>
#include <QFileInfo>

#include "LinkFolder.h"
#include "LinkProtocol.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace zent {

LaunchResult Launcher::launch(const LaunchRequest& r)
{
    if (!r.workingDir.isEmpty()) {
        const QFileInfo dir(r.workingDir);
        if (!dir.isAbsolute() || !dir.isDir())
            return LaunchResult::NoFolder;
    }
    const QFileInfo program(r.program);
    if (r.program.isEmpty() || !program.isAbsolute() || !program.isFile() || !program.isExecutable())
        return LaunchResult::NoProgram;
    return startDetached(r) ? LaunchResult::Started : LaunchResult::Failed;
}

namespace {

// One close request in flight: it deletes itself after calling done once.
class CloseRequest : public QObject {
public:
    CloseRequest(const QString& path, int timeoutMs, std::function<void(bool)> done)
        : done_(std::move(done)), path_(path)
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { finish(false); });
        connect(&socket_, &QLocalSocket::connected, this, [this] {
            socket_.write(formatLinkMessage({LinkMessage::Kind::Close, {}, {}, {}}));
        });
        connect(&socket_, &QLocalSocket::readyRead, this, &CloseRequest::onReadyRead);
        // Queued: a socket that fails inside connectToServer() must not answer
        // before requestClose() has returned.
        connect(&socket_, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError e) {
            // A socket file nobody listens on is left by a program that
            // crashed: nothing runs there, so the file goes and the name is free.
            if (e == QLocalSocket::ConnectionRefusedError && QFileInfo(path_).exists()) QFile::remove(path_);
            finish(false);
        }, Qt::QueuedConnection);
        timer_.start(std::max(0, timeoutMs));
        socket_.connectToServer(path);
    }

private:
    void onReadyRead()
    {
        in_.append(socket_.readAll());
        while (std::optional<QByteArray> line = in_.takeLine()) {
            const LinkMessage m = parseLinkLine(*line);
            if (m.kind == LinkMessage::Kind::Ok && m.value == QLatin1String("CLOSE"))
                return finish(true);
            if (m.kind == LinkMessage::Kind::Error)
                return finish(false);
        }
        if (in_.overflowed())
            finish(false);
    }

    void finish(bool accepted)
    {
        if (finished_)
            return;
        finished_ = true;
        timer_.stop();
        socket_.disconnect(this);
        socket_.abort();
        auto done = std::move(done_);
        deleteLater();
        // The answer is given after the socket's handler has returned: the
        // caller may well show a box, whose own event loop must not run
        // inside that handler.
        if (done)
            QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done), accepted] { done(accepted); });
    }

    std::function<void(bool)> done_;
    QString path_;
    QLocalSocket socket_;
    QTimer timer_;
    LineBuffer in_;
    bool finished_ = false;
};

} // namespace

void Launcher::requestClose(const QString& service, int timeoutMs, std::function<void(bool)> done)
{
    const QString path = serviceSocketPath(service);
    if (path.isEmpty()) {
        QTimer::singleShot(0, [done = std::move(done)] {
            if (done)
                done(false);
        });
        return;
    }
    new CloseRequest(path, timeoutMs, std::move(done));
}

bool ProcessLauncher::startDetached(const LaunchRequest& r)
{
    return QProcess::startDetached(r.program, r.arguments, r.workingDir);
}

bool ProcessLauncher::open(const QUrl& url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool FakeLauncher::startDetached(const LaunchRequest& r)
{
    events << QStringLiteral("start ") + r.program;
    if (failStart)
        return false;
    started.push_back(r);
    return true;
}

bool FakeLauncher::open(const QUrl& url)
{
    events << QStringLiteral("open ") + url.toString();
    if (failOpen)
        return false;
    opened.push_back(url);
    return true;
}

void FakeLauncher::requestClose(const QString& service, int timeoutMs, std::function<void(bool)> done)
{
    events << QStringLiteral("close ") + service;
    Launcher::requestClose(service, timeoutMs, std::move(done));
}

} // namespace zent
