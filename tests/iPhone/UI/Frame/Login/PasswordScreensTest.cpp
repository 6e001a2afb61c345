/*
 * Tests resetting a forgotten password and changing a known one, from the typed fields to the
 * login that the client stores. The reset tests reach their screen through the sign-in screen and
 * take the check code from the service's account desk. The change tests push their screen onto the
 * more tab, after signing in where the service has to answer. The outcome is read from the alerts,
 * the confirm button, the stored password digest and the requests or sessions the service counted.
 */
#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/Login/HVChangePasswordController.h"
#include "iPhone/UI/Login/HVLogin.h"
#include "iPhone/UI/Login/HVResetPassword.h"
#include "tests/iPhone/UI/Frame/Login/LoginScreenTest.h"

namespace quenta::test {
namespace {

class PasswordScreensTest : public LoginScreenTest {
protected:
    // From the sign-in screen through the forgotten-password question ("确定"), until the
    // check code arrived.
    std::shared_ptr<HVResetPassword> resetScreen() {
        askWithMobile(kMobile);
        const auto login = top<HVLogin>();
        EXPECT_TRUE(login);
        // A function that returns a value cannot use ASSERT, so a failure is recorded and null
        // returned; the tests assert on the result.
        if (!login) return nullptr;
        finishTransition();
        // Queued before the tap, because the reset screen is expected as soon as the tap returns:
        // the question has to be answered while the tap is still being handled.
        loop().post([this] {
            EXPECT_EQ(driver().currentAlert()->title(), std::string("找回密码将发送验证码到手机") + kMobile + "，确定吗？");
            driver().pressAlertButton(1);
        });
        driver().tap(*login->forgetButton());
        auto screen = top<HVResetPassword>();
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        // Confirm stays disabled until the check code has been sent, which is also how the wait
        // below notices its arrival.
        EXPECT_FALSE(confirmButton(*screen).isEnabled());
        finishTransition();
        waitFor([&] { return confirmButton(*screen).isEnabled(); }, "the check code");
        return screen;
    }
    void fill(const std::shared_ptr<HVResetPassword>& screen, const std::string& code, const std::string& password) {
        // The password goes into both password fields, so this helper cannot produce a mismatch;
        // the tests that need one set the fields themselves.
        driver().typeText(*screen->checkCodeField(), code);
        driver().typeText(*screen->passwordInput(), password);
        driver().typeText(*screen->passwordVerification(), password);
    }
    // The change screen pushed on the more tab of the main window.
    std::shared_ptr<HVChangePasswordController> changeScreen() {
        HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
        app->showMainWindow();
        app->appTabController()->setSelectedIndex(3);
        auto screen = std::make_shared<HVChangePasswordController>();
        // Tab 3 is the more tab. The screen is pushed straight onto its stack, without going
        // through the tab's own menu.
        const auto more = std::dynamic_pointer_cast<UINavigationController>(app->appTabController()->viewControllers()[3]);
        more->pushViewController(screen, true);
        finishTransition();
        return screen;
    }
    void signIn() {
        // The login is stored first, because connectAndLogin takes no arguments and works with
        // what the settings hold.
        HVSettings::getInstance()->loginWithName(kMobile, kPassword);
        SessionMaintainer::getInstance()->connectAndLogin();
        waitFor([] { return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusOnline; }, "the sign-in");
    }
};

TEST_F(PasswordScreensTest, AResetWithTheSentCodeSignsInWithTheNewPassword) {
    const auto screen = resetScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->mobileLbl()->text(), kMobile);
    // Read from the service's side, as the user would read it from the phone.
    const std::string code = accounts.checkCodeOf(kMobile);
    EXPECT_EQ(findViewWithText(app->window, code), nullptr) << "the code is never shown";
    fill(screen, code, "brand-new");
    confirmButton(*screen).tap();
    EXPECT_FALSE(confirmButton(*screen).isEnabled());
    waitFor([&] { return mainWindowShown(); }, "the main window");
    // The main window can open before the sign-in is finished, so the online status is awaited
    // separately before the stored digest and the session are checked.
    waitFor([] { return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusOnline; }, "the sign-in");
    EXPECT_EQ(HVSettings::getInstance()->pwdMD5(), service::SessionDesk::passwordDigest("brand-new"));
    EXPECT_EQ(desk.sessions().back().mobile, kMobile);
}

TEST_F(PasswordScreensTest, ReturnInTheResetFieldsResetsOnceAsTheBarsButtonDoes) {
    const auto screen = resetScreen();
    ASSERT_TRUE(screen);
    fill(screen, accounts.checkCodeOf(kMobile), "brand-new");
    // 1109 is the command of the reset request; Return in both fields may send it only once.
    returnTwiceSendsOnce(*screen, *screen->passwordInput(), *screen->passwordVerification(), 1109);
}

TEST_F(PasswordScreensTest, TheResetChecksItsFieldsInOrderBeforeAnyRequest) {
    const auto screen = resetScreen();
    ASSERT_TRUE(screen);
    const std::string code = accounts.checkCodeOf(kMobile);
    struct Case {
        std::string code, password, confirmation, message;
    };
    // Each row passes the checks before its own and fails there, which fixes their order. The
    // fifth row has the right code and two filled fields that differ; in the last they match, but
    // "short" has 5 characters, one below the minimum of 6.
    const Case cases[] = {
        {"", "brand-new", "brand-new", "请填写验证码"},
        {"000000", "brand-new", "brand-new", "验证码不正确"},
        {code, "", "brand-new", "密码不能为空"},
        {code, "brand-new", "", "确认密码不能为空"},
        {code, "brand-new", "brand-old", "两次输入的密码不一致"},
        {code, "short", "short", "密码长度不符合要求，密码的长度最少为6个字符，最长不得超过14个字符。"},
    };
    for (const auto& c : cases) {
        screen->checkCodeField()->setText(c.code);
        screen->passwordInput()->setText(c.password);
        screen->passwordVerification()->setText(c.confirmation);
        confirmButton(*screen).tap();
        EXPECT_EQ(alertMessage(), c.message) << c.code << " " << c.password;
        // The same screen serves all rows, so the alert must go before the next row, or its
        // message would be read again.
        driver().pressAlertButton(0);
    }
    // Not one row may reach the service, so even the wrong code is recognised by the client
    // itself.
    EXPECT_EQ(requestsOf(1109), 0u);
}

TEST_F(PasswordScreensTest, AFailedResetKeepsConfirmDisabledAndTheOldPassword) {
    const auto screen = resetScreen();
    ASSERT_TRUE(screen);
    // The code typed below is the right one; only this scripted answer makes the reset fail.
    service.on(1109, service::Script::answerState(service::AccountDesk::kStateBadCheckCode,
                                                   service::AccountDesk::kBadCheckCodeText));
    fill(screen, accounts.checkCodeOf(kMobile), "brand-new");
    confirmButton(*screen).tap();
    waitFor([&] { return !alertMessage().empty(); }, "the refusal");
    EXPECT_EQ(alertMessage(), std::string("重置密码失败,请重试!\n") + service::AccountDesk::kBadCheckCodeText);
    // Differs from a failed change, after which confirm is enabled again.
    EXPECT_FALSE(confirmButton(*screen).isEnabled());
    EXPECT_FALSE(mainWindowShown());
}

TEST_F(PasswordScreensTest, TheChangeIsRefusedOfflineWhateverWasTyped) {
    const auto screen = changeScreen();
    // This input is too short and has no confirmation, so it would fail the field checks as well;
    // the offline message shows that the connection is checked first.
    screen->newPasswordTxtField()->setText("a b");
    confirmButton(*screen).tap();
    EXPECT_EQ(alertMessage(), "离线不能修改密码,请稍后重试!");
    EXPECT_EQ(requestsOf(1110), 0u);
}

TEST_F(PasswordScreensTest, AChangedPasswordSignsInAgainAndTheAlertReturnsToTheScreenBelow) {
    // The change is refused offline, so the sign-in has to come before the screen is used.
    signIn();
    const auto screen = changeScreen();
    EXPECT_TRUE(screen->newPasswordTxtField()->isFirstResponder());
    driver().typeText(*screen->newPasswordTxtField(), "changed-1");
    driver().typeText(*screen->confirmPasswordTxtField(), "changed-2");
    confirmButton(*screen).tap();
    EXPECT_EQ(alertMessage(), "两次输入的密码不一致");
    driver().pressAlertButton(0);

    // Only the second field is corrected; the first still holds "changed-1" from before the alert.
    screen->confirmPasswordTxtField()->setText("changed-1");
    confirmButton(*screen).tap();
    EXPECT_FALSE(confirmButton(*screen).isEnabled());
    waitFor([&] { return alertMessage() == "修改密码成功!"; }, "the success alert");
    driver().pressAlertButton(0);
    finishTransition();
    // Closing the success alert pops the screen, and the transition has to finish before the top
    // of tab 3 is read.
    EXPECT_NE(driver().topViewController(3), screen);

    // The service took the new password: a new sign-in with the stored login succeeds.
    const size_t sessions = desk.sessions().size();
    SessionMaintainer::getInstance()->reconnectAndLogin();
    waitFor([&] { return desk.sessions().size() > sessions; }, "a new session");
    EXPECT_EQ(HVSettings::getInstance()->pwdMD5(), service::SessionDesk::passwordDigest("changed-1"));
}

TEST_F(PasswordScreensTest, AFailedChangeShowsTheServicesTextAndEnablesConfirmAgain) {
    signIn();
    service.on(1110, service::Script::answerState(service::AccountDesk::kStateNoPassword,
                                                   service::AccountDesk::kNoPasswordText));
    const auto screen = changeScreen();
    screen->newPasswordTxtField()->setText("changed-1");
    screen->confirmPasswordTxtField()->setText("changed-1");
    confirmButton(*screen).tap();
    // Confirm is enabled again only after the answer, so the alert can be read right after this
    // wait.
    waitFor([&] { return confirmButton(*screen).isEnabled(); }, "the refusal");
    EXPECT_EQ(alertMessage(), std::string("修改密码失败,请重试!\n") + service::AccountDesk::kNoPasswordText);
    // The stored digest is still that of the old password: a refused change must not touch the
    // login.
    EXPECT_EQ(HVSettings::getInstance()->pwdMD5(), service::SessionDesk::passwordDigest(kPassword));
}

}  // namespace
}  // namespace quenta::test
