#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
// delegate. No error is ever reported: a transport failure ends silently. The answers of one request
// are taken in the order of its queries: an older query's answer that comes after a newer one's is
// dropped, so the list never goes back to what the service held before.
class HVQueryAdInfosRequest : public std::enable_shared_from_this<HVQueryAdInfosRequest> {
public:
    void setDelegate(std::shared_ptr<HVQueryAdInfosDelegate> delegate) { delegate_.set(std::move(delegate)); }
    void queryAdInfos();

private:
    void queryAdInfoCallback(uint64_t query, const std::shared_ptr<ProtocolBase>& packet);

    GuardedDelegate<std::shared_ptr<HVQueryAdInfosDelegate>> delegate_;
    std::atomic<uint64_t> queriesSent_ = 0;
    // Answers come on the answer pool's workers; the newest query taken so far, under its mutex.
    std::mutex answerMutex_;
    uint64_t newestQueryTaken_ = 0;
};

}  // namespace quenta
