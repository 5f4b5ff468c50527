#pragma once
// Work that must run however the process ends through exit(). The GUI
// library ends a program with exit(1) when its display connection breaks
// (the X server died, the window system killed our client): no event loop
// runs again and no close path is taken, so a keyed transmitter would stay
// keyed. While a ReleaseAtExit lives, its function runs once at such an
// exit; main() lets it go before it returns normally.
//
// One at a time per process; the function runs inside exit(), on the thread
// that called it, and must neither show anything nor wait for events.
#include <functional>

namespace zent {

class ReleaseAtExit {
public:
    explicit ReleaseAtExit(std::function<void()> release);
    ~ReleaseAtExit();
    ReleaseAtExit(const ReleaseAtExit&) = delete;
    ReleaseAtExit& operator=(const ReleaseAtExit&) = delete;
};

} // namespace zent
