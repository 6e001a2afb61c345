#pragma once

#include <functional>

namespace quenta::RunLoopWork {

// True while the calling thread runs a task or timer of a run loop, or handles the window system's
// events for one (RunLoop keeps the count).
bool isRunning();
// Runs `event` now, as the loop's own work, the way a run loop handles the window system's events
// (a test drives its taps and keys through it, and a screen's load, appearance and layout run
// through it wherever they start, so the checks on the main loop's work see them).
// An exception reaches the caller.
void runAsEvent(const std::function<void()>& event);

}  // namespace quenta::RunLoopWork
