/*
 * Polls the link's last answer through its clock, passing a shared Wait record from step to step
 * until one callback has run or the token is gone.
 */
#include "MemoryAnswerWait.h"

#include "Clock.h"
#include "MemoryChannel.h"
#include "ToolLink.h"

namespace radiotools {

namespace {

struct Wait {
    ToolLink* link;
    int number;
    std::function<void(const QString&)> answered;
    std::function<void()> timedOut;
};

void poll(std::weak_ptr<int> token, std::shared_ptr<Wait> w, int waitedMs) {
    // Polls hold the token weakly, so cancel, a new start or destruction of the owner ends the
    // wait with neither callback run.
    if (token.expired()) return;
    const QString answer = w->link->lastMemoryAnswer();
    const auto channel = ChannelFromAnswer(answer.toStdString());
    if (channel && channel->number() == w->number) {
        w->answered(answer);
        return;
    }
    // Tested after the answer, so one found at the 1000 ms look still counts.
    if (waitedMs >= MemoryAnswerWait::kTimeoutMs) {
        w->timedOut();
        return;
    }
    w->link->clock().schedule(MemoryAnswerWait::kStepMs, [token, w, waitedMs] {
        poll(token, w, waitedMs + MemoryAnswerWait::kStepMs);
    });
}

} // namespace

void MemoryAnswerWait::start(ToolLink& link, int bank, int channel, std::function<void(const QString&)> answered,
                             std::function<void()> timedOut) {
    token_ = std::make_shared<int>(0);
    auto w = std::make_shared<Wait>(Wait{&link, bank * 100 + channel, std::move(answered), std::move(timedOut)});
    // The first look happens here, so a callback may run before start returns.
    poll(token_, w, 0);
}

} // namespace radiotools
