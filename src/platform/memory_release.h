// Handing freed memory back to the system. The C library keeps the heap it grew: after a screen
// that held page-sized pictures has gone, the process would otherwise stay as large as it was.
#pragma once

namespace resumaro {

// For a long-running process (the app), called once at start: buffers of a megabyte and more
// get memory of their own, returned the moment they are freed, and a heap's free end is
// returned once it passes a megabyte. glibc otherwise raises both limits as large buffers
// come and go (up to 32 and 64 MB), and a worker thread's heap is then never given back: its
// end is out of malloc_trim's reach, and only a free at that end returns it, past this limit
// (with 4 MB the export's worker threads kept 0.5 to 2 MB each). Nothing elsewhere.
void give_back_large_frees();

// Returns the free parts of the heap to the system where the C library keeps them (glibc); a
// few milliseconds at most. Nothing elsewhere.
void give_back_free_memory();

}  // namespace resumaro
