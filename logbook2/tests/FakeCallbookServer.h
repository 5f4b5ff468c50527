#pragma once
// A callbook service on 127.0.0.1 for tests: it takes one line (the call
// sign) and answers with scripted pieces, each after its own delay, and may
// close the connection after a piece. It records every line it receives.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <vector>

namespace zent::callbook::testing {

struct Piece {
    QByteArray bytes;
    int delayMs = 0;     // after the previous piece
    bool close = false;  // the service hangs up after this piece
};
using Reply = std::vector<Piece>;

// The listing of a found station, in the service's layout; `end` is CR LF or LF.
inline QByteArray foundListing(const QByteArray& end = "\r\n") {
    const char* lines[] = {
        "Call: K0XYZ       Class: EXTRA",
        "DOE, JONATHAN Q",
        "12 ELM ST",
        "SPRINGFIELD, IL 62701",
        "Issued: 2001-01-01",
        "Expires: 2031-01-01",
        "FRN: 0000000000",
        "Status: Active",
        "County: Sangamon County",
        "Grid: EN59xt",
        "Latitude: 39.78",
        "Longitude: -89.65",
        "Source: fake",
        "callbook>",
    };
    QByteArray out;
    for (const char* l : lines) out += QByteArray(l) + end;
    return out;
}

// Runs the event loop until `done` or `ms` pass.
inline bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class FakeCallbookServer : public QObject {
public:
    FakeCallbookServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                client_ = s;
                if (!banner.isEmpty()) s->write(banner);
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }

    // What the service says on connecting, and how it answers a line.
    QByteArray banner = "Welcome to the callbook\r\ncallbook>\r\n";
    std::function<Reply(const QByteArray& line)> reply = [](const QByteArray&) { return Reply{{foundListing()}}; };

    // When set, a call sign is answered with these bytes over and over, as
    // fast as the reader takes them, until it hangs up.
    QByteArray endless;

    QList<QByteArray> received;
    bool hasClient() const { return client_ && client_->state() == QAbstractSocket::ConnectedState; }

private:
    void read(QTcpSocket* s) {
        buffer_ += s->readAll();
        int lf;
        while ((lf = buffer_.indexOf('\n')) >= 0) {
            QByteArray line = buffer_.left(lf);
            buffer_.remove(0, lf + 1);
            if (line.endsWith('\r')) line.chop(1);
            received << line;
            if (line == "quit") {
                s->disconnectFromHost();
                return;
            }
            if (!endless.isEmpty()) {
                flood(s);
                return;
            }
            play(s, reply(line));
        }
    }
    void flood(QTcpSocket* s) {
        QPointer<QTcpSocket> to(s);
        auto topUp = [this, to] {
            while (to && to->state() == QAbstractSocket::ConnectedState && to->bytesToWrite() < 256 * 1024)
                to->write(endless);
        };
        QObject::connect(s, &QTcpSocket::bytesWritten, this, topUp);
        topUp();
    }
    void play(QTcpSocket* s, const Reply& pieces) {
        int at = 0;
        QPointer<QTcpSocket> to(s);
        for (const Piece& p : pieces) {
            at += p.delayMs;
            QTimer::singleShot(at, this, [to, p] {
                if (!to) return;
                to->write(p.bytes);
                to->flush();
                if (p.close) to->disconnectFromHost();
            });
        }
    }

    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray buffer_;
};

} // namespace zent::callbook::testing
