#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/Request/HVRequest.h"
#include "Core/Model/MessageKinds.h"

namespace quenta {

// Deletes group messages (5110), group documents (5111) or a one-to-one conversation (5113) on the
// service and then locally. Deleting messages removes the stored ones of the given type and their
// media; deleting documents removes them from the media library and turns their messages into
// plain text without attachment. Without a session nothing is sent and nothing is reported.
class HVDeleteQunMessagesRequest : public HVRequest {
public:

    void deleteQunMessages(const std::vector<int64_t>& serverIds, MessageKind kind);
    void deleteQunDocuments(const std::vector<int64_t>& serverIds);
    void deleteMessageSession(const std::string& dialogId);

private:
    void removeMessages(const std::vector<int64_t>& serverIds, MessageKind kind);
    void clearDocuments(const std::vector<int64_t>& serverIds);
};

}  // namespace quenta
