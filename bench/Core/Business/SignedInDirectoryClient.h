#pragma once

// A signed-in client of the benchmarks against an in-process local service holding a generated
// organisation directory (3 organisations, 5,000 branches, 100,000 members), and the download of
// that directory over a real socket.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DataLocations.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/OrganisationDesk.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta {

// A signed-in client against an in-process service with the generated directory.
class SignedInClient {
public:
    static constexpr const char* kMobile = "13900000001";
    static constexpr const char* kPassword = "bench";
    static constexpr service::OrganisationDesk::Size kSize{3, 5000, 100000, 21};

    explicit SignedInClient(const std::string& folder = "quenta-bench-organisation")
        : home_(std::filesystem::temp_directory_path() / folder) {
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        DataLocations::setHome(home_);
        desk_.addAccount(kMobile, kPassword);
        directory_.generate(kMobile, "Tester", kSize);
        const uint16_t port = service_.start();
        setenv("QUENTA_SERVICE_HOST", "127.0.0.1", 1);
        setenv("QUENTA_SERVICE_PORT", std::to_string(port).c_str(), 1);
        HVSettingsDatabaseStorage::install();
        HVSettings::getInstance()->loginWithName(kMobile, kPassword);
        HVDatabaseManager::resetInstance();
        HVOrganizaionManager::reset();
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++downloads_; }, HVOrganizaionManager::kDownloaded);
        SessionMaintainer::getInstance()->connect();
        RunLoop::main().runUntil([] { return SessionMaintainer::getInstance()->isOnline(); },
                                 RunLoop::main().clock().now() + std::chrono::seconds(30));
    }
    ~SignedInClient() {
        HVNotificationCenter::removeObserver(this);
        SessionMaintainer::getInstance()->disConnect();
        SessionMaintainer::resetInstance();
        HVOrganizaionManager::reset();
        HVDatabaseManager::resetInstance();
        service_.stop();
        DataLocations::setHome({});
        std::filesystem::remove_all(home_);
    }
    bool online() const { return SessionMaintainer::getInstance()->isOnline(); }

    // A whole download (everything flagged: the stored time goes back to 0, as before the first
    // one; storing no value would keep the last time and ask only for what changed since). The
    // last download's time, written after its announcement, lands first.
    bool download() {
        Dispatch::waitUntilSerialQueuesIdle();
        HVSettings::getInstance()->setPrivateSettings(HVOrganizaionManager::kOrgLastSyncTimeKey, 0);
        const int before = downloads_;
        HVOrganizaionManager::getInstance()->getNewestOrgFromServer();
        return RunLoop::main().runUntil([&] { return downloads_ > before; },
                                        RunLoop::main().clock().now() + std::chrono::minutes(5));
    }

private:
    std::filesystem::path home_;
    service::LocalService service_{RunLoop::main()};
    service::SessionDesk desk_{service_};
    service::OrganisationDesk directory_{service_, desk_};
    int downloads_ = 0;
};

}  // namespace quenta
