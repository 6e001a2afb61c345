/*
 * Reads a reply's status code from the JSON forms it may arrive in. exactInteger() turns the value
 * into a 64-bit integer without rounding, and stateCode() then applies the 32-bit range.
 */
#include "Core/Network/ReplyStatus.h"

#include <charconv>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quenta::ReplyStatus {

namespace {
constexpr int64_t kLowest = INT32_MIN;
constexpr int64_t kHighest = UINT32_MAX;

std::optional<int64_t> exactInteger(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // Refused before the conversion, where a value above the signed 64-bit range would turn
        // negative.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(kHighest)) return std::nullopt;
        return value.get<int64_t>();
    }
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // The negated range test also refuses NaN, and it runs before the cast, which is undefined
        // for a double out of range. 200.0 gives 200; 200.5 gives nothing.
        if (!(real >= kLowest && real <= kHighest) || real != static_cast<double>(static_cast<int64_t>(real))) {
            return std::nullopt;
        }
        return static_cast<int64_t>(real);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return std::nullopt;
        const size_t last = text.find_last_not_of(" \t\r\n");
        const char* begin = text.data() + first;
        const char* end = text.data() + last + 1;
        int64_t number = 0;
        const auto [stop, error] = std::from_chars(begin, end, number);
        // The number must reach the end: " 7 " reads as 7, "7a" is refused.
        if (error != std::errc() || stop != end) return std::nullopt;
        return number;
    }
    return std::nullopt;
}
}  // namespace

uint32_t stateCode(const nlohmann::json& body) {
    if (!body.is_object()) return 0;
    const auto code = body.find("stateCode");
    if (code == body.end() || code->is_null()) return 0;
    const std::optional<int64_t> number = exactInteger(*code);
    if (!number || *number < kLowest || *number > kHighest) return kUnreadableStateCode;
    // Negative codes wrap: -2 becomes 4294967294.
    return static_cast<uint32_t>(*number);
}

}  // namespace quenta::ReplyStatus
