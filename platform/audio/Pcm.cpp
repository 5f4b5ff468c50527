/*
 * Converts between mono floats and interleaved device bytes, and from one sample rate to another.
 * resample() works on the mono floats, so it belongs before encodePcm() when playing and after
 * decodePcm() when recording.
 */
#include "Pcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zent {

QAudioFormat pcmFormat(int rate, int channels, QAudioFormat::SampleFormat sample) {
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(sample);
    return f;
}

QByteArray encodePcm(const std::vector<float>& mono, const QAudioFormat& f) {
    const int channels = std::max(1, f.channelCount());
    const int width = f.bytesPerSample();
    QByteArray out;
    // An unknown sample format has width 0 and gives an empty result.
    if (width <= 0) return out;
    out.resize(qsizetype(mono.size()) * channels * width);
    char* p = out.data();
    for (float v0 : mono) {
        // Keeps the scaled value within the integer types below: 1.5 would become 49151, too large
        // for Int16.
        const float v = std::clamp(v0, -1.f, 1.f);
        for (int c = 0; c < channels; ++c, p += width) {
            switch (f.sampleFormat()) {
            // Unsigned samples have their silence at 128, so -1, 0 and 1 become 1, 128 and 255.
            case QAudioFormat::UInt8: *reinterpret_cast<quint8*>(p) = static_cast<quint8>(std::lround(v * 127.f) + 128); break;
            case QAudioFormat::Int16: { const auto s = static_cast<qint16>(std::lround(v * 32767.f)); std::memcpy(p, &s, 2); break; }
            // Needs double, because a float rounds 2147483647 up to 2147483648, which overflows at
            // full level.
            case QAudioFormat::Int32: { const auto s = static_cast<qint32>(std::llround(double(v) * 2147483647.0)); std::memcpy(p, &s, 4); break; }
            case QAudioFormat::Float: std::memcpy(p, &v, 4); break;
            default: std::memset(p, 0, size_t(width)); break;
            }
        }
    }
    return out;
}

std::vector<float> decodePcm(const QByteArray& bytes, const QAudioFormat& f) {
    const int channels = std::max(1, f.channelCount());
    const int width = f.bytesPerSample();
    std::vector<float> out;
    if (width <= 0) return out;
    const qsizetype frames = bytes.size() / (qsizetype(channels) * width);
    out.resize(size_t(frames));
    const char* p = bytes.constData();
    for (qsizetype i = 0; i < frames; ++i) {
        float sum = 0.f;
        for (int c = 0; c < channels; ++c, p += width) {
            switch (f.sampleFormat()) {
            case QAudioFormat::UInt8: sum += (int(*reinterpret_cast<const quint8*>(p)) - 128) / 128.f; break;
            case QAudioFormat::Int16: { qint16 s; std::memcpy(&s, p, 2); sum += s / 32768.f; break; }
            case QAudioFormat::Int32: { qint32 s; std::memcpy(&s, p, 4); sum += float(s / 2147483648.0); break; }
            // A single NaN let through would spoil its frame, and in resample() the running sum
            // for all later samples.
            case QAudioFormat::Float: { float s; std::memcpy(&s, p, 4); sum += std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f; break; }
            default: break;
            }
        }
        out[size_t(i)] = sum / channels;
    }
    return out;
}

std::vector<float> resample(const std::vector<float>& in, int fromRate, int toRate) {
    if (fromRate <= 0 || toRate <= 0 || fromRate == toRate || in.empty()) return in;
    std::vector<float> src = in;
    if (toRate < fromRate) {
        // A running mean over one output period keeps what folds back small.
        const int n = std::max(1, int(std::lround(double(fromRate) / toRate)));
        // For 48000 to 8000 Hz n is 6, so each value becomes the mean of itself and the five
        // before it. At the start the divisor is the number of samples seen so far, which avoids a
        // fade-in. The sum reads from the input, as src is being overwritten.
        double acc = 0.0;
        for (size_t i = 0; i < in.size(); ++i) {
            acc += in[i];
            if (i >= size_t(n)) acc -= in[i - size_t(n)];
            src[i] = float(acc / std::min<size_t>(i + 1, size_t(n)));
        }
    }
    const double step = double(fromRate) / toRate;
    // Keeps the last position within the input: 5 samples from 16000 to 8000 Hz give step 2 and
    // count 3, at positions 0, 2 and 4.
    const auto count = size_t(std::floor((in.size() - 1) / step)) + 1;
    std::vector<float> out(count);
    for (size_t k = 0; k < count; ++k) {
        const double t = k * step;
        const auto i = size_t(t);
        const double frac = t - double(i);
        // The last sample has no right neighbour and stands in for it.
        const float a = src[i], b = i + 1 < src.size() ? src[i + 1] : src[i];
        out[k] = float(a + (b - a) * frac);
    }
    return out;
}

}  // namespace zent
