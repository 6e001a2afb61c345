/*
 * Checks the preview that sends a picture either reduced or at full size, by pushing it on the
 * navigation stack and working its send button, its bar item and the action sheet that item opens.
 * Every preview gets a generated picture and the fixture's one delegate, whose callback, when set,
 * appends the JPEG bytes to a shared list. That list keeps growing within a test, so assertions
 * pick entries by the order of the sends. Sending closes the preview, so a test that sends twice
 * pushes a new one in between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIScreen.h"
#include "iPhone/UI/Chat/HVImageProcessController.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollView.h"
#include "tests/iPhone/UI/Shared/SharedPartFixture.h"

namespace quenta {
namespace {

// A photograph stand-in of the size with some detail, so that its JPEG is not trivially small.
std::shared_ptr<UIImage> photo(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = bitmap.pixel(x, y);
            // The cast keeps the low eight bits, so the values wrap into a pattern: at x 40, y 10
            // the sum is 280 + 30 = 310, stored as 54.
            pixel[0] = static_cast<uint8_t>(x * 7 + y * 3);
            pixel[1] = static_cast<uint8_t>((x ^ y) * 5);
            pixel[2] = static_cast<uint8_t>(y * 11);
            pixel[3] = 255;
        }
    }
    return UIImage::imageWithBitmap(std::move(bitmap));
}

class HVImageProcessControllerTest : public test::SharedPartFixture {
protected:
    std::shared_ptr<HVImageProcessController> preview(int width, int height, bool listening = true) {
        auto controller = std::make_shared<HVImageProcessController>();
        controller->setImage(photo(width, height));
        // The delegate is shared by the previews of a test, so a callback once set stays for later
        // ones; the silent case needs a test that opened no listening preview before.
        if (listening) {
            delegate->didWithImageResult = [this](const Bytes& jpeg) { results.push_back(jpeg); };
        }
        controller->setDelegate(delegate);
        navigation->pushViewController(controller, false);
        advance(std::chrono::seconds(1));
        return controller;
    }

    // The size of the picture in the bytes, in points of the screen it was drawn for.
    static Size sizeOf(const Bytes& jpeg) {
        // The decoded size counts pixels: at a screen scale of 2, 640 by 960 pixels are 320 by 480
        // points.
        const Size pixels = UIImage::imageWithData(jpeg)->size();
        const double scale = UIScreen::mainScreen().scale();
        return {pixels.width / scale, pixels.height / scale};
    }

    std::shared_ptr<HVImageProcessControllerDelegate> delegate = std::make_shared<HVImageProcessControllerDelegate>();
    std::vector<Bytes> results;
};

TEST_F(HVImageProcessControllerTest, TheReducedPictureIsAtMost320By480AndBothWaysOfSendingItAgree) {
    auto controller = preview(640, 960);
    EXPECT_EQ(controller->title(), "Quenta图片");
    ASSERT_TRUE(driver().tap(*controller->sendButton()));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(sizeOf(results[0]), (Size{320, 480}));
    EXPECT_LE(results[0].size(), 81920u);
    advance(std::chrono::seconds(1));
    EXPECT_NE(topController(), controller) << "the preview closes";

    controller = preview(640, 960);
    controller->moreButton()->sendActionsForControlEvents(UIControl::touchUpInside);  // the bar item
    const auto sheets = UIActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->buttonTitles(), (std::vector<std::string>{"原图发送", "压缩发送", "取消"}));
    ASSERT_TRUE(driver().pressSheetButton(1));
    ASSERT_EQ(results.size(), 2u);
    // Comparing whole byte strings also catches a difference in JPEG quality, which equal sizes
    // would hide.
    EXPECT_EQ(results[1], results[0]);

    controller = preview(200, 300);
    driver().tap(*controller->sendButton());
    // The comparison is in points: at a scale of 2 this JPEG holds 400 by 600 pixels and still
    // counts as 200 by 300.
    EXPECT_EQ(sizeOf(results.back()), (Size{200, 300})) << "never enlarged";
}

TEST_F(HVImageProcessControllerTest, TheFullPictureKeepsItsSizeAndCancellingLeavesThePreviewOpen) {
    const auto controller = preview(640, 960);
    controller->moreButton()->sendActionsForControlEvents(UIControl::touchUpInside);  // the bar item
    ASSERT_TRUE(driver().pressSheetButton(2));  // 取消
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(topController(), controller);

    controller->moreButton()->sendActionsForControlEvents(UIControl::touchUpInside);  // the bar item
    ASSERT_TRUE(driver().pressSheetButton(0));
    ASSERT_EQ(results.size(), 1u);
    // The size is taken without sizeOf, because a full picture must come back with its own 640 by
    // 960 whatever the screen scale is.
    EXPECT_EQ(UIImage::imageWithData(results[0])->size(), (Size{640, 960}));
    EXPECT_EQ(results[0], controller->imgScrollView()->getCurrImage()->jpegData(1.0));
}

TEST_F(HVImageProcessControllerTest, AScreenThatDoesNotListenGetsNothingAndThePreviewStillCloses) {
    // The delegate is still set, only its callback is empty, so sending has to cope with that and
    // go on to close the preview.
    const auto controller = preview(640, 960, false);
    driver().tap(*controller->sendButton());
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(results.empty());
    EXPECT_NE(topController(), controller);
}

}  // namespace
}  // namespace quenta
