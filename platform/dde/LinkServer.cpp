#include "LinkServer.h"
#include "LinkFolder.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zent {

LinkServer::LinkServer(const QString& service, QObject* parent)
    : QObject(parent), service_(service)
{
}

LinkServer::~LinkServer()
{
    close();
}

bool LinkServer::isListening() const
{
    return server_ && server_->isListening();
}

// True when a program answers on the socket file.
static bool someoneListens(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool up = probe.waitForConnected(500);
    probe.abort();
    return up;
}

LinkServer::ListenResult LinkServer::listen()
{
    if (isListening())
        return ListenResult::Listening;
    error_.clear();
    path_ = serviceSocketPath(service_, &error_);
    if (path_.isEmpty())
        return ListenResult::Failed;
    if (!takeLock()) {
        if (!error_.isEmpty())
            return ListenResult::Failed;
        error_ = QStringLiteral("service %1 is already served by another program").arg(service_);
        return ListenResult::Taken;
    }

    if (QFile::exists(path_)) {
        if (someoneListens(path_)) {
            error_ = QStringLiteral("service %1 is already served by another program").arg(service_);
            releaseLock();
            return ListenResult::Taken;
        }
        QLocalServer::removeServer(path_);
    }

    server_ = new QLocalServer(this);
    // No socket options: with them the socket is made elsewhere and renamed
    // into place, which would replace a socket another program has just
    // created. The folder already keeps other users out.
    connect(server_, &QLocalServer::newConnection, this, &LinkServer::onNewConnection);
    if (!server_->listen(path_)) {
        const bool inUse = server_->serverError() == QAbstractSocket::AddressInUseError;
        error_ = QStringLiteral("cannot serve %1: %2").arg(service_, server_->errorString());
        delete server_;
        server_ = nullptr;
        releaseLock();
        return inUse ? ListenResult::Taken : ListenResult::Failed;
    }
    maxClients_ = maxClients();
    if (!watchdog_) {
        watchdog_ = new QTimer(this);
        watchdog_->setInterval(2000);
        connect(watchdog_, &QTimer::timeout, this, &LinkServer::keepListening);
    }
    watchdog_->start();
    return ListenResult::Listening;
}

int LinkServer::maxClients()
{
    rlimit l{};
    if (::getrlimit(RLIMIT_NOFILE, &l) != 0 || l.rlim_cur == RLIM_INFINITY)
        return 64;
    const long soft = long(std::min<rlim_t>(l.rlim_cur, 1 << 20));
    return int(std::clamp<long>((soft - 32) / 4, 4, 64));
}

bool LinkServer::takeLock()
{
    if (lockFd_ >= 0)
        return true;
    const QByteArray lockPath = QFile::encodeName(path_ + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = QStringLiteral("cannot serve %1: %2").arg(service_, QString::fromLocal8Bit(::strerror(errno)));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e != EWOULDBLOCK)
            error_ = QStringLiteral("cannot serve %1: %2").arg(service_, QString::fromLocal8Bit(::strerror(e)));
        return false;
    }
    lockFd_ = fd;
    return true;
}

void LinkServer::releaseLock()
{
    if (lockFd_ < 0)
        return;
    ::close(lockFd_); // the lock goes with the descriptor
    lockFd_ = -1;
}

void LinkServer::keepListening()
{
    if (!server_ || server_->isListening() || lockFd_ < 0)
        return;
    // We still hold the name: whatever is at the path is ours to replace.
    QLocalServer::removeServer(path_);
    server_->listen(path_); // tried again by the watchdog if descriptors are still short
}

void LinkServer::close()
{
    const auto sockets = clients_.keys();
    clients_.clear();
    for (QLocalSocket* s : sockets) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    if (server_) {
        server_->close(); // also removes the socket file
        delete server_;
        server_ = nullptr;
    }
    if (watchdog_)
        watchdog_->stop();
    releaseLock();
}

void LinkServer::addItem(const QString& topic, const QString& item)
{
    topics_.insert(topic);
    const QString k = key(topic, item);
    if (!items_.contains(k))
        items_.insert(k, QString());
}

bool LinkServer::hasItem(const QString& topic, const QString& item) const
{
    return items_.contains(key(topic, item));
}

void LinkServer::setItem(const QString& topic, const QString& item, const QString& value)
{
    addItem(topic, item);
    const QString k = key(topic, item);
    items_[k] = value;
    const QByteArray line = formatData(topic, item, value);
    const auto sockets = clients_.keys();
    for (QLocalSocket* s : sockets) {
        auto it = clients_.find(s);
        if (it != clients_.end() && it->advised.contains(k))
            send(s, line);
    }
}

QString LinkServer::item(const QString& topic, const QString& item) const
{
    return items_.value(key(topic, item));
}

void LinkServer::setPokeHandler(const QString& topic, const QString& item, PokeHandler handler)
{
    topics_.insert(topic);
    pokeHandlers_.insert(key(topic, item), std::move(handler));
}

