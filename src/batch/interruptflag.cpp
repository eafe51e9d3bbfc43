/*
 * Turns the first Ctrl-C into a flag that is polled through interruptRequested. The handler then
 * restores the default action, so a second Ctrl-C ends the process at once.
 */
#include "batch/interruptflag.h"

#include <atomic>
#include <csignal>

namespace {
std::atomic<bool> g_interrupted{false};

void onInterrupt(int) {
    g_interrupted.store(true);
    std::signal(SIGINT, SIG_DFL);
}
}  // namespace

void installInterruptFlag() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

bool interruptRequested() {
    return g_interrupted.load();
}
