#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Network/Resources/ResourceSession.h"

namespace quenta {

// The session of the main connection as the resource connection sees it: the session identifier
// of the shared SessionManager and whether the shared SessionMaintainer is signed in. The shared
// objects are looked up on every call, so a replaced one is followed.
class SignedInSession : public ResourceSession {
public:
    // On the configured service port.
    SignedInSession();
    // On `port`, where the resource connection connects while no address has worked yet.
    explicit SignedInSession(uint16_t port);

    std::optional<std::string> currentSessionId() const override;
    bool isOnline() const override;
    // Watches the network towards the configured service host.
    std::unique_ptr<NetworkReachability> makeReachabilityMonitor() const override;
    uint16_t servicePort() const override { return port_; }

private:
    const uint16_t port_;
};

}  // namespace quenta
