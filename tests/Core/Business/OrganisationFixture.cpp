#include "tests/Core/Business/OrganisationFixture.h"

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVSettings.h"

namespace quenta::test {

OrganisationFixture::OrganisationFixture() {
    HVSettingsDatabaseStorage::install();
    HVDatabaseManager::resetInstance();
    HVOrganizaionManager::reset();
    HVNotificationCenter::addObserver(this, [this](const Notification&) { ++downloads; }, HVOrganizaionManager::kDownloaded);
}

OrganisationFixture::~OrganisationFixture() {
    HVNotificationCenter::removeObserver(this);
    SessionMaintainer::getInstance()->disConnect();
    settleBackgroundWork();
    HVOrganizaionManager::reset();
    HVOrganizationBuzManager::resetCache();
    HVDatabaseManager::resetInstance();
    HVSettings::setPrivateSettingsStorage(nullptr);
    HVDatabaseManager::setLoginMobileSource({});
    HVDatabaseManager::setOrganizationQueueSource({});
}

void OrganisationFixture::download() {
    const int before = downloads;
    store()->getNewestOrgFromServer();
    waitFor([&] { return downloads > before; }, "the download");
}

int64_t OrganisationFixture::integer(const std::string& sql) {
    int64_t value = 0;
    store()->dbQueue()->queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery(sql);
        if (rows.next()) value = rows.longForColumn(0);
    });
    return value;
}

std::vector<std::string> OrganisationFixture::texts(const std::string& sql) {
    std::vector<std::string> values;
    store()->dbQueue()->queryInDatabase([&](SQLiteDatabase& db) {
        SQLiteResultSet rows = db.executeQuery(sql);
        while (rows.next()) values.push_back(rows.stringForColumn(0));
    });
    return values;
}

void OrganisationFixture::execute(const std::string& sql) {
    store()->dbQueue()->updateDatabase([&](SQLiteDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << db.lastErrorMessage(); });
}

}  // namespace quenta::test
