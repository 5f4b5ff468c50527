#include "InstanceEndpoint.h"
#include "LinkClient.h"
#include "LinkServer.h"
#include "LinkTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <future>
#include <memory>
#include <random>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zent;
using zent::test::RawPeer;
using zent::test::waitFor;

namespace {

const QString kTopic = "zentDDESConv1";
const QString kItem1 = "zentDDEItem1";
const QString kItem2 = "zentDDEItem2";

// A server like the radio program's: one topic, two items.
class LinkTest : public zent::test::LinkFolderFixture {
protected:
    void SetUp() override
    {
        LinkFolderFixture::SetUp();
        server_ = std::make_unique<LinkServer>("ZENT2");
        server_->addItem(kTopic, kItem1);
        server_->addItem(kTopic, kItem2);
    }
    void TearDown() override
    {
        server_.reset();
        LinkFolderFixture::TearDown();
    }
    void listen() { ASSERT_EQ(server_->listen(), LinkServer::ListenResult::Listening) << server_->errorString().toStdString(); }

    std::unique_ptr<LinkClient> client()
    {
        auto c = std::make_unique<LinkClient>("ZENT2");
        c->setRetryInterval(50);
        return c;
    }

    std::unique_ptr<LinkServer> server_;
};

struct Received {
    QString item, value;
    bool operator==(const Received&) const = default;
};

// Records every DATA a client reports.
class Recorder {
public:
    explicit Recorder(LinkClient& c)
    {
        QObject::connect(&c, &LinkClient::dataReceived, &ctx_,
                         [this](const QString&, const QString& item, const QString& v) { got.push_back({item, v}); });
    }
    std::vector<Received> got;

private:
    QObject ctx_;
};

} // namespace

TEST_F(LinkTest, AdviseSendsCurrentValueThenEveryWriteExactly)
{
    listen();
    server_->setItem(kTopic, kItem1, "14.19500");
    RawPeer peer;
    ASSERT_TRUE(peer.connectTo("ZENT2"));
    peer.send("ADVISE zentDDESConv1 zentDDEItem1\nADVISE zentDDESConv1 zentDDEItem2\n");
    EXPECT_EQ(peer.line(), QByteArray("DATA zentDDESConv1 zentDDEItem1 14.19500"));
    EXPECT_EQ(peer.line(), QByteArray("DATA zentDDESConv1 zentDDEItem2 ")); // not written yet: empty

    const QString values[] = {"FSK-R , 1500 , 2700 , 100", "CW , -50 , 450 , 050", "line\nfeed and \\ back\\slash",
                              "14.19500"};
    const QByteArray wire[] = {"DATA zentDDESConv1 zentDDEItem2 FSK-R , 1500 , 2700 , 100",
                               "DATA zentDDESConv1 zentDDEItem2 CW , -50 , 450 , 050",
                               "DATA zentDDESConv1 zentDDEItem2 line\\nfeed and \\\\ back\\\\slash",
                               "DATA zentDDESConv1 zentDDEItem2 14.19500"};
    for (size_t i = 0; i < std::size(values); ++i) {
        server_->setItem(kTopic, kItem2, values[i]);
        EXPECT_EQ(peer.line(), wire[i]);
    }
    // Rewriting the same text notifies again.
    server_->setItem(kTopic, kItem1, "14.19500");
    server_->setItem(kTopic, kItem1, "14.19500");
    EXPECT_EQ(peer.line(), QByteArray("DATA zentDDESConv1 zentDDEItem1 14.19500"));
    EXPECT_EQ(peer.line(), QByteArray("DATA zentDDESConv1 zentDDEItem1 14.19500"));

    // REQUEST answers at once; UNADVISE stops the pushes of that item only.
    peer.send("REQUEST zentDDESConv1 zentDDEItem2\nUNADVISE zentDDESConv1 zentDDEItem2\n"
              "REQUEST zentDDESConv1 zentDDEItem2\n");
    EXPECT_EQ(peer.line(), QByteArray("DATA zentDDESConv1 zentDDEItem2 14.19500"));
    EXPECT_EQ(peer.line(), QByteArray("DATA zentDDESConv1 zentDDEItem2 14.19500"));
    server_->setItem(kTopic, kItem2, "USB , 400 , 2600 , 100");
    server_->setItem(kTopic, kItem1, "7.05000");
    EXPECT_EQ(peer.line(), QByteArray("DATA zentDDESConv1 zentDDEItem1 7.05000"));
}

