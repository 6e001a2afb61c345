/*
 * Drives the activity composer in two situations: a creation request that gets no answer while
 * another screen is on top, and a sequence of text, face panel, place picker and background touch
 * that moves the focus and the toolbar. The first depends on advancing the fixture's clock, the
 * second on the order of the steps, since each insertion adds to the text left by the one before.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Documents/HVUIDocumentSelectController.h"
#include "iPhone/UI/Documents/MapViewController.h"
#include "tests/iPhone/UI/Activity/HVUIStartActivityViewControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(HVUIStartActivityViewControllerTest, TheAnswerArrivingUnderAnotherScreenStillEndsTheWaiting) {
    // The service stays silent, so only the request's own time limit can end the waiting.
    service.on(kCreate, service::Script::silent());
    auto screen = openComposer(kNotice, group);
    type(*screen->activityEditText(), "Meeting at ten");
    screen->submitActivity();
    // The request has to be on its way before the other screen covers the composer.
    waitFor([&] { return framesOf(kCreate) == 1; }, "the creation");
    screen->getDocument();
    ASSERT_TRUE(std::dynamic_pointer_cast<HVUIDocumentSelectController>(topController()));
    // Advances at most 6 times 25 s, 150 s in all, and stops as soon as the button is enabled
    // again. Running out of rounds is not reported here but by the check after the loop.
    for (int i = 0; i < 6 && !screen->submitButton()->isEnabled(); ++i) {
        settleBackgroundWork();
        advance(25s);
        RunLoop::main().runPending();
    }
    EXPECT_TRUE(screen->submitButton()->isEnabled());
    EXPECT_TRUE(screen->waitingView()->isHidden());
    EXPECT_EQ(alertText(), "发起失败|网络异常，请稍后再试！");
}

TEST_F(HVUIStartActivityViewControllerTest, FacesAndPlacesGoIntoTheFocusedTextAndThePanelsMoveTheToolbar) {
    auto screen = openComposer(kVote, group);
    addRows(*screen);
    type(*screen->optTextViewList()[1], "Meet ");
    EXPECT_TRUE(UIKeyboard::shared().isVisible());
    const double height = screen->view()->bounds().size.height;
    // The toolbar's frame is in the view's coordinates and the keyboard's is not, so the view's
    // own top is subtracted. With a keyboard starting at 352 and a view starting at 64, the
    // toolbar would end at 288.
    EXPECT_DOUBLE_EQ(screen->toolbar()->frame().maxY(), UIKeyboard::frame().origin.y - screen->view()->convertRectToView(screen->view()->bounds(), nullptr)->origin.y);

    screen->getFace();
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    EXPECT_DOUBLE_EQ(screen->faceView()->frame().origin.y, height - HVUIStartActivityViewController::kFacePanelHeight);
    EXPECT_DOUBLE_EQ(screen->toolbar()->frame().maxY(), screen->faceView()->frame().origin.y);
    // The keyboard is gone by now, yet the face must go into the option edited last.
    screen->insertMsgText("[微笑]");
    screen->refocusTextView();
    EXPECT_EQ(screen->tableView()->textForOptionsAtRow(1), "Meet [微笑]");
    EXPECT_TRUE(screen->optTextViewList()[1]->isResponder());

    screen->getPosition();
    const auto map = std::dynamic_pointer_cast<MapViewController>(topController());
    ASSERT_TRUE(map);
    // The cast to the delegate's type makes both sides pointers to the same base, whose address
    // may differ from that of the whole controller.
    EXPECT_EQ(map->delegate().get(), static_cast<MapViewControllerDelegate*>(screen.get())) << "the place comes back here";
    screen->insertMsgText("{Office|31.230416,121.473701}");
    EXPECT_EQ(screen->tableView()->textForOptionsAtRow(1), "Meet [微笑]{Office|31.230416,121.473701}");
    navigation->popViewControllerAnimated(false);

    // Touching the option table's background leaves editing.
    type(*screen->activityEditText(), "x");
    ASSERT_TRUE(UIKeyboard::shared().isVisible());
    const auto footer = screen->tableView()->tableFooterView();
    // The touch router is given a point in window coordinates, so the footer's centre is converted
    // before it is used.
    const Point on = footer->convertRectToView(footer->bounds(), nullptr)->center();
    TouchRouter::shared().touchDownOn(footer, on);
    TouchRouter::shared().touchUp(on);
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    // With neither keyboard nor face panel shown, the toolbar rests on the bottom edge of the
    // view.
    EXPECT_DOUBLE_EQ(screen->toolbar()->frame().maxY(), height);
}

}  // namespace
}  // namespace quenta::test
