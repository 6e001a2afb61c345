/*
 * Checks the feedback form: its limit of 256 UTF-16 units, the draft it keeps in a file for each
 * user, and the steps of sending. Typing writes the draft at once, a later form loads it again,
 * and closing the thanks after sending clears it. The draft file is chosen by the signed-in mobile
 * number in HVSettings, so a case sets that number before it opens a form.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Core/Utils/HVSettings.h"
#include "Core/Utils/UnicodeText.h"
#include "Core/Utils/Utils.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/More/HVMoreFeedback.h"
#include "tests/support/SignedInStore.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

class HVMoreFeedbackTest : public test::ScreenTest {
protected:
    HVMoreFeedbackTest() {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        advance(1s);
    }
    // Background work ends here, before the members, and with them the signed-in store, are
    // destroyed.
    ~HVMoreFeedbackTest() override {
        window->close();
        settleBackgroundWork();
    }
    // A new form pushed as the "more" tab does.
    std::shared_ptr<HVMoreFeedback> open() {
        auto screen = std::make_shared<HVMoreFeedback>();
        navigation->pushViewController(screen, false);
        advance(1s);
        return screen;
    }
    void leave() {
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
    // Needs a signed-in user, as draftFile() has no value without one. A file that is missing
    // reads as an empty string, so "" means either no draft or an empty one.
    static std::string draftOnDisk() {
        std::ifstream in(HVMoreFeedback::draftFile().value(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeDraftOnDisk(const std::string& bytes) {
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file when the method returns.
        std::ofstream(HVMoreFeedback::draftFile().value(), std::ios::binary) << bytes;
    }
    std::string alertText() {
        const auto alert = driver().currentAlert();
        return alert ? alert->message() : std::string("(none)");
    }

    test::SignedInStore store;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UINavigationController> navigation =
        std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
};

TEST_F(HVMoreFeedbackTest, PastedTextIsCutTo256UnitsAndTheDraftComesBackWithTheKeyboardUp) {
    auto screen = open();
    EXPECT_EQ(screen->title(), "给Quenta的建议");
    EXPECT_TRUE(screen->textContext()->isFirstResponder());
    std::string pasted;
    // Each of these characters is one UTF-16 unit but three bytes in UTF-8, so a limit counted in
    // bytes would cut the text far earlier than at 256 characters.
    for (int i = 0; i < 300; ++i) pasted += "意";
    screen->textContext()->insertText(pasted);
    EXPECT_EQ(UnicodeText::utf16Length(screen->textContext()->text()), 256u);
    EXPECT_EQ(draftOnDisk(), screen->textContext()->text());

    // A character outside the basic plane counts two units and is never split.
    screen->textContext()->setText("");
    // 255 units and the two of the emoji make 257, one over the limit, so the emoji is dropped
    // whole and 255 remain.
    screen->textContext()->insertText(std::string(255, 'a') + "😀");
    EXPECT_EQ(screen->textContext()->text(), std::string(255, 'a'));

    // One unit is still free, so this letter fits and fills the text to exactly 256.
    driver().typeText(*screen->textContext(), "b");
    leave();
    UserDefaults::resetStandard();  // the application ends and starts again, the same user signed in
    // Has to come before open(), since the number decides which draft file is loaded.
    HVSettings::getInstance()->setLoginMobileNumber(test::SignedInStore::kMobile);
    screen = open();
    EXPECT_EQ(screen->textContext()->text(), std::string(255, 'a') + "b");
    EXPECT_TRUE(screen->textContext()->isFirstResponder());
}

TEST_F(HVMoreFeedbackTest, TheDraftBelongsToItsUser) {
    driver().typeText(*open()->textContext(), "上一位的建议");
    leave();

    HVSettings::getInstance()->setLoginMobileNumber("13900000002");
    auto screen = open();
    EXPECT_EQ(screen->textContext()->text(), "") << "a second account opens an empty form";
    driver().typeText(*screen->textContext(), "b");
    leave();

    // With an empty number there is no draft file, yet the form still opens and takes text.
    HVSettings::getInstance()->setLoginMobileNumber("");
    EXPECT_FALSE(HVMoreFeedback::draftFile().has_value());
    driver().typeText(*open()->textContext(), "nobody's");  // kept nowhere
    leave();

    HVSettings::getInstance()->setLoginMobileNumber(test::SignedInStore::kMobile);
    // The first user's draft has been overwritten neither by the second account's text nor by what
    // was typed with nobody signed in.
    EXPECT_EQ(open()->textContext()->text(), "上一位的建议");
}

TEST_F(HVMoreFeedbackTest, ADraftThatIsNoUtf8TextOpensEmptyAndMalformedTypingIsRepaired) {
    // The bytes FF and FE occur nowhere in valid UTF-8. The draft is given up as a whole, so the
    // readable "ok" before them is not shown either.
    writeDraftOnDisk("ok\xff\xfe");
    auto screen = open();
    EXPECT_EQ(screen->textContext()->text(), "");

    // C3 opens a two-byte sequence whose second byte is absent. Both the text on show and the
    // draft written from it must be valid UTF-8 afterwards.
    screen->textContext()->insertText("x\xc3");
    EXPECT_TRUE(UnicodeText::isValidUtf8(screen->textContext()->text()));
    EXPECT_TRUE(UnicodeText::isValidUtf8(draftOnDisk()));
}

TEST_F(HVMoreFeedbackTest, SendingChecksTheTextTheNetworkAndTheSessionThenThanksAndForgetsTheDraft) {
    auto screen = open();
    screen->Submitted();
    EXPECT_EQ(alertText(), "反馈内容不能为空。");
    driver().pressAlertButton(0);

    driver().typeText(*screen->textContext(), "建议");
    screen->Submitted();
    // The network is checked before the session, so which refusal appears depends on the machine.
    // The rest of the case needs a network and is skipped without one.
    const std::string refusal = Utils::connectedToNetwork() ? "当前手机处于离线状态，无法使用当前的功能。请先登录！"
                                                            : "手机没有网络，请打开网络！";
    EXPECT_EQ(alertText(), refusal);
    driver().pressAlertButton(0);
    // A refused sending keeps the draft.
    EXPECT_EQ(draftOnDisk(), "建议");
    if (!Utils::connectedToNetwork()) GTEST_SKIP() << "no network on this machine";

    HVSettings::getInstance()->updateSysStatusLoginSuccess();
    screen->Submitted();
    const auto thanks = driver().currentAlert();
    ASSERT_TRUE(thanks);
    EXPECT_EQ(thanks->title(), "提示");
    EXPECT_EQ(thanks->message(), "我们已收到您的宝贵意见，\n我们将有针对性的进行用户回访。\n谢谢！");
    // While the thanks are up, the send button is disabled and the keyboard is down, so the same
    // text cannot be sent or changed behind the alert.
    EXPECT_FALSE(screen->navigationItem().rightBarButtonItem()->isEnabled());
    EXPECT_FALSE(screen->textContext()->isFirstResponder());
    EXPECT_EQ(draftOnDisk(), "建议");  // kept until the thanks are closed
    // Closing the thanks clears the draft and leaves the form; the clock moves on so that both
    // have happened.
    driver().pressAlertButton(0);
    advance(1s);
    EXPECT_EQ(draftOnDisk(), "");
    EXPECT_NE(navigation->topViewController(), screen);
}

}  // namespace
}  // namespace quenta
