#pragma once

// Lenient reading and exact writing of record fields in JSON bodies. A field of the wrong JSON type
// reads as absent, never as an exception: bodies come from the network.
// Include only from .cpp files (it pulls in the JSON library).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quenta::JsonFields {

using Json = nlohmann::json;

// The member `key` of `object`, or null when `object` is not an object or lacks it.
const Json* member(const Json& object, std::string_view key);

// Integers, integral reals and booleans (as 0/1) within the 64-bit range; anything else is absent.
std::optional<int64_t> int64(const Json& object, std::string_view key);
std::optional<double> real(const Json& object, std::string_view key);
std::optional<bool> boolean(const Json& object, std::string_view key);
// A string that is not UTF-8 is absent too.
std::optional<std::string> text(const Json& object, std::string_view key);
// The member when it is an array (or an object), else null.
const Json* array(const Json& object, std::string_view key);
const Json* object(const Json& object, std::string_view key);

// Writes `value` under `key` when it has one; absent values leave the key out.
template <class T>
void putIfPresent(Json& body, const char* key, const std::optional<T>& value) {
    if (value) body[key] = *value;
}

}  // namespace quenta::JsonFields
