#pragma once

#include <chrono>
#include <functional>

namespace quenta::ScreenWrites {

// A screen never waits for a store, which another writer (a catch-up, a directory download) may
// hold for a while: it shows its change at once from state it holds and queues the write here.
// The writes run one after another, in the order queued, on a queue of their own, and queue()
// returns at once; caches, counts and notifications follow when each write lands. A write the
// store refuses hands its screen back what it showed before (the store names the refusal).
void queue(std::function<void()> write);
// Waits until every write queued so far has ended; false when `limit` passed first (tests, and
// the process-state reset between two tests).
bool waitUntilWritten(std::chrono::milliseconds limit);

}  // namespace quenta::ScreenWrites
