/*
 * Reads settings from the process's environment and writes them there, where set() replaces a
 * value the variable already has.
 */
#include "Platform/Foundation/Configuration.h"

#include <cstdlib>

namespace quenta::Configuration {

std::optional<std::string> value(const char* variable) {
    const char* text = std::getenv(variable);
    if (!text || !*text) return std::nullopt;
    return std::string(text);
}

void set(const char* variable, const std::string& text) { ::setenv(variable, text.c_str(), 1); }

}  // namespace quenta::Configuration
