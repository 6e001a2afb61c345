/*
 * Replaces the usual outcome handling with one short path: the entry points set the state text and
 * deliver() calls the delegate on the main loop.
 */
#include "Core/Business/Request/HVGroupSettingsRequest.h"

#include "Core/Network/Session/SessionManager.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

void HVGroupSettingsRequest::onRequestResponse() {
    setStateDesc(std::string());
    deliver(true);
}

// Leaves the state text alone, so a text set earlier is what the delegate reads.
void HVGroupSettingsRequest::onRequestError() { deliver(false); }

void HVGroupSettingsRequest::onError(const Error& error, const std::any&) {
    setStateDesc(error.description);
    deliver(false);
}

std::optional<std::string> HVGroupSettingsRequest::sessionIdOrFailOffline() {
    auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) onError(Error{kErrorDomainSocket, 0, kNoSessionText});
    return sessionId;
}

void HVGroupSettingsRequest::deliverStored(bool stored) {
    if (stored) return onRequestResponse();
    onError(Error{kErrorDomainSocket, 0, kDatabaseUpdateFailed});
}

void HVGroupSettingsRequest::deliver(bool success) {
    // The delegate is looked up when the block runs, not when it is queued, so one that has gone
    // by then is skipped. Capturing the request keeps it alive until that moment.
    Dispatch::async_main([self = shared_from_this(), success] {
        auto delegate = self->delegate();
        if (!delegate) return;
        const auto& call = success ? delegate->onRequestResponse : delegate->onRequestError;
        if (call) call(*self);
    });
}

}  // namespace quenta
