/*
 * Passes a packed request to the message manager of the main connection, wrapping the two plain
 * callbacks in the delegate it takes.
 */
#include "Core/Business/ProtocolRequests.h"

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Session/SessionMaintainer.h"

namespace quenta::ProtocolRequests {

void send(std::shared_ptr<ProtocolBase> request, Response onResponse, Failure onFailure, const ResendTable& intervals,
          std::shared_ptr<void> keep) {
    std::shared_ptr<MessageManagerDelegate> delegate;
    // `keep` travels inside the delegate: with neither callback none is made, and `keep` is
    // released when send returns.
    if (onResponse || onFailure) {
        delegate = std::make_shared<MessageManagerDelegate>(
            std::move(keep),
            [onFailure = std::move(onFailure)](const Error& error, const std::any&) {
                // One callback is enough for a delegate, so the other may be empty, and calling an
                // empty std::function throws.
                if (onFailure) onFailure(error);
            },
            [onResponse = std::move(onResponse)](const std::shared_ptr<ProtocolBase>& answer, const std::any&) {
                if (onResponse) onResponse(answer);
            },
            std::any());
    }
    SessionMaintainer::getInstance()->messageManager()->sendMessage(std::move(request), intervals, std::move(delegate));
}

bool isAnswerOf(const std::shared_ptr<ProtocolBase>& answer, uint32_t code) {
    // A null answer matches no code.
    return answer && answer->getProtocolType() == static_cast<int32_t>(code);
}

}  // namespace quenta::ProtocolRequests
