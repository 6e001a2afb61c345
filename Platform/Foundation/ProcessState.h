#pragma once

#include <functional>

namespace quenta {

// The one owner of what a test must not leave to the next: every shared object, cache and
// stand-in of the process registers here how it is let go (or emptied) when it is first made, and
// the test environment calls resetAll() once after each test. Programs never call it.
class ProcessState {
public:
    // Adds `reset` under `key` (the object or kind of object it resets) as the newest; one added
    // before under the same key is dropped, so a kind made again counts by its latest creation.
    static void addReset(const void* key, std::function<void()> reset);
    // Drops the reset under `key`, for an object that goes before the process ends.
    static void removeReset(const void* key);
    // Runs every registered reset, newest first, so what was made on top of another is let go
    // while that other still exists. The registrations stay: a reset of nothing does nothing.
    static void resetAll();

    // Registers a reset as the program starts, for state that exists from then on (a stand-in's
    // settings, a cache that is always there): a namespace-scope `const ProcessState::Registration`.
    struct Registration {
        Registration(const void* key, std::function<void()> reset) { addReset(key, std::move(reset)); }
    };
};

}  // namespace quenta
