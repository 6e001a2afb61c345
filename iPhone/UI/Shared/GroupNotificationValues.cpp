/*
 * Looks up a key in a notification's user info and tries the stored types one after another,
 * giving none instead of failing when nothing fits.
 */
#include "iPhone/UI/Shared/GroupNotificationValues.h"

#include <any>
#include <charconv>

namespace quenta::GroupNotificationValues {

std::optional<int64_t> integer(const Dictionary& userInfo, const std::string& key) {
    const auto found = userInfo.find(key);
    if (found == userInfo.end()) return std::nullopt;
    const std::any& value = found->second;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, and it
    // matches exact types only, hence one attempt per integer width.
    if (const auto* number = std::any_cast<int64_t>(&value)) return *number;
    if (const auto* number = std::any_cast<int32_t>(&value)) return *number;
    if (const auto* number = std::any_cast<std::optional<int64_t>>(&value)) return *number;
    if (const auto* written = std::any_cast<std::string>(&value)) {
        int64_t parsed = 0;
        const auto [end, error] = std::from_chars(written->data(), written->data() + written->size(), parsed);
        // The whole text must be the number: "12" gives 12, while "12a", " 12", an empty text or a
        // value beyond 64 bits gives none.
        if (error == std::errc() && end == written->data() + written->size()) return parsed;
    }
    return std::nullopt;
}

std::optional<std::string> text(const Dictionary& userInfo, const std::string& key) {
    const auto found = userInfo.find(key);
    if (found == userInfo.end()) return std::nullopt;
    if (const auto* written = std::any_cast<std::string>(&found->second)) return *written;
    return std::nullopt;
}

}  // namespace quenta::GroupNotificationValues
