#pragma once
// The transmitter: a text queue turned into shaped PSK audio.
//
// A transmission opens with a preamble of reversals, sends the queued text
// (idle reversals while the queue is empty), and after End drains the queue,
// sends a steady-carrier postamble and ramps the carrier down. Abort ramps
// down within one symbol. Each character is echoed (through onEcho) when its
// last bit goes on the air. "~" is a control, never modulated: it is echoed
// when the text before it has been sent, so the terminal can end the over.
// Tune sends a steady carrier; Tune with CW ID sends the carrier and, on End,
// the CW identification before it stops.
#include <complex>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ConvCode.h"
#include "PskMode.h"

namespace zent::psk {

class TxEngine {
public:
    // Characters reach the air in this order; onEcho gets each one as it is sent.
    std::function<void(unsigned char)> onEcho;

    // Starts a transmission in `mode`; does nothing while one is running.
    void start(Mode mode);
    // Finish after the queued text; a running CW ID follows a tune.
    void end();
    // Stop at once (ramp-down within one symbol); the queue is emptied.
    void abort();
    void clear() { queue_.clear(); }
    // Adds text; returns the characters now waiting.
    int queueText(const std::string& text);
    // A key typed live. Control keys: 1 ends the over after the queued text,
    // 2 sends a TAB. Backspace takes back the last character still waiting,
    // or sends a backspace when everything has gone. Returns the characters
    // waiting, or -1 for an unknown control key.
    int sendKey(int code, bool isControl);
    // Characters waiting, counting the one being sent.
    int charsRemaining() const { return static_cast<int>(queue_.size()) + (charBits_.empty() ? 0 : 1); }
    // The same without carriage returns and line feeds: what an over cut
    // short now would lose of the operator's words.
    int textCharsRemaining() const;

    bool active() const { return state_ != State::Idle; }
    Mode mode() const { return mode_; }
    // Audio frequency in Hz; takes effect from the next sample.
    void setFrequency(double hz) { freq_ = hz; }
    double frequency() const { return freq_; }
    void setCwId(const std::string& text) { cwId_ = text; }
    // Sound-card clock correction in ppm: symbols are made this much longer.
    void setClockPpm(int ppm) { clockPpm_ = ppm; }
    // Output amplitude (peak) of the carrier.
    void setLevel(float level) { level_ = level; }

    // Writes up to `n` samples; returns how many were written. Fewer than `n`
    // means the transmission has ended (active() is then false).
    std::size_t generate(float* out, std::size_t n);

private:
    enum class State { Idle, Preamble, Text, Flush, Postamble, RampDown, Tune, CwId };
    void nextSymbol();
    void emitBit(bool bit);
    bool nextTextBit(bool& bit);
    void buildCwId();

    State state_ = State::Idle;
    Mode mode_ = Mode::Bpsk31;
    double freq_ = 1000.0;
    double phase_ = 0.0;  // carrier phase, radians
    float level_ = 0.8f;
    int clockPpm_ = 0;
    std::string cwId_;
    std::deque<unsigned char> queue_;
    std::string charBits_;  // bits of the character on its way, front first
    unsigned char charInFlight_ = 0;
    bool endRequested_ = false;
    bool rampStarted_ = false;
    bool goCw_ = false;
    int counter_ = 0;  // symbols left in preamble / flush / postamble
    ConvEncoder encoder_;

    std::complex<float> prev_{0.f, 0.f}, next_{0.f, 0.f};
    int symLen_ = 256;
    int symPos_ = 0;
    double symAcc_ = 0.0;

    std::vector<float> cwEnvelope_;
    std::size_t cwPos_ = 0;
};

}  // namespace zent::psk
