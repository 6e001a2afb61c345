#include "Platform/Foundation/Configuration.h"

#include <cstdlib>

namespace quenta::Configuration {

std::optional<std::string> value(const char* variable) {
    const char* text = std::getenv(variable);
    if (!text || !*text) return std::nullopt;
    return std::string(text);
}

}  // namespace quenta::Configuration
