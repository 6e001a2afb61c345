/*
 * Gives the resource connection a live view of the main connection's sign-in. The session
 * identifier and online state are fetched from the shared objects at each call, so nothing here
 * goes stale when one of them is replaced.
 */
#include "Core/Network/Resources/SignedInSession.h"

#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/ServiceAddress.h"
#include "Platform/Net/LinuxNetworkReachability.h"

namespace quenta {

// The configured port is read once, here; a later change of it does not reach this object.
SignedInSession::SignedInSession() : SignedInSession(ServiceAddress::port()) {}

SignedInSession::SignedInSession(uint16_t port) : port_(port) {}

std::optional<std::string> SignedInSession::currentSessionId() const {
    return SessionManager::getInstance()->currentSessionId();
}

bool SignedInSession::isOnline() const { return SessionMaintainer::getInstance()->isOnline(); }

std::unique_ptr<NetworkReachability> SignedInSession::makeReachabilityMonitor() const {
    return std::make_unique<LinuxNetworkReachability>(ServiceAddress::host());
}

}  // namespace quenta
