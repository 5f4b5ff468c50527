// The player and the recorder against buffer devices on a virtual clock:
// conversion to what a device takes, the end reported only when heard,
// stopping, device failures, and a recording's way to an 8 kHz 8-bit file.
#include "AudioIo.h"
#include "AudioTestSupport.h"
#include "Clock.h"
#include "Pcm.h"
#include "PcmPlayer.h"
#include "PcmRecorder.h"
#include "Wav.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace zent;
using zent::test::goertzel;
using zent::test::tone;

namespace {

// Qt allows one application object at a time, so it is made on the first call and kept until the
// process ends. The arguments are static because QCoreApplication refers to them for as long as it
// lives.
QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "test_audio";
    static char* argv[] = {name, nullptr};
    static auto* a = new QCoreApplication(argc, argv);
    return a;
}

QAudioFormat format(int rate, int channels, QAudioFormat::SampleFormat sample) { return pcmFormat(rate, channels, sample); }

// Lets station time run in player ticks until nothing is scheduled any more.
void runFor(VirtualClock& clock, int ms) {
    // Steps of 10 ms divide both the player's 20 ms tick and the recorder's 50 ms one. Time moves
    // first, then the tasks that have come due run. The loop ends after ms, whatever is still
    // scheduled.
    for (int t = 0; t < ms; t += 10) {
        clock.advance(10);
        clock.processMessages();
    }
}

// The clock is declared before the player, so it is built first and outlives it. The player owns
// the device that out points at, so out may be dereferenced only while that device is open.
struct PlayerBench {
    PlayerBench() { app(); }
    VirtualClock clock;
    BufferAudioOutput* out = nullptr;  // the device opened last, while it plays
    std::function<void(BufferAudioOutput&)> setup;
    QByteArray played;                  // everything any device took
    PcmPlayer player{clock, [this] {
        auto o = std::make_unique<BufferAudioOutput>(&clock);
        out = o.get();
        BufferAudioOutput* raw = o.get();
        // The bytes are copied out at each write because the device's own list goes away with the
        // device.
        o->onWrite = [this, raw] { played += raw->writes.back().bytes; };
        // Runs before the player gets the device, so a test can choose its format or make its
        // opening fail.
        if (setup) setup(*o);
        return o;
    }};
};

}  // namespace

TEST(Player, ConvertsToWhatTheDeviceTakes) {
    // An 8 kHz 8-bit recording of 1 kHz on a card that takes only 48 kHz 16-bit stereo.
    PlayerBench b;
    b.setup = [](BufferAudioOutput& o) { o.deviceFormat = format(48000, 2, QAudioFormat::Int16); };
    std::vector<std::uint8_t> u8;
    // The tone's peaks of 0.5 become 192 and 64, around the middle value 128.
    for (float v : tone(1000, 8000, 0.5)) u8.push_back(std::uint8_t(std::lround(v * 127) + 128));
    WavData wav;
    ASSERT_EQ(parseWav(wavBytesU8(u8, 8000), wav), "");
    QString error;
    ASSERT_TRUE(b.player.play(wav, &error)) << error.toStdString();
    QSignalSpy done(&b.player, &PcmPlayer::finished);
    runFor(b.clock, 700);
    ASSERT_EQ(done.count(), 1);
    const QByteArray bytes = b.played;
    const auto* s = reinterpret_cast<const qint16*>(bytes.constData());
    // Two channels of 16 bits make 4 bytes a frame, and half a second at 48000 Hz is 24000 frames;
    // the tolerance below leaves room for a few at the edges.
    const qsizetype frames = bytes.size() / 4;
    EXPECT_NEAR(double(frames), 24000.0, 6.0);
    for (int channel : {0, 1}) {
        std::vector<float> one;
        for (qsizetype i = 0; i < frames; ++i) one.push_back(s[i * 2 + channel] / 32768.f);
        const double at1k = goertzel(one, 48000, 1000);
        // A sine of level 0.5 has a Goertzel power of about 0.5 * 0.5 / 4 = 0.0625, so 0.05 means
        // that the tone arrived at nearly full strength.
        EXPECT_GT(at1k, 0.05) << channel;
        // 7000 and 9000 Hz are the images of 1 kHz on either side of the old 8000 Hz rate; they
        // would show if samples were merely repeated to reach 48000 Hz.
        for (double other : {500.0, 2000.0, 7000.0, 9000.0}) EXPECT_LT(goertzel(one, 48000, other), at1k / 100) << channel << " " << other;
    }
}