void LinkServer::setCloseHandler(std::function<void()> handler)
{
    closeHandler_ = std::move(handler);
}

void LinkServer::onNewConnection()
{
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        if (clients_.size() >= maxClients_) {
            // Refused, and its descriptor given back at once.
            s->write(formatError(QStringLiteral("too many clients")));
            s->flush();
            s->abort();
            s->deleteLater();
            continue;
        }
        Client c;
        c.partial = new QTimer(s);
        c.partial->setSingleShot(true);
        connect(c.partial, &QTimer::timeout, this, [this, s] { drop(s); });
        // Its first line is due as any line's end is.
        c.partial->start(partialLineTimeoutMs_);
        clients_.insert(s, c);
        connect(s, &QLocalSocket::readyRead, this, [this, s] { onReadyRead(s); });
        connect(s, &QLocalSocket::disconnected, this, [this, s] { drop(s); });
        emit clientConnected();
        if (s->bytesAvailable() > 0)
            onReadyRead(s);
    }
}

void LinkServer::onReadyRead(QLocalSocket* s)
{
    auto it = clients_.find(s);
    if (it == clients_.end())
        return;
    it->in.append(s->readAll());
    for (;;) {
        it = clients_.find(s); // a handler may have dropped the client
        if (it == clients_.end())
            return;
        std::optional<QByteArray> line = it->in.takeLine();
        if (!line) {
            if (it->in.overflowed()) {
                send(s, formatError(QStringLiteral("line too long")));
                s->flush();
                drop(s);
                return;
            }
            // Each arrival restarts the wait for the rest of the line.
            if (it->in.hasPartialLine())
                it->partial->start(partialLineTimeoutMs_);
            else if (it->spoke)
                it->partial->stop();
            return;
        }
        it->spoke = true;
        handle(s, *line);
    }
}

bool LinkServer::checkName(QLocalSocket* s, const QString& topic, const QString& item)
{
    if (!topics_.contains(topic)) {
        send(s, formatError(QStringLiteral("unknown topic %1").arg(topic)));
        return false;
    }
    if (!items_.contains(key(topic, item))) {
        send(s, formatError(QStringLiteral("unknown item %1 %2").arg(topic, item)));
        return false;
    }
    return true;
}

void LinkServer::handle(QLocalSocket* s, const QByteArray& line)
{
    const LinkMessage m = parseLinkLine(line);
    using K = LinkMessage::Kind;
    switch (m.kind) {
    case K::Advise:
        if (checkName(s, m.topic, m.item)) {
            clients_[s].advised.insert(key(m.topic, m.item));
            send(s, formatData(m.topic, m.item, item(m.topic, m.item)));
        }
        return;
    case K::Unadvise:
        if (checkName(s, m.topic, m.item))
            clients_[s].advised.remove(key(m.topic, m.item));
        return;
    case K::Request:
        if (checkName(s, m.topic, m.item))
            send(s, formatData(m.topic, m.item, item(m.topic, m.item)));
        return;
    case K::Poke: {
        // A poke target need not be a published item (an inlet such as a
        // hidden edit is written, never read); items without a handler refuse.
        const auto h = pokeHandlers_.constFind(key(m.topic, m.item));
        if (h == pokeHandlers_.constEnd() || !(*h)) {
            if (checkName(s, m.topic, m.item))
                send(s, formatError(QStringLiteral("poke refused %1 %2").arg(m.topic, m.item)));
            return;
        }
        const PokeHandler handler = *h; // the handler may replace itself
        if (handler(m.value))
            send(s, formatLinkMessage({K::Ok, {}, {}, QStringLiteral("POKE %1 %2").arg(m.topic, m.item)}));
        else
            send(s, formatError(QStringLiteral("poke refused %1 %2").arg(m.topic, m.item)));
        return;
    }
    case K::Close:
        if (!closeHandler_) {
            send(s, formatError(QStringLiteral("close refused")));
            return;
        }
        send(s, formatLinkMessage({K::Ok, {}, {}, QStringLiteral("CLOSE")}));
        s->flush();
        // The owner may tear everything down; let this handler return first.
        QTimer::singleShot(0, this, [this] { if (closeHandler_) closeHandler_(); });
        return;
    default:
        send(s, formatError(QStringLiteral("bad command")));
        return;
    }
}

void LinkServer::send(QLocalSocket* s, const QByteArray& bytes)
{
    if (!clients_.contains(s))
        return;
    if (s->bytesToWrite() + bytes.size() > kMaxPendingOutput) {
        drop(s);
        return;
    }
    s->write(bytes);
}

void LinkServer::drop(QLocalSocket* s)
{
    if (!clients_.remove(s))
        return;
    s->disconnect(this);
    s->abort();
    s->deleteLater();
    emit clientDisconnected();
    keepListening(); // a descriptor is free again
}

} // namespace zent
