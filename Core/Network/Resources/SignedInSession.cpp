#include "Core/Network/Resources/SignedInSession.h"

#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"

namespace quenta {

SignedInSession::SignedInSession() : SignedInSession(SessionMaintainer::configuredServicePort()) {}

SignedInSession::SignedInSession(uint16_t port) : port_(port) {}

std::optional<std::string> SignedInSession::currentSessionId() const {
    return SessionManager::getInstance()->currentSessionId();
}

bool SignedInSession::isOnline() const { return SessionMaintainer::getInstance()->isOnline(); }

bool SignedInSession::isNetworkReachable() const { return SessionMaintainer::getInstance()->isNetworkReachable(); }

}  // namespace quenta
