#pragma once

#include <nlohmann/json.hpp>

namespace quenta::service {

// Reads a key of a request body: the value when present with the right type, else `fallback`.
template <class Value>
Value bodyValue(const nlohmann::json& body, const char* key, Value fallback) {
    if (!body.is_object()) return fallback;
    const auto found = body.find(key);
    if (found == body.end()) return fallback;
    try {
        return found->get<Value>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

}  // namespace quenta::service
