#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quenta {

class ProtocolBase;

// Who hears of the update check, on the main loop; operations left empty are not called. Not kept
// alive by the request.
struct HVQueryUpdateInfoDelegate {
    std::function<void(const std::string& text)> onQueryUpdateInfoResponse;
    std::function<void(const std::string& text)> onQueryUpdateInfoError;
};

// Asks whether a newer client exists (7102). An answer first clears the forced-update flag; a
// newer package is kept in the settings and announced ("HVNOTIFY_VERSION_UPDATE") without a
// delegate call; no update answers "当前无新版本"; a missing session, the transport and a refusal
// reach onQueryUpdateInfoError.
class HVQueryUpdateInfoRequest : public std::enable_shared_from_this<HVQueryUpdateInfoRequest> {
public:
    static constexpr const char* kNoUpdateText = "当前无新版本";

    explicit HVQueryUpdateInfoRequest(const std::shared_ptr<HVQueryUpdateInfoDelegate>& delegate) : delegate_(delegate) {}

    void queryUpdateInfo();

private:
    void queryUpdateInfoCallback(const std::shared_ptr<ProtocolBase>& packet);
    void onQueryUpdateInfoError(const std::string& text);

    std::weak_ptr<HVQueryUpdateInfoDelegate> delegate_;
};

}  // namespace quenta
