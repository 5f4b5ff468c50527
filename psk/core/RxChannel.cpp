#include "RxChannel.h"

#include <algorithm>
#include <cmath>

namespace zent::psk {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kLpfTaps = 257;
constexpr int kSamplesPerSymbolDecimated = 16;
constexpr int kSymbolSample = 8;          // where in the symbol the decision is taken
constexpr int kClockReportSymbols = 320;  // about 10 s of PSK31

}  // namespace

RxChannel::RxChannel() { design(); }

void RxChannel::design() {
    decim_ = samplesPerSymbol(mode_) / kSamplesPerSymbolDecimated;
    // Low-pass ahead of decimation: wide enough for the signal, its IMD
    // products and the AFC's pull-in range, narrow enough to keep neighbours out.
    const double fc = (mode_ == Mode::Psk63 ? 200.0 : 100.0) / kSampleRate;
    lpf_.assign(kLpfTaps, 0.f);
    double sum = 0.0;
    const int mid = kLpfTaps / 2;
    for (int k = 0; k < kLpfTaps; ++k) {
        const int t = k - mid;
        const double sinc = t == 0 ? 2.0 * fc : std::sin(kTwoPi * fc * t) / (M_PI * t);
        const double w = 0.54 - 0.46 * std::cos(kTwoPi * k / (kLpfTaps - 1));
        lpf_[k] = static_cast<float>(sinc * w);
        sum += lpf_[k];
    }
    for (float& h : lpf_) h = static_cast<float>(h / sum);
    // Symbol filter: one symbol long, which keeps most of the noise out yet
    // adds little inter-symbol interference to the QPSK phases.
    float msum = 0.f;
    for (std::size_t k = 0; k < mf_.size(); ++k) {
        const float s = std::sin(float(M_PI) * (k + 0.5f) / mf_.size());
        mf_[k] = s * s;
        msum += mf_[k];
    }
    for (float& h : mf_) h /= msum;
    reset();
}

void RxChannel::reset() {
    lpfBuf_.assign(2 * kLpfTaps, {0.f, 0.f});
    lpfPos_ = 0;
    decimCount_ = 0;
    mfBuf_.fill({0.f, 0.f});
    mfPos_ = 0;
    energy_.fill(0.f);
    ctr_ = 0;
    timingAcc_ = 0.f;
    timingSteps_ = 0;
    lastPeak_ = kSymbolSample;
    prevSym_ = {1.f, 0.f};
    lastDiff_ = {1.f, 0.f};
    level_ = 0.f;
    varicode_.reset();
    viterbi_.reset();
    prevPow_ = prevPow2_ = afcAcc_ = {0.f, 0.f};
    afcMag_ = 0.f;
    afcSymbols_ = 0;
    pulling_ = false;
    ampFast_ = ampRef_ = 0.f;
    openHistory_ = 0;
    bitWasOpen_ = false;
    history_.fill({0.f, 0.f});
    historyPos_ = 0;
    idleRun_ = 0;
    clockSymbols_ = 0;
}

void RxChannel::setMode(Mode m) {
    if (isTune(m) || m == mode_) return;
    mode_ = m;
    design();
}

void RxChannel::setFrequency(double hz) {
    if (!std::isfinite(hz)) return;
    freq_ = centre_ = std::clamp(hz, 0.0, kSampleRate / 2.0);
}

std::uint32_t RxChannel::meterWord() const {
    const std::uint32_t lvl = static_cast<std::uint32_t>(std::clamp(level(), 0, 100));
    double a = std::arg(lastDiff_);
    if (a < 0) a += kTwoPi;
    const std::uint32_t ph = static_cast<std::uint32_t>(a / kTwoPi * 256.0) & 0xFFu;
    return lvl | (ph << 8) | (squelchOpen() ? 1u << 16 : 0u);
}

void RxChannel::process(const float* x, std::size_t n) {
    if (!enabled_) return;
    for (std::size_t i = 0; i < n; ++i) {
        const float v = saneSample(x[i]);
        const std::complex<float> z(v * static_cast<float>(std::cos(ncoPhase_)),
                                    -v * static_cast<float>(std::sin(ncoPhase_)));
        ncoPhase_ += kTwoPi * freq_ / kSampleRate;
        if (ncoPhase_ > kTwoPi) ncoPhase_ -= kTwoPi;
        lpfBuf_[lpfPos_] = z;
        lpfBuf_[lpfPos_ + kLpfTaps] = z;
        lpfPos_ = (lpfPos_ + 1) % kLpfTaps;
        if (++decimCount_ < decim_) continue;
        decimCount_ = 0;
        const std::complex<float>* p = &lpfBuf_[lpfPos_];
        float re = 0.f, im = 0.f;
        for (int k = 0; k < kLpfTaps; ++k) {
            re += lpf_[k] * p[k].real();
            im += lpf_[k] * p[k].imag();
        }
        onDecimated({re, im});
    }
    // Whatever got past the input, a receiver whose state is no longer a
    // number would never decode again: start it afresh on its channel.
    if (!std::isfinite(freq_) || !std::isfinite(ncoPhase_) || !std::isfinite(level_) || !std::isfinite(ampRef_) ||
        !std::isfinite(afcMag_) || !std::isfinite(timingAcc_)) {
        reset();
        freq_ = centre_;
        ncoPhase_ = 0.0;
    }
}

