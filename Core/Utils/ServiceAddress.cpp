#include "Core/Utils/ServiceAddress.h"

#include <cstdlib>

#include "Platform/Foundation/Configuration.h"

namespace quenta {

std::string ServiceAddress::host() {
    return Configuration::value(Configuration::kServiceHost).value_or(kDefaultHost);
}

uint16_t ServiceAddress::port() {
    const auto text = Configuration::value(Configuration::kServicePort);
    if (!text) return kDefaultPort;
    char* end = nullptr;
    const unsigned long port = std::strtoul(text->c_str(), &end, 10);
    return (*end || port == 0 || port > 65535) ? kDefaultPort : static_cast<uint16_t>(port);
}

}  // namespace quenta