TEST_F(LinkTest, ClientSeesUnescapedValuesAndEveryRewrite)
{
    listen();
    auto c = client();
    Recorder rec(*c);
    c->advise(kTopic, kItem2);
    c->start();
    ASSERT_TRUE(waitFor([&] { return rec.got.size() == 1; }));
    const QString tricky = "A , 1 , 2 , 3\nsecond \\n line \\";
    server_->setItem(kTopic, kItem2, tricky);
    server_->setItem(kTopic, kItem2, tricky);
    ASSERT_TRUE(waitFor([&] { return rec.got.size() == 3; }));
    EXPECT_EQ(rec.got[0], (Received{kItem2, ""}));
    EXPECT_EQ(rec.got[1], (Received{kItem2, tricky}));
    EXPECT_EQ(rec.got[2], (Received{kItem2, tricky}));
    EXPECT_EQ(c->value(kTopic, kItem2), tricky);
}

TEST_F(LinkTest, SeveralClientsAndOneGoingAwayDisturbsNoOther)
{
    listen();
    std::vector<std::unique_ptr<LinkClient>> clients;
    std::vector<std::unique_ptr<Recorder>> recs;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(client());
        recs.push_back(std::make_unique<Recorder>(*clients.back()));
        clients.back()->advise(kTopic, kItem1);
        clients.back()->start();
    }
    ASSERT_TRUE(waitFor([&] { return std::all_of(recs.begin(), recs.end(), [](auto& r) { return r->got.size() == 1; }); }));
    EXPECT_EQ(server_->clientCount(), 4);

    clients[1].reset(); // one program ends
    RawPeer rude; // another dies in the middle of a line
    ASSERT_TRUE(rude.connectTo("ZENT2"));
    rude.send("ADVISE zentDDESConv1 zen");
    rude.socket().abort();

    server_->setItem(kTopic, kItem1, "21.07000");
    for (int i : {0, 2, 3})
        ASSERT_TRUE(waitFor([&] { return recs[i]->got.size() == 2; })) << i;
    for (int i : {0, 2, 3})
        EXPECT_EQ(recs[i]->got[1], (Received{kItem1, "21.07000"}));
    EXPECT_TRUE(waitFor([&] { return server_->clientCount() == 3; }));
}

TEST_F(LinkTest, ClientStartedBeforeServerGetsValuesAndSurvivesRestart)
{
    auto c = client();
    Recorder rec(*c);
    QSignalSpy connected(c.get(), &LinkClient::connectedChanged);
    c->advise(kTopic, kItem1);
    c->advise(kTopic, kItem2);
    c->start();
    QTest::qWait(200); // several retries with no server; nothing happens
    EXPECT_FALSE(c->isConnected());
    EXPECT_TRUE(rec.got.empty());

    listen();
    server_->setItem(kTopic, kItem1, "3.57300");
    ASSERT_TRUE(waitFor([&] { return c->value(kTopic, kItem1) == "3.57300"; }));
    EXPECT_TRUE(c->isConnected());

    // The server goes away and comes back: the client links again on its own.
    server_.reset();
    ASSERT_TRUE(waitFor([&] { return !c->isConnected(); }));
    EXPECT_FALSE(QFile::exists(folder_ + "/ZENT2"));
    server_ = std::make_unique<LinkServer>("ZENT2");
    server_->addItem(kTopic, kItem1);
    server_->addItem(kTopic, kItem2);
    server_->setItem(kTopic, kItem2, "AM , 0 , 5000 , 025");
    listen();
    ASSERT_TRUE(waitFor([&] { return c->value(kTopic, kItem2) == "AM , 0 , 5000 , 025"; }));
    server_->setItem(kTopic, kItem1, "28.40000");
    ASSERT_TRUE(waitFor([&] { return c->value(kTopic, kItem1) == "28.40000"; }));
    EXPECT_GE(connected.count(), 3); // up, down, up
}

TEST_F(LinkTest, ErrorsForUnknownNamesBadLinesAndRefusedPokes)
{
    listen();
    QStringList poked;
    server_->setPokeHandler(kTopic, "Edit11", [&](const QString& v) {
        if (v != "UP" && v != "DOWN")
            return false;
        poked << v;
        return true;
    });
    RawPeer peer;
    ASSERT_TRUE(peer.connectTo("ZENT2"));
    struct Case { QByteArray send, answer; };
    const Case cases[] = {
        {"ADVISE nosuch zentDDEItem1\n", "ERROR unknown topic nosuch"},
        {"REQUEST zentDDESConv1 zentDDEItem9\n", "ERROR unknown item zentDDESConv1 zentDDEItem9"},
        {"POKE zentDDESConv1 zentDDEItem1 99.00000\n", "ERROR poke refused zentDDESConv1 zentDDEItem1"},
        {"POKE zentDDESConv1 Edit11 UP\n", "OK POKE zentDDESConv1 Edit11"},
        {"POKE zentDDESConv1 Edit11 SIDEWAYS\n", "ERROR poke refused zentDDESConv1 Edit11"},
        {"POKE zentDDESConv1 Edit11 DOWN\r\n", "ERROR poke refused zentDDESConv1 Edit11"},
        {"EXECUTE zentDDESConv1 [quit]\n", "ERROR bad command"},
        {"ADVISE zentDDESConv1\n", "ERROR bad command"},
        {"\n", "ERROR bad command"},
        {"ADVISE zentDDESConv1 \xc3\x28\n", "ERROR bad command"},
        {"CLOSE\n", "ERROR close refused"},
        {"REQUEST zentDDESConv1 Edit11\n", "ERROR unknown item zentDDESConv1 Edit11"},
        {"POKE zentDDESConv1 Edit12 UP\n", "ERROR unknown item zentDDESConv1 Edit12"},
    };
    for (const Case& c : cases) {
        peer.send(c.send);
        EXPECT_EQ(peer.line(), c.answer) << c.send.toStdString();
    }
    EXPECT_EQ(poked, QStringList{"UP"});
    EXPECT_EQ(server_->item(kTopic, kItem1), ""); // a refused poke wrote nothing
    // The connection is still good after all that.
    peer.send("REQUEST zentDDESConv1 zentDDEItem1\n");
    EXPECT_EQ(peer.line(), QByteArray("DATA zentDDESConv1 zentDDEItem1 "));
}