void RxChannel::onDecimated(std::complex<float> y) {
    history_[historyPos_] = y;
    historyPos_ = (historyPos_ + 1) % history_.size();

    // Squaring removes the reversals (QPSK's quarter turns only add noise,
    // and its idle is reversals too); a lag of two samples keeps the
    // filtered noise from looking coherent.
    const std::complex<float> pw = y * y;
    afcAcc_ += pw * std::conj(prevPow2_);
    afcMag_ += std::abs(pw) * std::abs(prevPow2_);
    prevPow2_ = prevPow_;
    prevPow_ = pw;

    mfBuf_[mfPos_] = y;
    mfBuf_[mfPos_ + mf_.size()] = y;
    mfPos_ = (mfPos_ + 1) % mf_.size();
    std::complex<float> m{0.f, 0.f};
    for (std::size_t k = 0; k < mf_.size(); ++k) m += mf_[k] * mfBuf_[mfPos_ + k];

    energy_[ctr_] = 0.9f * energy_[ctr_] + 0.1f * std::abs(m);
    if (ctr_ == kSymbolSample) onSymbol(m);
    if (++ctr_ < kSamplesPerSymbolDecimated) return;
    ctr_ = 0;
    afcUpdate();

    // Symbol clock: move the decision onto the envelope's peak.
    std::complex<float> s{0.f, 0.f};
    float total = 0.f;
    for (int k = 0; k < kSamplesPerSymbolDecimated; ++k) {
        s += energy_[k] * std::polar(1.f, float(kTwoPi) * k / kSamplesPerSymbolDecimated);
        total += energy_[k];
    }
    if (total <= 0.f || std::abs(s) < 0.05f * total) return;  // steady carrier: nothing to lock to
    float peak = std::arg(s) * kSamplesPerSymbolDecimated / float(kTwoPi);
    if (peak < 0) peak += kSamplesPerSymbolDecimated;
    float err = peak - kSymbolSample;
    int shift = 0;
    if (std::abs(err) > 3.f) {
        shift = std::clamp(static_cast<int>(std::lround(err)), -7, 7);
        timingAcc_ = 0.f;
    } else {
        timingAcc_ += 0.1f * err;
        if (timingAcc_ >= 1.f) { shift = 1; timingAcc_ -= 1.f; }
        if (timingAcc_ <= -1.f) { shift = -1; timingAcc_ += 1.f; }
    }
    lastPeak_ = peak - shift;
    if (shift == 0) return;
    std::array<float, 16> rotated;
    for (int i = 0; i < kSamplesPerSymbolDecimated; ++i)
        rotated[i] = energy_[(i + shift + kSamplesPerSymbolDecimated) % kSamplesPerSymbolDecimated];
    energy_ = rotated;
    ctr_ = shift > 0 ? kSamplesPerSymbolDecimated - shift : -shift;
    timingSteps_ += shift;
}

void RxChannel::afcUpdate() {
    // Pull-in: the discriminator summed over four symbols. Noise alone has a
    // coherence mostly below 0.8 and no preferred direction; a signal comes
    // close to 1.
    if (++afcSymbols_ <= 0) {
        afcAcc_ = {0.f, 0.f};
        afcMag_ = 0.f;
        return;
    }
    if (afcSymbols_ < 4) return;
    afcSymbols_ = 0;
    const std::complex<float> acc = afcAcc_;
    const float mag = afcMag_;
    afcAcc_ = {0.f, 0.f};
    afcMag_ = 0.f;
    pulling_ = false;
    if (afcLimit_ <= 0) {
        freq_ = centre_;
        return;
    }
    // Once the squelch holds a signal the symbol-by-symbol correction takes
    // over: the discriminator is disturbed by the data, the symbols are not.
    if (mag <= 0.f || squelchOpen()) return;
    const float c = std::abs(acc) / mag;
    const float weight = std::clamp((c - 0.8f) / 0.1f, 0.f, 1.f);
    const double fsDec = double(kSampleRate) / decim_;
    const double errHz = std::arg(acc) / (kTwoPi * 2.0 * 2.0) * fsDec;
    // Jump most of the way onto a distant signal; near it, creep, so that the
    // discriminator's noise does not shake a signal that is nearly held.
    const double step = weight * errHz * (std::abs(errHz) > 4.0 ? 1.0 : 0.2);
    pulling_ = std::abs(step) > 1.0;
    moveFrequency(step);
    // The low-pass filter still holds audio mixed at the old frequency: let it
    // clear (one symbol) before measuring again.
    if (weight > 0.f) afcSymbols_ = -1;
}

