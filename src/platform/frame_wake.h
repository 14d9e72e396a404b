// Waking the frame loop from another thread: a still screen sleeps until input, a timer or
// this, so work finished off the loop (a file written, a photo decoded, a page drawn) calls
// wake_frame_loop() once its result is there for the next frame to take.
#pragma once

namespace resumaro {

// Any thread; does nothing until a host installs its waker.
void wake_frame_loop();
// The host's way to wake its loop (thread-safe itself); null to stop.
void set_frame_loop_waker(void (*waker)());

}  // namespace resumaro
