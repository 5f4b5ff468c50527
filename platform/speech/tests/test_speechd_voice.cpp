// The speech daemon voice against a small stand-in daemon that speaks the
// daemon's line protocol (SSIP) and records what it was asked.
#include "SpeechDispatcherVoice.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace zent;

namespace {

// Serves one client on a Unix socket from its own thread. The constructor binds and listens before
// that thread starts, so a voice can connect as soon as ok() is true, even if accept has not run
// yet.
class FakeSpeechDaemon {
public:
    explicit FakeSpeechDaemon(const std::string& path)
    {
        listenFd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a {};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
        ok_ = ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listenFd_, 4) == 0;
        if (ok_)
            thread_ = std::thread([this] { serve(); });
    }
    ~FakeSpeechDaemon()
    {
        // The order matters: stop_ is set first, then shutting down the sockets wakes a thread
        // blocked in accept or read, and only then is it joined. Joining earlier could wait
        // forever, and destroying a joinable std::thread would end the program.
        stop_ = true;
        ::shutdown(listenFd_, SHUT_RDWR);
        ::close(listenFd_);
        if (clientFd_ >= 0)
            ::shutdown(clientFd_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
    }
    bool ok() const { return ok_; }
    // Commands in order; a spoken text appears as "TEXT:" + its lines.
    std::vector<std::string> commands()
    {
        // Returns a copy made under the lock, because the serving thread may append while the test
        // looks through the list.
        std::lock_guard<std::mutex> l(m_);
        return commands_;
    }
    // Makes the daemon vanish mid-session.
    void dropClient() { ::shutdown(clientFd_, SHUT_RDWR); }

private:
    void reply(const char* s) { (void)!::write(clientFd_, s, std::strlen(s)); }

    void serve()
    {
        clientFd_ = ::accept(listenFd_, nullptr, nullptr);
        if (clientFd_ < 0)
            return;
        std::string buf, text;
        bool inData = false;
        char chunk[4096];
        while (!stop_) {
            const ssize_t n = ::read(clientFd_, chunk, sizeof chunk);
            if (n <= 0)
                break;
            // A read may end in mid-line or bring several lines at once, so bytes gather in buf
            // and only complete lines are taken out. "SPE" followed by "AK\r\n" is handled as one
            // SPEAK.
            buf.append(chunk, size_t(n));
            for (size_t lf; (lf = buf.find("\r\n")) != std::string::npos;) {
                const std::string line = buf.substr(0, lf);
                buf.erase(0, lf + 2);
                if (inData) {
                    if (line == ".") {
                        inData = false;
                        // Recorded before the reply goes out, so a client that has read the reply
                        // can count on its text being in commands().
                        record("TEXT:" + text);
                        reply("225-1\r\n225 OK MESSAGE QUEUED\r\n");
                    } else {
                        // Lines are joined with a newline between them and none at the end: "a"
                        // and "b" become "a\nb".
                        text += (text.empty() ? "" : "\n") + line;
                    }
                    continue;
                }
                // Commands are case-insensitive; keep them upper case.
                std::string cmd = line;
                // Only commands reach this point, so spoken texts keep their case. The cast is
                // needed because toupper is undefined for a negative char.
                for (char& ch : cmd)
                    ch = char(std::toupper(static_cast<unsigned char>(ch)));
                record(cmd);
                if (cmd == "SPEAK") {
                    inData = true;
                    text.clear();
                    reply("230 OK RECEIVING DATA\r\n");
                } else if (cmd == "QUIT") {
                    reply("231 HAPPY HACKING\r\n");
                } else {
                    reply("200 OK\r\n");
                }
            }
        }
    }
    void record(const std::string& s)
    {
        std::lock_guard<std::mutex> l(m_);
        commands_.push_back(s);
    }

    int listenFd_ = -1;
    // Set by the serving thread and read by the test's thread, hence atomic. It stays -1 until a
    // client has been accepted, which the destructor checks before shutting it down.
    std::atomic<int> clientFd_ {-1};
    std::atomic<bool> stop_ {false};
    bool ok_ = false;
    std::thread thread_;
    std::mutex m_;
    std::vector<std::string> commands_;
};

class SpeechdVoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing. TearDown relies on that difference to restore the environment exactly.
        saved_ = qgetenv("SPEECHD_ADDRESS");
        // The fixture, and with it the temporary directory, is new for each test, so no socket of
        // an earlier test is found here.
        path_ = (dir_.path() + "/speechd.sock").toStdString();
        qputenv("SPEECHD_ADDRESS", QByteArray("unix_socket:") + path_.c_str());
    }
    void TearDown() override
    {
        if (saved_.isNull())
            qunsetenv("SPEECHD_ADDRESS");
        else
            qputenv("SPEECHD_ADDRESS", saved_);
    }
    static bool has(const std::vector<std::string>& v, const std::string& s)
    {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    static std::vector<std::string> texts(const std::vector<std::string>& v)
    {
        // rfind with position 0 tests only the start of the string, and substr(5) then drops the
        // "TEXT:" mark.
        std::vector<std::string> out;
        for (const auto& c : v)
            if (c.rfind("TEXT:", 0) == 0)
                out.push_back(c.substr(5));
        return out;
    }

    QTemporaryDir dir_;
    std::string path_;
    QByteArray saved_;
};

} // namespace

