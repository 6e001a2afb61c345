#include "Core/Utils/ServiceAddress.h"

#include <cstdlib>

namespace quenta {

std::string ServiceAddress::host() {
    const char* host = std::getenv("QUENTA_SERVICE_HOST");
    return host && *host ? host : kDefaultHost;
}

uint16_t ServiceAddress::port() {
    const char* text = std::getenv("QUENTA_SERVICE_PORT");
    if (!text || !*text) return kDefaultPort;
    char* end = nullptr;
    const unsigned long port = std::strtoul(text, &end, 10);
    return (*end || port == 0 || port > 65535) ? kDefaultPort : static_cast<uint16_t>(port);
}

}  // namespace quenta
