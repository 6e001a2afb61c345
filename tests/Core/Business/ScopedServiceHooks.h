#pragma once

#include "Core/Business/HVServiceInit.h"

namespace quenta::test {

// Gives the shared business services a test's hooks for the life of this object, then puts back
// the hooks they had before: a later test of the same process must not meet hooks that call into
// a fixture already gone, nor miss the default ones.
class ScopedServiceHooks {
public:
    explicit ScopedServiceHooks(HVServiceHooks hooks) : previous_(HVServiceInit::getInstance()->hooks()) {
        HVServiceInit::getInstance()->setHooks(std::move(hooks));
    }
    ~ScopedServiceHooks() { HVServiceInit::getInstance()->setHooks(previous_); }
    ScopedServiceHooks(const ScopedServiceHooks&) = delete;
    ScopedServiceHooks& operator=(const ScopedServiceHooks&) = delete;

private:
    HVServiceHooks previous_;
};

}  // namespace quenta::test