TEST_F(SpeechdVoiceTest, NoDaemonMeansNoVoice)
{
    // No FakeSpeechDaemon is created here, so nothing listens at the address SetUp put in the
    // environment.
    QString error;
    EXPECT_EQ(SpeechDispatcherVoice::open(&error), nullptr);
    EXPECT_TRUE(error.contains("no speech daemon")) << error.toStdString();
}

TEST_F(SpeechdVoiceTest, SpeaksSsmlAsQueuedMessagesCancelsItsOwnAndSetsRate)
{
    FakeSpeechDaemon daemon(path_);
    ASSERT_TRUE(daemon.ok());
    QString error;
    auto v = SpeechDispatcherVoice::open(&error);
    ASSERT_NE(v, nullptr) << error.toStdString();
    EXPECT_TRUE(v->isAvailable());
    EXPECT_TRUE(v->speak("Meter is <SPELL>SWR</SPELL>"));
    EXPECT_TRUE(v->speak("Spot & <b>"));
    v->cancelAll();
    v->setRate(-4);
    EXPECT_EQ(v->rate(), -4);

    const auto cmds = daemon.commands();
    EXPECT_TRUE(has(cmds, "SET SELF SSML_MODE ON"));
    EXPECT_TRUE(has(cmds, "SET SELF PRIORITY MESSAGE"));
    EXPECT_TRUE(has(cmds, "CANCEL SELF")); // never ALL: the screen reader's texts stay
    EXPECT_FALSE(has(cmds, "CANCEL ALL"));
    // One step of the voice's rate is ten of the daemon's, so -4 is sent as -40.
    EXPECT_TRUE(has(cmds, "SET SELF RATE -40"));
    // The spelling tag becomes a say-as element. In the second text the ampersand is escaped and
    // the unknown tag <b> dropped, while the space before it stays.
    EXPECT_EQ(texts(cmds), (std::vector<std::string>{
                               "<speak>Meter is <say-as interpret-as=\"characters\">SWR</say-as></speak>",
                               "<speak>Spot &amp; </speak>"}));
}

TEST_F(SpeechdVoiceTest, DaemonGoingAwayMakesTheVoiceUnavailable)
{
    auto daemon = std::make_unique<FakeSpeechDaemon>(path_);
    ASSERT_TRUE(daemon->ok());
    auto v = SpeechDispatcherVoice::open();
    ASSERT_NE(v, nullptr);
    daemon->dropClient();
    // Destroying the daemon also closes the listening socket, so there is nothing left to connect
    // to again.
    daemon.reset();
    EXPECT_FALSE(v->speak("anyone there"));
    EXPECT_FALSE(v->isAvailable());
    EXPECT_FALSE(v->speak("still nobody"));
    v->cancelAll(); // harmless now
}

TEST_F(SpeechdVoiceTest, PauseAndResumeHoldOnlyOurOwnTexts)
{
    FakeSpeechDaemon daemon(path_);
    ASSERT_TRUE(daemon.ok());
    auto v = SpeechDispatcherVoice::open();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->speak("A long help text."));
    EXPECT_FALSE(v->isPaused());
    v->pause();
    EXPECT_TRUE(v->isPaused());
    v->resume();
    EXPECT_FALSE(v->isPaused());
    // Both searches must run on this one copy: each call of commands() returns a new vector, and
    // iterators of different vectors cannot be compared.
    const auto cmds = daemon.commands();
    const auto pause = std::find(cmds.begin(), cmds.end(), "PAUSE SELF");
    const auto resume = std::find(cmds.begin(), cmds.end(), "RESUME SELF");
    ASSERT_NE(pause, cmds.end());
    ASSERT_NE(resume, cmds.end());
    EXPECT_LT(pause, resume);
    EXPECT_FALSE(has(cmds, "PAUSE ALL"));
}
