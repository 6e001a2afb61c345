#pragma once

// Reading the values of command bodies and wire models. Bodies come from the network: a value of
// the wrong JSON type reads as absent (0, no text, an empty list), never as an exception.
// Include only from .cpp files (it pulls in the JSON library).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Model/RecordLists.h"

namespace quenta::WireFields {

using Json = nlohmann::json;

// The body itself, or an empty object when it is missing or not an object.
const Json& objectOrEmpty(const Json* body);

// The member `key` of `object`, or a JSON null when there is none (a nested model parsed from it is
// cleared).
const Json& memberOrNull(const Json& object, std::string_view key);

// The integer a value means: numbers (a fraction cut toward zero), booleans as 0 or 1, and the
// leading decimal integer of a text. Absent for other types and for a missing key.
std::optional<int64_t> integer(const Json& object, std::string_view key);
// The same, 0 when absent.
inline int64_t integerOrZero(const Json& object, std::string_view key) { return integer(object, key).value_or(0); }
// The same cut to the low 32 bits, for the 32-bit fields of the wire.
inline int32_t int32OrZero(const Json& object, std::string_view key) {
    return static_cast<int32_t>(integerOrZero(object, key));
}
inline uint32_t uint32OrZero(const Json& object, std::string_view key) {
    return static_cast<uint32_t>(integerOrZero(object, key));
}
// A JSON number kept as a number (no text conversion), absent otherwise.
std::optional<int64_t> number(const Json& object, std::string_view key);
// A string value; absent for any other type.
std::optional<std::string> text(const Json& object, std::string_view key);
// The JSON text of the value under `key`; absent for a missing key or a JSON null.
std::optional<std::string> jsonText(const Json& object, std::string_view key);

// The string elements of the array under `key`, in order (other elements are skipped; empty when
// the key is missing or not an array).
std::vector<std::string> texts(const Json& object, std::string_view key);
// The integer elements of the array under `key`, in order (texts and other elements are skipped).
std::vector<int64_t> integers(const Json& object, std::string_view key);

// One new model per object element of the array under `key`, each filled by its parseJsonData.
template <class Model>
std::vector<std::shared_ptr<Model>> models(const Json& object, std::string_view key) {
    return RecordLists::parse<Model>(object, key);
}

// The packed form of every model of the list, in order; empty places are skipped.
template <class Model>
Json packed(const std::vector<std::shared_ptr<Model>>& list) {
    return RecordLists::pack(list);
}

}  // namespace quenta::WireFields
