#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The mobile of the signed-in session that a request body names under "sessionId"; none for a
// body without one, or a session unknown or signed out.
std::optional<std::string> signedInMobile(const SessionDesk& sessions, const nlohmann::json& body);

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
