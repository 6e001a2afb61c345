#include "tests/iPhone/UI/Frame/FrameFixture.h"

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ToastPresenter.h"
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
    SessionMaintainer::setInstance(
        SessionMaintainer::create(MessageManager::getInstance(), service.port(), std::make_unique<AlwaysReachable>()));
    resetServices();
    UIApplication::sharedApplication().setTerminateHook([](int) {});
    delegate = std::make_shared<HalvoAppDelegate_iPhone>();
    UIApplication::sharedApplication().setDelegate(delegate);
}

FrameFixture::~FrameFixture() {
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

void FrameFixture::launch() { UIApplication::sharedApplication().launch(); }

void FrameFixture::waitFor(const std::function<bool()>& condition, const char* what) {
    ASSERT_TRUE(loop().runUntil(condition)) << "waiting for " << what;
}

}  // namespace quenta::test
