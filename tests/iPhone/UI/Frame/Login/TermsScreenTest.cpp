/*
 * Checks the user agreement screen: its box switches the confirm button, confirming leads to the
 * phone-number screen, and its links open web pages on the configured host. The fixture starts the
 * app delegate on this screen, and the tests then read the top of the navigation stack to see
 * where a tap has led.
 */
#include <gtest/gtest.h>

#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIButton.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "iPhone/UI/Login/HVUserAgreement.h"
#include "tests/support/ScreenTest.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"

namespace quenta {
namespace {

class TermsScreenTest : public test::ScreenTest {
protected:
    TermsScreenTest() {
        // The application object is shared between tests, so the delegate set here is taken back
        // in the destructor.
        UIApplication::sharedApplication().setDelegate(app);
        app->showUserAgreementWidow();
        advance(std::chrono::milliseconds(400));
        // The cast gives null if a different screen is on top, which is why the tests assert on
        // terms before using it.
        terms = std::dynamic_pointer_cast<HVUserAgreement>(stack()->topViewController());
    }
    ~TermsScreenTest() override { UIApplication::sharedApplication().setDelegate(nullptr); }
    std::shared_ptr<UINavigationController> stack() const {
        return std::dynamic_pointer_cast<UINavigationController>(app->window->rootViewController());
    }

    std::shared_ptr<HalvoAppDelegate_iPhone> app = std::make_shared<HalvoAppDelegate_iPhone>();
    std::shared_ptr<HVUserAgreement> terms;
};

TEST_F(TermsScreenTest, TheBoxEnablesConfirmWhichLeadsToThePhoneNumberScreen) {
    ASSERT_TRUE(terms);
    EXPECT_TRUE(terms->box()->isSelected());
    EXPECT_TRUE(terms->btnAgree()->isEnabled());
    // The box starts selected, so the first tap clears it and the second restores it, with the
    // button following both times.
    driver().tap(*terms->box());
    EXPECT_FALSE(terms->btnAgree()->isEnabled());
    EXPECT_FALSE(driver().tap(*terms->btnAgree())) << "a disabled button takes no touch";
    driver().tap(*terms->box());
    EXPECT_TRUE(terms->btnAgree()->isEnabled());
    driver().tap(*terms->btnAgree());
    EXPECT_TRUE(std::dynamic_pointer_cast<HVGetCheckCode>(stack()->topViewController()));
}

TEST_F(TermsScreenTest, TheLinksOpenTheServicesPagesInTheWebViewer) {
    ASSERT_TRUE(terms);
    const std::string host = HVSettings::webHost();
    const struct {
        std::shared_ptr<UIButton> link;
        std::string caption, url;
    } cases[] = {
        {terms->btnService(), "服务条款", "http://" + host + "/page/about/contract.jsp"},
        {terms->btnPrivate(), "隐私政策", "http://" + host + "/page/about/privacy.jsp"},
    };
    for (const auto& c : cases) {
        driver().tap(*c.link);
        const auto page = std::dynamic_pointer_cast<WebHalvomeViewController>(stack()->topViewController());
        ASSERT_TRUE(page) << c.caption;
        EXPECT_EQ(page->url(), c.url);
        EXPECT_EQ(page->title(), c.caption);
        // Returns to the agreement screen, where the next link is; the time that follows lets the
        // change settle before the next tap.
        stack()->popViewControllerAnimated(false);
        advance(std::chrono::milliseconds(400));
    }
    terms->websitePressed();
    const auto site = std::dynamic_pointer_cast<WebHalvomeViewController>(stack()->topViewController());
    ASSERT_TRUE(site);
    // The site itself is opened with https, while the two pages above use http.
    EXPECT_EQ(site->url(), "https://" + host);
}

}  // namespace
}  // namespace quenta
