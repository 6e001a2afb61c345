#pragma once

#include <functional>

#include "tools/local-service/LocalService.h"

namespace quenta::test {

// The shared session maintainer over a fresh message manager, aimed at the local service (started
// here; 127.0.0.1 counts as reachable) and not yet connected. When it goes, the maintainer
// disconnects, the background work settles (`settle`), both shared objects are dropped and the
// service stops.
class LocalServiceMaintainer {
public:
    LocalServiceMaintainer(service::LocalService& service, std::function<void()> settle);
    ~LocalServiceMaintainer();
    LocalServiceMaintainer(const LocalServiceMaintainer&) = delete;
    LocalServiceMaintainer& operator=(const LocalServiceMaintainer&) = delete;

private:
    service::LocalService& service_;
    std::function<void()> settle_;
};

}  // namespace quenta::test
