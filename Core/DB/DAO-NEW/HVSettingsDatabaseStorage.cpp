/*
 * Forwards each private setting to an HVSettingsDatabase made for that one call on the queue that
 * file() picks.
 */
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabase.h"
#include "Core/Utils/HVSettings.h"

namespace quenta {

void HVSettingsDatabaseStorage::install() {
    HVDatabaseManager::setLoginMobileSource([] { return HVSettings::getInstance()->loginMobileNumber(); });
    HVSettings::setPrivateSettingsStorage(std::make_shared<HVSettingsDatabaseStorage>());
}

std::shared_ptr<HVDatabaseQueue> HVSettingsDatabaseStorage::file() const {
    // A file_ that is set but holds null still counts as set, so such a storage does not move on
    // to a later user's file.
    return file_ ? *file_ : HVDatabaseManager::getInstance()->innerDatabase();
}

std::optional<std::string> HVSettingsDatabaseStorage::valueForKey(const std::string& key) const {
    return HVSettingsDatabase(file()).getValue(key);
}

void HVSettingsDatabaseStorage::setValue(const std::string& value, const std::string& key) const {
    HVSettingsDatabase(file()).setVaue(value, key);
}

void HVSettingsDatabaseStorage::afterWriteIsSeen(std::function<void()> action) const {
    if (const auto queue = file()) {
        queue->afterWriteEnds(std::move(action));
    } else {
        // Without a queue there is no write to wait for, so the action runs at once.
        action();
    }
}

std::shared_ptr<const HVPrivateSettingsStorage> HVSettingsDatabaseStorage::ofSignedInUser() const {
    // Uses new because make_shared cannot reach the private constructor.
    return std::shared_ptr<const HVSettingsDatabaseStorage>(new HVSettingsDatabaseStorage(file()));
}

}  // namespace quenta
