#pragma once

#include <memory>

#include "Core/Business/HVServiceInit.h"

namespace quenta::test {

// Registers a test's implementation of one kind of later services with the shared business
// services for the life of this object, then puts back the one registered before: a later test of
// the same process must not meet services that call into a fixture already gone, nor miss the
// default ones.
template <class Services>
class ScopedServices {
public:
    explicit ScopedServices(std::shared_ptr<Services> services)
        : previous_(HVServiceInit::getInstance()->provided<Services>()) {
        HVServiceInit::getInstance()->provide(std::move(services));
    }
    ~ScopedServices() { HVServiceInit::getInstance()->provide(std::move(previous_)); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    std::shared_ptr<Services> previous_;
};

}  // namespace quenta::test
