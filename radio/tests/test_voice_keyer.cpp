// The voice keyer on the ZENT2 bench: what reaches the radio's port and the
// sound card, and in which order; the transmitter released on every way out;
// serial numbers spoken from the digit files (told apart by their tones);
// bad or missing files refused before anything is keyed; recordings saved
// where and as they should be.
#include "AudioTestSupport.h"
#include "Bench.h"
#include "Pcm.h"
#include "PcmPlayer.h"
#include "Wav.h"
#include "recorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTest>

using radio::test::Bench;
using radiotools::TWaveRec;

namespace {

// Each digit file its own tone, so the order played can be heard.
double digitHz(int d) { return 500.0 + 150.0 * d; }
// The candidates run from 500 Hz for 0 to 1850 Hz for 9, well below the 4000 Hz limit of 8 kHz
// sound.
std::vector<double> allDigitHz() {
    std::vector<double> v;
    for (int d = 0; d < 10; ++d) v.push_back(digitHz(d));
    return v;
}

// The writer returns an error text, empty on success. A failed assertion leaves only this helper,
// not the test that called it.
void writeWavFile(const QString& path, double hz, double seconds) {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_EQ(zent::writeWavU8(path.toStdString(), zent::test::tone(hz, 8000, seconds), 8000), "");
}

// Writes the bytes as they are, without any WAV encoding, so that damaged files can be laid out on
// purpose.
void writeRaw(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct KeyerBench {
    // The hook runs after the standard files are written and before the windows are created. A
    // test can thus remove or add files, or replace the audio device, in time for the keyer to
    // find the change.
    explicit KeyerBench(std::function<void(Bench&)> before = {}) {
        // At 8000 samples a second msg1 has 24000 samples and msg2 has 4000. There is no msg3 by
        // default, which the tests of missing files depend on.
        writeWavFile(bench.dir.filePath(QStringLiteral("recWaves/msg1.wav")), 1000, 3.0);
        writeWavFile(bench.dir.filePath(QStringLiteral("recWaves/msg2.wav")), 1000, 0.5);
        // 0.2 seconds is 1600 samples per digit, the step used later to find each digit in the
        // joined sound.
        for (int d = 0; d < 10; ++d) writeWavFile(bench.dir.filePath(QStringLiteral("defaultWaves/%1.wav").arg(d)), digitHz(d), 0.2);
        if (before) before(bench);
        bench.create();
        keyer().CheckBox2->setChecked(true);  // Auto PTT
        // Both marks come after all setup, so sent() and played() cover only what the test itself
        // sets off.
        bench.mark();
        markAudio = bench.audio.size();
    }
    TWaveRec& keyer() { return *bench.windows->WaveRec; }
    // Station time in steps of the event loop (other windows' pauses count too).
    void run(int ms) {
        // May end a little late, since the clock moves in steps of 10 or more; tests should allow
        // some slack.
        const qint64 end = bench.clock.nowMs() + ms;
        while (bench.clock.nowMs() < end) bench.settle(10);
    }
    // The keying commands since the mark.
    std::vector<std::string> keying() const {
        std::vector<std::string> out;
        for (const std::string& s : bench.sent())
            if (s == "TX;" || s == "RX;") out.push_back(s);
        return out;
    }
    // Index among all CAT writes of the first such command after the mark.
    size_t writeIndex(const char* command) const {
        // Searches the full history from firstWrite on, so that the index can be compared with the
        // write counts stored in the audio blocks. A test must set firstWrite before its action,
        // or an older command may be found.
        const auto all = bench.cat->writes();
        for (size_t i = firstWrite; i < all.size(); ++i)
            if (all[i] == command) return i;
        // Not found gives the largest possible index, so a check that something came after this
        // command cannot pass by accident.
        return size_t(-1);
    }
    // Joins all blocks since the mark and decodes them in one go with the format of the last one,
    // so the blocks must share one format.
    std::vector<float> played() const {
        QByteArray bytes;
        QAudioFormat format;
        for (size_t i = markAudio; i < bench.audio.size(); ++i) {
            bytes += bench.audio[i].bytes;
            format = bench.audio[i].format;
        }
        return zent::decodePcm(bytes, format);
    }
    Bench bench;
    size_t markAudio = 0;
    size_t firstWrite = 0;
};

using Transcript = std::vector<std::string>;

// Keyed once, then only released.
bool releasedOnce(const Transcript& t) {
    // TX; RX; RX; passes, while TX; alone or TX; RX; TX; does not: a repeated release does no
    // harm, a second keying does.
    if (t.size() < 2 || t[0] != "TX;") return false;
    for (size_t i = 1; i < t.size(); ++i)
        if (t[i] != "RX;") return false;
    return true;
}

} // namespace

TEST(VoiceKeyer, KeysPlaysAndReleasesInOrder) {
    KeyerBench k;
    k.firstWrite = k.bench.cat->writes().size();
    const qint64 start = k.bench.clock.nowMs();
    k.keyer().Button12->click();  // Msg #2
    EXPECT_EQ(k.keyer().Button21->caption(), QStringLiteral("PTT Transmit"));
    EXPECT_NE(k.keyer().status(), QStringLiteral("Finished Playing."));  // started is not finished
    k.run(800);
    EXPECT_EQ(k.keying(), (Transcript{"TX;", "RX;"}));
    // A block's catWrites is compared with positions in the list of writes. If TX; is at index 7,
    // the first block must have seen at least 8 writes; if RX; is at index 9, the last block may
    // have seen at most 9.
    const size_t tx = k.writeIndex("TX;"), rx = k.writeIndex("RX;");
    ASSERT_GT(k.bench.audio.size(), k.markAudio);
    const auto& first = k.bench.audio[k.markAudio];
    const auto& last = k.bench.audio.back();
    EXPECT_GE(first.atMs - start, 10);   // the radio had 10 ms to switch
    EXPECT_GT(first.catWrites, tx);      // after "TX;"
    EXPECT_LE(last.catWrites, rx);       // the last sound before "RX;"
    // Half a second at 8000 samples a second: the whole message was played, neither cut off by the
    // release nor repeated.
    EXPECT_NEAR(double(k.played().size()), 4000.0, 2.0);
    EXPECT_EQ(k.keyer().status(), QStringLiteral("Finished Playing."));
    EXPECT_EQ(k.keyer().Button21->caption(), QStringLiteral("PTT Receive"));
    EXPECT_FALSE(k.keyer().keyed());
}

TEST(VoiceKeyer, EveryWayOutWhileKeyedEndsInRx) {
    struct Case {
        const char* what;
        std::function<void(KeyerBench&)> act;
    };
    const Case cases[] = {
        {"Stop", [](KeyerBench& k) { k.keyer().Button19->click(); }},
        {"F9", [](KeyerBench& k) { k.keyer().KeyerItems[4]->trigger(); }},
        {"PTT button", [](KeyerBench& k) { k.keyer().Button21->click(); }},
        {"window closed", [](KeyerBench& k) { k.keyer().show(); k.keyer().close(); }},
        {"program ends", [](KeyerBench& k) { k.bench.main().EXIT2Click(); }},
        {"device fails", [](KeyerBench& k) { k.bench.lastOutput->failNow = true; }},
    };
    for (const Case& c : cases) {
        // A new bench for each case, because several of these actions close the window or end the
        // program.
        KeyerBench k;
        k.keyer().Button11->click();
        // 200 ms into a message of three seconds, so the way out is taken in the middle of
        // playing.
        k.run(200);
        // Without this a message that never started would make the checks below meaningless.
        ASSERT_TRUE(k.keyer().keyed()) << c.what;
        const size_t soundBefore = k.bench.audio.size();
        c.act(k);
        k.run(30);
        // (The main window releases once more when the program ends: harmless.)
        EXPECT_TRUE(releasedOnce(k.keying())) << c.what;
        EXPECT_FALSE(k.keyer().keyed()) << c.what;
        // Runs past the natural end of the message. Sound or keying left waiting in a queue would
        // show up here, after the first checks have passed.
        k.run(3000);
        EXPECT_EQ(k.bench.audio.size(), soundBefore) << c.what << ": sound went on";
        EXPECT_TRUE(releasedOnce(k.keying())) << c.what;
    }
}

TEST(VoiceKeyer, ADeviceThatNeverPlaysIsNotKeyedPastTheLimit) {
    // The device is replaced before the windows are created. It accepts no sound, so the message
    // never reaches its end and only the time limit can release the transmitter.
    KeyerBench k([](Bench& b) {
        b.station.audioOutput = [&b]() -> std::unique_ptr<zent::AudioOutput> {
            return std::make_unique<zent::BufferAudioOutput>(&b.clock, 0);  // takes nothing, ever
        };
    });
    const qint64 start = k.bench.clock.nowMs();
    k.keyer().Button11->click();
    // The limit follows the message: its length, 3000 ms for msg1, plus a fixed margin. The loop
    // gives up 1000 ms later, so a limit that does not work fails the test instead of hanging it.
    const qint64 limit = 3000 + TWaveRec::kKeyMarginMs;
    while (k.keyer().keyed() && k.bench.clock.nowMs() - start < limit + 1000) k.bench.settle(10);
    EXPECT_FALSE(k.keyer().keyed());
    EXPECT_EQ(k.keying(), (Transcript{"TX;", "RX;"}));
    // Checked from both sides: releasing early would cut off a slow but working device, and
    // releasing late would hold the transmitter longer than allowed.
    EXPECT_GE(k.bench.clock.nowMs() - start, limit);
    EXPECT_LE(k.bench.clock.nowMs() - start, limit + 100);
    EXPECT_EQ(k.keyer().status(), QStringLiteral("Transmit time limit reached; transmitter released."));
    EXPECT_FALSE(k.keyer().player().isPlaying());
}

TEST(VoiceKeyer, MissingOrBadFilesNeverKey) {
    struct Case {
        const char* what;
        QByteArray bytes;  // null: no file
        QString status;
    };
    QByteArray truncated;
    {
        // 128 is the middle of unsigned 8-bit sound, that is silence. The header still promises
        // 4000 samples after 1000 bytes have been cut off the end.
        std::vector<std::uint8_t> s(4000, 128);
        const auto w = zent::wavBytesU8(s, 8000);
        truncated = QByteArray(reinterpret_cast<const char*>(w.data()), qsizetype(w.size() - 1000));
    }
    const Case cases[] = {
        {"missing", QByteArray(), QStringLiteral("Message is NOT in the recWave folder.")},
        {"text", QByteArray("this is not a wave file at all"), QStringLiteral("msg3.wav is not a playable wave file (not a WAV file).")},
        {"truncated", truncated, QStringLiteral("msg3.wav is not a playable wave file (the file is cut short).")},
    };
    for (const Case& c : cases) {
        // A null array means that no file is written at all, which is not the same as writing an
        // empty one.
        KeyerBench k([&](Bench& b) {
            if (!c.bytes.isNull()) writeRaw(b.dir.filePath(QStringLiteral("recWaves/msg3.wav")), c.bytes);
        });
        k.keyer().Button13->click();
        k.run(300);
        EXPECT_TRUE(k.keying().empty()) << c.what;
        // Besides no keying there must be no sound either: the file is checked before the player
        // or the transmitter is started.
        EXPECT_EQ(k.bench.audio.size(), k.markAudio) << c.what;
        EXPECT_EQ(k.keyer().status(), c.status) << c.what;
        EXPECT_EQ(k.keyer().Button21->caption(), QStringLiteral("PTT Receive")) << c.what;
    }
    // A whole file of a kind we do not play is named as such.
    KeyerBench k([](Bench& b) {
        std::vector<std::uint8_t> s(4000, 128);
        auto w = zent::wavBytesU8(s, 8000);
        // Offset 20 is the low byte of the format tag: 12 bytes of RIFF header, then 8 of the fmt
        // chunk's own header. 1 means PCM, so 2 makes an otherwise intact file unplayable.
        w[20] = 2;
        writeRaw(b.dir.filePath(QStringLiteral("recWaves/msg3.wav")), QByteArray(reinterpret_cast<const char*>(w.data()), qsizetype(w.size())));
    });
    k.keyer().Button13->click();
    EXPECT_TRUE(k.keying().empty());
    EXPECT_EQ(k.keyer().status(), QStringLiteral("msg3.wav is not a playable wave file (not PCM audio)."));
}

TEST(VoiceKeyer, NumbersAreSpokenDigitByDigit) {
    struct Case {
        const char* what;
        bool leadingZeros;
        QString before;
        QString after;
        std::vector<int> digits;
    };
    const Case cases[] = {
        {"leading zeros", true, QStringLiteral("000"), QStringLiteral("001"), {0, 0, 1}},
        {"plain", false, QStringLiteral("9"), QStringLiteral("10"), {1, 0}},
        {"four digits", false, QStringLiteral("1233"), QStringLiteral("1234"), {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        KeyerBench k;
        k.keyer().CheckBox1->setChecked(c.leadingZeros);
        k.keyer().Edit3->setText(c.before);
        k.keyer().KeyerItems[5]->trigger();  // F10 "Number"
        // The number is counted up first and the new value is spoken: 000 becomes 001 and is heard
        // as 0, 0, 1.
        EXPECT_EQ(k.keyer().Edit3->text(), c.after) << c.what;
        // Time for all the digits plus 300 ms of slack, for example 900 ms for three digits.
        k.run(int(c.digits.size()) * 200 + 300);
        // One TX; and one RX; for the whole number: the transmitter stays keyed between the
        // digits.
        EXPECT_EQ(k.keying(), (Transcript{"TX;", "RX;"})) << c.what;
        const std::vector<float> s = k.played();
        ASSERT_NEAR(double(s.size()), 1600.0 * double(c.digits.size()), 4.0) << c.what;
        // Each digit is judged by the middle of its 1600 samples, leaving out 100 at either end so
        // that a small shift does not let in a neighbour's tone. For the third digit that is
        // samples 3300 to 4699.
        for (size_t i = 0; i < c.digits.size(); ++i)
            EXPECT_EQ(zent::test::strongest(s, 8000, allDigitHz(), i * 1600 + 100, 1400), digitHz(c.digits[i])) << c.what << " digit " << i;
        EXPECT_EQ(k.keyer().status(), QStringLiteral("Finished Playing.")) << c.what;
    }
}

TEST(VoiceKeyer, NumbersThatCannotBeSpokenKeyNothing) {
    // A digit file missing.
    KeyerBench k([](Bench& b) { QFile::remove(b.dir.filePath(QStringLiteral("defaultWaves/1.wav"))); });
    // The next number is 001. Both zeros have their files and only the 1 is missing, so all digits
    // must be checked before keying, not one by one while playing.
    k.keyer().Edit3->setText(QStringLiteral("000"));
    k.keyer().Button14->click();
    k.run(300);
    EXPECT_TRUE(k.keying().empty());
    EXPECT_EQ(k.bench.audio.size(), k.markAudio);
    ASSERT_FALSE(k.bench.dialogs.records().empty());
    EXPECT_EQ(k.bench.dialogs.records().back().text,
              QStringLiteral("Not able to locate the ordinal *.wav file.  Did you record these files?"));
    // Five digits are not spoken; a non-number changes nothing.
    k.keyer().Edit3->setText(QStringLiteral("9999"));
    // The count still moves on to 10000; only the speaking is left out.
    k.keyer().Button14->click();
    EXPECT_EQ(k.keyer().Edit3->text(), QStringLiteral("10000"));
    k.keyer().Edit3->setText(QStringLiteral("12a"));
    k.keyer().Button14->click();
    k.keyer().Button16->click();
    EXPECT_EQ(k.keyer().Edit3->text(), QStringLiteral("12a"));
    EXPECT_EQ(k.bench.dialogs.records().back().text, QStringLiteral("'12a' is not a valid integer value"));
    // The ends of the number range cannot be counted past: refused as well.
    for (const char* end : {"9223372036854775807", "-9223372036854775808"}) {
        k.keyer().Edit3->setText(QString::fromLatin1(end));
        k.keyer().Button14->click();
        // Counting back is refused at both ends too, although from the highest value it would stay
        // in range. The text must be the same after both clicks.
        k.keyer().Button16->click();
        EXPECT_EQ(k.keyer().Edit3->text(), QString::fromLatin1(end));
        EXPECT_EQ(k.bench.dialogs.records().back().text, QStringLiteral("'%1' is not a valid integer value").arg(end));
    }
    // One check for all the clicks above: the mark has not moved since the bench was built, so a
    // single TX; from any of them would show.
    k.run(300);
    EXPECT_TRUE(k.keying().empty());
}

TEST(VoiceKeyer, ResetBackUpStopAndVolume) {
    KeyerBench k;
    TWaveRec& w = k.keyer();
    w.Edit3->setText(QStringLiteral("000"));
    // Backing up stops at zero and does not go negative.
    w.Button16->click();
    EXPECT_EQ(w.Edit3->text(), QStringLiteral("000"));
    w.Edit3->setText(QStringLiteral("12"));
    w.Button16->click();
    // 12 goes back to 11 and is padded to three digits, because leading zeros are still switched
    // on here. Once they are off, a reset gives a plain 0.
    EXPECT_EQ(w.Edit3->text(), QStringLiteral("011"));
    w.Button15->click();
    EXPECT_EQ(w.Edit3->text(), QStringLiteral("000"));
    w.CheckBox1->setChecked(false);
    w.Button15->click();
    EXPECT_EQ(w.Edit3->text(), QStringLiteral("0"));
    // Stop without Auto PTT and nothing keyed sends nothing.
    w.CheckBox2->setChecked(false);
    w.Button19->click();
    EXPECT_TRUE(k.keying().empty());
    EXPECT_EQ(w.status(), QStringLiteral("Finished"));
    // Volume positions: 18 is 0xFFF0 on both channels; 0 changes nothing.
    struct Case { int position; double level; };
    // The order of the cases matters: position 0 is expected to keep the 0x4000 left by position 5
    // just before it. Levels are parts of 65535, so 0x4000 is about a quarter.
    for (const Case& c : {Case{18, 0xFFF0 / 65535.0}, Case{1, 0.0}, Case{5, 0x4000 / 65535.0}, Case{0, 0x4000 / 65535.0},
                          Case{20, 1.0}}) {
        w.TrackBar2->setPosition(c.position);
        EXPECT_DOUBLE_EQ(w.player().volume(), c.level) << c.position;
    }
}

TEST(VoiceKeyer, RecordingsAreSavedAsPlainNamesInRecWaves) {
    // Two seconds of a 440 Hz tone, encoded in the microphone's own format, serve as the input to
    // be recorded.
    KeyerBench k([](Bench& b) {
        b.microphone = zent::encodePcm(zent::test::tone(440, 8000, 2.0), b.microphoneFormat);
    });
    TWaveRec& w = k.keyer();
    w.Button1->click();
    EXPECT_EQ(w.status(), QStringLiteral("Recording started"));
    k.run(2500);
    // The timer is triggered by hand, so the display shows two ticks whatever time the bench has
    // run.
    w.Timer1->trigger();
    w.Timer1->trigger();
    EXPECT_EQ(w.Label2->text(), QStringLiteral("2"));
    EXPECT_EQ(w.ProgressBar1->value(), 2);
    w.Button2->click();
    EXPECT_EQ(w.status(), QStringLiteral("Recording concluded"));
    EXPECT_FALSE(w.Button3->isHidden());
    // Names that lead out of the folder are refused.
    for (const char* bad : {"../cq", "a/b", "..", ""}) {
        w.Edit1->setText(QString::fromLatin1(bad));
        w.Button3->click();
        EXPECT_EQ(k.bench.dialogs.records().back().text, QStringLiteral("A recording's name is a plain name without folders, such as cq.")) << bad;
    }
    // The place where "../cq" would have landed, one level above recWaves.
    EXPECT_FALSE(QFile::exists(k.bench.dir.filePath(QStringLiteral("cq.wav"))));
    w.Edit1->setText(QStringLiteral("cq"));
    w.Button3->click();
    EXPECT_EQ(w.status(), QStringLiteral("Wave file saved to : cq.wav"));
    zent::WavData saved;
    ASSERT_EQ(zent::readWav(k.bench.dir.filePath(QStringLiteral("recWaves/cq.wav")).toStdString(), saved), "");
    EXPECT_EQ(saved.sampleRate, 8000);
    EXPECT_EQ(saved.bits, 8);
    // Two seconds at 8000 frames a second. The recording ran for 2.5 seconds, but the microphone
    // had only two seconds to give; the tolerance is 50 ms.
    EXPECT_NEAR(double(saved.frames()), 16000.0, 400.0);
    // The other candidates lie an octave below and above, so sound saved at half or double speed
    // would be found out.
    EXPECT_EQ(zent::test::strongest(saved.samples, 8000, {220, 440, 880}), 440);

    // Save As: a cancel is a cancel; a new name may be made; an existing one is asked about.
    k.bench.dialogs.answerNextFile(std::nullopt);
    w.Button4->click();
    EXPECT_EQ(w.status(), QStringLiteral("Save cancelled"));
    const QString fresh = k.bench.dir.filePath(QStringLiteral("recWaves/qrz.wav"));
    k.bench.dialogs.answerNextFile(fresh);
    // A name not yet taken is saved without a question. The next attempt uses the same path, now
    // an existing file, and so needs an answer to the question as well.
    w.Button4->click();
    EXPECT_EQ(w.status(), QStringLiteral("Wave file saved to qrz.wav"));
    EXPECT_TRUE(QFile::exists(fresh));
    k.bench.dialogs.answerNextFile(fresh);
    k.bench.dialogs.answerNext(zent::DialogButton::No);
    w.Button4->click();
    EXPECT_EQ(w.status(), QStringLiteral("Save cancelled"));

    // Delete asks first.
    k.bench.dialogs.answerNext(zent::DialogButton::Yes);
    // Deletes cq.wav, not qrz.wav, although Save As wrote the latter more recently.
    w.Button9->click();
    EXPECT_EQ(w.status(), QStringLiteral("cq.wav deleted OK"));
    EXPECT_FALSE(QFile::exists(k.bench.dir.filePath(QStringLiteral("recWaves/cq.wav"))));
}

TEST(VoiceKeyer, ChosenFilesShowTheirLengthAndPlay) {
    KeyerBench k([](Bench& b) {
        // Two seconds with an extra chunk before the data.
        std::vector<unsigned char> w = zent::wavBytesU8(std::vector<std::uint8_t>(16000, 128), 8000);
        // A complete chunk of 12 bytes: its name, a length of 4 in little-endian order, and 4
        // bytes of content. A reader that expects the data at a fixed place would stumble over it.
        const unsigned char list[] = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
        w.insert(w.begin() + 38, std::begin(list), std::end(list));
        // The RIFF length counts everything after its first 8 bytes, so it must be computed again
        // after the insertion. The loop writes it back at offsets 4 to 7, lowest byte first.
        const std::uint32_t riff = std::uint32_t(w.size() - 8);
        for (int i = 0; i < 4; ++i) w[4 + size_t(i)] = (riff >> (8 * i)) & 0xFF;
        writeRaw(b.dir.filePath(QStringLiteral("recWaves/long.wav")), QByteArray(reinterpret_cast<const char*>(w.data()), qsizetype(w.size())));
        // The length of 16 is given explicitly because the literal contains zero bytes. The file
        // ends right after the name of the fmt chunk, so there is neither a format nor any data.
        writeRaw(b.dir.filePath(QStringLiteral("recWaves/bad.wav")), QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16));
    });
    TWaveRec& w = k.keyer();
    k.bench.dialogs.answerNextFile(k.bench.dir.filePath(QStringLiteral("recWaves/long.wav")));
    w.Button7->click();
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("long.wav"));
    // 16000 samples at 8000 a second. The inserted chunk must not count towards the length.
    EXPECT_EQ(w.status(), QStringLiteral("2.0 sec."));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Ready"));
    w.MediaPlay->click();
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Playing"));
    k.run(1000);
    // Triggered by hand to bring the bar up to date. It counts in milliseconds, so it stands near
    // 1000 after one second.
    w.Timer2->trigger();
    EXPECT_NEAR(w.ProgressBar2->value(), 1000, 40);
    // Now 2200 ms in all, past the end of the two seconds, so the label must have gone back by
    // itself.
    k.run(1200);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Ready"));
    EXPECT_TRUE(k.keying().empty());  // the chosen file is never keyed

    k.bench.dialogs.answerNextFile(k.bench.dir.filePath(QStringLiteral("recWaves/bad.wav")));
    w.Button7->click();
    EXPECT_EQ(w.status(), QStringLiteral("bad.wav is not a playable wave file (no audio data)."));
    // With Play hidden, a refused file cannot be started, and neither can the earlier one under
    // the new choice.
    EXPECT_TRUE(w.MediaPlay->isHidden());
}

TEST(VoiceKeyer, FunctionKeysReachTheKeyerWhereverTheFocusIs) {
    KeyerBench k;
    TWaveRec& w = k.keyer();
    w.show();
    w.Edit3->setFocus();
    QTest::keyClick(w.Edit3, Qt::Key_F10);  // Number, though the main window claims F10 too
    EXPECT_EQ(w.Edit3->text(), QStringLiteral("001"));
    // F10 has just keyed the transmitter, so this F9 arrives while the number is being spoken and
    // must release it.
    QTest::keyClick(w.Edit3, Qt::Key_F9);   // Stop
    EXPECT_EQ(k.keying(), (Transcript{"TX;", "RX;"}));
    // This time the key goes to a button instead of the text field; the function keys must work
    // from either.
    QTest::keyClick(w.Button15, Qt::Key_F5);  // Msg #1
    EXPECT_TRUE(w.keyed());
    k.run(3500);
    // The transcript runs on from the bench's mark: the first pair belongs to F10 and F9, the
    // second to the message, which ended by itself within the 3500 ms.
    EXPECT_EQ(k.keying(), (Transcript{"TX;", "RX;", "TX;", "RX;"}));
    w.hide();
}
