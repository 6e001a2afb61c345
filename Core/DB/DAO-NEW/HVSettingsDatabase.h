#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/DB/DAO-NEW/HVDataBase.h"

namespace quenta {

// The signed-in user's private settings: text values by key in table halvo_settings of the main
// file. Writing a key replaces its value.
class HVSettingsDatabase : public HVDataBase {
public:
    using HVDataBase::HVDataBase;

    // Stores the value under the key; throws NamedException("HVSettingDatabase exception") when
    // the write fails.
    void setVaue(const std::string& value, const std::string& key) const;
    // The stored text, none when the key is not stored (an empty text is a value).
    std::optional<std::string> getValue(const std::string& key) const;

    // The stored value, or the default when the key is not stored.
    std::string getStringValue(const std::string& key, const std::string& defaultValue) const;
    // True when the text, after white space, a sign and zeros, begins with Y, y, T, t or 1-9.
    bool getBoolValue(const std::string& key, bool defaultValue) const;
    // The leading decimal integer of the text (0 when there is none), held to the type's range.
    int32_t getIntegerValue(const std::string& key, int32_t defaultValue) const;
    int64_t getLongValue(const std::string& key, int64_t defaultValue) const;
};

}  // namespace quenta
