#pragma once
// Sample conversion between our mono float samples and what a device takes:
// any rate, any channel count, 8-bit unsigned, 16- or 32-bit signed or float.
#include <QAudioFormat>
#include <QByteArray>

#include <vector>

namespace zent {

// A linear PCM format.
QAudioFormat pcmFormat(int rate, int channels, QAudioFormat::SampleFormat sample);

// Mono samples -1..1 as device bytes (the same value on every channel).
QByteArray encodePcm(const std::vector<float>& mono, const QAudioFormat& format);
// Device bytes as mono samples (the channels averaged); a partial frame at
// the end is dropped.
std::vector<float> decodePcm(const QByteArray& bytes, const QAudioFormat& format);
// From one rate to another by linear interpolation, after a running mean
// over the rate ratio when going down (enough for speech and tones).
std::vector<float> resample(const std::vector<float>& in, int fromRate, int toRate);

}  // namespace zent
