#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Core/Business/GuardedDelegate.h"

namespace quenta {

class HVModelAdInfo;
class ProtocolBase;

// Who hears the advertisements, on the main loop; kept alive by the request until then.
struct HVQueryAdInfosDelegate {
    std::function<void(const std::vector<std::shared_ptr<HVModelAdInfo>>& ads)> onQueryAdInfosResponse;
};

// Refreshes the advertisements of the personal centre (7106, no session needed): the list of the
// answer, whatever its code, replaces the stored ones when it is not empty and is handed to the
// delegate. No error is ever reported: a transport failure ends silently.
class HVQueryAdInfosRequest : public std::enable_shared_from_this<HVQueryAdInfosRequest> {
public:
    void setDelegate(std::shared_ptr<HVQueryAdInfosDelegate> delegate) { delegate_.set(std::move(delegate)); }
    void queryAdInfos();

private:
    void queryAdInfoCallback(const std::shared_ptr<ProtocolBase>& packet);

    GuardedDelegate<std::shared_ptr<HVQueryAdInfosDelegate>> delegate_;
};

}  // namespace quenta
