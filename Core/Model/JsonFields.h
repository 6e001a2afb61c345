#pragma once

// Lenient reading of record fields in JSON bodies (BodyFields writes them). A field of the wrong
// JSON type reads as absent, never as an exception: bodies come from the network.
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
// For a field kept whatever its JSON type: what int64() reads, else the leading decimal integer of
// a text (LeadingInteger). Absent for other types (objects, lists, null) and for a missing key.
std::optional<int64_t> integerValue(const Json& object, std::string_view key);
std::optional<double> real(const Json& object, std::string_view key);
std::optional<bool> boolean(const Json& object, std::string_view key);
// A string that is not UTF-8 is absent too.
std::optional<std::string> text(const Json& object, std::string_view key);
// The member when it is an array, else null (an object is not taken for a list).
const Json* array(const Json& object, std::string_view key);
// The member when it is an object, else null.
const Json* object(const Json& object, std::string_view key);

}  // namespace quenta::JsonFields
