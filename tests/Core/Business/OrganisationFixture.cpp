#include "tests/Core/Business/OrganisationFixture.h"

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"

namespace quenta::test {

OrganisationFixture::OrganisationFixture() {
    HVSettingsDatabaseStorage::install();
    HVDatabaseManager::resetInstance();
    HVOrganizaionManager::reset();
    HVNotificationCenter::addObserver(this, [this](const Notification&) { ++downloads; }, HVOrganizaionManager::kDownloaded);
}

OrganisationFixture::~OrganisationFixture() {
    HVSettings::setPrivateSettingsStorage(nullptr);
    HVDatabaseManager::setLoginMobileSource({});
    HVDatabaseManager::setOrganizationQueueSource({});
}

void OrganisationFixture::download() {
    const int before = downloads;
    store()->getNewestOrgFromServer();
    waitFor([&] { return downloads > before; }, "the download");
}

}  // namespace quenta::test
