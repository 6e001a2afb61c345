#include "Core/Business/Request/RequestSending.h"

#include <nlohmann/json.hpp>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Session/SessionMaintainer.h"

namespace quenta::RequestSending {

void send(std::shared_ptr<ProtocolBase> message, std::shared_ptr<void> owner, AnswerHandler onAnswer,
          ErrorHandler onError) {
    MessageManagerDelegate::ErrorHandler errorHandler;
    if (onError) errorHandler = [onError = std::move(onError)](const Error& error, const std::any&) { onError(error); };
    auto record = std::make_shared<MessageManagerDelegate>(
        std::move(owner), std::move(errorHandler),
        [onAnswer = std::move(onAnswer)](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            onAnswer(packet);
        },
        std::any());
    SessionMaintainer::getInstance()->messageManager()->sendMessage(std::move(message), std::move(record));
}

bool isAnswerWithBody(const std::shared_ptr<ProtocolBase>& packet, uint32_t command) {
    return packet && packet->getProtocolType() == static_cast<int32_t>(command) && packet->body() &&
           packet->body()->is_object();
}

}  // namespace quenta::RequestSending