TEST_F(LinkTest, OverlongLineDropsOnlyThatClient)
{
    listen();
    auto good = client();
    Recorder rec(*good);
    good->advise(kTopic, kItem1);
    good->start();
    ASSERT_TRUE(waitFor([&] { return rec.got.size() == 1; }));

    RawPeer flood;
    ASSERT_TRUE(flood.connectTo("ZENT2"));
    const QByteArray chunk(8192, 'A');
    for (int i = 0; i < kMaxLinkLine / chunk.size() + 2 && flood.socket().state() == QLocalSocket::ConnectedState; ++i) {
        flood.send(chunk);
        QTest::qWait(1);
    }
    EXPECT_TRUE(flood.disconnectedWithin(3000));

    server_->setItem(kTopic, kItem1, "50.12500");
    ASSERT_TRUE(waitFor([&] { return rec.got.size() == 2; }));
    EXPECT_EQ(rec.got[1].value, "50.12500");
}

// Random garbage from many short-lived peers leaves the server serving.
TEST_F(LinkTest, GarbageFromPeersIsSurvived)
{
    listen();
    server_->setItem(kTopic, kItem1, "1.83000");
    std::mt19937 rng(99);
    for (int n = 0; n < 30; ++n) {
        RawPeer p;
        ASSERT_TRUE(p.connectTo("ZENT2"));
        QByteArray junk;
        const int len = int(rng() % 600);
        for (int i = 0; i < len; ++i)
            junk += (rng() % 8 == 0) ? '\n' : char(rng() % 256);
        if (n % 3 == 0)
            junk += "ADVISE zentDDESConv1 zentDDEItem1 \\ \x01\n";
        p.send(junk);
        QTest::qWait(2);
    }
    RawPeer last;
    ASSERT_TRUE(last.connectTo("ZENT2"));
    last.send("REQUEST zentDDESConv1 zentDDEItem1\n");
    std::optional<QByteArray> l;
    // Earlier peers' error lines never reach this one.
    l = last.line();
    EXPECT_EQ(l, QByteArray("DATA zentDDESConv1 zentDDEItem1 1.83000"));
}

TEST_F(LinkTest, SecondServerFindsNameTakenAndStaleSocketIsReplaced)
{
    listen();
    LinkServer second("ZENT2");
    EXPECT_EQ(second.listen(), LinkServer::ListenResult::Taken);
    EXPECT_FALSE(second.isListening());

    // A socket file left by a crashed program (nobody listening) is reused.
    server_.reset();
    {
        QLocalServer crashed;
        ASSERT_TRUE(crashed.listen(folder_ + "/zentLog"));
        // Simulate a crash: the descriptor goes, the file stays.
        QFile::rename(folder_ + "/zentLog", folder_ + "/keep");
    }
    QFile::rename(folder_ + "/keep", folder_ + "/zentLog");
    ASSERT_TRUE(QFile::exists(folder_ + "/zentLog"));
    LinkServer fresh("zentLog");
    EXPECT_EQ(fresh.listen(), LinkServer::ListenResult::Listening) << fresh.errorString().toStdString();

    LinkServer badName("../ZENT2");
    EXPECT_EQ(badName.listen(), LinkServer::ListenResult::Failed);
}

TEST_F(LinkTest, ServerRefusesAnOpenFolder)
{
    ASSERT_TRUE(QDir().mkpath(folder_));
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                       | QFileDevice::ReadOther | QFileDevice::ExeOther);
    EXPECT_EQ(server_->listen(), LinkServer::ListenResult::Failed);
    EXPECT_TRUE(server_->errorString().contains("open to other users"));
}

