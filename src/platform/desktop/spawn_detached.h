// Starts a program with an argument array (never through a shell) and lets it run on its own: a
// small thread waits for it to end so that it leaves no zombie, and nobody else waits.
#pragma once

#include <string>
#include <vector>

namespace resumaro {

// argv[0] is looked up on PATH. False when it could not be started.
bool spawn_detached(const std::vector<std::string>& argv);

}  // namespace resumaro
