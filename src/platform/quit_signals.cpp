/*
 * Turns SIGTERM and SIGINT into one flag that is polled and never cleared.
 */
#include "platform/quit_signals.h"

#include <signal.h>

namespace resumaro {

namespace {

volatile sig_atomic_t g_quit = 0;

// Async-signal-safe: a flag, nothing more.
void on_quit_signal(int) { g_quit = 1; }

}  // namespace

void catch_quit_signals() {
  // sa_flags stays 0, without SA_RESTART, so a blocking call may fail with EINTR.
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool quit_signalled() { return g_quit != 0; }

}  // namespace resumaro
