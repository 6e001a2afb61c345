/*
 * Starts the whole app against a local test service and takes it down again, with helpers that
 * store a sign-in state, launch the app and wait for an update answer. What a launch should find,
 * such as a seen guide or a sign-in, has to be stored before launch() is called. The singletons
 * outlive a test, so they are reset at both ends.
 */
#include "tests/iPhone/UI/Frame/FrameFixture.h"

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ToastPresenter.h"
#include "Platform/Foundation/RunLoopWork.h"
#include "Platform/UIKit/UIApplication.h"
#include "iPhone/UI/Frame/PZAppStart.h"
#include "tests/support/AlwaysReachable.h"

namespace quenta::test {

namespace {

void resetServices() {
    HVDatabaseManager::resetInstance();
    ToastPresenter::install(nullptr);
}

}  // namespace

FrameFixture::FrameFixture() {
    service.start();
    desk.addAccount(kMobile, kPassword);
    // The service has to be started first, because the connection is made to its port.
    SessionMaintainer::setInstance(
        SessionMaintainer::create(MessageManager::getInstance(), service.port(), std::make_unique<AlwaysReachable>()));
    resetServices();
    // An empty hook keeps a terminate request by the app from ending the test program.
    UIApplication::sharedApplication().setTerminateHook([](int) {});
    delegate = std::make_shared<HalvoAppDelegate_iPhone>();
    UIApplication::sharedApplication().setDelegate(delegate);
    // Counted under the announcement's own name: an answer announced under another name is never heard.
    HVNotificationCenter::addObserver(this, [this](const Notification&) { ++updateAnnouncements_; },
                                      "HVNOTIFY_VERSION_UPDATE");
}

FrameFixture::~FrameFixture() {
    // The observer goes first because its closure holds this fixture. The connection is then
    // closed and background work settled while the service still runs, and the last queued events
    // run before the database is reset, so none of them meets a half-dismantled app.
    HVNotificationCenter::removeObserver(this);
    UIApplication::sharedApplication().setDelegate(nullptr);
    delegate.reset();
    PZAppStart::clear();
    SessionMaintainer::getInstance()->disConnect();
    settleBackgroundWork();
    SessionManager::setServices(nullptr);
    service.stop();
    loop().runPending();
    resetServices();
    HVSettings::setPrivateSettingsStorage(nullptr);
    HVDatabaseManager::setLoginMobileSource({});
}

void FrameFixture::storeSeenGuide() { HVSettings::getInstance()->setSoftVersion(HVSettings::kSoftVersion); }

void FrameFixture::storeSignIn() { ASSERT_TRUE(HVSettings::getInstance()->loginWithName(kMobile, kPassword)); }

void FrameFixture::storeMobileOnly() { HVSettings::getInstance()->setLoginMobileNumber(kMobile); }

void FrameFixture::beginLaunch() {
    RunLoopWork::runAsEvent([] { UIApplication::sharedApplication().launch(); });
}

void FrameFixture::launch() {
    beginLaunch();
    // Launching can return while the message store is still opening, so the helper waits in that
    // case and returns at once otherwise.
    if (delegate->awaitingStore()) waitFor([&] { return !delegate->awaitingStore(); }, "the message store's opening");
}

void FrameFixture::waitFor(const std::function<bool()>& condition, const char* what) {
    // A timeout fails the test but returns from this helper alone, so the caller carries on.
    ASSERT_TRUE(loop().runUntil(condition)) << "waiting for " << what;
}

void FrameFixture::offerUpdate(const std::string& versionMin, bool force, const std::string& url) {
    desk.setUpdatePackage(nlohmann::json{{"updateType", force ? 1 : 0}, {"versionMajor", "2.0"}, {"versionMin", versionMin},
                                         {"packageUrl", url}, {"packageDesc", "新功能"}});
}

void FrameFixture::awaitUpdateAnswer(const std::function<void()>& ask) {
    // A query written before the launch's connection is up fails at once as not connected.
    waitFor([] { return SessionMaintainer::getInstance()->isConnected(); }, "the connection to the service");
    // The count is taken before asking, so an answer that arrives while ask() runs still counts,
    // and earlier announcements do not.
    const int announced = updateAnnouncements_;
    ask();
    waitFor([&] { return updateAnnouncements_ > announced; }, "the service's update answer");
    loop().runPending();
}

}  // namespace quenta::test