TEST(Player, ReportsTheEndOnlyWhenHeardAndStopsAtOnce) {
    PlayerBench b;
    QSignalSpy done(&b.player, &PcmPlayer::finished);
    QString error;
    ASSERT_TRUE(b.player.play(tone(440, 8000, 1.0), 8000, &error));
    EXPECT_EQ(done.count(), 0);  // started, not finished
    runFor(b.clock, 500);
    EXPECT_TRUE(b.player.isPlaying());
    EXPECT_EQ(done.count(), 0);
    EXPECT_NEAR(double(b.player.positionMs()), 500.0, 20.0);
    EXPECT_EQ(b.player.lengthMs(), 1000);
    // Stopped halfway: silence, nothing more written, no end reported.
    b.player.stop();
    const auto written = b.played.size();
    // 16000 bytes are one second at 8000 Hz in 16-bit mono; fewer shows that the sound was not
    // handed over whole at the start.
    EXPECT_LT(written, 8000 * 2);
    // Runs well past the sound's natural end, so a tick left over from before stop() would be
    // caught writing or reporting.
    runFor(b.clock, 1000);
    EXPECT_EQ(b.played.size(), written);
    EXPECT_EQ(done.count(), 0);
    // Played to the end it reports once, after the last sample's time.
    ASSERT_TRUE(b.player.play(tone(440, 8000, 0.3), 8000, &error));
    const qint64 start = b.clock.nowMs();
    qint64 endAt = -1;
    // The time is taken inside the slot because runFor goes on to 600 ms whatever happens.
    QObject::connect(&b.player, &PcmPlayer::finished, [&] { endAt = b.clock.nowMs(); });
    runFor(b.clock, 600);
    EXPECT_EQ(done.count(), 1);
    EXPECT_GE(endAt - start, 300);
    // The end may come at most three ticks, 60 ms, after the last sample, and by the check above
    // never before it.
    EXPECT_LE(endAt - start, 300 + 3 * PcmPlayer::kTickMs);
}