void RxChannel::moveFrequency(double hz) {
    if (afcLimit_ <= 0) return;
    freq_ = std::clamp(freq_ + hz, centre_ - afcLimit_, centre_ + afcLimit_);
}

void RxChannel::onSymbol(std::complex<float> m) {
    std::complex<float> d = m * std::conj(prevSym_);
    prevSym_ = m;
    const float mag = std::abs(d);
    std::complex<float> dn = mag > 1e-12f ? d / mag : std::complex<float>(1.f, 0.f);
    if (mode_ == Mode::QpskLsb) dn = std::conj(dn);
    lastDiff_ = dn;

    // Closeness to the constellation: 1 on it, 0 on average for noise.
    const bool qpsk = isQpsk(mode_);
    std::complex<float> q = dn * dn;
    if (qpsk) q *= q;
    const bool wasOpen = squelchOpen();
    const float quality = pulling_ || mag < 1e-12f ? 0.f : q.real();
    level_ += (slow_ ? 0.03f : 0.15f) * (quality - level_);
    level_ = std::clamp(level_, -1.f, 1.f);

    // A signal that stops (its envelope falls by 12 dB within a few symbols)
    // closes the squelch at once rather than letting noise through.
    ampFast_ = 0.7f * ampFast_ + 0.3f * std::abs(m);
    if (!wasOpen) {
        ampRef_ = ampFast_;
    } else if (ampFast_ < 0.25f * ampRef_) {
        level_ = std::min(level_, 0.f);
    } else {
        ampRef_ = 0.95f * ampRef_ + 0.05f * ampFast_;
    }
    const bool open = squelchOpen();
    // The Viterbi decoder hands out each bit kDepth symbols late: judge it
    // by the squelch as it was when its symbol arrived.
    openHistory_ = (openHistory_ << 1) | (open ? 1u : 0u);
    const bool bitOpen = qpsk ? ((openHistory_ >> ViterbiDecoder::kDepth) & 1u) != 0 : open;
    // Start words afresh once the bits come from the signal.
    if (bitOpen && !bitWasOpen_) varicode_.reset();
    bitWasOpen_ = bitOpen;

    // Fine AFC while a signal is held: the residual rotation per symbol.
    // (q was taken after the lower-sideband mirror, which also mirrors the rotation.)
    const float rotation = mode_ == Mode::QpskLsb ? -std::arg(q) : std::arg(q);
    if (open) moveFrequency(0.05 * rotation / (qpsk ? 4.0 : 2.0) / kTwoPi * kSampleRate / samplesPerSymbol(mode_));

    bool bit;
    if (qpsk) {
        const auto b = viterbi_.push(dn);
        if (!b) return;
        bit = *b;
    } else {
        bit = dn.real() > 0.f;
        imdCheck(bit);
    }
    clockCheck();
    const auto c = varicode_.push(bit);
    if (c && bitOpen && onChar) onChar(*c);
}

void RxChannel::imdCheck(bool bit) {
    idleRun_ = bit ? 0 : idleRun_ + 1;
    // Measure once the last 16 symbols are surely idle reversals, then every second.
    if (idleRun_ < 24 || (idleRun_ - 24) % 32 != 0 || !squelchOpen() || !onImd) return;
    const std::size_t n = history_.size();
    auto bin = [&](int k) {
        std::complex<double> acc{0.0, 0.0};
        for (std::size_t i = 0; i < n; ++i) {
            const std::complex<float> y = history_[(historyPos_ + i) % n];
            acc += std::complex<double>(y.real(), y.imag()) * std::polar(1.0, -kTwoPi * k * double(i) / n);
        }
        return std::norm(acc);
    };
    // Idle reversals are two tones at +-baud/2 (bins +-8 of 16 symbols); their
    // third-order products fall at +-3 baud/2 (bins +-24); bins +-16 lie
    // between them and show the noise.
    const double p1 = bin(8) + bin(-8);
    const double p3 = bin(24) + bin(-24);
    const double pn = bin(16) + bin(-16);
    if (p1 <= 0.0 || p1 < 100.0 * pn || p3 < 2.0 * pn) {  // no signal, or products lost in noise
        onImd(100);
        return;
    }
    const double db = 10.0 * std::log10(std::max(p3, p1 * 1e-6) / p1);
    onImd(static_cast<int>(std::lround(db)));
}

void RxChannel::clockCheck() {
    if (!squelchOpen() || !onClockError) {
        clockSymbols_ = 0;
        return;
    }
    const double t = timingSteps_ + (lastPeak_ - kSymbolSample);
    if (clockSymbols_ == 0) clockStart_ = t;
    if (++clockSymbols_ < kClockReportSymbols) return;
    const double ppm = (t - clockStart_) / (double(clockSymbols_) * kSamplesPerSymbolDecimated) * 1e6;
    onClockError(static_cast<int>(std::lround(ppm)));
    clockSymbols_ = 0;
}

}  // namespace zent::psk
