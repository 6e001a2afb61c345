#pragma once

#include <functional>

namespace quenta {

// The one orderly end of every program (quenta, quenta-cli, quenta-gallery) and test program,
// called by main before it returns. run() goes through these steps, in this order, once:
//
//  1. No new work: the global queue and the waiting queue are closed; what they hold and what is
//     queued on them later is dropped.
//  2. The connections close, newest registration first (the resource connection, then the
//     session's main connection): each stops hearing its sockets, closes them on the I/O thread,
//     waits for the decoding under way and fails the requests it still awaited, so nothing more
//     is received and nobody waits for an answer.
//  3. The queues end: the tasks running on the global and waiting queues finish (the main loop
//     keeps turning meanwhile when run() is called on its thread) and their threads end; then
//     every serial queue runs what it holds.
//  4. The services are released, newest first (the reverse of the order of their creation), each
//     while everything created before it still exists.
//  5. The threads of the platform end (the I/O thread).
//
// Afterwards no thread of the program runs its work any more, so static objects may be destroyed
// in any order. Objects register their actions as they are created; any thread.
class ProgramShutdown {
public:
    enum class Step { CloseConnections, ReleaseServices, EndThreads };

    // Adds the action of `key` (the object or kind of object it ends) as the newest of its step;
    // an action added before under the same key is dropped, so an object made again (after a
    // reset) counts by its latest creation.
    static void add(Step step, const void* key, std::function<void()> action);
    // The steps above; later calls do nothing.
    static void run();
    // True from the start of run() on (long waits may end early).
    static bool hasBegun();
};

}  // namespace quenta
