#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

// Deletes group messages (5110), group documents (5111) or a one-to-one conversation (5113) on the
// service and then locally. Deleting messages removes the stored ones of the given type and their
// media; deleting documents removes them from the media library and turns their messages into
// plain text without attachment. Without a session nothing is sent and nothing is reported.
class HVDeleteQunMessagesRequest : public HVRequest {
public:
    static constexpr int32_t kGroupMessageType = 2;

    void deleteQunMessages(const std::vector<int64_t>& serverIds, int32_t msgType);
    void deleteQunDocuments(const std::vector<int64_t>& serverIds);
    void deleteMessageSession(const std::string& dialogId);

private:
    void removeMessages(const std::vector<int64_t>& serverIds, int32_t msgType);
    void clearDocuments(const std::vector<int64_t>& serverIds);
};

}  // namespace quenta
