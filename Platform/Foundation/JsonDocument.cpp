#include "Platform/Foundation/JsonDocument.h"

#include <nlohmann/json.hpp>

namespace quenta::JsonDocument {

namespace {
// Counts the brackets outside strings: in a valid JSON text they are exactly its nesting.
bool nestsDeeperThan(std::string_view text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}
}  // namespace

nlohmann::json parse(std::string_view text) {
    if (nestsDeeperThan(text, kMaxDepth)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace quenta::JsonDocument
