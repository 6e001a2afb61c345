/*
 * Sets up a client and a local service under a manual clock and turns their exchange into plain
 * records that tests can compare. Observers registered in the constructor note what the client
 * announces, while the query methods read the service's own log of received frames. Both sides are
 * measured in whole seconds from the same start, so their times can be compared directly. Tests
 * call signIn() or connect themselves, and TearDown ends the session before the service stops.
 */
#include "tests/Core/Network/Session/SessionFixture.h"

#include <map>

#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"

namespace quenta::test {

SessionFixture::SessionFixture() {
    service.start();
    desk.addAccount(kMobile, kPassword);
    SessionManager::setServices(services);
    EXPECT_TRUE(HVSettings::getInstance()->loginWithName(kMobile, kPassword));
    auto fake = std::make_unique<FakeReachability>();
    // Taken before the move empties fake; the maintainer owns the object from then on.
    reach = fake.get();
    SessionMaintainer::setInstance(
        SessionMaintainer::create(MessageManager::getInstance(), service.port(), std::move(fake)));
    HVNotificationCenter::addObserver(
        this,
        [this](const Notification&) {
            const int status = HVSettings::getInstance()->sysStatus();
            // Repeats in a row are dropped: 1, 1, 2, 1 is kept as 1, 2, 1.
            if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
        },
        HVSettings::kSysStatusNotification);
    HVNotificationCenter::addObserver(
        this,
        [this](const Notification& notification) {
            nlohmann::json info;
            for (const auto& [key, value] : notification.userInfo()) {
                // The pointer form of any_cast gives null on another type instead of throwing, so
                // other values are left out.
                if (const auto* number = std::any_cast<int64_t>(&value)) info[key] = *number;
                if (const auto* text = std::any_cast<std::string>(&value)) info[key] = *text;
            }
            announcements.push_back(info);
        },
        SessionManager::kLoginAnnouncement);
    NotificationCenter::defaultCenter().addObserver(this, MessageManager::kHeartbeatNotification,
                                                    [this](const Notification&) { ++bytesReceived; });
    NotificationCenter::defaultCenter().addObserver(this, MessageManager::kDisconnectNotification,
                                                    [this](const Notification&) { disconnectSeconds.push_back(seconds()); });
}

void SessionFixture::TearDown() {
    HVNotificationCenter::removeObserver(this);
    SessionMaintainer::getInstance()->disConnect();
    settleBackgroundWork();
    service.stop();
    loop().runPending();
    // The main-loop tasks just run may have started new background work, so it is settled again.
    settleBackgroundWork();
}

SessionFixture::~SessionFixture() { SessionManager::setServices(nullptr); }

void SessionFixture::waitFor(const std::function<bool()>& condition, const char* what) {
    // A failed ASSERT_TRUE leaves only this function; the caller carries on with its next line.
    ASSERT_TRUE(loop().runUntil(condition)) << "waiting for " << what;
}

void SessionFixture::signIn() {
    // Counted first, so an announcement from an earlier sign-in cannot satisfy the wait.
    const size_t before = announcements.size();
    SessionMaintainer::getInstance()->connect();
    waitFor([&] { return announcements.size() > before && SessionMaintainer::getInstance()->isOnline(); },
            "the sign-in announcement");
}

int64_t SessionFixture::seconds() const { return toMillis(RunLoop::main().clock().now() - start) / 1000; }

void SessionFixture::advanceTo(int64_t second) { advance(std::chrono::seconds(second - seconds())); }

std::vector<SessionFixture::Attempt> SessionFixture::signInAttempts() const {
    std::vector<Attempt> attempts;
    std::map<uint16_t, bool> seen;
    for (const auto& frame : service.receivedFrames()) {
        // The seen lookup comes last, so only sequence numbers of sign-in requests enter the map.
        if (frame.heartBeat || frame.packet.command != 3106 || seen[frame.packet.seq]) continue;
        seen[frame.packet.seq] = true;
        attempts.push_back({frame.packet.seq, toMillis(frame.time - start) / 1000, frame.connection, frame.packet.body});
    }
    return attempts;
}

std::vector<int64_t> SessionFixture::heartBeatSeconds() const {
    std::vector<int64_t> times;
    for (const auto& frame : service.receivedFrames()) {
        if (frame.heartBeat) times.push_back(toMillis(frame.time - start) / 1000);
    }
    return times;
}

size_t SessionFixture::framesOf(uint32_t command) const {
    size_t count = 0;
    // Adds 1 or 0 per frame; unlike signInAttempts(), it counts repeated sequence numbers again.
    for (const auto& frame : service.receivedFrames()) count += !frame.heartBeat && frame.packet.command == command;
    return count;
}

}  // namespace quenta::test
