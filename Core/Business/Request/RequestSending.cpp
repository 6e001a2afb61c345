/*
 * Adapts this header's argument order to ProtocolRequests::send, with the owner moved to the end
 * and the default resend intervals filled in.
 */
#include "Core/Business/Request/RequestSending.h"

#include <nlohmann/json.hpp>

#include "Core/Business/ProtocolRequests.h"
#include "Core/Network/ProtocolBase.h"

namespace quenta::RequestSending {

void send(std::shared_ptr<ProtocolBase> message, std::shared_ptr<void> owner, AnswerHandler onAnswer,
          ErrorHandler onError) {
    ProtocolRequests::send(std::move(message), std::move(onAnswer), std::move(onError), ResendTables::kDefault,
                           std::move(owner));
}

// The checks run left to right, so a null packet or missing body is never dereferenced.
bool isAnswerWithBody(const std::shared_ptr<ProtocolBase>& packet, uint32_t command) {
    return packet && packet->getProtocolType() == static_cast<int32_t>(command) && packet->body() &&
           packet->body()->is_object();
}

}  // namespace quenta::RequestSending
