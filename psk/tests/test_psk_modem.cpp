#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

#include "AudioPort.h"
#include "PskTestUtil.h"
#include "PttLine.h"
#include "TPskModemX.h"

using namespace zent;

// The system's font and sound libraries keep allocations until exit; those
// are not ours to report. Holds for every case of the psk test program.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "test_psk_modem";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics (the test's mouse device) outlive it otherwise.
    static QCoreApplication* a = new QCoreApplication(argc, argv);
    return a;
}

// A modem wired to memory audio and a fake PTT line.
struct Rig {
    TPskModemX modem;
    BufferAudioPort* audio = nullptr;
    FakePttLine* ptt = nullptr;
    std::shared_ptr<FakePttLine::Record> pttRecord = std::make_shared<FakePttLine::Record>();
    QList<int> statuses;
    QList<QPair<int, int>> chars;

    explicit Rig(bool failPttOpen = false) {
        app();
        modem.setAudioFactory([this] {
            auto p = std::make_unique<BufferAudioPort>();
            audio = p.get();
            return p;
        });
        modem.setPttFactory([this, failPttOpen](const QString&) {
            auto p = std::make_unique<FakePttLine>(pttRecord);
            p->failOpen = failPttOpen;
            ptt = p.get();
            return p;
        });
        modem.setPttTiming(0, 600);
        QObject::connect(&modem, &TPskModemX::OnStatusChange, [this](int s, int) { statuses << s; });
        QObject::connect(&modem, &TPskModemX::OnPSKCharRdy, [this](int c, int ch) { chars << qMakePair(c, ch); });
    }
    bool waitFor(const std::function<bool()>& done, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    QString echo() const {
        QString s;
        for (auto [c, ch] : chars)
            if (ch == 2) s += QChar(c);
        return s;
    }
};

}  // namespace

TEST(PskModem, PttIsClearedOnOpenKeyedForTheOverAndReleasedAfterEnd) {
    Rig r;
    ASSERT_TRUE(r.modem.SetPttPort(3, true));
    ASSERT_EQ(r.modem.StartSoundCard(-1, 3), 0);
    EXPECT_EQ(r.modem.StartSoundCard(-1, 3), 0);  // again: harmless
    r.modem.setChannelRxFrequency(0, 1000);
    r.modem.setTXFrequency(0);
    r.modem.QueueText("test ~");
    EXPECT_EQ(r.modem.TXCharsRemaining(), 6);
    r.modem.StartTransmit(0);
    ASSERT_TRUE(r.waitFor([&] { return r.echo().endsWith('~'); }));
    r.modem.EndTransmit();
    ASSERT_TRUE(r.waitFor([&] { return r.statuses.size() >= 3; }));
    EXPECT_EQ(r.statuses, (QList<int>{1, 3, 0}));
    EXPECT_EQ(r.echo(), "test ~");
    EXPECT_EQ(r.ptt->log(), (QStringList{"open", "unkey", "key", "unkey"}));
    // The over went out on channel 0's frequency and decodes.
    EXPECT_EQ(zent::psk::test::receive(r.audio->written(), zent::psk::Mode::Bpsk31, 1000), "test ");
}

TEST(PskModem, PttIsReleasedOnEveryWayOut) {
    enum Way { Abort, Stop, Destroy, AudioError, TimeLimit };
    for (Way way : {Abort, Stop, Destroy, AudioError, TimeLimit}) {
        auto r = std::make_unique<Rig>();
        ASSERT_TRUE(r->modem.SetPttPort(1, true));
        ASSERT_EQ(r->modem.StartSoundCard(-1, 3), 0);
        if (way == TimeLimit) r->modem.setPttTiming(0, 0);
        r->modem.setTXFrequency(1500);
        r->modem.QueueText("a message long enough to still be going");
        r->modem.StartTransmit(0);
        const auto record = r->pttRecord;
        ASSERT_TRUE(r->waitFor([&] { return record->snapshot().contains("key"); })) << way;
        switch (way) {
        case Abort: r->modem.AbortTransmit(); break;
        case Stop: r->modem.StopSoundCard(); break;
        case Destroy:
            r.reset();
            EXPECT_FALSE(record->isKeyed());
            EXPECT_EQ(record->snapshot().last(), "close");
            continue;
        case AudioError: r->audio->failNow = true; break;
        case TimeLimit: break;
        }
        // Each way ends with "receiving" (0) reported and the line released.
        EXPECT_TRUE(r->waitFor([&] { return !record->isKeyed() && !r->statuses.isEmpty() && r->statuses.last() == 0; }))
            << way;
        EXPECT_FALSE(record->isKeyed()) << way;
        if (way == AudioError) {
            EXPECT_TRUE(r->statuses.contains(11));
        }
        if (way == TimeLimit) {
            EXPECT_TRUE(r->statuses.contains(13));
        }
    }
}

