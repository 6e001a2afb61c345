/*
 * Stops the program when the main loop's work would wait for a store's write queue, unless an
 * allowance is held on that thread. The allowances form a stack per thread, so check() charges an
 * allowed wait to the innermost one, in a tally that threads share under a mutex.
 */
#include "Platform/Foundation/StoreWaitCheck.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/RunLoopWork.h"

namespace quenta::StoreWaitCheck {

namespace {
std::atomic<bool> enabled{false};
// Holds the pointers, not copies of the text, so a reason must outlive its Allowance, as a string
// literal does.
thread_local std::vector<const char*> allowances;  // innermost last

struct AllowedWaits {
    std::mutex mutex;
    std::map<std::string, size_t> byWhy;
};
AllowedWaits& allowedWaits() {
    static auto* waits = new AllowedWaits;  // never destroyed: counted until the program's very end
    return *waits;
}
}  // namespace

void check(const std::string& store, const char* what) {
    if (!enabled.load() || !RunLoop::isMainThread() || !RunLoopWork::isRunning()) return;
    if (!allowances.empty()) {
        auto& waits = allowedWaits();
        std::lock_guard lock(waits.mutex);
        ++waits.byWhy[allowances.back()];
        return;
    }
    std::fprintf(stderr, "store: the main thread waits for the write queue of %s (%s)\n", store.c_str(), what);
    std::abort();
}

void setEnabled(bool on) { enabled = on; }

Allowance::Allowance(const char* why) { allowances.push_back(why); }

// Pops whatever is on top, so allowances must end in reverse order on the thread that made them,
// as scoped locals do.
Allowance::~Allowance() { allowances.pop_back(); }

void reportAllowed() {
    auto& waits = allowedWaits();
    std::lock_guard lock(waits.mutex);
    for (const auto& [why, count] : waits.byWhy) {
        std::fprintf(stderr, "store: %zu main-loop wait(s) allowed: %s\n", count, why.c_str());
    }
}

}  // namespace quenta::StoreWaitCheck
