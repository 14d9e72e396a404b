// SIGTERM (a session ending, `kill`) and SIGINT (Ctrl+C in a terminal) as a request to end the
// run, seen by the frame loop: the app then writes what is queued and ends, asking nothing (no
// one is there to answer).
#pragma once

namespace resumaro {

// Installs the handlers (which only set a flag). Call once, before the frame loop.
void catch_quit_signals();
// Whether one of those signals has come.
bool quit_signalled();

}  // namespace resumaro
