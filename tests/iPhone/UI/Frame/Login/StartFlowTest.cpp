/*
 * Drives the start screens as a person would: a mobile number is asked about at the service, a
 * known one leads to the sign-in screen, an unknown one to registration with a check code, and an
 * accepted sign-in or registration opens the main window. The fixture counts two kinds of
 * notification, so a test can wait until an answer has been announced before it looks at the
 * screens. The usual order is to open a screen, let its transition finish, type, press, and then
 * wait for the result. Tests that count requests first let pending work go out.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

#include "Core/Business/UserManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolLoginWithToken.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouch.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "iPhone/UI/Login/HVLogin.h"
#include "iPhone/UI/Login/HVRegister.h"
#include "tests/iPhone/UI/Frame/Login/LoginScreenTest.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::test {
namespace {

// The text names the limits, 6 to 14 characters. One test meets it after a paste of 40 characters
// into the sign-in field, another with the three characters of "a b" at registration.
constexpr const char* kLengthText = "密码长度不符合要求，密码的长度最少为6个字符，最长不得超过14个字符。";

// Adds the two notification counters and the way to a ready registration screen. GoogleTest builds
// a new fixture for each test, so both counters start at zero.
class StartFlowTest : public LoginScreenTest {
protected:
    // Both observers are registered under this as their key, which lets the destructor remove the
    // pair with one call.
    StartFlowTest() {
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++checkCodesHeard; }, UserManager::kCheckCodeUpdate);
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++signInAnswersHeard; },
                                          SessionManager::kLoginAnnouncement);
    }
    // The callbacks hold a bare this, so they have to be gone before the counters are: a
    // notification posted later would write into a destroyed fixture.
    ~StartFlowTest() override { HVNotificationCenter::removeObserver(this); }

    // Rises for any check-code notification, including those a test posts by hand, so a test that
    // waits for an exact number has to count its own posts too.
    int checkCodesHeard = 0;
    // Rises for any sign-in announcement, whatever its state code and whichever sign-in it belongs
    // to.
    int signInAnswersHeard = 0;

    // Reaches the registration screen for kNewMobile and waits for the check code.
    std::shared_ptr<HVRegister> registrationScreen() {
        askWithMobile(kNewMobile);
        auto screen = top<HVRegister>();
        // An ASSERT cannot be used in a function that returns a value, so a missing screen is
        // recorded here and handed back as null. Callers assert on the result before they use it.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        finishTransition();
        waitFor([&] { return checkCodesHeard > 0; }, "the check code");
        return screen;
    }
    // Nothing here clears the fields, so a caller that fills them a second time empties them
    // first.
    void fillRegistration(HVRegister& screen, const std::string& code, const std::string& password,
                          const std::string& confirmation) {
        driver().typeText(*screen.checkCodeField(), code);
        driver().typeText(*screen.passwordInput(), password);
        driver().typeText(*screen.passwordVerification(), confirmation);
    }
};

// The window delivers a finger on the navigation bar through the touch router, as a person taps.
TEST_F(StartFlowTest, AFingerOnTheConfirmButtonOfTheBarAsksTheService) {
    const auto phone = phoneScreen();
    ASSERT_TRUE(phone);
    driver().typeText(*phone->bellInput(), kMobile);
    const auto bar = phone->navigationController()->navigationBar();
    // The button's frame is in the bar's own coordinates, while the router wants a point on the
    // screen, so the center is converted first.
    const Point at = viewPointOnScreen(bar->rightButtonFrame().center(), *bar);
    const auto hit = TouchRouter::shared().touchDown(at);
    TouchRouter::shared().touchUp(at);
    // The bar itself takes the touch, not a separate view for the button, so the waiting view
    // below shows that the bar matched the point to its button.
    EXPECT_EQ(hit, bar);
    EXPECT_FALSE(phone->hvWaiting()->isHidden());
}

// Follows the whole path of a known mobile and checks at both steps that the pressed button is
// disabled while an answer is due.
TEST_F(StartFlowTest, ARegisteredMobileSignsInAndOpensTheMainWindowOnTheSecondTab) {
    const auto phone = phoneScreen();
    ASSERT_TRUE(phone);
    EXPECT_TRUE(phone->bellInput()->isFirstResponder());
    driver().typeText(*phone->bellInput(), kMobile);
    confirmButton(*phone).tap();
    EXPECT_FALSE(confirmButton(*phone).isEnabled()) << "no second question while one runs";
    EXPECT_FALSE(phone->hvWaiting()->isHidden());
    passConnectWait();
    waitFor([&] { return top<HVLogin>() != nullptr; }, "the sign-in screen");
    EXPECT_TRUE(phone->hvWaiting()->isHidden());
    EXPECT_TRUE(confirmButton(*phone).isEnabled());

    const auto login = top<HVLogin>();
    ASSERT_TRUE(login);
    finishTransition();
    EXPECT_EQ(login->phoneNumber()->text(), kMobile);
    driver().typeText(*login->passwordInput(), kPassword);
    // The tap reports whether the button took the touch, so a button still disabled stops the test
    // here and not in the long wait below.
    ASSERT_TRUE(driver().tap(*login->loginButton()));
    EXPECT_TRUE(login->indicatorView()->isAnimating());
    EXPECT_FALSE(login->loginButton()->isEnabled());
    waitFor([&] { return mainWindowShown(); }, "the main window");
    // The index counts from zero, so 1 is the second tab.
    EXPECT_EQ(app->appTabController()->selectedIndex(), 1u);
    EXPECT_EQ(app->appStartController(), nullptr) << "the start screens go with the start window";
    EXPECT_EQ(HVSettings::getInstance()->loginMobileNumber(), kMobile);
    // The settings hold the digest of the password, not the typed text, so the comparison runs the
    // known password through the same digest.
    EXPECT_EQ(HVSettings::getInstance()->pwdMD5(), service::SessionDesk::passwordDigest(kPassword));
    EXPECT_EQ(alertMessage(), "");
}

// Return in the number and password fields does what the bar's 确定 and the 登 录 button do, and
// only while they are enabled: a second Return while the question or the sign-in runs sends nothing.
TEST_F(StartFlowTest, ReturnAsksAndSignsInAsTheButtonsDoButNeverTwiceWhileTheyWait) {
    const auto phone = phoneScreen();
    ASSERT_TRUE(phone);
    driver().typeText(*phone->bellInput(), kMobile);
    phone->bellInput()->returnKeyPressed();
    EXPECT_FALSE(phone->hvWaiting()->isHidden()) << "asking the service";
    // The first Return has already started the question, so this one arrives while the confirm
    // button is disabled.
    phone->bellInput()->returnKeyPressed();
    passConnectWait();
    waitFor([&] { return top<HVLogin>() != nullptr; }, "the sign-in screen");
    // A second request might still be on its way when the sign-in screen appears. Counting before
    // everything is sent could miss it and pass wrongly.
    awaitEverythingSent();
    EXPECT_EQ(requestsOf(1104), 1u);

    const auto login = top<HVLogin>();
    finishTransition();
    driver().typeText(*login->passwordInput(), kPassword);
    login->passwordInput()->returnKeyPressed();
    EXPECT_TRUE(login->indicatorView()->isAnimating()) << "signing in";
    login->passwordInput()->returnKeyPressed();
    waitFor([&] { return mainWindowShown(); }, "the main window");
    awaitEverythingSent();
    // Counted after the main window is up and pending requests have gone out, so a second sign-in
    // caused by the extra Return would show as 2.
    EXPECT_EQ(signInsOf(kMobile), 1u);
    EXPECT_EQ(alertMessage(), "");
}

// Return pressed twice quickly on the phone-number screen: the answer pushes the sign-in screen,
// whose password field takes the typing at once, before the second Return is handled. That Return
// was meant for the screen before: it neither complains of an empty password nor signs in.
TEST_F(StartFlowTest, ASecondReturnWhileTheSignInScreenSlidesInDoesNothingThere) {
    const auto phone = phoneScreen();
    ASSERT_TRUE(phone);
    driver().typeText(*phone->bellInput(), kMobile);
    phone->bellInput()->returnKeyPressed();
    passConnectWait();
    waitFor([&] { return top<HVLogin>() != nullptr; }, "the sign-in screen");
    const auto login = top<HVLogin>();
    // This is the condition the test rests on: if the password field did not have the focus yet, a
    // Return sent to it would not be the case described above.
    ASSERT_EQ(UIView::currentFirstResponder(), login->passwordInput()) << "the second Return lands here";
    login->passwordInput()->returnKeyPressed();
    // The transition finishes after the Return, not before it as in the other tests. With the
    // order reversed the key would reach a settled screen and mean a real sign-in.
    finishTransition();
    EXPECT_EQ(alertMessage(), "");
    EXPECT_FALSE(login->indicatorView()->isAnimating());

    // The same key signs in once the screen is in place, so the earlier Return was ignored for its
    // timing and did not block the field for good.
    driver().typeText(*login->passwordInput(), kPassword);
    login->passwordInput()->returnKeyPressed();
    waitFor([&] { return mainWindowShown(); }, "the main window");
    EXPECT_EQ(alertMessage(), "");
}

TEST_F(StartFlowTest, AWrongPasswordShowsTheServicesTextAndLeavesTheScreenReady) {
    signInThroughScreens("wrong-1");
    const auto login = top<HVLogin>();
    ASSERT_TRUE(login);
    // The alert joins the screen's own opening words with the reason the service gave, so both
    // parts are compared in one string.
    EXPECT_EQ(alertMessage(), std::string("登录申请失败,请重新登录。失败原因为：") + service::SessionDesk::kBadTokenText);
    EXPECT_TRUE(login->loginButton()->isEnabled());
    EXPECT_TRUE(login->passwordInput()->isEnabled());
    EXPECT_FALSE(mainWindowShown());

    // Closing the alert, the person types on in the password field, the caret after the text.
    ASSERT_TRUE(driver().pressAlertButton(0));
    EXPECT_TRUE(login->passwordInput()->isFirstResponder());
    login->passwordInput()->insertText("x");
    EXPECT_EQ(login->passwordInput()->text(), "wrong-1x");
    // "wrong-1" has 7 characters and the added "x" makes 8, so the caret stands at 8 with a
    // selection length of 0.
    EXPECT_EQ(login->passwordInput()->selectedRange(), (TextRange{8, 0}));
}

TEST_F(StartFlowTest, ARefusedPasswordIsReportedBeforeAnythingIsStoredOrSent) {
    // Another user is stored first, so that the checks at the end can tell settings left alone
    // from settings overwritten by the refused attempt.
    HVSettings::getInstance()->loginWithName("13000000000", "before1");
    askWithMobile(kMobile);
    const auto login = top<HVLogin>();
    ASSERT_TRUE(login);
    finishTransition();
    // Pasted text far over the password's limit is refused as a whole, not cut.
    UIPasteboard::generalPasteboard().setString(std::string(40, '7'));
    // No characters are typed here. The text arrives in one insertText call, as a paste does, so
    // the limit meets all 40 digits at once.
    driver().typeText(*login->passwordInput(), "");
    login->passwordInput()->insertText(*UIPasteboard::generalPasteboard().string());
    driver().tap(*login->loginButton());
    EXPECT_EQ(alertMessage(), kLengthText);
    EXPECT_TRUE(login->passwordInput()->isFirstResponder());
    EXPECT_FALSE(login->indicatorView()->isAnimating());
    EXPECT_EQ(HVSettings::getInstance()->loginMobileNumber(), "13000000000");
    EXPECT_EQ(HVSettings::getInstance()->pwdMD5(), service::SessionDesk::passwordDigest("before1"));
    awaitEverythingSent();
    // The stored user's automatic sign-ins go on meanwhile; none is for the screen's mobile.
    EXPECT_EQ(signInsOf(kMobile), 0u);
}

// The screen is open but its button was not pressed, so neither announcement answers a sign-in of
// its own. The one with state 0 must not open the main window, and the one with state 2 must not
// raise an alert.
TEST_F(StartFlowTest, ASignInResultOfAnotherSignInOnlyEnablesTheControls) {
    askWithMobile(kMobile);
    const auto login = top<HVLogin>();
    ASSERT_TRUE(login);
    finishTransition();
    HVNotificationCenter::postNotificationName(SessionManager::kLoginAnnouncement, {},
                                               {{"stateCode", int64_t{0}}, {"stateDesc", std::string("")}});
    HVNotificationCenter::postNotificationName(SessionManager::kLoginAnnouncement, {},
                                               {{"stateCode", int64_t{2}}, {"stateDesc", std::string("x")}});
    EXPECT_FALSE(mainWindowShown());
    EXPECT_EQ(alertMessage(), "");
    EXPECT_TRUE(login->loginButton()->isEnabled());
}

TEST_F(StartFlowTest, TheForgottenPasswordWaitsWhileASignInRunsAndItsSuccessOpensTheMainWindow) {
    askWithMobile(kMobile);
    const auto login = top<HVLogin>();
    ASSERT_TRUE(login);
    finishTransition();
    driver().typeText(*login->passwordInput(), kPassword);
    ASSERT_TRUE(driver().tap(*login->loginButton()));
    EXPECT_FALSE(login->forgetButton()->isEnabled());
    driver().tap(*login->forgetButton());
    // The tap above tries the disabled button; this direct call goes past the button and shows
    // that the handler also holds back while a sign-in runs.
    login->forgetPassword();
    EXPECT_EQ(driver().currentAlert(), nullptr) << "no question while the sign-in runs";
    waitFor([&] { return mainWindowShown(); }, "the main window");
    EXPECT_EQ(app->appStartController(), nullptr);
}

TEST_F(StartFlowTest, TheForgottenPasswordQuestionOfAScreenLeftMeanwhileOpensNothing) {
    askWithMobile(kMobile);
    // A weak pointer lets the test watch the screen without keeping it alive, which the last check
    // depends on.
    std::weak_ptr<HVLogin> login = top<HVLogin>();
    ASSERT_TRUE(login.lock());
    finishTransition();
    // Queued before the tap so that it can run while the question is up. The screen is popped
    // first and the alert's button pressed second, so the answer comes for a screen that has
    // already left the stack.
    loop().post([this] {
        startStack()->popViewControllerAnimated(false);
        driver().pressAlertButton(1);
    });
    // The temporary from lock() keeps the screen alive until the tap returns, so its handler does
    // not lose the object while it is still running.
    driver().tap(*login.lock()->forgetButton());
    finishTransition();
    EXPECT_TRUE(top<HVGetCheckCode>());
    EXPECT_TRUE(login.expired()) << "the screen went with its question";
}

TEST_F(StartFlowTest, ASecondTryAfterLeavingARunningSignInGetsItsAnswer) {
    // The first sign-in's answer is held back until the screen has finished leaving: a screen still
    // on its way out listens, so it would take the answer as its own and open the main window.
    const auto signIn = service.handlerOf(ProtocolLoginWithToken::kCode);
    // The same handler still decides the answer; it is wrapped so that the answer comes one second
    // later. The plain handler is kept in signIn to be put back for the second try.
    service.on(ProtocolLoginWithToken::kCode, service::Script::delayed(std::chrono::seconds(1), signIn));
    askWithMobile(kMobile);
    auto login = top<HVLogin>();
    ASSERT_TRUE(login);
    finishTransition();
    driver().typeText(*login->passwordInput(), kPassword);
    ASSERT_TRUE(driver().tap(*login->loginButton()));
    startStack()->popViewControllerAnimated(false);
    // The test's own reference would keep the popped screen alive, and with it a possible listener
    // for the answer.
    login.reset();
    finishTransition();
    // The clock moves on only once the service has the request; moved earlier, the second could
    // pass before the delay has begun.
    waitFor([&] { return signInsOf(kMobile) > 0; }, "the first sign-in's request");
    advance(std::chrono::seconds(1));
    waitFor([] { return SessionMaintainer::getInstance()->isOnline(); }, "the first sign-in");
    // Being online and the announcement are waited for separately, because the check below means
    // something only after the screens have had the chance to react to the announcement.
    waitFor([&] { return signInAnswersHeard > 0; }, "the first sign-in's answer");
    EXPECT_FALSE(mainWindowShown());
    service.on(ProtocolLoginWithToken::kCode, signIn);

    const auto phone = top<HVGetCheckCode>();
    ASSERT_TRUE(phone);
    // The number is not typed again: the phone-number screen stayed on the stack below the sign-in
    // screen and still holds it.
    confirmButton(*phone).tap();
    waitFor([&] { return top<HVLogin>() != nullptr; }, "the sign-in screen again");
    login = top<HVLogin>();
    ASSERT_TRUE(login);
    finishTransition();
    driver().typeText(*login->passwordInput(), kPassword);
    ASSERT_TRUE(driver().tap(*login->loginButton()));
    waitFor([&] { return mainWindowShown(); }, "the main window");
}

TEST_F(StartFlowTest, AnUnknownMobileRegistersWithTheSentCodeAndSignsIn) {
    std::mutex sentMutex;
    std::vector<std::pair<std::string, std::string>> sent;  // what the stand-in SMS gateway was given
    accounts.onCheckCodeSent([&](const std::string& mobile, const std::string& code) {
        // The lock guards the list because the callback may run on a different thread from the
        // check below, which takes the same lock.
        std::lock_guard lock(sentMutex);
        sent.emplace_back(mobile, code);
    });
    const auto screen = registrationScreen();
    ASSERT_TRUE(screen);
    const std::string code = accounts.checkCodeOf(kNewMobile);
    {
        std::lock_guard lock(sentMutex);
        // Comparing the whole list shows that exactly one message was sent, to this mobile and
        // with the code the service holds for it.
        EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{{kNewMobile, code}}));
    }
    EXPECT_EQ(screen->infoText()->text(), std::string("验证码已以短信的方式发送到") + kNewMobile + ",");
    EXPECT_EQ(findViewWithText(app->window, code), nullptr) << "the code is never shown";
    EXPECT_TRUE(confirmButton(*screen).isEnabled());

    fillRegistration(*screen, code, "n3w-pass", "n3w-pass");
    confirmButton(*screen).tap();
    EXPECT_FALSE(confirmButton(*screen).isEnabled());
    waitFor([&] { return mainWindowShown(); }, "the main window");
    EXPECT_TRUE(desk.hasAccount(kNewMobile));
    // The main window can open before the sign-in is complete, so the sessions are read only once
    // the status is online. Calling back() on an empty list would be undefined.
    waitFor([] { return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusOnline; }, "the sign-in");
    EXPECT_EQ(desk.sessions().back().mobile, kNewMobile);
    EXPECT_EQ(app->appTabController()->selectedIndex(), 1u);
}

TEST_F(StartFlowTest, ReturnInTheRegistrationFieldsRegistersOnceAsTheBarsButtonDoes) {
    const auto screen = registrationScreen();
    ASSERT_TRUE(screen);
    fillRegistration(*screen, accounts.checkCodeOf(kNewMobile), "n3w-pass", "n3w-pass");
    // Return is pressed in the last field of the form. Request 1103 is the one the next test
    // expects not to be sent at all when the input is refused.
    returnTwiceSendsOnce(*screen, *screen->passwordVerification(), *screen->checkCodeField(), 1103);
    EXPECT_TRUE(desk.hasAccount(kNewMobile));
}

TEST_F(StartFlowTest, RegistrationChecksTheCodeThenThePasswordsInTheirOrder) {
    const auto screen = registrationScreen();
    ASSERT_TRUE(screen);
    const std::string code = accounts.checkCodeOf(kNewMobile);
    struct Case {
        std::string code, password, confirmation, message;
    };
    // The rows show the order of the checks. An empty password or confirmation is named before the
    // mismatch it also causes. "a b" and "a c" are both too short, yet the mismatch is reported;
    // the equal pair "a b" then reaches the length check. "abc'def" has 7 characters, so it passes
    // that check and fails for its quote mark.
    const Case cases[] = {
        {"000000", "n3w-pass", "n3w-pass", "验证码不正确"},
        {code, "", "n3w-pass", "密码不能为空"},
        {code, "n3w-pass", "", "确认密码不能为空"},
        {code, "a b", "a c", "两次输入的密码不一致"},
        {code, "a b", "a b", kLengthText},
        {code, "abc'def", "abc'def", "密码中不能含有字符' ' '，请重新设置密码。"},
    };
    for (const auto& c : cases) {
        // The fields still hold the previous row's text, which would otherwise mix with the new
        // input.
        for (auto* field : {screen->checkCodeField().get(), screen->passwordInput().get(), screen->passwordVerification().get()}) {
            field->setText("");
        }
        fillRegistration(*screen, c.code, c.password, c.confirmation);
        confirmButton(*screen).tap();
        EXPECT_EQ(alertMessage(), c.message) << c.code << " " << c.password << " " << c.confirmation;
        // Closes this row's alert, so the message read for the next row is its own.
        driver().pressAlertButton(0);
    }
    // All six rows were refused on the screen, so the request count is still zero.
    EXPECT_EQ(requestsOf(1103), 0u);
}

TEST_F(StartFlowTest, ACheckCodeForAnotherMobileChangesNothingAndTheLaterCodeCounts) {
    const auto screen = registrationScreen();
    ASSERT_TRUE(screen);
    const std::string code = accounts.checkCodeOf(kNewMobile);
    // The report is well formed but names a different mobile. If the screen took its code, the
    // "999999" typed below would be accepted.
    HVNotificationCenter::postNotificationName(UserManager::kCheckCodeUpdate, {},
                                               {{"stateCode", int64_t{0}}, {"stateDesc", std::string("")},
                                                {"mobile", std::string("13700000000")}, {"resultCode", std::string("999999")}});
    fillRegistration(*screen, "999999", "n3w-pass", "n3w-pass");
    confirmButton(*screen).tap();
    EXPECT_EQ(alertMessage(), "验证码不正确");
    driver().pressAlertButton(0);

    // A second code for this mobile replaces the first.
    UserManager::getInstance().checkMobileCode(kNewMobile);
    // The count is 1 from opening the screen, 2 from the notification posted above and 3 from the
    // answer to this request.
    waitFor([&] { return checkCodesHeard == 3; }, "the second code");
    screen->checkCodeField()->setText("");
    // This is the first code, read before the second was requested, so it is out of date by now
    // and must be refused like a wrong one.
    driver().typeText(*screen->checkCodeField(), code);
    confirmButton(*screen).tap();
    EXPECT_EQ(alertMessage(), "验证码不正确");
    EXPECT_EQ(requestsOf(1103), 0u);
}

TEST_F(StartFlowTest, TheServiceRefusesACodeSentToAnotherMobile) {
    // A code the service sent to one mobile, reported to the screen as if sent to another (a forged
    // report): the service checks the code again and refuses it.
    const auto screen = registrationScreen();
    ASSERT_TRUE(screen);
    UserManager::getInstance().checkMobileCode("13700000000");
    // One notification came from opening the screen, so the second is the answer for the other
    // mobile.
    waitFor([&] { return checkCodesHeard == 2; }, "the other code");
    const std::string otherCode = accounts.checkCodeOf("13700000000");
    // The report carries this screen's mobile with the other mobile's code, so the screen's own
    // comparison passes and the decision is left to the service.
    HVNotificationCenter::postNotificationName(UserManager::kCheckCodeUpdate, {},
                                               {{"stateCode", int64_t{0}}, {"stateDesc", std::string("")},
                                                {"mobile", std::string(kNewMobile)}, {"resultCode", otherCode}});
    fillRegistration(*screen, otherCode, "n3w-pass", "n3w-pass");
    confirmButton(*screen).tap();
    // The button is the sign that the answer has arrived: it is disabled while the registration
    // runs and enabled again after a refusal.
    waitFor([&] { return confirmButton(*screen).isEnabled(); }, "the refusal");
    EXPECT_EQ(alertMessage(), HVRegister::kRegisterFailedText);
    EXPECT_FALSE(desk.hasAccount(kNewMobile));
    EXPECT_FALSE(mainWindowShown());
}

TEST_F(StartFlowTest, MobilesTheServiceDoesNotServeAreRefusedWithItsText) {
    // Three ways to be wrong: a letter at the end, spaces between the digits, and 30 digits in a
    // row.
    for (const std::string& mobile : std::vector<std::string>{"1391234567a", "139 1234 5678", std::string(30, '1')}) {
        askWithMobile(mobile);
        EXPECT_TRUE(top<HVGetCheckCode>()) << mobile;
        EXPECT_EQ(alertMessage(), service::AccountDesk::kBadMobileText) << mobile;
        driver().pressAlertButton(0);
    }
    EXPECT_EQ(requestsOf(1101), 0u) << "no check code for a refused mobile";
}

TEST_F(StartFlowTest, AnEmptyMobileNeverReachesTheService) {
    app->showGetCheckCodeWidow();
    finishTransition();
    const auto phone = top<HVGetCheckCode>();
    confirmButton(*phone).tap();
    EXPECT_EQ(alertMessage(), "电话号码不能为空！");
    EXPECT_TRUE(confirmButton(*phone).isEnabled());
    EXPECT_TRUE(phone->hvWaiting()->isHidden());
    // Runs what is already queued, so a request the tap had only scheduled would be counted below.
    loop().runPending();
    EXPECT_EQ(requestsOf(1104), 0u);
}

TEST_F(StartFlowTest, ASilentServiceEndsTheWaitWithTheConnectionMessage) {
    service.on(1104, service::Script::silent());
    app->showGetCheckCodeWidow();
    finishTransition();
    const auto phone = top<HVGetCheckCode>();
    ASSERT_TRUE(phone);
    driver().typeText(*phone->bellInput(), kMobile);
    confirmButton(*phone).tap();
    passConnectWait();
    waitFor([&] { return requestsOf(1104) > 0; }, "the question");
    // Time moves one second at a time, for at most 90 steps, and stops as soon as the button is
    // enabled again. Running the loop after each step lets work that has come due take effect
    // before the next check.
    for (int second = 0; second < 90 && !confirmButton(*phone).isEnabled(); ++second) {
        advance(std::chrono::seconds(1));
        loop().runPending();
    }
    waitFor([&] { return confirmButton(*phone).isEnabled(); }, "the end of the wait");
    EXPECT_EQ(alertMessage(), HVGetCheckCode::kConnectFailedText);
    EXPECT_TRUE(phone->hvWaiting()->isHidden());
    // Comparing pointers shows that the very same screen is still on top, not a new one of the
    // same type.
    EXPECT_EQ(top<HVGetCheckCode>(), phone);
}

TEST_F(StartFlowTest, AMobileHandedOverBeforeTheViewIsBuiltIsTheFieldsText) {
    auto phone = std::make_shared<HVGetCheckCode>();
    // The number is set before the window shows the controller, so the controller has to keep it
    // until the text field exists.
    phone->setMobile(kMobile);
    app->showWindow(phone);
    EXPECT_EQ(phone->bellInput()->text(), kMobile);
}

}  // namespace
}  // namespace quenta::test
