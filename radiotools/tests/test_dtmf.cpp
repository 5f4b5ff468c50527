// The DTMF keypad: each key's wave byte for byte, the tone pairs by
// frequency, strings with repeated keys decoded by an independent decoder
// (multimon-ng), and the window's keys, queue and Send.
#include "AudioTestSupport.h"
#include "Pcm.h"
#include "PcmPlayer.h"
#include "SoundToolsFixture.h"
#include "Wav.h"
#include "genDTMF.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QFile>

#include <cmath>
#include <cstring>

using namespace radiotools;
using radiotools::test::SoundFixture;

namespace {

// A row index picks the low tone and a column index the high one, in step with kRows: "6" is row
// 1, column 2, so 770 and 1477 Hz. All three tables must keep the same order.
const double kLowHz[4] = {697, 770, 852, 941};
const double kHighHz[4] = {1209, 1336, 1477, 1633};
const char* const kRows[4] = {"123A", "456B", "789C", "*0#D"};

// The top byte is widened to unsigned before the shift, because a value of 128 or more shifted by
// 24 would run into the sign bit of an int.
std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// Decodes 11025 Hz samples with multimon-ng (it reads 22050 Hz 16-bit raw).
QString decode(const std::vector<float>& samples) {
    // At 11025 Hz this puts 0.2 s of silence in front of the tones and 0.4 s behind them.
    std::vector<float> padded(2205, 0.f);
    padded.insert(padded.end(), samples.begin(), samples.end());
    padded.insert(padded.end(), 4410, 0.f);
    const QAudioFormat f = zent::pcmFormat(22050, 1, QAudioFormat::Int16);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tones.raw"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(zent::encodePcm(zent::resample(padded, kDtmfRate, 22050), f));
    // Closing flushes the buffered samples to disk, so the decoder started next reads the whole
    // file.
    file.close();
    QProcess p;
    p.start(QStringLiteral("multimon-ng"), {QStringLiteral("-q"), QStringLiteral("-a"), QStringLiteral("DTMF"), QStringLiteral("-t"), QStringLiteral("raw"), path});
    EXPECT_TRUE(p.waitForFinished(20000));
    QString keys;
    // The decoder prints one line per key heard, and the character after the six of the prefix is
    // the key. Repeated keys therefore count only if they are heard as separate tones.
    for (const QString& line : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("DTMF: "))) keys += line.mid(6, 1);
    return keys;
}

std::vector<float> playedAsFloat(const SoundFixture& f) { return zent::decodePcm(f.played, f.format); }

} // namespace

TEST(Dtmf, KeyFiveIsTheWaveOfItsPairByteForByte) {
    const std::vector<unsigned char> w = DtmfWave(QLatin1Char('5'));
    // 46 header bytes and 1653 samples of one byte each, about 150 ms at 11025 Hz.
    ASSERT_EQ(w.size(), 1699u);
    EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
    // A RIFF size leaves out the first 8 bytes of the file: 1699 - 8 = 1691 = 1653 + 38.
    EXPECT_EQ(le32(&w[4]), 1653u + 38);
    EXPECT_EQ(std::memcmp(&w[8], "WAVEfmt ", 8), 0);
    // The format chunk is 18 bytes long, not 16: it ends in a two-byte extension size of 0, which
    // moves the data chunk to byte 38.
    EXPECT_EQ(le32(&w[16]), 18u);
    EXPECT_EQ(le16(&w[20]), 1);
    EXPECT_EQ(le16(&w[22]), 1);
    EXPECT_EQ(le32(&w[24]), 11025u);
    EXPECT_EQ(le32(&w[28]), 11025u);
    EXPECT_EQ(le16(&w[32]), 1);
    EXPECT_EQ(le16(&w[34]), 8);
    EXPECT_EQ(le16(&w[36]), 0);
    EXPECT_EQ(std::memcmp(&w[38], "data", 4), 0);
    EXPECT_EQ(le32(&w[42]), 1653u);
    for (int i = 0; i < 1653; ++i) {
        // 4838 and 8394 are 2 * pi times 770 and 1336, cut to whole radians per second. The sum is
        // truncated towards zero before the bias of 127 goes on: -0.5 becomes 127, where
        // truncating afterwards would give 126. The samples stay within 127 - 80 and 127 + 80.
        const int want = int(std::trunc((std::sin(i * 4838.0 / 11025) / 2 + std::sin(i * 8394.0 / 11025) / 2) * 80)) + 127;
        ASSERT_EQ(int(w[46 + size_t(i)]), want) << i;
        ASSERT_GE(want, 47);
        ASSERT_LE(want, 207);
    }
}

