/*
 * Drives the full-screen picture viewer through taps, pinches, key commands and its bar buttons,
 * and checks zoom, bar, picture source and saving. Each test presents a viewer over a root
 * controller, then moves the test clock past animations and tap delays before it looks at the
 * result. Pictures come from memory, from files written locally or from the local service of the
 * base fixture. Saves go to an album folder inside the test's home, so their effect can be counted
 * on disk. The last test covers the simpler viewer that is pushed instead of presented.
 */
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIKeyCommand.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "iPhone/UI/CustomUIkit/HVImageShowController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollView.h"
#include "tests/iPhone/UI/CustomUIkit/ImageServiceFixture.h"

namespace quenta::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The viewer presented in its own navigation controller over the window's root, the photo album a
// folder of the test.
class RQImageScrollViewControllerTest : public ImageServiceTest {
protected:
    // The album path is put into the environment before a viewer exists, so a save made by a test
    // lands in the test's own folder. The observer counts the notifications that taps on the
    // picture post, which lets a test tell a single tap from a double one.
    RQImageScrollViewControllerTest() {
        ::setenv("QUENTA_PHOTO_ALBUM", album().c_str(), 1);
        window->setRootViewController(root);
        NotificationCenter::defaultCenter().addObserver(this, kShowNotification, [this](const Notification&) { ++shows; });
    }
    ~RQImageScrollViewControllerTest() override {
        // The observer's block captures this, so it has to be gone before the fixture is.
        NotificationCenter::defaultCenter().removeObserver(this);
        ::unsetenv("QUENTA_PHOTO_ALBUM");
    }
    fs::path album() const { return home() / "album"; }

    // The source callback runs before the viewer goes into a navigation controller, so its picture
    // is chosen before the viewer is presented. Each call replaces navigation, so tests that read
    // the bar get the one of the latest viewer.
    std::shared_ptr<RQImageScrollViewController> present(const std::function<void(RQImageScrollViewController&)>& source) {
        auto viewer = std::make_shared<RQImageScrollViewController>();
        source(*viewer);
        navigation = std::make_shared<UINavigationController>(viewer);
        EXPECT_TRUE(root->presentViewController(navigation, true));
        advance(1s);
        // The condition never holds and the deadline is the present moment, so the loop handles
        // what is already due and returns without waiting. Without this step, work that became due
        // in the second just passed could still be pending when the test looks.
        loop().runUntil([] { return false; }, clock().now());
        return viewer;
    }
    // The wait is a parameter because a single tap acts only after a delay: a test can stop before
    // that point or go past it.
    void tapAndWait(const UIView& view, Duration wait) {
        driver().tap(view);
        advance(wait);
        loop().runUntil([] { return false; }, clock().now());
    }

    std::shared_ptr<UINavigationController> root = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    std::shared_ptr<UINavigationController> navigation;
    int shows = 0;
};

TEST_F(RQImageScrollViewControllerTest, DoubleTapsToggleTheZoomAndPinchesSpringBack) {
    auto viewer = present([&](RQImageScrollViewController& v) { v.setImage(UIImage::imageWithData(picture(64, 64))); });
    const auto& scroll = viewer->scrollView();
    EXPECT_EQ(viewer->title(), "Quenta图片");
    EXPECT_EQ(scroll->frame(), RQImageScrollViewController::kPictureFrame);

    const auto doubleTapAndWait = [&] {
        driver().doubleTap(*scroll);
        advance(1s);
        loop().runUntil([] { return false; }, clock().now());
    };
    doubleTapAndWait();
    EXPECT_EQ(scroll->zoomScale(), 2);
    doubleTapAndWait();
    EXPECT_EQ(scroll->zoomScale(), 1);
    // At 1.5, neither of the two scales a double tap switches between, the next one goes back to 1
    // and not on to 2.
    scroll->setZoomScale(1.5);
    doubleTapAndWait();
    EXPECT_EQ(scroll->zoomScale(), 1);
    EXPECT_EQ(shows, 0);  // double taps never count as single ones
    EXPECT_EQ(navigation->navigationBar()->alpha(), 1);

    // A pinch to half size does not stay below the minimum: the scale is back at 1 afterwards.
    driver().pinch(*scroll, 0.5);
    EXPECT_EQ(scroll->zoomScale(), 1);
}

