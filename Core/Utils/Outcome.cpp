/*
 * Moves an outcome into and out of a notification's dictionary: from() reads back the types that
 * writeTo() stores.
 */
#include "Core/Utils/Outcome.h"

namespace quenta {

std::optional<Outcome> Outcome::from(const Dictionary& userInfo) {
    const auto code = userInfo.find(kCodeKey);
    if (code == userInfo.end()) return std::nullopt;
    // The pointer form of any_cast answers null on another type instead of throwing. The type must
    // match exactly: a code stored as int gives no outcome.
    const auto* value = std::any_cast<int64_t>(&code->second);
    if (!value) return std::nullopt;
    Outcome outcome{*value, std::nullopt};
    if (const auto desc = userInfo.find(kDescKey); desc != userInfo.end()) {
        if (const auto* text = std::any_cast<std::string>(&desc->second)) outcome.desc = *text;
    }
    return outcome;
}

void Outcome::writeTo(Dictionary& userInfo) const {
    userInfo[kCodeKey] = code;
    if (desc) userInfo[kDescKey] = *desc;
}

Dictionary Outcome::dictionary() const {
    Dictionary userInfo;
    writeTo(userInfo);
    return userInfo;
}

}  // namespace quenta
