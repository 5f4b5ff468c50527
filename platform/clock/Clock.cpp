#include "Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace zent {

int Clock::addPump(Hook h) { hooks_.push_back({nextId_, false, std::move(h)}); return nextId_++; }
int Clock::addDispatcher(Hook h) { hooks_.push_back({nextId_, true, std::move(h)}); return nextId_++; }

void Clock::remove(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Entry& e) { return e.id == id; }),
                 hooks_.end());
}

void Clock::runPumps() {
    // Copy: a pump may remove itself (a port closed while waiting).
    const auto hooks = hooks_;
    for (const auto& e : hooks)
        if (!e.dispatcher && e.hook) e.hook();
}

void Clock::runDispatchers() {
    // A handler that pumps messages part-way may land here again; the
    // dispatchers take each answer out of their buffer before calling the
    // handler, so re-entry is safe, but we do not nest the loop itself.
    if (dispatching_) return;
    dispatching_ = true;
    const auto hooks = hooks_;
    for (const auto& e : hooks)
        if (e.dispatcher && e.hook) e.hook();
    dispatching_ = false;
}

void Clock::processMessages() {
    runPumps();
    runDispatchers();
}

int64_t RealClock::nowMs() const {
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.elapsed();
}

// How often a pause reads the ports. Each slice wakes the program (a system
// call and a task switch, the largest cost of a program that pauses while the
// radio answers byte by byte), and the driver keeps what arrives meanwhile:
// even a flood of reports fills well under a kilobyte of its buffer in one.
static constexpr int kPauseSliceMs = 10;

void RealClock::pause(int ms) {
    if (ms <= 0) { runPumps(); return; }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        runPumps();
        const int left = ms - int(t.elapsed());
        if (left > 0) QThread::msleep(static_cast<unsigned long>(std::min(left, kPauseSliceMs)));
    }
    runPumps();
}

void RealClock::processMessages() {
    runPumps();
    QCoreApplication::processEvents();
    runDispatchers();
}

void RealClock::schedule(int ms, Hook task) {
    if (QCoreApplication::instance()) QTimer::singleShot(std::max(ms, 0), QCoreApplication::instance(), std::move(task));
}

void VirtualClock::schedule(int ms, Hook task) { tasks_.push_back({now_ + std::max(ms, 0), taskSeq_++, std::move(task)}); }

void VirtualClock::processMessages() {
    Clock::processMessages();
    while (runDueTask()) {
    }
}

// The earliest due task (then the first scheduled); a task may schedule more.
bool VirtualClock::runDueTask() {
    auto next = tasks_.end();
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it)
        if (it->due <= now_ &&
            (next == tasks_.end() || it->due < next->due || (it->due == next->due && it->seq < next->seq)))
            next = it;
    if (next == tasks_.end()) return false;
    Hook fn = std::move(next->fn);
    tasks_.erase(next);
    if (fn) fn();
    return true;
}

void VirtualClock::runScheduled() {
    for (int guard = 0; guard < 10000 && !tasks_.empty(); ++guard) {
        const auto first = std::min_element(tasks_.begin(), tasks_.end(),
                                            [](const Task& a, const Task& b) { return a.due < b.due; });
        if (first->due > now_) elapse(int(first->due - now_));
        runDueTask();
    }
}

void VirtualClock::pause(int ms) {
    pauses_.push_back(ms);
    elapse(ms);
}

void VirtualClock::elapse(int ms) {
    if (ms <= 0) { runPumps(); return; }
    int left = ms;
    while (left > 0) {
        const int step = std::min(left, granularity_);
        now_ += step;
        left -= step;
        runPumps();
    }
}

} // namespace zent