TEST_F(RQImageScrollViewControllerTest, ASingleTapHidesAndShowsTheBarAfterTheDelay) {
    auto viewer = present([&](RQImageScrollViewController& v) { v.setImage(UIImage::imageWithData(picture(64, 64))); });
    // After 300 ms nothing has happened yet, and 100 ms later the bar is gone, so the delay lies
    // above 300 ms and is at most 400 ms. The wait leaves room for a second tap that would make it
    // a double one.
    tapAndWait(*viewer->scrollView(), 300ms);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(navigation->navigationBar()->alpha(), 1);
    advance(100ms);
    loop().runUntil([] { return false; }, clock().now());
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(viewer->barHidden());
    EXPECT_EQ(navigation->navigationBar()->alpha(), 0);
    // The same delay applies to showing the bar again, so this tap waits the whole 400 ms at once.
    tapAndWait(*viewer->scrollView(), 400ms);
    EXPECT_EQ(navigation->navigationBar()->alpha(), 1);

    viewer->navigationItem().leftBarButtonItem()->tap();
    advance(1s);
    loop().runUntil([] { return false; }, clock().now());
    EXPECT_FALSE(root->presentedViewController());
}

// The viewer over a conversation whose own bar has a 返回: the viewer's bar hides and shows by
// taps on the picture, also where the hidden bar was, and nothing of the conversation's bar takes
// a tap meanwhile; the viewer's 返回 closes it.
TEST_F(RQImageScrollViewControllerTest, WhileTheBarIsHiddenATapWhereItWasShowsItAgainNotTheScreenBelow) {
    int conversationBacks = 0;
    root->topViewController()->navigationItem().setLeftBarButtonItem(
        std::make_shared<UIBarButtonItem>("返回", UIBarButtonItem::Style::bordered, [&] { ++conversationBacks; }));
    auto viewer = present([&](RQImageScrollViewController& v) { v.setImage(UIImage::imageWithData(picture(64, 64))); });
    const auto& bar = navigation->navigationBar();
    // The button's place is taken in window coordinates while the bar still shows, and the same
    // point serves for both taps below.
    const Rect back = *bar->convertRectToView(bar->leftButtonFrame(), nullptr);
    // Touches go to a bare point and not to a named view, so hit testing decides who receives
    // them. That is what this test is about: a tap sent straight to the picture would prove
    // nothing about the hidden bar.
    const auto tapAt = [&](Point at) {
        TouchRouter::shared().touchDown(at);
        TouchRouter::shared().touchUp(at);
        advance(1s);
        loop().runUntil([] { return false; }, clock().now());
    };
    EXPECT_EQ(*viewer->scrollView()->convertPointToView({0, 0}, nullptr), *bar->convertPointToView({0, 0}, nullptr))
        << "the picture lies under the bar";

    // This tap only hides the bar. The assertion after it stops the test if the bar still shows,
    // since the next tap would then press the button instead.
    tapAndWait(*viewer->scrollView(), 1s);
    ASSERT_EQ(bar->alpha(), 0);
    tapAt(back.center());
    EXPECT_EQ(bar->alpha(), 1) << "the tap where the hidden 返回 was reached the picture";
    EXPECT_EQ(root->presentedViewController(), navigation);
    EXPECT_EQ(conversationBacks, 0);

    // The point is the same as before, but the bar is visible now, so the button takes the tap and
    // the viewer closes. The conversation's counter stays at 0 in both cases.
    tapAt(back.center());
    EXPECT_FALSE(root->presentedViewController()) << "the shown 返回 closes the viewer";
    EXPECT_EQ(conversationBacks, 0);
}

// Escape closes the viewer whether its bar shows or not.
TEST_F(RQImageScrollViewControllerTest, EscapeClosesTheViewerWithTheBarShownOrHidden) {
    // Both cases use the same root, so each viewer has to be gone before the next one is
    // presented.
    for (const bool hideBar : {false, true}) {
        SCOPED_TRACE(hideBar ? "bar hidden" : "bar shown");
        auto viewer = present([&](RQImageScrollViewController& v) { v.setImage(UIImage::imageWithData(picture(64, 64))); });
        if (hideBar) tapAndWait(*viewer->scrollView(), 1s);
        EXPECT_EQ(viewer->barHidden(), hideBar);
        // The command is sent to whatever holds the focus, without modifier keys, as a key press
        // would be. It fails here if nothing from the first responder on handles Escape.
        ASSERT_TRUE(UIKeyCommand::perform(UIView::currentFirstResponder(), UIKeyCommand::inputEscape, UIKeyCommand::none));
        advance(1s);
        loop().runUntil([] { return false; }, clock().now());
        ASSERT_FALSE(root->presentedViewController()) << "the next case presents again";
    }
}

TEST_F(RQImageScrollViewControllerTest, AViewLoadedAgainTogglesTheBarOncePerShow) {
    auto viewer = std::make_shared<RQImageScrollViewController>();
    viewer->view();
    // The memory warning makes the viewer give up its view, and the next call to view() loads it a
    // second time. If each load added another observer, the single notification below would toggle
    // the bar twice and leave it shown.
    viewer->didReceiveMemoryWarning();
    viewer->view();
    NotificationCenter::defaultCenter().post(Notification(kShowNotification, {}, {}));
    EXPECT_TRUE(viewer->barHidden());
}

