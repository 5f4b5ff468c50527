/*
 * Runs a bulk channel read as a small state machine driven by tick(): Asking sends one request per
 * tick, Settling waits for late answers, Done ends it. Answers are matched by the channel they
 * carry, and the gaps get a single second round through the same queue.
 */
#include "PacedRead.h"

#include <algorithm>

namespace radiotools {

PacedMemoryRead::PacedMemoryRead(std::vector<int> numbers, int settleTicks)
    : numbers_(std::move(numbers)), settleTicks_(std::max(settleTicks, 0)) {
    numbers_.erase(std::remove_if(numbers_.begin(), numbers_.end(), [](int n) { return n < 0 || n > 299; }),
                   numbers_.end());
    queue_ = numbers_;
    if (queue_.empty()) phase_ = Phase::Done;
}

// A second answer for the same channel replaces the first.
bool PacedMemoryRead::take(std::string_view answer) {
    if (answer.empty()) return false;
    std::string whole(answer);
    if (whole.back() != ';') whole += ';';
    const auto ch = ChannelFromAnswer(whole);
    if (!ch) return false;
    const int n = ch->number();
    if (std::find(numbers_.begin(), numbers_.end(), n) == numbers_.end()) return false;
    got_[n] = *ch;
    return true;
}

std::vector<int> PacedMemoryRead::missing() const {
    std::vector<int> out;
    for (int n : numbers_)
        if (!got_.count(n)) out.push_back(n);
    return out;
}

void PacedMemoryRead::startSettling() {
    phase_ = Phase::Settling;
    settleLeft_ = settleTicks_;
}

// The answer is placed before the next step is chosen, so it can spare a request; this happens
// even once Done.
std::string PacedMemoryRead::tick(std::string_view lastAnswer) {
    take(lastAnswer);
    for (;;) {
        switch (phase_) {
        case Phase::Done: return {};
        case Phase::Asking:
            // A channel a late answer already brought is not asked again.
            while (next_ < queue_.size() && got_.count(queue_[next_])) ++next_;
            if (next_ < queue_.size()) {
                const int n = queue_[next_++];
                ++sent_;
                return MemoryReadRequest(n / 100, n % 100);
            }
            startSettling();
            if (settleLeft_ > 0) return {};
            continue;
        case Phase::Settling:
            // With 3 settle ticks, three ticks return nothing and the fourth retries or finishes.
            // With 0 the loop passes straight through.
            if (settleLeft_ > 0 && --settleLeft_ > 0) return {};
            if (!retried_ && !missing().empty()) {
                retried_ = true;
                queue_ = missing();
                next_ = 0;
                phase_ = Phase::Asking;
                continue;
            }
            phase_ = Phase::Done;
            return {};
        }
    }
}

} // namespace radiotools
