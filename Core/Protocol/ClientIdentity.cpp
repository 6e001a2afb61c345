/*
 * Gathers the client's description from layered settings: a Configuration variable first, then the
 * stored user default, then the built-in value. Nothing is cached, so each call to current sees
 * settings changed since the last one.
 */
#include "Core/Protocol/ClientIdentity.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/UserDefaults.h"

namespace quenta {

namespace {

std::optional<int32_t> wholeNumber(std::string_view text) {
    int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that does not fit, so the end must be checked too:
    // "120" gives 120, while "120a", " 120" and an empty text give nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::string textSetting(const char* key, const char* variable, const char* defaultValue) {
    if (auto value = Configuration::value(variable)) return *value;
    return UserDefaults::standard().getString(key, defaultValue);
}

int32_t numberSetting(const char* key, const char* variable, int32_t defaultValue) {
    if (auto value = Configuration::value(variable)) {
        // A variable that is not a whole number falls through to the stored value instead of
        // failing.
        if (auto number = wholeNumber(*value)) return *number;
    }
    const int64_t stored = UserDefaults::standard().getInt(key, defaultValue);
    // A stored 3000000000 does not fit in 32 bits and yields the default rather than a truncated
    // number.
    return stored >= INT32_MIN && stored <= INT32_MAX ? static_cast<int32_t>(stored) : defaultValue;
}

}  // namespace

ClientIdentity ClientIdentity::current() {
    ClientIdentity identity;
    identity.versionMajor = textSetting(kVersionMajorKey, Configuration::kClientVersionMajor, kDefaultVersionMajor);
    identity.versionMin = textSetting(kVersionMinKey, Configuration::kClientVersionMin, kDefaultVersionMin);
    identity.clientType = numberSetting(kClientTypeKey, Configuration::kClientType, kDefaultClientType);
    identity.platformVendor = textSetting(kPlatformVendorKey, Configuration::kClientPlatformVendor, kDefaultPlatformVendor);
    identity.screenWidth = numberSetting(kScreenWidthKey, Configuration::kClientScreenWidth, kDefaultScreenWidth);
    identity.screenHeight = numberSetting(kScreenHeightKey, Configuration::kClientScreenHeight, kDefaultScreenHeight);
    return identity;
}

}  // namespace quenta