TEST_F(RQImageScrollViewControllerTest, TheLastSourceWinsAndAResourceSetLaterLoadsAtOnce) {
    // Both pictures are written to the local message image files first, so the viewer can show
    // them without the service; the download count of 0 at the end confirms it. The sizes all
    // differ, so the size alone tells which source is shown.
    ASSERT_TRUE(CoreUtils::writeToFileWithMsgImgData(picture(30, 20), "full-id"));
    ASSERT_TRUE(CoreUtils::writeToFileWithMsgImgData(picture(40, 10), "next-id"));
    auto viewer = present([&](RQImageScrollViewController& v) {
        // The 5 by 5 picture is set first and must lose to the resource set after it.
        v.setImage(UIImage::imageWithData(picture(5, 5)));
        v.setImgResourceID("full-id");
    });
    EXPECT_EQ(viewer->scrollView()->getCurrImage()->size(), (Size{30, 20}));
    // The viewer is already on screen here, and the new size is expected without running the loop
    // in between.
    viewer->setImgResourceID("next-id");
    EXPECT_EQ(viewer->scrollView()->getCurrImage()->size(), (Size{40, 10}));
    EXPECT_EQ(downloadsAsked(), 0u);
}

TEST_F(RQImageScrollViewControllerTest, AFailedDownloadIsRetriedByATapOnThePicture) {
    // Nothing is stored under this id yet, so the first download has to fail. The picture is
    // stored only after the failure was seen.
    auto viewer = present([&](RQImageScrollViewController& v) { v.setImgResourceID("later"); });
    const auto& control = viewer->scrollView()->imageControl();
    ASSERT_TRUE(loop().runUntil([&] { return control->loadFailed(); }));
    storePicture("later", 16, 16);
    driver().tap(*control);
    // Both conditions are needed: while the retry is still running the failure flag may already be
    // cleared, and the picture would not be there yet.
    ASSERT_TRUE(loop().runUntil([&] { return !control->loadFailed() && !control->isLoading(); }));
    EXPECT_EQ(viewer->scrollView()->getCurrImage()->size(), (Size{16, 16}));
    EXPECT_FALSE(control->isEnabled());  // taps go to the zoomable view again
}

TEST_F(RQImageScrollViewControllerTest, SavingWritesTheAlbumAndConfirms) {
    auto viewer = present([&](RQImageScrollViewController& v) { v.setImage(UIImage::imageWithData(picture(10, 10))); });
    const auto save = viewer->navigationItem().rightBarButtonItem();
    EXPECT_EQ(save->title(), "保存到相册");
    save->tap();
    // The button is off from the tap until the alert appears, so a second tap cannot start the
    // same save again.
    EXPECT_FALSE(save->isEnabled());
    ASSERT_TRUE(loop().runUntil([&] { return driver().currentAlert() != nullptr; }));
    EXPECT_EQ(driver().currentAlert()->title(), "图片已成功存入本地相册");
    EXPECT_EQ(driver().currentAlert()->buttonTitles(), std::vector<std::string>{"好的"});
    EXPECT_TRUE(save->isEnabled());
    // The album holds exactly one entry, so one tap wrote one file.
    EXPECT_EQ(std::distance(fs::directory_iterator(album()), fs::directory_iterator()), 1);
}

TEST_F(RQImageScrollViewControllerTest, ASaveThatFailedIsNotReportedAsSaved) {
    // The viewer is given a path at which no file exists, so there is no picture to save.
    auto viewer = present([&](RQImageScrollViewController& v) { v.setImgFileName((home() / "missing.png").string()); });
    viewer->saveImage();
    ASSERT_TRUE(loop().runUntil([&] { return driver().currentAlert() != nullptr; }));
    EXPECT_EQ(driver().currentAlert()->title(), "图片保存失败");
    // The folder may be absent or empty; either way no file was left behind.
    EXPECT_FALSE(fs::exists(album()) && !fs::is_empty(album()));
}

TEST_F(RQImageScrollViewControllerTest, ThePlainViewerSavesItsPictureAndGoesBack) {
    auto shown = HVImageShowController::initWithData(picture(12, 12));
    // This viewer is pushed without animation onto the root itself, so no clock step is needed
    // before its view is checked.
    root->pushViewController(shown, false);
    loop().runUntil([] { return false; }, clock().now());
    EXPECT_EQ(shown->title(), "Quenta短彩图片");
    // The 12 point picture is shown in a view as wide as the 320 point window.
    EXPECT_EQ(shown->imageView()->frame().size.width, 320);
    shown->navigationItem().rightBarButtonItem()->tap();
    ASSERT_TRUE(loop().runUntil([&] { return driver().currentAlert() != nullptr; }));
    EXPECT_EQ(driver().currentAlert()->message(), "已保存到相册");
    shown->navigationItem().leftBarButtonItem()->tap();
    // Only the controller the root started with is left, so the viewer was popped.
    EXPECT_EQ(root->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace quenta::test
