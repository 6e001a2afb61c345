#pragma once

#include <cstdint>
#include <memory>

namespace quenta {

class ProtocolBase;

// The message synchronisation (4102): asks for the messages since a time and hands a good answer
// to the user-message manager, which stores them with the answer's time. Without a session nothing
// is sent; a failure, a refusal or an answer that is not an object stores nothing.
class SynchManager {
public:
    static SynchManager& getInstance();

    void syncUserMsgWithLastSyncTime(int64_t lastSyncTime);
    void syncUserMsgCallBack(const std::shared_ptr<ProtocolBase>& packet);
};

}  // namespace quenta