TEST_F(LinkTest, InstanceEndpointClaimsOnceAndAnswersClose)
{
    InstanceEndpoint first("zentLog2");
    ASSERT_TRUE(first.claim()) << first.errorString().toStdString();
    InstanceEndpoint second("zentLog2");
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(second.isTaken());

    QSignalSpy closeSpy(&first, &InstanceEndpoint::closeRequested);
    // requestClose blocks for the answer, so it runs beside our event loop.
    auto answer = std::async(std::launch::async, [] { return requestClose("zentLog2", 3000); });
    ASSERT_TRUE(waitFor([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(answer.get());
    ASSERT_TRUE(waitFor([&] { return closeSpy.count() == 1; }));

    // Nobody serving the name: refused quickly, nothing started.
    EXPECT_FALSE(requestClose("zentLog", 500));
    // A server without a close handler refuses.
    listen();
    auto refused = std::async(std::launch::async, [] { return requestClose("ZENT2", 3000); });
    ASSERT_TRUE(waitFor([&] { return refused.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_FALSE(refused.get());

    first.release();
    InstanceEndpoint third("zentLog2");
    EXPECT_TRUE(third.claim());
}

// A client that sends part of a line and then nothing is dropped after the
// time-out; one that sent whole lines may stay as long as it likes.
TEST_F(LinkTest, APartLineLeftHangingIsDroppedAndAQuietClientIsNot)
{
    server_->setPartialLineTimeout(300);
    listen();
    RawPeer quiet;
    ASSERT_TRUE(quiet.connectTo("ZENT2"));
    quiet.send("REQUEST zentDDESConv1 zentDDEItem1\n");
    ASSERT_TRUE(quiet.line().has_value());

    RawPeer hanging;
    ASSERT_TRUE(hanging.connectTo("ZENT2"));
    hanging.send("REQUEST zentDDESConv1 zent");
    EXPECT_TRUE(hanging.disconnectedWithin(30000));
    EXPECT_EQ(quiet.socket().state(), QLocalSocket::ConnectedState);
    quiet.send("REQUEST zentDDESConv1 zentDDEItem1\n");
    EXPECT_TRUE(quiet.line().has_value());
}

// Under a low descriptor limit another program opens 2,000 connections, half
// of them sending part of a line, none a whole one: the server refuses what
// is past its cap, keeps its socket file and its name, and serves again once
// the hanging clients are gone.
TEST_F(LinkTest, AFloodOfConnectionsUnderALowDescriptorLimitLeavesTheServerServing)
{
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    struct Restore {
        rlimit l;
        ~Restore() { ::setrlimit(RLIMIT_NOFILE, &l); }
    } restore{saved};

    server_->setPartialLineTimeout(500);
    listen();
    server_->setItem(kTopic, kItem1, "14.19500");
    const QByteArray path = QFile::encodeName(serviceSocketPath("ZENT2"));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);

    const pid_t flood = ::fork();
    ASSERT_GE(flood, 0);
    if (flood == 0) {
        // Only plain system calls here: the parent has threads.
        ::setrlimit(RLIMIT_NOFILE, &saved);
        for (int i = 0; i < 2000; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0)
                break;
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                ::close(fd);
                continue;
            }
            if (i % 2 == 0)
                (void)!::write(fd, "REQUEST zentDDESConv1 zent", 26);
        }
        const char done = 1;
        (void)!::write(ready[1], &done, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    struct Reap {
        pid_t pid;
        int fd;
        ~Reap()
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ::close(fd);
        }
    } reap{flood, ready[0]};
    auto floodDone = [&] {
        pollfd p{ready[0], POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    };
    {
        // The server works from the event loop while the flood comes.
        QEventLoop loop;
        QSocketNotifier done(ready[0], QSocketNotifier::Read);
        QObject::connect(&done, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        if (!floodDone())
            loop.exec();
    }
    ASSERT_TRUE(floodDone()) << "the flood never finished";

    EXPECT_TRUE(server_->isListening());
    EXPECT_TRUE(QFile::exists(QFile::decodeName(path))) << "the socket file went";
    EXPECT_LE(server_->clientCount(), LinkServer::maxClients());
    LinkServer second("ZENT2");
    EXPECT_EQ(second.listen(), LinkServer::ListenResult::Taken);

    // The hanging ones go; a new client is served.
    ASSERT_TRUE(waitFor([&] { return server_->clientCount() < LinkServer::maxClients(); }, 30000));
    RawPeer late;
    ASSERT_TRUE(late.connectTo("ZENT2"));
    late.send("REQUEST zentDDESConv1 zentDDEItem1\n");
    EXPECT_EQ(late.line(10000), QByteArray("DATA zentDDESConv1 zentDDEItem1 14.19500"));
}
