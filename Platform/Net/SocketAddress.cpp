/*
 * Turns a peer's address into text and back. Reading goes through asio's parser, so host names are
 * refused and the kept address is in asio's own spelling.
 */
#include "Platform/Net/SocketAddress.h"

#include <charconv>

#include <asio/ip/address.hpp>

namespace quenta {

std::string SocketAddress::toString() const {
    const bool v6 = ip.find(':') != std::string::npos;
    return (v6 ? "[" + ip + "]" : ip) + ":" + std::to_string(port);
}

std::optional<SocketAddress> SocketAddress::fromString(std::string_view text) {
    // The last colon parts the port, as an IPv6 address has colons of its own: "[::1]:80" splits
    // into "[::1]" and "80", and the brackets are then taken off.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view portText = text.substr(colon + 1);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return std::nullopt;
        host = host.substr(1, host.size() - 2);
    }
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The end must be reached too, or "80x" would pass as 80.
    if (error != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535) {
        return std::nullopt;
    }
    asio::error_code invalid;
    const auto address = asio::ip::make_address(std::string(host), invalid);
    if (invalid) return std::nullopt;
    return SocketAddress{address.to_string(), static_cast<uint16_t>(port)};
}

}  // namespace quenta
