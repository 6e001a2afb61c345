/*
 * Wraps plain answer and failure functions in a MessageManagerDelegate and hands it to the message
 * manager with the message. expecting() and reportingAs() build handlers to pass to send(): one
 * filters answers by command and body, the other turns a failure into a notification.
 */
#include "Core/Business/RequestSending.h"

#include <nlohmann/json.hpp>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/Outcome.h"

namespace quenta::RequestSending {

void send(std::shared_ptr<ProtocolBase> message, Answer onAnswer, Failure onFailure, std::shared_ptr<void> keep,
          const ResendTable& intervals, std::shared_ptr<DispatchQueue> answerQueue) {
    std::shared_ptr<MessageManagerDelegate> delegate;
    // Without either handler no delegate is made, so `keep` is not held for an answer and
    // `answerQueue` has no effect.
    if (onAnswer || onFailure) {
        delegate = std::make_shared<MessageManagerDelegate>(
            std::move(keep),
            [onFailure = std::move(onFailure)](const Error& error, const std::any&) {
                // Either handler may be missing, and calling an empty std::function would throw.
                if (onFailure) onFailure(error);
            },
            [onAnswer = std::move(onAnswer)](const std::shared_ptr<ProtocolBase>& answer, const std::any&) {
                if (onAnswer) onAnswer(answer);
            },
            std::any());
        delegate->setAnswerQueue(std::move(answerQueue));
    }
    SessionMaintainer::getInstance()->messageManager()->sendMessage(std::move(message), intervals, std::move(delegate));
}

Answer expecting(const ProtocolBase& message, Answer onAnswer, Failure onFailure) {
    // Only the command number is kept, so the handler does not depend on the message's lifetime.
    const auto command = static_cast<uint32_t>(message.packageHeader().ptclModelType);
    return [command, onAnswer = std::move(onAnswer), onFailure = std::move(onFailure)](
               const std::shared_ptr<ProtocolBase>& packet) {
        if (!isAnswerWithBody(packet, command)) {
            if (onFailure) onFailure(Error{kNotAnAnswerDomain, 0, Outcome::kNetworkErrorText});
            return;
        }
        // Called without a check, so `onAnswer` must not be empty; `onFailure` may be.
        onAnswer(packet);
    };
}

Failure reportingAs(const char* name, Dictionary extra) {
    // Captures the pointer, not the text: `name` must outlive the handler, as a string literal
    // does.
    return [name, extra = std::move(extra)](const Error&) {
        Dictionary info = Outcome::networkFailure().dictionary();
        // insert() keeps keys already present, so an entry of `extra` cannot replace one of the
        // network failure.
        info.insert(extra.begin(), extra.end());
        post(name, std::move(info));
    };
}

bool isAnswerOf(const std::shared_ptr<ProtocolBase>& packet, uint32_t command) {
    return packet && packet->getProtocolType() == static_cast<int32_t>(command);
}

bool isAnswerWithBody(const std::shared_ptr<ProtocolBase>& packet, uint32_t command) {
    return isAnswerOf(packet, command) && packet->body() && packet->body()->is_object();
}

void post(const std::string& name, Dictionary userInfo) {
    HVNotificationCenter::postNotificationName(name, {}, std::move(userInfo));
}

}  // namespace quenta::RequestSending
