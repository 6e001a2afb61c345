#pragma once

namespace quenta {

// The view tree belongs to the main run loop's thread. Built with QUENTA_MAIN_THREAD_CHECKS (debug
// and test builds), a call named `call` from any other thread prints its name and aborts, at the
// call that went wrong rather than at a later corruption; without it this does nothing.
void requireMainThread(const char* call);

}  // namespace quenta
