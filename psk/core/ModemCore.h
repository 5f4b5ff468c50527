#pragma once
// The whole modem without audio devices: two receive channels (0 and 1),
// the transmit echo (channel 2) and the transmitter. Audio in and out are
// plain 8 kHz float blocks, so tests and tools drive it with buffers.
//
// Channel 2 reports the transmitted text as it goes on the air (the echo);
// nothing received off the air is ever reported on it, so no station can
// make the terminal act on an echo. Its frequency follows the transmitter.
#include <array>
#include <functional>
#include <string>

#include "RxChannel.h"
#include "TxEngine.h"

namespace zent::psk {

enum Status { StatusReceive = 0, StatusTransmit = 1, StatusOverload = 2, StatusTxOver = 3 };

class ModemCore {
public:
    static constexpr int kChannels = 3;
    static constexpr int kEchoChannel = 2;

    ModemCore();

    std::function<void(unsigned char ch, int channel)> onChar;
    std::function<void(int imd, int channel)> onImd;
    std::function<void(int ppm, int channel)> onClockError;
    std::function<void(int status, int value)> onStatus;

    RxChannel& channel(int i) { return rx_[static_cast<std::size_t>(i)]; }
    const RxChannel& channel(int i) const { return rx_[static_cast<std::size_t>(i)]; }
    static bool validChannel(int i) { return i >= 0 && i < kChannels; }

    // Transmit frequency as the terminal sets it. Values below
    // kNetLimitHz are not audio frequencies: they mean "transmit on channel
    // 0's receive frequency", shifted by that many hertz (the terminal's NET
    // setting sends the offset alone).
    static constexpr int kNetLimitHz = 100;
    void setTxFrequency(int hz) { txFrequency_ = hz; }
    int txFrequency() const { return txFrequency_; }
    double effectiveTxFrequency() const;

    // Starts a transmission; the mode code is that of the receive mode.
    // Returns false for a code that names no mode.
    bool startTransmit(int modeCode);
    void endTransmit() { tx_.end(); }
    void abortTransmit() { tx_.abort(); }
    void clearTransmitBuffer() { tx_.clear(); }
    int queueText(const std::string& text) { return tx_.queueText(text); }
    int sendKey(int code, bool isControl) { return tx_.sendKey(code, isControl); }
    int txCharsRemaining() const { return tx_.charsRemaining(); }
    int txTextCharsRemaining() const { return tx_.textCharsRemaining(); }
    bool transmitting() const { return tx_.active(); }
    TxEngine& tx() { return tx_; }

    // Received audio (8 kHz). Ignored while transmitting: the receiver is
    // muted then and would only decode our own signal.
    void processRx(const float* x, std::size_t n);
    // Transmit audio (8 kHz): fills `n` samples, silence after the end.
    // Returns the samples of signal written; when the transmission ends,
    // StatusTxOver is reported once.
    std::size_t generateTx(float* out, std::size_t n);

private:
    std::array<RxChannel, kChannels> rx_;
    TxEngine tx_;
    int txFrequency_ = 0;
};

}  // namespace zent::psk
