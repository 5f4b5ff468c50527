/*
 * Holds the current release function in one global, which an exit handler registered once runs and
 * frees unless the destructor has emptied it.
 */
#include "ReleaseAtExit.h"

#include <cstdlib>

namespace zent {

namespace {

std::function<void()>* g_release = nullptr;

void runAtExit() {
    std::function<void()>* f = g_release;
    // Cleared before the call, so the function is taken once.
    g_release = nullptr;
    if (f && *f) (*f)();
    delete f;
}

} // namespace

ReleaseAtExit::ReleaseAtExit(std::function<void()> release) {
    static const bool registered = std::atexit(runAtExit) == 0;
    (void)registered;
    delete g_release;
    g_release = new std::function<void()>(std::move(release));
}

ReleaseAtExit::~ReleaseAtExit() {
    delete g_release;
    g_release = nullptr;
}

} // namespace zent
