#include "tests/support/SignedInStore.h"

#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVSettings.h"

namespace quenta::test {

SignedInStore::SignedInStore() {
    HVSettings::reset();
    HVSettingsDatabaseStorage::install();
    HVSettings::getInstance()->setLoginMobileNumber(kMobile);
    HVDatabaseManager::resetInstance();
    HVMyselfCardDataManager::resetCache();
}

SignedInStore::~SignedInStore() {
    HVMyselfCardDataManager::resetCache();
    HVDatabaseManager::resetInstance();
    HVSettings::setPrivateSettingsStorage(nullptr);
    HVSettings::reset();
}

}  // namespace quenta::test
