#pragma once

#include <memory>

namespace quenta {

class ProtocolBase;

// One group synchronisation (4106): asks for the group changes since the stored
// "syncConverGroupTime" and hands the answer's commands and time to the group manager. Without a
// session nothing is sent. A refused answer, or one whose body is not an object, changes nothing.
class HVSyncConversationGroupReq : public std::enable_shared_from_this<HVSyncConversationGroupReq> {
public:
    // Sends the request; the request keeps itself until its answer or failure.
    void startAsyn();
    void requestCallBack(const std::shared_ptr<ProtocolBase>& packet);
};

}  // namespace quenta
