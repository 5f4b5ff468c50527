#pragma once
// WAV files for the programs' sound: recordings, messages, tones and tests.
// Reading takes PCM of 8, 16, 24 or 32 bits (and 32-bit float) at any rate
// and channel count, checks every header length against the file and gives
// the first channel as samples -1..1. A file that is not a WAV, is cut short
// or carries a format we do not play gives an error text, never a crash.
// Standard library only.
#include <cstdint>
#include <string>
#include <vector>

namespace zent {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    int bits = 0;                // per sample as stored
    std::vector<float> samples;  // -1..1, first channel, one per frame

    std::size_t frames() const { return samples.size(); }
    // Playing time from the frames and the rate, whatever chunks the file carries.
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// Empty error text on success.
std::string readWav(const std::string& path, WavData& out);
std::string parseWav(const std::vector<unsigned char>& bytes, WavData& out);
// 16-bit mono.
std::string writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);
// 8-bit unsigned mono (the voice recordings' format), written to a temporary
// file and renamed over the old one.
std::string writeWavU8(const std::string& path, const std::vector<float>& samples, int sampleRate);

// A whole 8-bit mono file in memory: "RIFF" header, a format block of 18
// bytes (the two extra-size bytes 0) and the samples as given.
std::vector<unsigned char> wavBytesU8(const std::vector<std::uint8_t>& samples, int sampleRate);

}  // namespace zent
