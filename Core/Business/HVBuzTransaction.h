#pragma once

#include <functional>

namespace quenta {

// The transactions of the business services on the signed-in user's main file. A transaction
// started inside another one joins it as a savepoint: when its work throws, only its own changes
// are undone, unless the file could not be written; then the outermost transaction fails too.
// What a write does once its changes are kept (cache changes, announcements) is registered with
// afterCommit() inside the work; it runs after the outermost transaction committed, on the thread
// that started it, and never when the changes were undone.
class HVBuzTransaction {
public:
    using Action = std::function<void()>;

    // Runs the work in a transaction of the current user's main file. A NamedException thrown by
    // the work undoes it. Answers true when the outermost transaction committed, or, for a joined
    // one, when its savepoint was kept; false when its changes were undone or there is no file.
    static bool run(const std::function<void()>& work);
    // Inside the work of run(): keeps the action for after the outermost commit. Outside any
    // transaction it runs at once.
    static void afterCommit(Action action);
};

}  // namespace quenta
