// How many cores the work of one page may spread over.
#pragma once

namespace resumaro {

// Cores this process may run on (its CPU affinity where the system tells it), at least 1.
int usable_cores();

}  // namespace resumaro
