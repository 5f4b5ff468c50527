#include "Spectrum.h"

#include "PskMode.h"

#include <cmath>
#include <utility>

namespace zent::psk {

void fft(std::vector<std::complex<float>>& a, const std::vector<std::complex<float>>& twiddle) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::size_t step = n / len;
        for (std::size_t i = 0; i < n; i += len)
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<float> u = a[i + k];
                const std::complex<float> v = a[i + k + len / 2] * twiddle[k * step];
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
    }
}

Spectrum::Spectrum() : window_(kSize), ring_(kSize, 0.f), buf_(kSize), twiddle_(kSize / 2), line_(kSize / 2) {
    for (std::size_t i = 0; i < kSize; ++i) window_[i] = 0.5f - 0.5f * std::cos(2.f * float(M_PI) * i / kSize);
    for (std::size_t k = 0; k < kSize / 2; ++k) twiddle_[k] = std::polar(1.f, -2.f * float(M_PI) * k / kSize);
}

void Spectrum::process(const float* x, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        ring_[filled_++] = saneSample(x[i]);
        if (filled_ < kSize) continue;
        for (std::size_t k = 0; k < kSize; ++k) buf_[k] = ring_[k] * window_[k];
        fft(buf_, twiddle_);
        for (std::size_t k = 0; k < kSize / 2; ++k)
            line_[k] = 10.f * std::log10(std::norm(buf_[k]) / float(kSize) + 1e-12f);
        if (onLine) onLine(line_);
        std::copy(ring_.begin() + kHop, ring_.end(), ring_.begin());
        filled_ = kSize - kHop;
    }
}

}  // namespace zent::psk
