/*
 * Connects the resource manager to a session on the local service and gives tests helpers to
 * record notifications, read back sent requests and seed the file caches. LocalSession passes the
 * shared session manager's state on, so signing in or out is what the resource manager sees.
 * Observed notifications gather in posts, on which waitForPosts() waits while the loop runs.
 */
#include "tests/Core/Business/RequestFixture.h"

#include <fstream>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Resources/ResourceSession.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/PNGCodec.h"
#include "Platform/Net/NetworkReachability.h"

namespace quenta::test {

namespace {
// The session of the shared session manager, on the local service's port, always reachable.
class LocalSession : public ResourceSession {
public:
    explicit LocalSession(uint16_t port) : port_(port) {}
    // Asked anew each time rather than stored, so the session can be built before the sign-in and
    // still notice a later signOut().
    std::optional<std::string> currentSessionId() const override {
        return SessionManager::getInstance()->currentSessionId();
    }
    // Online here means signed in; the state of the network plays no part.
    bool isOnline() const override { return currentSessionId().has_value(); }
    std::unique_ptr<NetworkReachability> makeReachabilityMonitor() const override { return nullptr; }
    uint16_t servicePort() const override { return port_; }

private:
    const uint16_t port_;
};
}  // namespace

// Signing in is left to SetUp(), which runs after the constructors of derived fixtures, so those
// can call observe() first.
RequestFixture::RequestFixture()
    : resources(service, desk) {
    HVSettingsDatabaseStorage::install();
    HVDatabaseManager::resetInstance();
    ResourceManager::resetInstance();
    ResourceManager::setSession(std::make_shared<LocalSession>(service.port()));
}

// Background work is settled while the settings storage is still in place; the storage is taken
// away last.
RequestFixture::~RequestFixture() {
    ResourceManager::resetInstance();
    ResourceManager::setSession(nullptr);
    settleBackgroundWork();
    HVSettings::setPrivateSettingsStorage(nullptr);
}

void RequestFixture::SetUp() { signIn(); }

void RequestFixture::observe(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        HVNotificationCenter::addObserver(
            this, [this](const Notification& notification) { posts[notification.name()].push_back(notification); }, name);
    }
}

// Posts recorded earlier count too: after one has arrived, waiting for the next one needs a count
// of 2. The returned reference stays valid, since map entries do not move, and it grows with later
// posts.
const std::vector<Notification>& RequestFixture::waitForPosts(const std::string& name, size_t count) {
    waitFor([&] { return posts[name].size() >= count; }, name.c_str());
    return posts[name];
}

std::vector<nlohmann::json> RequestFixture::bodiesOf(uint32_t command) const {
    std::vector<nlohmann::json> bodies;
    for (const auto& frame : service.receivedFrames()) {
        // Heartbeat frames are left out whatever their command, so the number of bodies equals the
        // number of real requests.
        if (!frame.heartBeat && frame.packet.command == command) bodies.push_back(frame.packet.body);
    }
    return bodies;
}

void RequestFixture::cachePicture(const std::string& resID) {
    Bitmap bitmap(4, 4);
    cacheFile(resID, PNGCodec::encode(bitmap));
}

void RequestFixture::cacheFile(const std::string& resID, const Bytes& bytes) {
    // A failed assertion leaves only this function; the calling test carries on.
    ASSERT_TRUE(CoreUtils::writeToFileWithData(bytes, resID));
}

HVResourceInfo RequestFixture::cacheDocument(const std::string& resID, const std::string& name, size_t size) {
    HVResourceInfo info;
    info.setResID(resID);
    info.setResName(name);
    info.setResMimeType("application/pdf");
    Bytes bytes(size);
    // A repeating pattern instead of real PDF content. Values wrap at 256, so index 37 gives 259 -
    // 256 = 3.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    // The path is derived from the info, so its fields have to be filled in first.
    const auto path = CoreUtils::getDocFileNameWithResInfo(info);
    // Opening a file stream does not create missing directories.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the info is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
    return info;
}

void RequestFixture::signOut() {
    SessionManager::getInstance()->logout();
    // Lets work started by the logout finish before the session id is checked.
    settleBackgroundWork();
    EXPECT_FALSE(SessionManager::getInstance()->currentSessionId());
}

std::vector<std::string> RequestFixture::keysOf(const Notification& notification) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : notification.userInfo()) keys.push_back(key);
    return keys;
}

}  // namespace quenta::test
