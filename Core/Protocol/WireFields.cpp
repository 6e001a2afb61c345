/*
 * Reads values out of JSON bodies without failing on a missing key or a wrong type: lookups give
 * an empty optional, an empty list or a shared empty value instead. Most of them find the member
 * through JsonFields and add their own type check.
 */
#include "Core/Protocol/WireFields.h"

#include "Core/Model/JsonFields.h"

namespace quenta::WireFields {

const Json& objectOrEmpty(const Json* body) {
    // Static, because a reference is returned. Otherwise the result refers into the caller's body
    // and is valid only as long as that is.
    static const Json empty = Json::object();
    return body && body->is_object() ? *body : empty;
}

const Json& memberOrNull(const Json& object, std::string_view key) {
    static const Json null;
    const Json* value = JsonFields::member(object, key);
    return value ? *value : null;
}

std::optional<int64_t> integer(const Json& object, std::string_view key) { return JsonFields::integerValue(object, key); }

std::optional<int64_t> number(const Json& object, std::string_view key) {
    const Json* value = JsonFields::member(object, key);
    // A string such as "12" or a boolean gives nothing; only a JSON number goes on to the
    // conversion.
    if (!value || !value->is_number()) return std::nullopt;
    return JsonFields::int64(object, key);
}

std::optional<std::string> text(const Json& object, std::string_view key) { return JsonFields::text(object, key); }

std::optional<std::string> jsonText(const Json& object, std::string_view key) {
    const Json* value = JsonFields::member(object, key);
    if (!value || value->is_null()) return std::nullopt;
    // Compact text of any value, so a string keeps its quotes. Invalid UTF-8 is replaced, where
    // the default handler would throw.
    return value->dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<std::string> texts(const Json& object, std::string_view key) {
    std::vector<std::string> values;
    if (const Json* array = JsonFields::array(object, key)) {
        for (const Json& element : *array) {
            // Other elements are skipped, so positions may shift: ["a", 1, "b"] gives two entries.
            if (element.is_string()) values.push_back(element.get<std::string>());
        }
    }
    return values;
}

std::vector<int64_t> integers(const Json& object, std::string_view key) {
    std::vector<int64_t> values;
    if (const Json* array = JsonFields::array(object, key)) {
        for (const Json& element : *array) {
            // is_number_integer() is also true for unsigned values. 9223372036854775808 is one
            // above INT64_MAX and is skipped, since get<int64_t>() would turn it negative; 1.5 is
            // skipped as no integer.
            if (element.is_number_integer() && !(element.is_number_unsigned() && element.get<uint64_t>() > INT64_MAX)) {
                values.push_back(element.get<int64_t>());
            }
        }
    }
    return values;
}

}  // namespace quenta::WireFields