TEST(PskModem, PttPortProblemsAreReportedNotKeyed) {
    Rig bad(true);
    EXPECT_FALSE(bad.modem.SetPttPort(2, true));
    ASSERT_TRUE(bad.waitFor([&] { return bad.statuses.contains(12); }));
    Rig cat;
    cat.modem.SetReservedPort("/dev/ttyS0");
    EXPECT_FALSE(cat.modem.SetPttPort(1, true));  // COM 1 is the radio's port: refused
    EXPECT_EQ(cat.ptt, nullptr);
    EXPECT_TRUE(cat.modem.SetPttPort(0, true));   // no port: no PTT, fine
    EXPECT_TRUE(cat.modem.SetPttPort(4, false));
}

TEST(PskModem, ReceivedTildeIsTextOnItsChannelAndNeverAnEcho) {
    Rig r;
    r.modem.setChannelRxFrequency(0, 1200);
    r.modem.setChannelAfcLimit(0, 45);
    ASSERT_EQ(r.modem.StartSoundCard(-1, 3), 0);
    // Another station's transmitter does send "~" (ours never does).
    auto audio = zent::psk::test::modulateText("go ~ back\n", 1200);
    zent::psk::test::addNoise(audio, 0.02f, 8);
    r.audio->feed(audio);
    ASSERT_TRUE(r.waitFor([&] { return !r.chars.isEmpty() && r.chars.last().first == '\n'; }));
    QString ch0;
    for (auto [c, ch] : r.chars) {
        EXPECT_EQ(ch, 0);
        ch0 += QChar(c);
    }
    EXPECT_EQ(ch0, "go ~ back\n");
    EXPECT_FALSE(r.statuses.contains(1));  // nothing started (2 may come: the test feeds audio faster than real time)
    quint32 word = 0;
    r.modem.GetChannelData(0, word);
    EXPECT_LE(word & 0xFF, 100u);
}

TEST(PskModem, PalettesAreFoundWhateverTheCase) {
    Rig r;
    const QString dir = QDir::tempPath() + "/zent_pal_test";
    QDir().mkpath(dir);
    QFile f(dir + "/coldfire.pal");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0 0 0\n255 255 255\n");
    f.close();
    r.modem.setPaletteFolder(dir);
    EXPECT_EQ(r.modem.LoadPalette("Coldfire.pal"), 0);
    EXPECT_EQ(r.modem.palette()[255], 0xFFFFFFu);
    EXPECT_EQ(r.modem.LoadPalette("missing.pal"), -1);
    QFile bad(dir + "/bad.pal");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("300 0 0\n");
    bad.close();
    EXPECT_EQ(r.modem.LoadPalette("BAD.PAL"), -2);
    EXPECT_EQ(r.modem.palette()[255], 0xFFFFFFu);  // the loaded palette stays
}

TEST(PskModem, ShippedPalettesLoad) {
    QByteArray src = qgetenv("ZENT_SOURCE_DIR");
    if (src.isEmpty()) src = PSK_SOURCE_DIR;
    Rig r;
    r.modem.setPaletteFolder(QString::fromLocal8Bit(src) + "/data/ZENTpsk");
    for (const char* name : {"coldfire.pal", "Coldfire.pal", "Topo.pal", "TTC.pal", "grey.pal"})
        EXPECT_EQ(r.modem.LoadPalette(name), 0) << name;
}

TEST(PskModem, NoSoundCardNoTransmission) {
    Rig r;
    r.modem.QueueText("cq");
    r.modem.StartTransmit(0);
    ASSERT_TRUE(r.waitFor([&] { return !r.statuses.isEmpty(); }));
    EXPECT_EQ(r.statuses, (QList<int>{10}));
    EXPECT_EQ(r.modem.TXCharsRemaining(), 2);  // kept for when the sound card runs
    r.modem.AbortTransmit();
    EXPECT_EQ(r.modem.TXCharsRemaining(), 0);
}
