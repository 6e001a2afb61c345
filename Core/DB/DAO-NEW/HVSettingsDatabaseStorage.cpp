#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/HVSettings.h"

namespace quenta {

void HVSettingsDatabaseStorage::install() {
    HVDatabaseManager::setLoginMobileSource([] { return HVSettings::getInstance()->loginMobileNumber(); });
    HVSettings::setPrivateSettingsStorage(std::make_shared<HVSettingsDatabaseStorage>());
}

std::optional<std::string> HVSettingsDatabaseStorage::valueForKey(const std::string& key) const {
    return HVDatabaseManager::getInstance()->getSettingsDatabase().getValue(key);
}

void HVSettingsDatabaseStorage::setValue(const std::string& value, const std::string& key) const {
    HVDatabaseManager::getInstance()->getSettingsDatabase().setVaue(value, key);
}

void HVSettingsDatabaseStorage::afterWriteIsSeen(std::function<void()> action) const {
    if (const auto queue = HVDatabaseManager::getInstance()->innerDatabase()) {
        queue->afterWriteEnds(std::move(action));
    } else {
        action();
    }
}

}  // namespace quenta
