#pragma once

namespace quenta::RunLoopWork {

// True while the calling thread runs a task or timer of a run loop, or handles the window system's
// events for one (RunLoop keeps the count).
bool isRunning();

}  // namespace quenta::RunLoopWork
