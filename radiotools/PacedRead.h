#pragma once
// A bulk read of memory channels paced by a timer: one request per tick, and
// every answer placed by the bank and channel it carries, so a late answer
// still lands on its own channel. After the last request a few ticks are left
// for late answers; channels still unanswered are asked once more; whatever
// is missing after that is reported. Standard C++ only; the window owns the
// timer and the port.
#include "MemoryChannel.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace radiotools {

class PacedMemoryRead {
public:
    // `numbers`: channels 0-299 (bank * 100 + channel) in request order.
    explicit PacedMemoryRead(std::vector<int> numbers, int settleTicks = 3);

    // One tick. `lastAnswer` is the main window's last MR answer ("MR..." with
    // or without its ";", empty for none); it is placed first. Returns the
    // request to send now, or "" (nothing this tick).
    std::string tick(std::string_view lastAnswer = {});
    // Places one answer by its own channel; answers for channels not asked
    // for, and texts that are no MR answer, are ignored. True when placed.
    bool take(std::string_view answer);

    bool finished() const { return phase_ == Phase::Done; }
    // Channels answered so far, by number.
    const std::map<int, TMemoryChannel>& channels() const { return got_; }
    // Channels asked for and not answered (in request order).
    std::vector<int> missing() const;
    // Requests sent so far, the retries included.
    int sent() const { return sent_; }

private:
    enum class Phase { Asking, Settling, Done };
    void startSettling();

    std::vector<int> numbers_;
    std::vector<int> queue_;
    size_t next_ = 0;
    std::map<int, TMemoryChannel> got_;
    Phase phase_ = Phase::Asking;
    int settleTicks_;
    int settleLeft_ = 0;
    bool retried_ = false;
    int sent_ = 0;
};

} // namespace radiotools
