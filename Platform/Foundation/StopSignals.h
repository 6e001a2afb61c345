#pragma once

#include <functional>

namespace quenta {

// SIGINT and SIGTERM as a request to stop (a Ctrl-C, the desktop session ending): instead of
// killing the program they run `onStop` on the main loop, so it ends through ProgramShutdown like
// any other end. Call first in main, before any thread starts: the signals are then taken by one
// waiting thread of their own, which ends with the program's threads.
namespace StopSignals {
void install(std::function<void()> onStop);
}

}  // namespace quenta
