// WAV reading and writing: every width we play, lengths from the frames
// whatever chunks a file carries, and files we must refuse.
#include "Wav.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using namespace zent;

namespace {

// The defaults describe a plain 8-bit mono file at 8000 Hz. A negative byteRate or align is
// computed by wavFile, so a test can still put a wrong 0 in the header.
struct Fmt {
    int format = 1, channels = 1, rate = 8000, bits = 8;
    int byteRate = -1;  // -1: computed
    int align = -1;
};

void put32(std::vector<unsigned char>& b, std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF); }
void put16(std::vector<unsigned char>& b, std::uint16_t v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
void tag(std::vector<unsigned char>& b, const char* t) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i])); }

// A file with a format chunk, optional chunks before the data, and the data.
std::vector<unsigned char> wavFile(const Fmt& f, const std::vector<unsigned char>& data, bool listChunk = false,
                                   int declaredData = -1) {
    std::vector<unsigned char> b;
    tag(b, "RIFF"); put32(b, 0); tag(b, "WAVE");
    tag(b, "fmt "); put32(b, 16); put16(b, std::uint16_t(f.format)); put16(b, std::uint16_t(f.channels));
    put32(b, std::uint32_t(f.rate));
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame.
    const int align = f.align >= 0 ? f.align : f.channels * f.bits / 8;
    put32(b, std::uint32_t(f.byteRate >= 0 ? f.byteRate : f.rate * align));
    put16(b, std::uint16_t(align)); put16(b, std::uint16_t(f.bits));
    if (listChunk) {
        // The length is odd on purpose: a reader that forgets the pad byte looks for the data
        // chunk one byte too early and misses it.
        tag(b, "LIST"); put32(b, 13);
        const char info[] = "INFOISFTzent!";
        // Exactly 13 characters are copied, without the literal's closing zero.
        b.insert(b.end(), info, info + 13);
        b.push_back(0);  // pad byte of the odd chunk
    }
    // declaredData lets the header promise more bytes than follow.
    tag(b, "data"); put32(b, std::uint32_t(declaredData >= 0 ? declaredData : int(data.size())));
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF length leaves out the first 8 bytes and is known only now, so it replaces the 0
    // written at the start.
    const auto riff = std::uint32_t(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

}  // namespace

TEST(Wav, ReadsEveryPcmWidthAsTheFirstChannel) {
    struct Case { const char* what; Fmt fmt; std::vector<unsigned char> data; float first, second; };
    // Each case holds two frames, low byte first. In the stereo one 00 40 is 0x4000, 16384 / 32768
    // = 0.5, and the second channel holds other values, so reading the wrong channel fails. In the
    // 24-bit one 0xC00000 has its sign bit set and must give -0.5. The floats are 0x3F000000, 0.5,
    // and 0xBE800000, -0.25.
    const Case cases[] = {
        {"8-bit unsigned", {1, 1, 8000, 8}, {128, 192}, 0.f, 0.5f},
        {"16-bit signed stereo", {1, 2, 11025, 16}, {0x00, 0x40, 0xFF, 0x7F, 0x00, 0xC0, 0, 0}, 0.5f, -0.5f},
        {"24-bit signed", {1, 1, 48000, 24}, {0x00, 0x00, 0xC0, 0x00, 0x00, 0x40}, -0.5f, 0.5f},
        {"32-bit float", {3, 1, 44100, 32}, {0, 0, 0, 0x3F, 0, 0, 0x80, 0xBE}, 0.5f, -0.25f},
    };
    for (const Case& c : cases) {
        WavData w;
        ASSERT_EQ(parseWav(wavFile(c.fmt, c.data), w), "") << c.what;
        EXPECT_EQ(w.sampleRate, c.fmt.rate) << c.what;
        EXPECT_EQ(w.bits, c.fmt.bits) << c.what;
        ASSERT_EQ(w.frames(), 2u) << c.what;
        EXPECT_NEAR(w.samples[0], c.first, 1e-3) << c.what;
        EXPECT_NEAR(w.samples[1], c.second, 1e-3) << c.what;
    }
}

TEST(Wav, LengthComesFromFramesAndRateWhateverChunksTheFileCarries) {
    const std::vector<unsigned char> twoSeconds(16000, 128);
    // The LIST chunk adds 8 + 13 + 1 = 22 bytes, so a length worked out from the file size would
    // differ between the two passes.
    for (bool list : {false, true}) {
        WavData w;
        ASSERT_EQ(parseWav(wavFile({1, 1, 8000, 8}, twoSeconds, list), w), "") << list;
        EXPECT_DOUBLE_EQ(w.seconds(), 2.0) << list;
    }
    // Stereo 16-bit: four bytes a frame.
    WavData w;
    // 16000 / 4 = 4000 frames at 4000 Hz last one second; counting the samples of both channels
    // would give 2.
    ASSERT_EQ(parseWav(wavFile({1, 2, 4000, 16}, std::vector<unsigned char>(16000, 0), true), w), "");
    EXPECT_DOUBLE_EQ(w.seconds(), 1.0);
}

TEST(Wav, RefusesWhatIsNoPlayableWav) {
    const std::vector<unsigned char> data(100, 128);
    const std::vector<unsigned char> good = wavFile({}, data);
    struct Case { const char* what; std::vector<unsigned char> bytes; const char* error; };
    // As long as the good file, so it is refused for its missing tags and not for its size.
    std::vector<unsigned char> text(good.size(), 'x');
    // The header still promises 100 data bytes, but only 90 are left.
    std::vector<unsigned char> cut(good.begin(), good.end() - 10);
    // parseWav names the first check that fails, so a row keeps valid whatever is tested before
    // its own fault: the row without channels has a normal format and width, and the one with a
    // wrong alignment has a byte rate above 0.
    const Case cases[] = {
        {"text", text, "not a WAV file"},
        {"empty", {}, "not a WAV file"},
        {"cut short", cut, "the file is cut short"},
        {"ADPCM", wavFile({2, 1, 8000, 4, 4000, 1}, data), "not PCM audio"},
        {"12-bit", wavFile({1, 1, 8000, 12, 16000, 2}, data), "unsupported sample width"},
        {"byte rate 0", wavFile({1, 1, 8000, 8, 0}, data), "byte rate of 0"},
        {"alignment", wavFile({1, 2, 8000, 16, 32000, 3}, data), "block alignment does not match the format"},
        {"no channels", wavFile({1, 0, 8000, 8, 8000, 0}, data), "unsupported channel count"},
        {"rate 0", wavFile({1, 1, 0, 8, 8000}, data), "unsupported sample rate"},
        {"rate 1 (a damaged header)", wavFile({1, 1, 1, 8, 1}, data), "unsupported sample rate"},
        {"no samples", wavFile({}, {}), "no audio data"},
        {"data beyond the file", wavFile({}, data, false, 5000), "the file is cut short"},
    };
    for (const Case& c : cases) {
        WavData w;
        EXPECT_EQ(parseWav(c.bytes, w), c.error) << c.what;
        // A refusal must leave no samples, so a caller who ignores the error text has nothing to
        // play.
        EXPECT_EQ(w.frames(), 0u) << c.what;
    }
}

TEST(Wav, EightBitFilesRoundTripAndReplaceTheOldFile) {
    // The process id keeps test runs at the same time from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() / ("zent_wav_" + std::to_string(::getpid()) + ".wav")).string();
    // The first file has 3000 samples and the second 5, so reading back 5 frames shows that the
    // old file was replaced.
    ASSERT_EQ(writeWavU8(path, std::vector<float>(3000, 0.f), 8000), "");
    ASSERT_EQ(writeWavU8(path, {0.f, 0.5f, -0.5f, 1.f, -1.f}, 8000), "");
    WavData w;
    ASSERT_EQ(readWav(path, w), "");
    EXPECT_EQ(w.sampleRate, 8000);
    EXPECT_EQ(w.bits, 8);
    EXPECT_EQ(w.channels, 1);
    ASSERT_EQ(w.frames(), 5u);
    // One 8-bit step is 1 / 128, about 0.008. The ends are off by that much: 1 is stored as 255
    // and read as 127 / 128 = 0.992, while 0.5 is stored as 192 and comes back exactly.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(w.samples[i], std::vector<float>({0.f, 0.5f, -0.5f, 1.f, -1.f})[i], 0.01f);
    // The rename must have used up the temporary file.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::filesystem::remove(path);
    // The temporary file goes into the target's folder, so a missing folder already fails when it
    // is created.
    EXPECT_NE(writeWavU8("/nonexistent-folder/x.wav", {0.f}, 8000), "");
}
