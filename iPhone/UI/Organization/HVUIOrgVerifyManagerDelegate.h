#pragma once

#include <cstdint>
#include <functional>

namespace quenta {

// What the permission gate tells the screen that owns it; every member is optional.
struct HVUIOrgVerifyManagerDelegate {
    std::function<void()> waitingViewStart;  // just before a check is sent
    std::function<void()> waitingViewStop;   // an answer came
    // Granted with no screen to open (also after the organisation account's sign-in).
    std::function<void()> verifySuccessCallBack;
    // Not granted: the service's state code; 13 when the sign-in screen opened; -1 when the user
    // left it; 0 when the check failed on its way.
    std::function<void(int32_t stateCode)> verifyFaildCallBack;
};

}  // namespace quenta
