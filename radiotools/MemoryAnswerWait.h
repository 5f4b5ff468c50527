#pragma once
// Waiting, without holding the window, for the main window to receive the
// memory-read answer of one bank and channel. The tools that confirm a write
// show that channel's contents, never the answer of another channel that
// happened to arrive last.
#include <QString>

#include <functional>
#include <memory>

namespace radiotools {

class ToolLink;

class MemoryAnswerWait {
public:
    static constexpr int kStepMs = 50;
    static constexpr int kTimeoutMs = 1000;

    // Looks at the main window's last memory answer now and every kStepMs;
    // `answered` gets the whole answer once it names `bank` and `channel`,
    // `timedOut` runs when none has come within kTimeoutMs. A new start
    // drops the wait before it.
    void start(ToolLink& link, int bank, int channel, std::function<void(const QString&)> answered,
               std::function<void()> timedOut);
    void cancel() { token_.reset(); }

private:
    std::shared_ptr<int> token_;
};

} // namespace radiotools
