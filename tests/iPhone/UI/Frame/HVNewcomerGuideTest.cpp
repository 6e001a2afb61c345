/*
 * Checks the paged introduction of a first launch: its layout, how scrolling moves the page
 * indicator, which tap ends it, which window follows and which picture files each screen size
 * takes. Tests of the running app launch the delegate and take the guide out of the start window's
 * navigation controller, while the picture test builds the guide directly. The pictures folder and
 * the screen bounds are shared by the whole process, so they must be set before the views that
 * read them are built.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Frame/HVNewcomerGuide.h"
#include "iPhone/UI/Frame/PZAppStart.h"
#include "iPhone/UI/Login/HVGetCheckCode.h"
#include "tests/iPhone/UI/Frame/FrameFixture.h"

namespace quenta {
namespace {

class HVNewcomerGuideTest : public test::FrameFixture {
protected:
    // The pictures folder is static state of UIImage. It is saved here and put back in the
    // destructor, so a test that points it at home() does not change what later tests load.
    HVNewcomerGuideTest() { savedImages_ = UIImage::imagesFolder(); }
    ~HVNewcomerGuideTest() override { UIImage::setImagesFolder(savedImages_); }

    // The guide as the first window of a launch.
    std::shared_ptr<HVNewcomerGuide> launchIntoGuide() {
        // No seen-guide setting is stored before this, so the delegate picks the guide whether or
        // not a sign-in is stored.
        launch();
        const auto navigation = std::dynamic_pointer_cast<UINavigationController>(delegate->appStartController());
        auto guide = std::dynamic_pointer_cast<HVNewcomerGuide>(navigation->viewControllers().front());
        // Asking for the view makes the controller build it; the scroll view, pages and button are
        // read by the tests straight afterwards.
        guide->view();
        return guide;
    }

    // Pictures whose widths tell which file was read: "<name>" is `width` points wide.
    void providePictures(const std::vector<std::pair<std::string, int>>& pictures) {
        UIImage::setImagesFolder(home());
        for (const auto& [name, width] : pictures) {
            const Bytes png = UIImage::imageWithBitmap(Bitmap(width, 4))->pngData();
            std::ofstream(home() / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }

    static std::vector<std::shared_ptr<UIImageView>> pages(const HVNewcomerGuide& guide) {
        std::vector<std::shared_ptr<UIImageView>> found;
        // Keeps the order of the subviews, which callers rely on when they take front() as the
        // first page and back() as the last. Subviews of other kinds are skipped.
        for (const auto& view : guide.myScrollView()->subviews()) {
            if (auto page = std::dynamic_pointer_cast<UIImageView>(view)) found.push_back(page);
        }
        return found;
    }

private:
    std::filesystem::path savedImages_;
};

TEST_F(HVNewcomerGuideTest, FivePagesSideBySideBehindAHiddenStatusBar) {
    const auto guide = launchIntoGuide();
    EXPECT_EQ(guide->title(), "新手导航");
    EXPECT_TRUE(UIApplication::sharedApplication().isStatusBarHidden());
    EXPECT_TRUE(guide->navigationController()->isNavigationBarHidden());
    const auto shown = pages(*guide);
    ASSERT_EQ(shown.size(), 5u);
    for (size_t index = 0; index < shown.size(); ++index) {
        EXPECT_EQ(shown[index]->frame().origin, (Point{320.0 * static_cast<double>(index), 0}));
    }
    // Five pages of 320 points give 1600. A content height of 1 is less than the frame's, so there
    // is nothing to scroll vertically.
    EXPECT_EQ(guide->myScrollView()->contentSize(), (Size{1600, 1}));
    EXPECT_TRUE(guide->myScrollView()->isPagingEnabled());
    EXPECT_EQ(guide->myPageControl()->numberOfPages(), 5);
    // The page control belongs to no view, yet its count and current page are still kept up to
    // date.
    EXPECT_EQ(guide->myPageControl()->superview(), nullptr);
    // No black strip over the guide.
    for (const auto& view : delegate->window->subviews()) EXPECT_NE(view->frame(), (Rect{{0, -100}, {320, 120}}));
}

TEST_F(HVNewcomerGuideTest, HalfAPageOrMoreTurnsThePage) {
    const auto guide = launchIntoGuide();
    struct Case {
        double offset;
        int page;
    };
    // The page is the offset divided by 320, rounded to the nearest with halves going up: 159
    // gives 0.497 and page 0, 160 gives 0.5 and page 1, 1100 gives 3.44 and page 3. The final 0
    // checks the way back.
    for (const Case& c : {Case{0, 0}, Case{159, 0}, Case{160, 1}, Case{479, 1}, Case{480, 2}, Case{1280, 4},
                          Case{1100, 3}, Case{0, 0}}) {
        guide->myScrollView()->setContentOffset({c.offset, 0});
        EXPECT_EQ(guide->myPageControl()->currentPage(), c.page) << "offset " << c.offset;
    }
}

TEST_F(HVNewcomerGuideTest, OnlyTheButtonOfTheLastPageEndsTheGuide) {
    const auto guide = launchIntoGuide();
    guide->myScrollView()->setContentOffset({1280, 0});
    const auto lastPage = pages(*guide).back();
    const double height = guide->myScrollView()->frame().size.height;
    // Vertical measures scale from a layout 480 points high: a height of 568 would give y 449.7
    // and height 35.5. The horizontal ones are fixed, with (320 - 130) / 2 = 95 centring the
    // button.
    EXPECT_EQ(guide->enterButton()->frame(), (Rect{{95, height * 380 / 480}, {130, height * 30 / 480}}));
    EXPECT_TRUE(driver().tap(*lastPage));
    EXPECT_EQ(std::dynamic_pointer_cast<UINavigationController>(delegate->appStartController())->topViewController(), guide);

    EXPECT_TRUE(driver().tap(*guide->enterButton()));
    EXPECT_FALSE(UIApplication::sharedApplication().isStatusBarHidden());
    EXPECT_EQ(delegate->window->layer().transitions, (std::vector<LayerTransition>{{"pageCurl", "fromRight", 0.75}}));
    const auto navigation = std::dynamic_pointer_cast<UINavigationController>(delegate->appStartController());
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(std::dynamic_pointer_cast<HVGetCheckCode>(navigation->viewControllers().front()));
}

TEST_F(HVNewcomerGuideTest, EndingTheGuideWithAStoredSignInShowsTheMainWindow) {
    storeSignIn();
    const auto guide = launchIntoGuide();
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    guide->showMainWindow();
    EXPECT_EQ(delegate->appStartController(), nullptr);
    EXPECT_EQ(delegate->window->rootViewController(), delegate->appTabController());
}

TEST_F(HVNewcomerGuideTest, TheTallScreenTakesTheTallPictures) {
    providePictures({{"greenhand_1.png", 11}, {"greenhand_1-568h.png", 12}, {"Default.png", 21}, {"Default-568h.png", 22}});
    struct Case {
        Size screen;
        double guideWidth;
        double splashWidth;
    };
    for (const Case& c : {Case{UIScreen::kTallScreenSize, 12, 22}, Case{UIScreen::kSmallScreenSize, 11, 21}}) {
        // Set before the guide and the splash are made, because each picks its file while being
        // built.
        UIScreen::mainScreen().setBounds({{0, 0}, c.screen});
        const auto guide = std::make_shared<HVNewcomerGuide>();
        guide->view();
        EXPECT_EQ(pages(*guide).front()->image()->size().width, c.guideWidth);
        PZAppStart::show();
        const auto image = std::dynamic_pointer_cast<UIImageView>(
            PZAppStart::splashWindow()->viewWithTag(PZAppStart::kLaunchImageTag));
        EXPECT_EQ(image->frame().size.width, c.splashWidth);
        PZAppStart::clear();
    }
}

}  // namespace
}  // namespace quenta
