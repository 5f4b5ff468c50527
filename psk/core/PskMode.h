#pragma once
#include <cmath>

// Modes, by the codes the terminal passes for transmit and receive.
namespace zent::psk {

enum class Mode : int {
    Bpsk31 = 0,
    QpskUsb = 1,
    QpskLsb = 2,
    Tune = 3,
    TuneCwId = 4,
    Psk63 = 8,
};

constexpr int kSampleRate = 8000;  // every core stage runs at this rate

// A code the terminal may send that names no mode gives nothing.
inline bool modeFromCode(int code, Mode& out) {
    switch (code) {
    case 0: case 1: case 2: case 3: case 4: case 8:
        out = static_cast<Mode>(code);
        return true;
    default:
        return false;
    }
}

inline bool isQpsk(Mode m) { return m == Mode::QpskUsb || m == Mode::QpskLsb; }
inline bool isTune(Mode m) { return m == Mode::Tune || m == Mode::TuneCwId; }
// Float audio devices can deliver NaN, infinities or wild values; one of
// them would poison every filter and loop it reaches. Such samples become
// silence or are held at a level far beyond full scale, where the filters
// and the level tracking recover from them.
constexpr float kSampleLimit = 16.f;
inline float saneSample(float v) {
    if (!std::isfinite(v)) return 0.f;
    return v > kSampleLimit ? kSampleLimit : (v < -kSampleLimit ? -kSampleLimit : v);
}

// Samples per symbol at kSampleRate: 31.25 Bd or 62.5 Bd.
inline int samplesPerSymbol(Mode m) { return m == Mode::Psk63 ? 128 : 256; }

}  // namespace zent::psk
