#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quenta {

class NetworkReachability;

// What the resource connection needs to know of the signed-in session on the main connection. The
// session layer implements it; tests give a session of their own.
class ResourceSession {
public:
    virtual ~ResourceSession() = default;
    // The identifier of the signed-in session; none before sign-in.
    virtual std::optional<std::string> currentSessionId() const = 0;
    // Whether the main connection is signed in.
    virtual bool isOnline() const = 0;
    // A new monitor of the network for the resource connection's own use; none when the network
    // always counts as reachable.
    virtual std::unique_ptr<NetworkReachability> makeReachabilityMonitor() const = 0;
    // The service port both connections use.
    virtual uint16_t servicePort() const = 0;
};

}  // namespace quenta
