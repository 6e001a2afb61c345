#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quenta {

class HVModelMessage;

// Who hears a page of a member's messages, on the main loop; operations left empty are not called.
// Not kept alive by the request.
struct HVQueryPreQunMessageByLoginNameDelegate {
    std::function<void(const std::vector<std::shared_ptr<HVModelMessage>>& messages)>
        onQueryQunPreQunMessageByLoginNameResponse;
    std::function<void(const std::string& text)> onQueryQunPreQunMessageByLoginNameError;
};

// Pages back through one member's messages in a group (5108), before a server id. Without a
// session the error is "网络连接异常"; a refusal gives the service's text, a transport failure
// its own.
class HVQueryPreQunMessageByLoginNameRequest
    : public std::enable_shared_from_this<HVQueryPreQunMessageByLoginNameRequest> {
public:
    static constexpr const char* kNoSessionText = "网络连接异常";

    HVQueryPreQunMessageByLoginNameRequest(std::string dialogID, std::string loginName, uint32_t messageType,
                                           uint64_t userMessageId, uint32_t count,
                                           const std::shared_ptr<HVQueryPreQunMessageByLoginNameDelegate>& delegate);

    void queryMessage();

private:
    void fail(const std::string& text);

    const std::string dialogID_;
    const std::string loginName_;
    const uint32_t messageType_;
    const uint64_t userMessageId_;
    const uint32_t count_;
    std::weak_ptr<HVQueryPreQunMessageByLoginNameDelegate> delegate_;
};

}  // namespace quenta
