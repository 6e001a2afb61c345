/*
 * Installs the settings storage, sets the login number and resets the database manager, in that
 * order; the destructor detaches the private settings storage.
 */
#include "tests/support/SignedInStore.h"

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVSettings.h"

namespace quenta::test {

SignedInStore::SignedInStore() {
    HVSettingsDatabaseStorage::install();
    HVSettings::getInstance()->setLoginMobileNumber(kMobile);
    HVDatabaseManager::resetInstance();
}

SignedInStore::~SignedInStore() { HVSettings::setPrivateSettingsStorage(nullptr); }

}  // namespace quenta::test
