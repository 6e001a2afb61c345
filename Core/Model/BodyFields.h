#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quenta {

// Writing request bodies and the bodies of records. A body is written key by key in the order the
// command lists them: a key whose value is set is written, a key without a value is left out, and
// the keys after it are still written (an absent value never hides the values set after it).
// Values that always have one (plain integers) are simply assigned.
namespace BodyFields {

template <class Value>
void put(nlohmann::json& body, std::string_view key, const std::optional<Value>& value) {
    if (value) body[std::string(key)] = *value;
}

// A record is written as the dictionary of its packJsonData().
template <class Record>
void put(nlohmann::json& body, std::string_view key, const std::shared_ptr<Record>& record) {
    if (record) body[std::string(key)] = record->packJsonData();
}

}  // namespace BodyFields

}  // namespace quenta
