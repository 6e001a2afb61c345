#include "Platform/Foundation/StoreWaitCheck.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/RunLoopWork.h"

namespace quenta::StoreWaitCheck {

namespace {
std::atomic<bool> enabled{false};
thread_local int allowances = 0;
}  // namespace

void check(const std::string& store, const char* what) {
    if (!enabled.load() || allowances > 0 || !RunLoop::isMainThread() || !RunLoopWork::isRunning()) return;
    std::fprintf(stderr, "store: the main thread waits for the write queue of %s (%s)\n", store.c_str(), what);
    std::abort();
}

void setEnabled(bool on) { enabled = on; }

Allowance::Allowance(const char*) { ++allowances; }

Allowance::~Allowance() { --allowances; }

}  // namespace quenta::StoreWaitCheck
