#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "tests/Core/Network/Session/SessionFixture.h"
#include "tools/quenta-cli/CliSession.h"
#include "tools/quenta-cli/ExitCode.h"

namespace quenta {
namespace {

// quenta-cli's sign-in in the test's process, against the fixture's service; the fixture's
// tear-down removes the observers the tests add under `this`.
class CliSessionTest : public test::SessionFixture {};

// The worker that handles a good sign-in reply has the session go online on the main loop, then
// announces the reply there. A connection that ends in between ended a sign-in the service had
// accepted: the command goes on with the service lost, as it does for a later loss.
TEST_F(CliSessionTest, AConnectionEndedBeforeTheAcceptedReplyIsAnnouncedIsALostService) {
    cli::CliSession session;
    // Shared with the worker, which may still be in its wait after the test.
    struct Heard {
        std::mutex mutex;
        std::condition_variable changed;
        bool ended = false;
    };
    const auto heard = std::make_shared<Heard>();
    // The service goes away as soon as the session is online...
    HVNotificationCenter::addObserver(
        this,
        [this](const Notification&) {
            if (HVSettings::getInstance()->sysStatus() == HVSettings::kStatusOnline) service.dropConnections();
        },
        HVSettings::kSysStatusNotification);
    NotificationCenter::defaultCenter().addObserver(this, MessageManager::kDisconnectNotification, [heard](const Notification&) {
        std::lock_guard lock(heard->mutex);
        heard->ended = true;
        heard->changed.notify_all();
    });
    // ...and the worker, after the maintainer heard "login" (it observes first), announces the reply
    // only once the main loop has heard the connection's end (a bounded wait: a fault fails, never hangs).
    NotificationCenter::defaultCenter().addObserver(this, SessionManager::kLoginNotification, [heard](const Notification&) {
        std::unique_lock lock(heard->mutex);
        heard->changed.wait_for(lock, std::chrono::seconds(30), [&] { return heard->ended; });
    });
    EXPECT_EQ(session.signIn(kMobile, kPassword), cli::kDone);
    ASSERT_TRUE(session.lostService().has_value());
    EXPECT_THAT(*session.lostService(), testing::HasSubstr("connection closed by the service"));
}

}  // namespace
}  // namespace quenta
