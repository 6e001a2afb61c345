/*
 * Turns members of a parsed JSON body into optional C++ values. Each reader looks its key up
 * through member() and tests the JSON type before extracting, so a missing key and an unsuitable
 * value both come back empty. The pointers handed out refer into the body itself and last no
 * longer than it does.
 */
#include "Core/Model/JsonFields.h"

#include <cmath>

#include "Core/Model/LeadingInteger.h"
#include "Core/Utils/UnicodeText.h"

namespace quenta::JsonFields {

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<int64_t> int64(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    // The library counts unsigned numbers as integers too, so they are taken first:
    // 9223372036854775808 would otherwise wrap to a negative value instead of being absent.
    if (value->is_number_unsigned()) {
        const uint64_t number = value->get<uint64_t>();
        if (number > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(number);
    }
    if (value->is_number_integer()) return value->get<int64_t>();
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // The bounds lie just inside 2^63 (about 9.223e18), because casting a double outside the
        // target range is undefined.
        if (!std::isfinite(number) || number < -9.2e18 || number > 9.2e18) return std::nullopt;
        return static_cast<int64_t>(number);
    }
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    return std::nullopt;
}

std::optional<int64_t> integerValue(const Json& object, std::string_view key) {
    if (auto value = int64(object, key)) return value;
    // A text without leading digits gives 0, not absent. A text too large is clamped, while a JSON
    // number too large stays absent.
    if (auto digits = text(object, key)) return LeadingInteger::parse(*digits);
    return std::nullopt;
}

std::optional<double> real(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

std::optional<bool> boolean(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    // A fraction such as 0.5 is true as well; the text "true" is absent.
    if (value->is_number()) return value->get<double>() != 0;
    return std::nullopt;
}

std::optional<std::string> text(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    // A text that is not UTF-8 could never be written back into a body: it reads as absent.
    const auto& string = value->get_ref<const std::string&>();
    if (!UnicodeText::isValidUtf8(string)) return std::nullopt;
    return string;
}

const Json* array(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value && value->is_array() ? value : nullptr;
}

const Json* object(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value && value->is_object() ? value : nullptr;
}

}  // namespace quenta::JsonFields
