#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenta {

// The numeric address of a TCP peer: an IPv4 or IPv6 address text and a port. Its text form
// ("127.0.0.1:62715", "[::1]:62715") is what is stored to reconnect to the same peer.
struct SocketAddress {
    std::string ip;
    uint16_t port = 0;

    std::string toString() const;
    // Nothing for a text that is not a numeric address with a port.
    static std::optional<SocketAddress> fromString(std::string_view text);

    bool operator==(const SocketAddress&) const = default;
};

}  // namespace quenta
