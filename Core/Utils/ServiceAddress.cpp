/*
 * Resolves the host and port from the configuration at every call; nothing is kept here. Both port
 * methods run the text through portOf(), and where that refuses it, port() falls back to the
 * default while portSettingError() builds a message.
 */
#include "Core/Utils/ServiceAddress.h"


#include "Platform/Foundation/Configuration.h"

namespace quenta {

std::string ServiceAddress::host() {
    return Configuration::value(Configuration::kServiceHost).value_or(kDefaultHost);
}

namespace {
// The port the text names; none when it is not a number of 1 to 65535.
std::optional<uint16_t> portOf(const std::string& text) {
    // The five-character limit keeps std::stoul in range: at most 99999 gets through, and the next
    // check cuts that to 65535. "00080" reads as 80, "+80" is refused.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 5) return std::nullopt;
    const unsigned long port = std::stoul(text);
    if (port == 0 || port > 65535) return std::nullopt;
    return static_cast<uint16_t>(port);
}
}  // namespace

uint16_t ServiceAddress::port() {
    const auto text = Configuration::value(Configuration::kServicePort);
    return text ? portOf(*text).value_or(kDefaultPort) : kDefaultPort;
}

std::optional<std::string> ServiceAddress::portSettingError() {
    const auto text = Configuration::value(Configuration::kServicePort);
    if (!text || portOf(*text)) return std::nullopt;
    return std::string("$") + Configuration::kServicePort + ": a port of 1 to 65535 expected, not \"" + *text + "\"";
}

}  // namespace quenta
