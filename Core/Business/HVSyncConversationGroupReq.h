#pragma once

#include <memory>

#include "Core/Business/HVBaseRequest.h"

namespace quenta {

// One group synchronisation (4106): asks for the group changes since the stored
// "syncConverGroupTime" and hands the answer's commands and time to the group manager. Without a
// session nothing is sent and the request never finishes. A refused answer, one whose body is
// not an object, or one the store could not keep, changes nothing and fails with the error
// "syncQun". Every failure, these and the transport's, is announced by kFailed (main loop, no
// object), so that a caller waiting for the group manager's end of the synchronisation knows that
// none will come.
class HVSyncConversationGroupReq : public HVBaseRequest {
public:
    static constexpr const char* kErrorName = "syncQun";
    static constexpr const char* kFailed = "HVSyncConversationGroupReqFailed";

protected:
    // The failure's text when the service gave none: no answer to read, or one the store could not keep.
    static constexpr const char* kUnknownError = "未知错误";

    void run(const CallBack& callBack) override;
    void requestCallBack(const std::shared_ptr<ProtocolBase>& packet) override;
    void onFailure(const std::string& text) override;
};

}  // namespace quenta
