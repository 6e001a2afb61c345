#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quenta {

struct HVPTModelResourceInfo;
class ProtocolBase;

// Who hears of a resource's stored information, on the main loop; operations left empty are not
// called. Not kept alive by the request.
struct HVQueryResourceInfoDelegate {
    std::function<void(const std::shared_ptr<HVPTModelResourceInfo>& info)> onQueryResourceInfoResponse;
    std::function<void(const std::string& text)> onQueryResourceInfoError;
};

// Asks the service for the stored information of a resource (8103): its type, address, name,
// size and times. No session, the transport and a refusal reach only onQueryResourceInfoError.
class HVQueryResourceInfoRequest : public std::enable_shared_from_this<HVQueryResourceInfoRequest> {
public:
    HVQueryResourceInfoRequest(std::string resourceId, const std::shared_ptr<HVQueryResourceInfoDelegate>& delegate)
        : resourceId_(std::move(resourceId)), delegate_(delegate) {}

    void queryResourceInfo();

private:
    void queryResourceInfoCallback(const std::shared_ptr<ProtocolBase>& packet);
    void onQueryResourceInfoError(const std::string& text);

    const std::string resourceId_;
    std::weak_ptr<HVQueryResourceInfoDelegate> delegate_;
};

}  // namespace quenta
