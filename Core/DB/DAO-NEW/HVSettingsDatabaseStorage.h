#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Core/DB/HVDatabaseQueue.h"
#include "Core/Utils/HVPrivateSettingsStorage.h"

namespace quenta {

// The settings store's private settings kept in the settings table of the signed-in user's main
// file. The installed one takes the shared database manager's file at each call, so it follows the
// manager to the next user's file after a change of user; one made by ofSignedInUser() stays on the
// file the manager had then.
class HVSettingsDatabaseStorage final : public HVPrivateSettingsStorage {
public:
    // Connects the settings store and the database at start-up: the store keeps its private
    // settings here, and the database manager finds the user's folder by the store's login
    // mobile number (no folder, so no file, while none is stored).
    static void install();

    HVSettingsDatabaseStorage() = default;

    std::optional<std::string> valueForKey(const std::string& key) const override;
    // Throws NamedException("HVSettingDatabase exception") when the value cannot be stored.
    void setValue(const std::string& value, const std::string& key) const override;
    // At the end of the file's write under way on this thread, else at once.
    void afterWriteIsSeen(std::function<void()> action) const override;
    // On the manager's file of now (none while there is no usable file: writes then fail).
    std::shared_ptr<const HVPrivateSettingsStorage> ofSignedInUser() const override;

private:
    explicit HVSettingsDatabaseStorage(std::shared_ptr<HVDatabaseQueue> file) : file_(std::move(file)) {}
    // The file this storage stays on, else the manager's file of now.
    std::shared_ptr<HVDatabaseQueue> file() const;

    // Unset: follows the manager.
    std::optional<std::shared_ptr<HVDatabaseQueue>> file_;
};

}  // namespace quenta
