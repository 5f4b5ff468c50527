#include "Spectrum.h"
#include <gtest/gtest.h>

#include <limits>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ConvCode.h"
#include "PskTestUtil.h"
#include "Varicode.h"
#include "Resampler.h"
#include "Wav.h"

using namespace zent::psk;
using namespace zent::psk::test;
using zent::parseWav;
using zent::readWav;
using zent::WavData;
using zent::writeWav;

namespace {

const std::string kText = "CQ CQ de K1ABC/3 pse k 73!\n";

std::string dataFile(const std::string& name) {
    const char* src = std::getenv("ZENT_SOURCE_DIR");
    return std::string(src ? src : PSK_SOURCE_DIR) + "/psk/tests/data/" + name;
}

}  // namespace

TEST(Varicode, MatchesTheItuTable) {
    std::ifstream f(dataFile("itu_varicode.txt"));
    ASSERT_TRUE(f) << "missing itu_varicode.txt";
    std::string line;
    int rows = 0;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        int code;
        std::string bits;
        in >> code >> bits;
        EXPECT_EQ(varicodeOf(static_cast<unsigned char>(code)), bits) << "character " << code;
        ++rows;
    }
    EXPECT_EQ(rows, 128);
    // Words quoted in the alphabet's own description.
    EXPECT_EQ(varicodeOf(' '), "1");
    EXPECT_EQ(varicodeOf('e'), "11");
    EXPECT_EQ(varicodeOf('I'), "1111111");
    EXPECT_EQ(varicodeOf('*'), "101101111");
    EXPECT_EQ(varicodeOf('k'), "10111111");
    EXPECT_EQ(varicodeOf('\r'), "11111");
    EXPECT_TRUE(varicodeOf(200).empty());
}

TEST(Varicode, WordsAreSelfDelimitingAndDecodeBack) {
    std::set<std::string_view> seen;
    VaricodeDecoder dec;
    std::string got;
    for (int c = 0; c < 128; ++c) {
        const auto w = varicodeOf(static_cast<unsigned char>(c));
        ASSERT_FALSE(w.empty());
        EXPECT_EQ(w.find("00"), std::string_view::npos) << c;
        EXPECT_EQ(w.front(), '1');
        EXPECT_EQ(w.back(), '1');
        EXPECT_TRUE(seen.insert(w).second) << "duplicate word for " << c;
        for (char b : std::string(w) + "00")
            if (auto ch = dec.push(b == '1')) got.push_back(static_cast<char>(*ch));
    }
    ASSERT_EQ(got.size(), 128u);
    for (int c = 0; c < 128; ++c) EXPECT_EQ(static_cast<unsigned char>(got[c]), c);
    // A run of ones longer than any word is noise and yields nothing.
    for (int i = 0; i < 20; ++i) dec.push(true);
    EXPECT_FALSE(dec.push(false).has_value());
    EXPECT_FALSE(dec.push(false).has_value());
}

TEST(ConvCode, ViterbiCorrectsAFlippedSymbol) {
    // Encode a bit pattern, damage one symbol, decode.
    std::vector<bool> bits;
    std::mt19937 gen(7);
    for (int i = 0; i < 200; ++i) bits.push_back(gen() & 1);
    for (int i = 0; i < ViterbiDecoder::kDepth; ++i) bits.push_back(false);
    ConvEncoder enc;
    ViterbiDecoder dec;
    static const std::complex<float> turns[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    std::vector<bool> out;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        int q = enc.push(bits[i]);
        if (i == 50) q = (q + 2) & 3;
        if (auto b = dec.push(turns[q])) out.push_back(*b);
    }
    ASSERT_GE(out.size(), 200u);
    for (std::size_t i = 0; i < 200; ++i) EXPECT_EQ(out[i], bits[i]) << i;
}

struct LoopCase { Mode mode; double carrier; double offset; };

class Loopback : public ::testing::TestWithParam<LoopCase> {};

