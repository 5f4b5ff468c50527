#pragma once
// A network for tests: every request gets the answer queued in `next`
// (status, error, body), delivered from the event loop, or none at all.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zent::test {

// One reply as the fake network gives it.
struct Answer {
    int status = 200;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    bool hang = false;   // never finishes
};

class FakeReply : public QNetworkReply {
public:
    FakeReply(const QNetworkRequest& req, const Answer& a, QObject* parent) : QNetworkReply(parent), body_(a.body) {
        setRequest(req);
        setUrl(req.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly);
        if (a.hang) return;
        QTimer::singleShot(0, this, [this, a] {
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, a.status);
            if (a.error != QNetworkReply::NoError) {
                setError(a.error, QStringLiteral("failed"));
                emit errorOccurred(a.error);
            }
            setFinished(true);
            emit finished();
        });
    }
    void abort() override { aborted = true; }
    bool aborted = false;
    qint64 bytesAvailable() const override { return body_.size() - pos_ + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 n = std::min<qint64>(max, body_.size() - pos_);
        if (n <= 0) return -1;
        std::memcpy(data, body_.constData() + pos_, size_t(n));
        pos_ += n;
        return n;
    }

private:
    QByteArray body_;
    qint64 pos_ = 0;
};

class FakeNetwork : public QNetworkAccessManager {
public:
    Answer next;
    std::vector<QNetworkRequest> requests;

protected:
    QNetworkReply* createRequest(Operation, const QNetworkRequest& req, QIODevice*) override {
        requests.push_back(req);
        return new FakeReply(req, next, this);
    }
};

} // namespace zent::test