TEST(Dtmf, EveryKeyCarriesItsRowAndColumnTones) {
    std::vector<double> all(std::begin(kLowHz), std::end(kLowHz));
    all.insert(all.end(), std::begin(kHighHz), std::end(kHighHz));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (QChar key : {QChar(QLatin1Char(kRows[r][c])), QChar(QLatin1Char(kRows[r][c])).toLower()}) {
                // The letters A to D are tried in both cases; toLower leaves digits and signs
                // alone, so those simply run twice.
                zent::WavData wav;
                ASSERT_EQ(zent::parseWav(DtmfWave(key), wav), "");
                const auto& s = wav.samples;
                EXPECT_EQ(zent::test::strongest(s, kDtmfRate, {kLowHz, kLowHz + 4}), kLowHz[r]) << key.toLatin1();
                EXPECT_EQ(zent::test::strongest(s, kDtmfRate, {kHighHz, kHighHz + 4}), kHighHz[c]) << key.toLatin1();
                const double low = zent::test::goertzel(s, kDtmfRate, kLowHz[r]);
                const double high = zent::test::goertzel(s, kDtmfRate, kHighHz[c]);
                // The two tones of a key may differ by at most 3 dB, a factor of about two in
                // power.
                EXPECT_LT(std::abs(10 * std::log10(low / high)), 3.0) << key.toLatin1();
                for (double hz : all) {
                    if (hz == kLowHz[r] || hz == kHighHz[c]) continue;
                    // A tone that does not belong to the key has to lie at least 20 dB under the
                    // key's low tone.
                    EXPECT_LT(zent::test::goertzel(s, kDtmfRate, hz), low / 100) << key.toLatin1() << " " << hz;
                }
            }
    // Anything else is the 100-radian tone: no key's frequency in it.
    for (QChar other : {QChar(QLatin1Char(' ')), QChar(QLatin1Char('x')), QChar(0x00E9)}) {
        // 100 radians per second is about 16 Hz, far under the lowest keypad tone of 697 Hz.
        EXPECT_EQ(DtmfFrequencies(other).low, 100);
        EXPECT_EQ(DtmfFrequencies(other).high, 100);
        zent::WavData wav;
        ASSERT_EQ(zent::parseWav(DtmfWave(other), wav), "");
        for (double hz : all) EXPECT_LT(zent::test::goertzel(wav.samples, kDtmfRate, hz), 1e-3) << hz;
    }
}

TEST(Dtmf, AnIndependentDecoderHearsExactlyTheKeysSent) {
    if (QStandardPaths::findExecutable(QStringLiteral("multimon-ng")).isEmpty()) GTEST_SKIP() << "multimon-ng is not installed";
    for (const QString& keys : {QStringLiteral("123A456B789C*0#D"), QStringLiteral("1100#"), QStringLiteral("55")}) {
        SoundFixture f;
        TDTMFgen window(f.services);
        window.Edit1->setText(keys);
        window.Button17->click();
        // Time is allowed at 200 ms a key, of which the tone takes about 150, plus 300 ms: 3.5 s
        // for the sixteen keys. The player must be idle afterwards, or the decoder would get a
        // string cut short.
        f.run(int(keys.size()) * 200 + 300);
        EXPECT_FALSE(window.player().isPlaying());
        EXPECT_EQ(decode(playedAsFloat(f)), keys);
    }
}

TEST(Dtmf, WindowPlaysKeysSendsStringsAndQueuesWhatComesMeanwhile) {
    SoundFixture f;
    TDTMFgen window(f.services);
    // Send with "1234": a lead-in gap, four tones, three gaps.
    window.Button17->click();
    f.run(1200);
    // The gap is worked out in samples from the same constants the window uses, so the length
    // checks below follow if the gap is changed.
    const auto gap = size_t(kDtmfGapMs * kDtmfRate / 1000);
    ASSERT_EQ(f.format.sampleRate(), kDtmfRate);
    EXPECT_EQ(playedAsFloat(f).size(), gap + 4 * 1653 + 3 * gap);
    // Nothing to send plays nothing.
    f.played.clear();
    window.Edit1->setText(QString());
    window.Button17->click();
    f.run(300);
    // This holds only because the recording was emptied first; otherwise the four tones of the
    // earlier Send would still be in it.
    EXPECT_TRUE(f.played.isEmpty());
    // Keys pressed while one plays follow it, each a tone of its own.
    window.Keys[2]->click();  // "3"
    // All three clicks come before any time is run, so the second and third have to wait in the
    // queue, and the repeated "3" must not be merged with the first.
    window.Keys[2]->click();
    window.Keys[15]->click(); // "D"
    f.run(1000);
    const std::vector<float> s = playedAsFloat(f);
    ASSERT_EQ(s.size(), 3 * (gap + 1653));
    for (size_t k = 0; k < 3; ++k) {
        const double want = k < 2 ? 1477 : 1633;
        // Each tone is measured after its own gap: the second starts at 2 * gap + 1653. The high
        // tone is enough to tell "3" (1477 Hz) from "D" (1633 Hz).
        EXPECT_EQ(zent::test::strongest(s, kDtmfRate, {1209, 1336, 1477, 1633}, k * (gap + 1653) + gap, 1653), want) << k;
    }
    EXPECT_TRUE(f.dialogs.records().empty());
}
