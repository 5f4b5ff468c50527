#pragma once
// Publishes items to other programs of the suite over a local socket.
//
// The owner names its service (the socket file in the link folder), registers
// topics and items, and writes items; every write reaches every client that
// advised the item, also when the text did not change. Clients may REQUEST an
// item at any time. A POKE reaches the handler the owner registered for that
// item and is refused everywhere else. A CLOSE reaches the close handler when
// one is set. Everything runs on the owner's thread from Qt's event loop.
#include "LinkProtocol.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace zent {

class LinkServer : public QObject {
    Q_OBJECT
public:
    enum class ListenResult { Listening, Taken, Failed };

    // A poke handler returns true when it accepted the value.
    using PokeHandler = std::function<bool(const QString& value)>;

    explicit LinkServer(const QString& service, QObject* parent = nullptr);
    ~LinkServer() override;

    const QString& service() const { return service_; }

    // Creates the socket. Taken: another program serves this name. A socket
    // file nobody answers on is left over from a crash and is replaced.
    //
    // The name is held by a lock on "<service>.lock" beside the socket, taken
    // before the socket and kept until close(), so the claim stands even if
    // the socket file goes (the GUI library closes a server whose accept()
    // fails for want of file descriptors, and removes its file): the server
    // then listens again, and nobody else can take the name meanwhile.
    ListenResult listen();
    bool isListening() const;
    QString errorString() const { return error_; }
    // Stops serving: clients are disconnected, the socket file removed.
    void close();

    void addItem(const QString& topic, const QString& item);
    bool hasItem(const QString& topic, const QString& item) const;
    // Replaces the item's text and notifies every advised client.
    void setItem(const QString& topic, const QString& item, const QString& value);
    QString item(const QString& topic, const QString& item) const;

    // Pokes to topic/item reach the handler. The name need not be an item:
    // a poke-only name cannot be advised or requested.
    void setPokeHandler(const QString& topic, const QString& item, PokeHandler handler);
    // Called (from the event loop) when a client sends CLOSE; without one CLOSE is refused.
    void setCloseHandler(std::function<void()> handler);

    int clientCount() const { return int(clients_.size()); }

    // A client whose unsent output grows past this is dropped (it stopped reading).
    static constexpr qint64 kMaxPendingOutput = 4 * 1024 * 1024;
    // Clients served at once: a quarter of the file descriptors the process
    // may open (less a reserve), at most 64. A connection past it is told
    // "ERROR too many clients" and closed; the server keeps listening.
    static int maxClients();
    // A client that sends part of a line and then nothing for this long, or
    // no whole line at all in this time after connecting, is dropped (it
    // would hold a descriptor for ever). Once it has spoken, a client may
    // stay quiet as long as it likes.
    void setPartialLineTimeout(int ms) { partialLineTimeoutMs_ = ms; }
    static constexpr int kPartialLineTimeoutMs = 10000;

signals:
    void clientConnected();
    void clientDisconnected();

private:
    struct Client {
        LineBuffer in;
        QSet<QString> advised; // "topic\nitem"
        QTimer* partial = nullptr; // runs while a line (or the first one) waits for its end
        bool spoke = false;        // a whole line has come
    };
    static QString key(const QString& topic, const QString& item) { return topic + QLatin1Char('\n') + item; }

    void onNewConnection();
    void onReadyRead(QLocalSocket* s);
    void handle(QLocalSocket* s, const QByteArray& line);
    void send(QLocalSocket* s, const QByteArray& bytes);
    void drop(QLocalSocket* s);
    bool checkName(QLocalSocket* s, const QString& topic, const QString& item);
    bool takeLock();
    void releaseLock();
    // Listens again when the socket was closed under us (see listen()).
    void keepListening();

    QString service_;
    QString path_;
    QString error_;
    QLocalServer* server_ = nullptr;
    int lockFd_ = -1;
    QTimer* watchdog_ = nullptr;
    int partialLineTimeoutMs_ = kPartialLineTimeoutMs;
    int maxClients_ = 0;
    QSet<QString> topics_;
    QHash<QString, QString> items_;
    QHash<QString, PokeHandler> pokeHandlers_;
    std::function<void()> closeHandler_;
    QHash<QLocalSocket*, Client> clients_;
};

} // namespace zent
