#include "Core/Business/HVBuzTransaction.h"

#include <vector>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

namespace {
using Actions = std::vector<HVBuzTransaction::Action>;
// The actions of the innermost transaction whose work runs on this thread (the database's write
// queue, where joined transactions run at once).
thread_local Actions* currentActions = nullptr;
}  // namespace

bool HVBuzTransaction::run(const std::function<void()>& work) {
    Actions mine;
    Actions* outer = nullptr;
    const bool committed = HVDatabaseManager::getInstance()->inTransactionCatchException([&] {
        outer = currentActions;
        currentActions = &mine;
        struct Restore {
            Actions* previous;
            ~Restore() { currentActions = previous; }
        } restore{outer};
        work();
    });
    if (!committed) return false;
    if (outer) {
        // Joined: the outer transaction may still be undone, so its commit runs these.
        for (auto& action : mine) outer->push_back(std::move(action));
    } else {
        for (const auto& action : mine) action();
    }
    return true;
}

void HVBuzTransaction::afterCommit(Action action) {
    if (currentActions) {
        currentActions->push_back(std::move(action));
    } else {
        action();
    }
}

}  // namespace quenta
