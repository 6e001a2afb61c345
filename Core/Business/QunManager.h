#pragma once

#include <cstdint>
#include <string>

namespace quenta {

// Group ("qun") requests of the screens and of the message manager. Holds nothing: a caller makes
// one, calls one operation and lets it go; the request's callback keeps what the answer needs.
class QunManager {
public:
    static constexpr int32_t kQueryAnyMessage = 0;

    // Up to `count` messages of the dialog before the message of server id `lastMsgId` (0: from
    // the newest), stored as history when the service answers. Nothing without a session.
    void queryConverGroupMsg(const std::string& dialogId, int32_t count, int64_t lastMsgId);
};

}  // namespace quenta
