#pragma once
// The one clock every pause goes through.
//
// The radio handlers were written for a world where a pause ("Sleep") blocks the
// caller while the serial driver keeps receiving. `pause(ms)` keeps that shape:
// it blocks the caller, and while it waits every registered pump runs so that
// bytes arriving on a port land in that port's pending buffer, but nothing is
// dispatched to handlers. `processMessages()` is the explicit "let queued work
// run now": pending answers reach their handlers and Qt events are processed.
//
// Tests use VirtualClock: a pause advances virtual time at once, so a whole
// start-up burst runs in microseconds and the simulator's transcript is exact.
#include <cstdint>
#include <functional>
#include <vector>

namespace zent {

class Clock {
public:
    using Hook = std::function<void()>;
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary start; monotonic.
    virtual int64_t nowMs() const = 0;
    // Blocks for `ms` (virtually or really) while running the pumps.
    virtual void pause(int ms) = 0;
    // Runs the dispatchers (pending answers to handlers) and, for the real
    // clock, the Qt event loop once.
    virtual void processMessages();
    // Runs `task` once, `ms` from now, from the event loop (never inside a
    // pause). A handler's follow-up command goes this way instead of a pause,
    // so the answers behind it never wait.
    virtual void schedule(int ms, Hook task) = 0;

    // A pump moves received bytes into a pending buffer without dispatching.
    // A dispatcher hands pending data to handlers. Both return an id for removal.
    int addPump(Hook h);
    int addDispatcher(Hook h);
    void remove(int id);

protected:
    void runPumps();
    void runDispatchers();

private:
    struct Entry { int id; bool dispatcher; Hook hook; };
    std::vector<Entry> hooks_;
    int nextId_ = 1;
    bool dispatching_ = false;
};

// Wall-clock time; pauses sleep in short slices and pump between them.
class RealClock final : public Clock {
public:
    int64_t nowMs() const override;
    void pause(int ms) override;
    void processMessages() override;
    void schedule(int ms, Hook task) override;
};

// Virtual time for tests: pause advances time and pumps once per millisecond
// step of `granularityMs` so a simulator in the same process can answer.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int granularityMs = 1) : granularity_(granularityMs > 0 ? granularityMs : 1) {}
    int64_t nowMs() const override { return now_; }
    void pause(int ms) override;
    // Advances time without being a pause of the program (e.g. "the operator waits").
    void advance(int ms) { pause(ms); }
    // Every pause the program made, in order (tests compare transcripts with pauses).
    const std::vector<int>& pauses() const { return pauses_; }
    void clearPauses() { pauses_.clear(); }
    // Scheduled tasks run here once their time has come (as the event loop would).
    void processMessages() override;
    void schedule(int ms, Hook task) override;
    int scheduledTasks() const { return int(tasks_.size()); }
    // Lets time run on to each scheduled task in turn and runs it, as the
    // event loop does after a handler returns (not a pause of the program).
    void runScheduled();

private:
    void elapse(int ms);
    bool runDueTask();
    struct Task { int64_t due; uint64_t seq; Hook fn; };
    std::vector<Task> tasks_;
    uint64_t taskSeq_ = 0;
    int64_t now_ = 0;
    int granularity_;
    std::vector<int> pauses_;
};

} // namespace zent
