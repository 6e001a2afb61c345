#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Business/HVOrganizaionManager.h"
#include "tests/Core/Business/OrganisationFile.h"
#include "tests/Core/Network/Session/SessionFixture.h"
#include "tools/local-service/OrganisationDesk.h"

namespace quenta::test {

// A signed-in session against the local service with a generated organisation directory, the
// user's settings kept in the user's main file, and a fresh organisation store on the user's
// "HalvoOrg.db". The "downloaded" announcements are counted on the main loop.
class OrganisationFixture : public SessionFixture {
protected:
    OrganisationFixture();
    ~OrganisationFixture() override;

    static std::shared_ptr<HVOrganizaionManager> store() { return HVOrganizaionManager::getInstance(); }
    // Starts a download and waits for its announcement.
    void download();
    // "orgLastSyncTime" as stored once the writes queued in the background have ended: a download
    // is announced before its time is written.
    static std::string storedSyncTime();
    // The request bodies of a command received so far.
    std::vector<nlohmann::json> requests(uint32_t command) const;

    service::OrganisationDesk directory{service, desk};
    std::atomic<int> downloads{0};
};

}  // namespace quenta::test
