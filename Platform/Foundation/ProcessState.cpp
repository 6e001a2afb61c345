#include "Platform/Foundation/ProcessState.h"

#include <mutex>
#include <vector>

namespace quenta {

namespace {
struct ResetRegistry {
    std::mutex mutex;
    struct Reset {
        const void* key;
        std::function<void()> run;
    };
    std::vector<Reset> resets;

    // With `mutex` held.
    void dropLocked(const void* key) {
        std::erase_if(resets, [key](const Reset& each) { return each.key == key; });
    }
};
ResetRegistry& resetRegistry() {
    static auto* registry = new ResetRegistry;  // never destroyed: registrations may come from static objects
    return *registry;
}
}  // namespace

void ProcessState::addReset(const void* key, std::function<void()> reset) {
    auto& all = resetRegistry();
    std::lock_guard lock(all.mutex);
    all.dropLocked(key);
    all.resets.push_back({key, std::move(reset)});
}

void ProcessState::removeReset(const void* key) {
    auto& all = resetRegistry();
    std::lock_guard lock(all.mutex);
    all.dropLocked(key);
}

void ProcessState::resetAll() {
    std::vector<ResetRegistry::Reset> resets;
    {
        // Copied: a reset may make an object again, which registers while the others run.
        auto& all = resetRegistry();
        std::lock_guard lock(all.mutex);
        resets = all.resets;
    }
    for (auto each = resets.rbegin(); each != resets.rend(); ++each) each->run();
}

}  // namespace quenta
