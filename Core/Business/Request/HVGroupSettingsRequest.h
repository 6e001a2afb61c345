#pragma once

#include <memory>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

// The base of the requests that change a group's settings or a member: they tell their delegate
// directly on the main loop and nothing else. A failure (no session: "网络未连接"; the transport;
// the service; the local write) sets only the state text and calls the delegate's onRequestError;
// a success empties the state text and calls onRequestResponse. No toast is shown and the running
// flag is not touched.
class HVGroupSettingsRequest : public HVRequest {
public:
    static constexpr const char* kNoSessionText = "网络未连接";

    void onRequestResponse() override;
    void onRequestError() override;
    void onError(const Error& error, const std::any& context = {}) override;

protected:
    // The session, or the failure "网络未连接" delivered and none.
    std::optional<std::string> sessionIdOrFailOffline();
    // Stores the local effect of a success: a failed write is the failure "数据库更新失败".
    void deliverStored(bool stored);

private:
    void deliver(bool success);
};

}  // namespace quenta