TEST_P(Loopback, DecodesTheExactText) {
    const auto p = GetParam();
    auto audio = transmit(kText, p.mode, p.carrier + p.offset);
    addNoise(audio, 0.02f, 11);
    RxChannel rx;
    EXPECT_EQ(receive(audio, p.mode, p.carrier, 45, &rx), kText);
    // AFC ends on the signal, within the limit.
    EXPECT_NEAR(rx.frequency(), p.carrier + p.offset, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Modes, Loopback, ::testing::Values(
    LoopCase{Mode::Bpsk31, 500, 0}, LoopCase{Mode::Bpsk31, 1500, 20}, LoopCase{Mode::Bpsk31, 2500, -40},
    LoopCase{Mode::Psk63, 500, -40}, LoopCase{Mode::Psk63, 1500, 0}, LoopCase{Mode::Psk63, 2500, 20},
    LoopCase{Mode::QpskUsb, 500, 20}, LoopCase{Mode::QpskUsb, 1500, -40}, LoopCase{Mode::QpskUsb, 2500, 0},
    LoopCase{Mode::QpskLsb, 500, 0}, LoopCase{Mode::QpskLsb, 1500, 20}, LoopCase{Mode::QpskLsb, 2500, -40}));

TEST(Afc, StaysWithinTheLimit) {
    // 60 Hz away with a 45 Hz limit: the channel stops at the limit and prints nothing.
    auto audio = transmit(kText, Mode::Bpsk31, 1060);
    RxChannel rx;
    EXPECT_EQ(receive(audio, Mode::Bpsk31, 1000, 45, &rx), "");
    EXPECT_LE(rx.frequency(), 1045.0);
    EXPECT_GE(rx.frequency(), 955.0);
    // AFC off: a signal 20 Hz away is not followed and not decoded.
    RxChannel off;
    EXPECT_NE(receive(transmit(kText, Mode::Bpsk31, 1020), Mode::Bpsk31, 1000, 0, &off), kText);
    EXPECT_EQ(off.frequency(), 1000.0);
    // A limit of 10 still pulls in a signal 8 Hz away.
    RxChannel narrow;
    EXPECT_EQ(receive(transmit(kText, Mode::Bpsk31, 1008), Mode::Bpsk31, 1000, 10, &narrow), kText);
    EXPECT_NEAR(narrow.frequency(), 1008.0, 1.0);
}

TEST(ModemCoreRx, TwoSignalsOnTwoChannelsAtOnce) {
    const std::string a = "first station here\n", b = "SECOND one 1234\n";
    auto audio = transmit(a, Mode::Bpsk31, 800);
    mix(audio, transmit(b, Mode::Bpsk31, 1600, 0.3));
    addNoise(audio, 0.02f, 3);
    ModemCore core;
    core.channel(0).setFrequency(805);
    core.channel(1).setFrequency(1590);
    core.channel(0).setAfcLimit(45);
    core.channel(1).setAfcLimit(45);
    std::map<int, std::string> got;
    core.onChar = [&](unsigned char c, int ch) { got[ch].push_back(static_cast<char>(c)); };
    core.processRx(audio.data(), audio.size());
    EXPECT_EQ(got[0], a);
    EXPECT_EQ(got[1], b);
    EXPECT_EQ(got.count(2), 0u);
}

TEST(Noise, DecodesAbovePinnedSnrAndIsSilentBelowSquelch) {
    // Carrier peak 0.5 against white noise over the whole 4 kHz band, fixed
    // seed. Pinned with a margin from measured error counts (0, 1, 0 at these
    // levels; decoding falls apart near 1.5, 1.5 and 1.0).
    struct Case { Mode mode; float noise; int maxErrors; };
    const std::string text = kText + kText;
    for (const Case& c : {Case{Mode::Bpsk31, 1.0f, 3}, Case{Mode::Psk63, 0.8f, 3}, Case{Mode::QpskUsb, 0.4f, 2}}) {
        auto audio = transmit(text, c.mode, 1200);
        addNoise(audio, c.noise, 1234);
        const std::string got = receive(audio, c.mode, 1200);
        EXPECT_LE(editDistance(got, text), c.maxErrors) << static_cast<int>(c.mode) << ": " << got;
    }
    // Noise alone at the terminal's squelch threshold of 25 (slow squelch): nothing.
    std::vector<float> noise(20 * kSampleRate, 0.f);
    addNoise(noise, 1.0f, 99);
    for (Mode m : {Mode::Bpsk31, Mode::Psk63, Mode::QpskUsb, Mode::QpskLsb}) {
        RxChannel rx;
        rx.setSquelchThreshold(25);
        EXPECT_EQ(receive(noise, m, 1200, 45, &rx), "") << static_cast<int>(m);
        EXPECT_LT(rx.level(), 25);
    }
}

TEST(PoisonedAudio, ReceiverAndWaterfallRecoverFromNaNInfinityAndHugeSamples) {
    // Noise with a burst of NaN, an infinity and a 1e18 spike, then a clean
    // BPSK31 over on the same channel: it decodes exactly.
    std::vector<float> audio(2 * kSampleRate, 0.f);
    addNoise(audio, 0.05f, 5);
    for (std::size_t i = 4000; i < 4100; ++i) audio[i] = std::numeric_limits<float>::quiet_NaN();
    audio[6000] = std::numeric_limits<float>::infinity();
    audio[6001] = -std::numeric_limits<float>::infinity();
    audio[9000] = 1e18f;
    audio[9001] = 1e12f;
    const auto over = transmit(kText, Mode::Bpsk31, 1000);
    audio.insert(audio.end(), over.begin(), over.end());

    ModemCore core;
    core.channel(0).setFrequency(1000);
    core.channel(0).setAfcLimit(45);
    std::string got;
    core.onChar = [&](unsigned char c, int ch) { if (ch == 0) got.push_back(static_cast<char>(c)); };
    for (std::size_t i = 0; i < audio.size(); i += 500)
        core.processRx(audio.data() + i, std::min<std::size_t>(500, audio.size() - i));
    EXPECT_EQ(got, kText);
    EXPECT_NEAR(core.channel(0).frequency(), 1000.0, 1.5);

    Spectrum waterfall;
    bool finite = true;
    int lines = 0;
    waterfall.onLine = [&](const std::vector<float>& line) {
        ++lines;
        for (float v : line) finite = finite && std::isfinite(v);
    };
    waterfall.process(audio.data(), audio.size());
    EXPECT_GT(lines, 0);
    EXPECT_TRUE(finite);
}

TEST(Qpsk, UpperSidebandReceivedAsLowerDoesNotDecode) {
    const auto audio = transmit(kText, Mode::QpskUsb, 1000);
    EXPECT_EQ(receive(audio, Mode::QpskUsb, 1000), kText);
    EXPECT_EQ(receive(audio, Mode::QpskLsb, 1000).find("CQ CQ"), std::string::npos);
}

TEST(Imd, MeasuresAKnownThirdOrderProduct) {
    for (double want : {-25.0, -35.0}) {
        // Idle reversals at 1000 Hz are tones at +-15.625 Hz; add products at +-46.875 Hz.
        std::vector<float> x(6 * kSampleRate);
        const double a3 = std::pow(10.0, want / 20.0);
        for (std::size_t n = 0; n < x.size(); ++n) {
            const double t = double(n) / kSampleRate;
            x[n] = static_cast<float>(0.25 * (std::cos(2 * M_PI * 984.375 * t) + std::cos(2 * M_PI * 1015.625 * t)) +
                                      0.25 * a3 * (std::cos(2 * M_PI * 953.125 * t) + std::cos(2 * M_PI * 1046.875 * t)));
        }
        RxChannel rx;
        std::vector<int> imd;
        rx.onImd = [&](int v) { imd.push_back(v); };
        receive(x, Mode::Bpsk31, 1000, 45, &rx);
        ASSERT_FALSE(imd.empty());
        EXPECT_NEAR(imd.back(), want, 1.0);
    }
    // Idle buried in noise cannot be measured: 100.
    auto idle = transmit(std::string(), Mode::Bpsk31, 1000);
    addNoise(idle, 0.3f, 5);
    RxChannel rx;
    std::vector<int> imd;
    rx.setSquelchThreshold(0);
    rx.onImd = [&](int v) { imd.push_back(v); };
    receive(idle, Mode::Bpsk31, 1000, 45, &rx);
    for (int v : imd) EXPECT_EQ(v, 100);
}

TEST(ClockError, SignAndSizeOfASkewedClock) {
    for (int ppm : {-300, 300}) {
        const auto clean = transmit(std::string(40, 'e') + std::string(40, 'a'), Mode::Bpsk31, 1000, 0.2);
        // Stretch the audio: a sender whose symbols are longer by ppm.
        std::vector<float> x;
        const double step = 1.0 / (1.0 + ppm * 1e-6);
        for (double t = 0; t + 1 < clean.size(); t += step) {
            const std::size_t i = static_cast<std::size_t>(t);
            const double f = t - i;
            x.push_back(static_cast<float>(clean[i] * (1 - f) + clean[i + 1] * f));
        }
        RxChannel rx;
        std::vector<int> got;
        rx.onClockError = [&](int v) { got.push_back(v); };
        receive(x, Mode::Bpsk31, 1000, 45, &rx);
        ASSERT_FALSE(got.empty()) << ppm;
        EXPECT_NEAR(got.back(), ppm, 60) << ppm;
    }
}

TEST(Wav, RoundTripAndBadFiles) {
    const std::string path = (std::filesystem::temp_directory_path() / ("zent_psk_" + std::to_string(::getpid()) + ".wav")).string();
    std::vector<float> s = {0.f, 0.5f, -0.5f, 0.25f};
    ASSERT_EQ(writeWav(path, s, 8000), "");
    WavData d;
    ASSERT_EQ(readWav(path, d), "");
    EXPECT_EQ(d.sampleRate, 8000);
    ASSERT_EQ(d.samples.size(), 4u);
    EXPECT_NEAR(d.samples[1], 0.5f, 1e-3);
    // Mutations of a good file never crash and never claim more than is there.
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> good((std::istreambuf_iterator<char>(f)), {});
    std::mt19937 gen(42);
    for (int i = 0; i < 3000; ++i) {
        auto b = good;
        const int edits = 1 + gen() % 4;
        for (int e = 0; e < edits; ++e) b[gen() % b.size()] = static_cast<unsigned char>(gen());
        if (gen() % 3 == 0) b.resize(gen() % b.size());
        WavData w;
        if (parseWav(b, w).empty()) {
            EXPECT_LE(w.samples.size() * 2, b.size());
        }
    }
    EXPECT_NE(parseWav({}, d), "");
    std::filesystem::remove(path);
}

TEST(Resampler, A48kHzRecordingDecodesAfterConversion) {
    // Our transmission, raised to a 48 kHz card's rate, stored as 16-bit WAV,
    // read back and brought down to 8 kHz again.
    const auto audio = transmit(kText, Mode::Psk63, 1800);
    Resampler up(6), down(6);
    std::vector<float> hi, back;
    up.up(audio.data(), audio.size(), hi);
    ASSERT_EQ(hi.size(), audio.size() * 6);
    const std::string path = (std::filesystem::temp_directory_path() / ("zent_psk48_" + std::to_string(::getpid()) + ".wav")).string();
    ASSERT_EQ(writeWav(path, hi, 48000), "");
    WavData w;
    ASSERT_EQ(readWav(path, w), "");
    std::filesystem::remove(path);
    EXPECT_EQ(w.sampleRate, 48000);
    down.down(w.samples.data(), w.samples.size(), back);
    ASSERT_EQ(back.size(), audio.size());
    EXPECT_EQ(receive(back, Mode::Psk63, 1800), kText);
    // The signal passes at its level; an image at 48k - 1800 would not.
    float peak = 0.f;
    for (std::size_t i = back.size() / 3; i < back.size() / 2; ++i) peak = std::max(peak, std::abs(back[i]));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST(Loopback, AnotherTransmittersSignalDecodes) {
    // A minimal transmitter written apart from ours (see modulateText).
    auto audio = modulateText("de W1AW/7 ~ tnx 599\n", 700);
    addNoise(audio, 0.1f, 21);
    EXPECT_EQ(receive(audio, Mode::Bpsk31, 703), "de W1AW/7 ~ tnx 599\n");
}

TEST(PeerRecordings, DecodeExactly) {
    struct Case { const char* file; Mode mode; const char* text; };
    const Case cases[] = {
        {"peer_bpsk31_1000hz.wav", Mode::Bpsk31, "de W1AW/7: tnx fer call, ur 599 in MA. 73!\r\n"},
        {"peer_psk63_1000hz.wav", Mode::Psk63, "CQ CQ de K1ABC K1ABC pse k\r\n"},
        {"peer_qpsk31usb_1000hz.wav", Mode::QpskUsb, "CQ CQ de K1ABC K1ABC pse k\r\n"},
    };
    for (const auto& c : cases) {
        WavData w;
        ASSERT_EQ(readWav(dataFile(c.file), w), "") << c.file;
        ASSERT_EQ(w.sampleRate, kSampleRate);
        // Clicked a little beside the signal: the AFC finds it.
        RxChannel rx;
        EXPECT_EQ(receive(w.samples, c.mode, 1006, 45, &rx), c.text) << c.file;
        EXPECT_NEAR(rx.frequency(), 1000.0, 1.5) << c.file;
    }
    // The peer's upper-sideband QPSK is not readable as lower sideband.
    WavData q;
    ASSERT_EQ(readWav(dataFile("peer_qpsk31usb_1000hz.wav"), q), "");
    EXPECT_EQ(receive(q.samples, Mode::QpskLsb, 1000).find("K1ABC"), std::string::npos);
}
