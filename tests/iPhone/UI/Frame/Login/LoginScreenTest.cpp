/*
 * Sets up and takes down a client talking to a local service, and supplies the steps that the
 * login tests share. The helpers come in layers: waitFor runs the loop until a condition holds,
 * advance moves the clock, and phoneScreen, askWithMobile and signInThroughScreens build on both
 * to walk through the screens. What the service heard is counted from its received frames, and
 * awaitEverythingSent makes such a count final.
 */
#include "tests/iPhone/UI/Frame/Login/LoginScreenTest.h"

#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Protocol/ProtocolHeartBeat.h"
#include "Core/Protocol/ProtocolLogin.h"
#include "Core/Protocol/ProtocolLoginWithToken.h"
#include "Core/Utils/CryptoFun.h"
#include "Core/Utils/CryptoSettings.h"
#include "Core/Utils/Utils.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "iPhone/UI/Login/HVLogin.h"
#include "tests/support/AlwaysReachable.h"

namespace quenta::test {

LoginScreenTest::LoginScreenTest() {
    // The service starts first because its port is needed below. The certificate is stored before
    // the session keeper is created, so it is in place for any connection.
    service.start();
    desk.addAccount(kMobile, kPassword);
    UserDefaults::standard().setString(CryptoSettings::kCertificateKey,
                                       CryptoFun::base64EncodeData(desk.serviceKey().certificate()));
    SessionMaintainer::setInstance(SessionMaintainer::create(MessageManager::getInstance(), service.port(),
                                                             std::make_unique<test::AlwaysReachable>()));
    UIApplication::sharedApplication().setDelegate(app);
}

LoginScreenTest::~LoginScreenTest() {
    // Taken down from the screens inwards: alerts, delegate and app go first, then the connection
    // is closed and background work settles while the service still runs. Callbacks left over
    // after the stop are run last, while the fixture's members still exist.
    UIAlertView::dismissAll();
    UIApplication::sharedApplication().setDelegate(nullptr);
    app.reset();
    SessionMaintainer::getInstance()->disConnect();
    settleBackgroundWork();
    service.stop();
    loop().runPending();
}

void LoginScreenTest::waitFor(const std::function<bool()>& condition, const char* what) {
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but carries on
    // with its next line.
    ASSERT_TRUE(loop().runUntil(condition)) << "waiting for " << what;
}

void LoginScreenTest::finishTransition() { advance(std::chrono::milliseconds(400)); }

std::shared_ptr<UINavigationController> LoginScreenTest::startStack() const {
    // Null when the root is not a navigation stack, for example once the tabs are shown; top()
    // then returns null too.
    return std::dynamic_pointer_cast<UINavigationController>(app->window->rootViewController());
}

bool LoginScreenTest::mainWindowShown() const {
    // The first test matters: without it, a missing root and missing tabs would compare equal as
    // two nulls.
    return app->appTabController() && app->window->rootViewController() == app->appTabController();
}

std::string LoginScreenTest::alertMessage() {
    const auto alert = driver().currentAlert();
    return alert ? alert->message() : std::string();
}

UIBarButtonItem& LoginScreenTest::confirmButton(UIViewController& screen) {
    return *screen.navigationItem().rightBarButtonItem();
}

size_t LoginScreenTest::requestsOf(uint32_t command) const {
    size_t count = 0;
    // Heart-beats are sorted out first, so that their packet is not taken for a request.
    for (const auto& frame : service.receivedFrames()) count += !frame.heartBeat && frame.packet.command == command;
    return count;
}

size_t LoginScreenTest::signInsOf(const std::string& mobile) const {
    size_t count = 0;
    for (const auto& frame : service.receivedFrames()) {
        const auto& packet = frame.packet;
        const bool signIn = packet.command == ProtocolLoginWithToken::kCode || packet.command == ProtocolLogin::kCode;
        // The body must be an object before a field is looked up; a missing loginName becomes an
        // empty text and does not match a mobile number.
        count += !frame.heartBeat && signIn && packet.body.is_object() &&
                 packet.body.value("loginName", std::string()) == mobile;
    }
    return count;
}

void LoginScreenTest::awaitEverythingSent() {
    settleBackgroundWork();
    // Frames arrive in the order they were written: once a heart-beat written last has arrived, so
    // has everything before it.
    const auto heartBeats = [this] {
        size_t count = 0;
        for (const auto& frame : service.receivedFrames()) count += frame.heartBeat;
        return count;
    };
    // Counted before the write, since heart-beats may have arrived earlier; only an increase shows
    // that the new one is there.
    const size_t before = heartBeats();
    ProtocolHeartBeat heartBeat;
    heartBeat.pack();
    SessionMaintainer::getInstance()->messageManager()->writeData(heartBeat.packingData());
    waitFor([&] { return heartBeats() > before; }, "the heart-beat written last");
}

std::shared_ptr<HVGetCheckCode> LoginScreenTest::phoneScreen() {
    app->showGetCheckCodeWidow();
    finishTransition();
    auto phone = top<HVGetCheckCode>();
    EXPECT_TRUE(phone);
    return phone;
}

void LoginScreenTest::returnTwiceSendsOnce(UIViewController& screen, UITextField& first, UITextField& second,
                                           uint32_t command) {
    first.returnKeyPressed();
    EXPECT_FALSE(confirmButton(screen).isEnabled()) << "waiting for the service";
    second.returnKeyPressed();
    waitFor([&] { return mainWindowShown(); }, "the main window");
    // A wrongly sent second request could still be on its way when the main window opens, so
    // everything must arrive before the count.
    awaitEverythingSent();
    EXPECT_EQ(requestsOf(command), 1u);
}

void LoginScreenTest::askWithMobile(const std::string& mobile) {
    const auto phone = phoneScreen();
    ASSERT_TRUE(phone);
    driver().typeText(*phone->bellInput(), mobile);
    confirmButton(*phone).tap();
    passConnectWait();
    // The button is disabled while the question is open, so its coming back marks the answer.
    waitFor([&] { return confirmButton(*phone).isEnabled(); }, "the registration answer");
}

void LoginScreenTest::passConnectWait() {
    waitFor([] { return SessionMaintainer::getInstance()->isConnected(); }, "the connection");
    // The clock is moved only once the connection stands, so the question finds it when the 3 s
    // are over.
    advance(std::chrono::seconds(3));
}

void LoginScreenTest::signInThroughScreens(const std::string& password) {
    askWithMobile(kMobile);
    const auto login = top<HVLogin>();
    ASSERT_TRUE(login);
    finishTransition();
    driver().typeText(*login->passwordInput(), password);
    ASSERT_TRUE(driver().tap(*login->loginButton()));
    // The indicator stops when the answer is in, whichever it was; the calling test has to check
    // whether the sign-in succeeded.
    waitFor([&] { return !login->indicatorView()->isAnimating(); }, "the sign-in answer");
}

}  // namespace quenta::test
