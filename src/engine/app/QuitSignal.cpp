#include "engine/app/QuitSignal.h"

#include <atomic>
#include <csignal>

namespace engine {

namespace {
std::atomic<bool> g_received{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch a lock-free flag");

void OnQuitSignal(int) { g_received.store(true); }
} // namespace

void QuitSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // One signal asks; the next one, should the shutdown itself stall, ends the process.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool QuitSignal::Received() { return g_received.load(); }

} // namespace engine