TEST(Player, DeviceFailuresAreReportedAndEndPlaying) {
    PlayerBench b;
    b.setup = [](BufferAudioOutput& o) { o.failOpen = true; };
    QString error;
    EXPECT_FALSE(b.player.play(tone(440, 8000, 0.2), 8000, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(b.player.isPlaying());
    EXPECT_FALSE(b.player.play({}, 8000, &error));
    // Longer than the player keeps in memory (a damaged rate makes a few
    // samples last hours): refused before a device is opened.
    b.setup = nullptr;
    const BufferAudioOutput* deviceBefore = b.out;  // only compared: that device is gone
    error.clear();
    // At one sample a second 3601 samples last one second more than kMaxMs; the 3600 further down
    // are exactly the limit and are accepted.
    EXPECT_FALSE(b.player.play(std::vector<float>(3601, 0.f), 1, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("longer"))) << error.toStdString();
    EXPECT_FALSE(b.player.isPlaying());
    EXPECT_EQ(b.out, deviceBefore);
    EXPECT_TRUE(b.player.play(std::vector<float>(3600, 0.f), 1, &error)) << error.toStdString();
    b.player.stop();

    b.setup = nullptr;
    QSignalSpy failed(&b.player, &PcmPlayer::failed);
    ASSERT_TRUE(b.player.play(tone(440, 8000, 1.0), 8000, &error));
    runFor(b.clock, 100);
    // The factory set out again during the last play(), so it points at the device now playing.
    // The tone lasts a second, so it is still sounding when the failure comes.
    b.out->failNow = true;
    runFor(b.clock, 100);
    // 100 ms would hold five ticks, so a single report shows that the failure also ended the
    // ticking.
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(b.player.isPlaying());
}

TEST(Player, VolumeReachesTheDevice) {
    PlayerBench b;
    // Set while no device exists, so play() has to pass it on; the later change to 0 must reach
    // the device while it plays.
    b.player.setVolume(0xFFF0 / 65535.0);
    QString error;
    ASSERT_TRUE(b.player.play(tone(440, 8000, 0.1), 8000, &error));
    ASSERT_FALSE(b.out->volumes.empty());
    EXPECT_NEAR(b.out->volumes.back(), 0xFFF0 / 65535.0, 1e-9);
    b.player.setVolume(0.0);
    EXPECT_EQ(b.out->volumes.back(), 0.0);
}

TEST(Recorder, TwoSecondsOfToneBecomeAnEightKilohertzEightBitFile) {
    app();
    VirtualClock clock;
    const QAudioFormat card = format(48000, 1, QAudioFormat::Int16);
    const QByteArray captured = encodePcm(tone(440, 48000, 2.0), card);
    // The recorder asks for 8000 Hz in 8 bits and this input delivers 48000 Hz in 16 bits, so the
    // recorder has to decode and resample by the format it was given.
    PcmRecorder recorder(clock, [&] { return std::make_unique<BufferAudioInput>(card, captured); });
    QString error;
    ASSERT_TRUE(recorder.start(&error)) << error.toStdString();
    // Half a second longer than the captured tone, so an input that has run dry must neither fail
    // nor lengthen the recording.
    runFor(clock, 2500);
    recorder.stop();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cq.wav"));
    ASSERT_EQ(recorder.save(path), QString());
    WavData w;
    ASSERT_EQ(readWav(path.toStdString(), w), "");
    EXPECT_EQ(w.sampleRate, 8000);
    EXPECT_EQ(w.bits, 8);
    EXPECT_EQ(w.channels, 1);
    // Two seconds at 8000 Hz are 16000 frames; 400 frames are 50 ms, one recorder tick.
    EXPECT_NEAR(double(w.frames()), 16000.0, 400.0);
    const double at440 = goertzel(w.samples, 8000, 440);
    for (double other : {220.0, 880.0, 1500.0, 3000.0}) EXPECT_LT(goertzel(w.samples, 8000, other), at440 / 50) << other;
}

TEST(Recorder, FailuresAreReported) {
    app();
    VirtualClock clock;
    const QAudioFormat card = format(8000, 1, QAudioFormat::UInt8);
    BufferAudioInput* input = nullptr;
    bool failOpen = true;
    PcmRecorder recorder(clock, [&] {
        // 128 is silence in unsigned 8-bit, and 80000 bytes at 8000 Hz last 10 s, far longer than
        // the test records.
        auto in = std::make_unique<BufferAudioInput>(card, QByteArray(80000, char(128)));
        // failOpen is captured by reference, so the same factory fails on the first start and
        // works on the second.
        in->failOpen = failOpen;
        input = in.get();
        return in;
    });
    QString error;
    EXPECT_FALSE(recorder.start(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(recorder.isRecording());
    // save() checks for samples before it uses the path, so nothing is written here.
    EXPECT_EQ(recorder.save(QStringLiteral("/tmp/never.wav")), QStringLiteral("nothing has been recorded"));

    failOpen = false;
    QSignalSpy failed(&recorder, &PcmRecorder::failed);
    ASSERT_TRUE(recorder.start(&error));
    runFor(clock, 200);
    // The recorder owns the input, so this pointer is good only while it records.
    input->failNow = true;
    runFor(clock, 100);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(recorder.isRecording());
    // tick() ends a failed recording through stop(), which keeps what was read before; save()
    // therefore gets as far as the folder, which does not exist.
    EXPECT_NE(recorder.save(QStringLiteral("/nonexistent-folder/x.wav")), QString());
}
