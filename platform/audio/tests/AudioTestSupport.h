#pragma once
// Helpers of the sound tests: tones, and the strength of one frequency in a
// stretch of samples (Goertzel), so a test can say which tone was played.
#include <cmath>
#include <cstddef>
#include <vector>

namespace zent::test {

inline std::vector<float> tone(double hz, int rate, double seconds, double level = 0.5) {
    std::vector<float> s(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = float(level * std::sin(2 * M_PI * hz * double(i) / rate));
    return s;
}

// Power of `hz` in samples [from, from + n), the mean removed first.
inline double goertzel(const std::vector<float>& s, int rate, double hz, std::size_t from = 0, std::size_t n = 0) {
    if (n == 0 || from + n > s.size()) n = s.size() > from ? s.size() - from : 0;
    double mean = 0;
    for (std::size_t i = 0; i < n; ++i) mean += s[from + i];
    mean = n ? mean / double(n) : 0;
    const double k = 2 * std::cos(2 * M_PI * hz / rate);
    double a = 0, b = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double c = (s[from + i] - mean) + k * a - b;
        b = a;
        a = c;
    }
    return (a * a + b * b - k * a * b) / double(n ? n * n : 1);
}

// The strongest of `candidates` in the stretch.
inline double strongest(const std::vector<float>& s, int rate, const std::vector<double>& candidates, std::size_t from = 0,
                        std::size_t n = 0) {
    double best = 0, bestHz = 0;
    for (double hz : candidates) {
        const double p = goertzel(s, rate, hz, from, n);
        if (p > best) { best = p; bestHz = hz; }
    }
    return bestHz;
}

}  // namespace zent::test
