#pragma once

#include <cstdint>
#include <string>

namespace quenta {

// Where the service is: $QUENTA_SERVICE_HOST and $QUENTA_SERVICE_PORT, else the defaults; and the
// telephone on which people reach it, for questions and customer service alike.
class ServiceAddress {
public:
    static constexpr const char* kDefaultHost = "127.0.0.1";
    static constexpr uint16_t kDefaultPort = 62715;
    static constexpr const char* kPhone = "400-820-0000";

    static std::string host();
    static uint16_t port();
};

}  // namespace quenta
