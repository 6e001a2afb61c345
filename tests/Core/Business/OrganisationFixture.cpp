/*
 * Prepares a session with fresh database and organisation managers, and turns asynchronous
 * downloads into calls a test can wait for. An announcement raises a counter, which download()
 * compares with its earlier value; requests() reads the other end, from the frames the service
 * received.
 */
#include "tests/Core/Business/OrganisationFixture.h"

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"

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
    // Taken before the request, so an announcement from an earlier download cannot end the wait.
    const int before = downloads;
    store()->getNewestOrgFromServer();
    waitFor([&] { return downloads > before; }, "the download");
}

std::string OrganisationFixture::storedSyncTime() {
    Dispatch::waitUntilSerialQueuesIdle();
    return HVSettings::getInstance()->getPrivateSettings(HVOrganizaionManager::kOrgLastSyncTimeKey);
}

std::vector<nlohmann::json> OrganisationFixture::requests(uint32_t command) const {
    std::vector<nlohmann::json> bodies;
    for (const auto& frame : service.receivedFrames()) {
        // Heartbeats are skipped before the command is compared; the bodies keep the order of the
        // service's frame list.
        if (!frame.heartBeat && frame.packet.command == command) bodies.push_back(frame.packet.body);
    }
    return bodies;
}

}  // namespace quenta::test
