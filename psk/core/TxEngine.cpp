#include "TxEngine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "Varicode.h"

namespace zent::psk {
namespace {

constexpr int kPreambleSymbols = 32;
constexpr int kFlushSymbols = 32;  // idle bits that carry the last character out of the Viterbi decoder
constexpr int kPostambleSymbols = 32;
constexpr double kTwoPi = 6.283185307179586;

// CW identification: 20 words per minute, 5 ms raised-cosine edges.
constexpr int kCwUnit = kSampleRate * 60 / 1000;
constexpr int kCwEdge = kSampleRate * 5 / 1000;

const char* morseOf(char c) {
    static const std::map<char, const char*> table = {
        {'A', ".-"},    {'B', "-..."},  {'C', "-.-."},  {'D', "-.."},   {'E', "."},     {'F', "..-."},
        {'G', "--."},   {'H', "...."},  {'I', ".."},    {'J', ".---"},  {'K', "-.-"},   {'L', ".-.."},
        {'M', "--"},    {'N', "-."},    {'O', "---"},   {'P', ".--."},  {'Q', "--.-"},  {'R', ".-."},
        {'S', "..."},   {'T', "-"},     {'U', "..-"},   {'V', "...-"},  {'W', ".--"},   {'X', "-..-"},
        {'Y', "-.--"},  {'Z', "--.."},  {'0', "-----"}, {'1', ".----"}, {'2', "..---"}, {'3', "...--"},
        {'4', "....-"}, {'5', "....."}, {'6', "-...."}, {'7', "--..."}, {'8', "---.."}, {'9', "----."},
        {'/', "-..-."}, {'?', "..--.."}, {'.', ".-.-.-"}, {',', "--..--"}, {'=', "-...-"},
        {'*', "...-.-"},  // "*" closes the identification: the end-of-work sign
    };
    auto it = table.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return it == table.end() ? nullptr : it->second;
}

}  // namespace

void TxEngine::start(Mode mode) {
    if (state_ != State::Idle) return;
    mode_ = mode;
    endRequested_ = false;
    rampStarted_ = false;
    goCw_ = false;
    encoder_.reset();
    prev_ = next_ = {0.f, 0.f};
    symPos_ = symLen_ = 0;
    symAcc_ = 0.0;
    state_ = isTune(mode) ? State::Tune : State::Preamble;
    counter_ = kPreambleSymbols;
}

void TxEngine::end() {
    if (state_ != State::Idle) endRequested_ = true;
}

void TxEngine::abort() {
    queue_.clear();
    charBits_.clear();
    if (state_ == State::Idle) return;
    goCw_ = false;
    if (state_ == State::CwId) {
        state_ = State::Idle;
        return;
    }
    // Ramp from where the carrier is now down to nothing, within one symbol.
    const float w = symLen_ > 0 ? 0.5f - 0.5f * std::cos(float(M_PI) * symPos_ / symLen_) : 1.f;
    prev_ = prev_ * (1.f - w) + next_ * w;
    next_ = {0.f, 0.f};
    symPos_ = 0;
    symLen_ = samplesPerSymbol(mode_);
    state_ = State::RampDown;
    rampStarted_ = true;
}

int TxEngine::queueText(const std::string& text) {
    for (unsigned char c : text)
        if (c < 128) queue_.push_back(c);  // bytes without a code word are not sendable
    return charsRemaining();
}

int TxEngine::sendKey(int code, bool isControl) {
    if (isControl) {
        if (code == 1) {
            end();
        } else if (code == 2) {
            queue_.push_back('\t');
        } else {
            return -1;
        }
        return charsRemaining();
    }
    if (code < 0 || code > 127) return -1;
    if (code == 8 && !queue_.empty()) {
        queue_.pop_back();
    } else {
        queue_.push_back(static_cast<unsigned char>(code));
    }
    return charsRemaining();
}

bool TxEngine::nextTextBit(bool& bit) {
    while (charBits_.empty() && !queue_.empty()) {
        const unsigned char c = queue_.front();
        queue_.pop_front();
        if (c == '~') {
            if (onEcho) onEcho(c);
            continue;
        }
        charBits_ = std::string(varicodeOf(c)) + "00";
        charInFlight_ = c;
    }
    if (charBits_.empty()) return false;
    bit = charBits_.front() == '1';
    charBits_.erase(0, 1);
    if (charBits_.empty() && onEcho) onEcho(charInFlight_);
    return true;
}

void TxEngine::emitBit(bool bit) {
    if (std::abs(prev_) < 0.5f) {
        encoder_.push(bit);
        next_ = {1.f, 0.f};  // the first symbol brings the carrier up
        return;
    }
    if (isQpsk(mode_)) {
        int q = encoder_.push(bit);
        if (mode_ == Mode::QpskLsb) q = (4 - q) & 3;
        static const std::complex<float> turns[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        next_ = prev_ * turns[q];
    } else {
        next_ = bit ? prev_ : -prev_;
    }
}

void TxEngine::nextSymbol() {
    prev_ = next_;
    symAcc_ += samplesPerSymbol(mode_) * (1.0 + clockPpm_ * 1e-6);
    symLen_ = static_cast<int>(symAcc_);
    symAcc_ -= symLen_;
    symPos_ = 0;
    for (;;) {
        switch (state_) {
        case State::Idle:
        case State::CwId:
            return;
        case State::Preamble:
            emitBit(false);
            if (--counter_ <= 0) state_ = State::Text;
            return;
        case State::Text: {
            bool bit = false;
            if (nextTextBit(bit)) {
                emitBit(bit);
                return;
            }
            if (!endRequested_) {
                emitBit(false);
                return;
            }
            state_ = isQpsk(mode_) ? State::Flush : State::Postamble;
            counter_ = isQpsk(mode_) ? kFlushSymbols : kPostambleSymbols;
            continue;
        }
        case State::Flush:
            emitBit(false);
            if (--counter_ <= 0) {
                state_ = State::Postamble;
                counter_ = kPostambleSymbols;
            }
            return;
        case State::Postamble:
            next_ = std::abs(prev_) < 0.5f ? std::complex<float>(1.f, 0.f) : prev_;
            if (--counter_ <= 0) state_ = State::RampDown;
            return;
        case State::Tune:
            if (endRequested_) {
                goCw_ = mode_ == Mode::TuneCwId && !cwId_.empty();
                state_ = State::RampDown;
                continue;
            }
            next_ = std::abs(prev_) < 0.5f ? std::complex<float>(1.f, 0.f) : prev_;
            return;
        case State::RampDown:
            if (!rampStarted_) {
                rampStarted_ = true;
                next_ = {0.f, 0.f};
                return;
            }
            if (goCw_) {
                buildCwId();
                state_ = State::CwId;
            } else {
                state_ = State::Idle;
            }
            return;
        }
    }
}

void TxEngine::buildCwId() {
    cwEnvelope_.assign(kCwUnit, 0.f);
    auto key = [this](int units, bool on) {
        const std::size_t startAt = cwEnvelope_.size();
        cwEnvelope_.resize(startAt + static_cast<std::size_t>(units) * kCwUnit, on ? 1.f : 0.f);
        if (!on) return;
        for (int i = 0; i < kCwEdge; ++i) {
            const float w = 0.5f - 0.5f * std::cos(float(M_PI) * i / kCwEdge);
            cwEnvelope_[startAt + i] = w;
            cwEnvelope_[cwEnvelope_.size() - 1 - i] = w;
        }
    };
    for (char c : cwId_) {
        if (c == ' ') {
            key(4, false);  // with the 3 after the last character: a word gap of 7
            continue;
        }
        const char* code = morseOf(c);
        if (!code) continue;
        for (const char* p = code; *p; ++p) {
            key(*p == '-' ? 3 : 1, true);
            key(1, false);
        }
        key(2, false);
    }
    cwPos_ = 0;
}

std::size_t TxEngine::generate(float* out, std::size_t n) {
    std::size_t i = 0;
    const double step = kTwoPi * freq_ / kSampleRate;
    while (i < n && state_ != State::Idle) {
        if (state_ == State::CwId) {
            if (cwPos_ >= cwEnvelope_.size()) {
                state_ = State::Idle;
                break;
            }
            out[i++] = level_ * cwEnvelope_[cwPos_++] * static_cast<float>(std::cos(phase_));
            phase_ = std::fmod(phase_ + step, kTwoPi);
            continue;
        }
        if (symPos_ >= symLen_) {
            nextSymbol();
            if (state_ == State::Idle || state_ == State::CwId) continue;
        }
        const float w = 0.5f - 0.5f * std::cos(float(M_PI) * symPos_ / symLen_);
        const std::complex<float> s = prev_ * (1.f - w) + next_ * w;
        const std::complex<float> carrier(static_cast<float>(std::cos(phase_)), static_cast<float>(std::sin(phase_)));
        out[i++] = level_ * (s * carrier).real();
        phase_ = std::fmod(phase_ + step, kTwoPi);
        ++symPos_;
    }
    return i;
}

int TxEngine::textCharsRemaining() const {
    const auto text = [](unsigned char c) { return c != '\r' && c != '\n'; };
    return static_cast<int>(std::count_if(queue_.begin(), queue_.end(), text)) +
           (!charBits_.empty() && text(charInFlight_) ? 1 : 0);
}

}  // namespace zent::psk
