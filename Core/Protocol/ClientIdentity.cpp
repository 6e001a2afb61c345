#include "Core/Protocol/ClientIdentity.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "Platform/Foundation/UserDefaults.h"

namespace quenta {

namespace {

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::optional<int32_t> wholeNumber(std::string_view text) {
    int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::string textSetting(const char* key, const char* variable, const char* defaultValue) {
    if (auto value = environment(variable)) return *value;
    return UserDefaults::standard().getString(key, defaultValue);
}

int32_t numberSetting(const char* key, const char* variable, int32_t defaultValue) {
    if (auto value = environment(variable)) {
        if (auto number = wholeNumber(*value)) return *number;
    }
    const int64_t stored = UserDefaults::standard().getInt(key, defaultValue);
    return stored >= INT32_MIN && stored <= INT32_MAX ? static_cast<int32_t>(stored) : defaultValue;
}

}  // namespace

ClientIdentity ClientIdentity::current() {
    ClientIdentity identity;
    identity.versionMajor = textSetting(kVersionMajorKey, kVersionMajorVariable, kDefaultVersionMajor);
    identity.versionMin = textSetting(kVersionMinKey, kVersionMinVariable, kDefaultVersionMin);
    identity.clientType = numberSetting(kClientTypeKey, kClientTypeVariable, kDefaultClientType);
    identity.platformVendor = textSetting(kPlatformVendorKey, kPlatformVendorVariable, kDefaultPlatformVendor);
    identity.screenWidth = numberSetting(kScreenWidthKey, kScreenWidthVariable, kDefaultScreenWidth);
    identity.screenHeight = numberSetting(kScreenHeightKey, kScreenHeightVariable, kDefaultScreenHeight);
    return identity;
}

}  // namespace quenta
