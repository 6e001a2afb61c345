/*
 * Pushes the login-failure help page onto a navigation controller in a key window and checks its
 * title and its one image view. The picture has to fill the page's view when first shown and again
 * after that view gets another size.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Login/HVUILoginFailedController.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// The page the connection banner's owner opens for help, in a key window.
class ConnectionBannerTest : public test::ScreenTest {
protected:
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 480, 568));
};

TEST_F(ConnectionBannerTest, TheHelpPageShowsItsPictureOverTheWholeView) {
    const auto page = std::make_shared<HVUILoginFailedController>();
    auto navigation = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, false);

    EXPECT_EQ(page->title(), "网络异常");
    const auto pictures = test::findViews<UIImageView>(page->view());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->frame(), page->view()->bounds());
    // The new size differs from the first in both width and height, so a picture that kept its old
    // frame fails here. layoutIfNeeded() runs layout that is still pending before the frame is
    // read.
    page->view()->setFrame(makeRect(0, 0, 320, 300));
    page->view()->layoutIfNeeded();
    EXPECT_EQ(pictures[0]->frame(), makeRect(0, 0, 320, 300)) << "it follows the view's size";
}

}  // namespace
}  // namespace quenta
