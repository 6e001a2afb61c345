#pragma once

#include <optional>
#include <string>

#include "Core/Utils/HVPrivateSettingsStorage.h"

namespace quenta {

// The settings store's private settings kept in the settings table of the signed-in user's main
// file. Each call takes a new HVSettingsDatabase from the shared database manager, so it follows
// the manager to the next user's file after a change of user.
class HVSettingsDatabaseStorage final : public HVPrivateSettingsStorage {
public:
    // Connects the settings store and the database at start-up: the store keeps its private
    // settings here, and the database manager finds the user's folder by the store's login
    // mobile number (no folder, so no file, while none is stored).
    static void install();

    std::optional<std::string> valueForKey(const std::string& key) const override;
    // Throws NamedException("HVSettingDatabase exception") when the value cannot be stored.
    void setValue(const std::string& value, const std::string& key) const override;
    // At the end of the user's file's write under way on this thread, else at once.
    void afterWriteIsSeen(std::function<void()> action) const override;
};

}  // namespace quenta
