/*
 * Builds dialog ids and turns them to and from text. The factories fill either the mobile or the
 * group id and leave the other empty or 0, so text() can choose its form by isGroup() alone.
 */
#include "Core/Model/DialogId.h"

#include <algorithm>
#include <charconv>

#include "Core/Model/LeadingInteger.h"

namespace quenta {

DialogId DialogId::personal(std::string mobile) { return DialogId(std::move(mobile), 0, false); }

DialogId DialogId::group(int64_t groupId) { return DialogId(std::string(), groupId, true); }

std::optional<DialogId> DialogId::parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (!text.starts_with(kGroupPrefix)) return personal(std::string(text));
    const std::string_view digits = text.substr(kGroupPrefix.size());
    // from_chars accepts a leading minus and stops quietly at the first non-digit, so the digits
    // are checked apart: "Qun-12a" is refused here, "Qun-0" by the id test. "Qun-007" becomes
    // group 7, whose text() is "Qun-7".
    const bool allDigits =
        !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    int64_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (!allDigits || error != std::errc() || end != digits.data() + digits.size() || id <= 0) return std::nullopt;
    return group(id);
}

int64_t DialogId::groupIdReceived(std::string_view text) {
    if (!text.starts_with(kGroupPrefix)) return 0;
    return LeadingInteger::parse(text.substr(kGroupPrefix.size()));
}

std::string DialogId::text() const {
    return isGroup() ? std::string(kGroupPrefix) + std::to_string(groupId_) : mobile_;
}

}  // namespace quenta
