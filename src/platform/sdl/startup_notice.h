// A notice shown before the app has a window of its own (a second copy of the app that must end):
// the system's simple message box, so that a user who started the app from a desktop menu, with
// no terminal to read, learns why nothing opened.
#pragma once

#include <string>

namespace resumaro {

// Shows `text` under the title "Resumaro" in a native message box and returns once the user has
// closed it. Shows nothing, and returns at once, under SDL's dummy or offscreen video driver
// (tests and headless runs: no box may wait for a click there) or when no box can be shown (no
// display). True when a box was shown.
bool show_startup_notice(const std::string& text);

}  // namespace resumaro
