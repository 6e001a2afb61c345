#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quenta {

// Who hears the count, on the main loop; operations left empty are not called. Not kept alive by
// the request.
struct HVQueryQunMessageCountByLoginNameDelegate {
    std::function<void(uint32_t count)> onQueryQunMessageCountByLoginNameResponse;
    std::function<void(const std::string& text)> onQueryQunMessageCountByLoginNameError;
};

// Counts one member's messages of a type in a group (5107). Every failure (no session, the
// transport, a refusal, an answer that is none) is told as "查询失败".
class HVQueryQunMessageCountByLoginNameRequest
    : public std::enable_shared_from_this<HVQueryQunMessageCountByLoginNameRequest> {
public:
    static constexpr const char* kFailedText = "查询失败";

    HVQueryQunMessageCountByLoginNameRequest(std::string dialogID, std::string loginName, uint32_t messageType,
                                             const std::shared_ptr<HVQueryQunMessageCountByLoginNameDelegate>& delegate);

    void queryMessageCount();

private:
    void fail();

    const std::string dialogID_;
    const std::string loginName_;
    const uint32_t messageType_;
    std::weak_ptr<HVQueryQunMessageCountByLoginNameDelegate> delegate_;
};

}  // namespace quenta
