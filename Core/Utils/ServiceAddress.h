#pragma once

#include <cstdint>
#include <optional>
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
    // The port of $QUENTA_SERVICE_PORT, else kDefaultPort (also when the variable is malformed).
    static uint16_t port();
    // The reason, naming the variable, when $QUENTA_SERVICE_PORT is set but is no port; programs
    // check it at their start instead of going to the default port unawares.
    static std::optional<std::string> portSettingError();
};

}  // namespace quenta
