/*
 * Drives a head-image screen through its action sheet and image picker and checks what reaches
 * updateImage. The fixture makes a RecordingPicker the root of a key window; a test then opens a
 * sheet or calls a delegate method, presses buttons by index and moves the clock so that
 * animations finish. `received` holds what the screen handed on, an empty optional included, while
 * `appeared` holds the pickers the host chooser was given. Button indexes depend on whether a
 * camera is available, so the same index can mean different things in two tests.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Shared/HVImagePickerController.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// A head-image screen that keeps what its hook received.
class RecordingPicker : public HVImagePickerController {
public:
    void updateImage(const std::optional<Bytes>& data) override { received.push_back(data); }
    std::vector<std::optional<Bytes>> received;
};

class HVImagePickerControllerTest : public test::ScreenTest {
protected:
    HVImagePickerControllerTest() {
        // The chooser is called once a picker has appeared, not when it is presented, so the size
        // of `appeared` tells whether an opening animation is over.
        UIImagePickerController::setHostChooser([this](UIImagePickerController& shown) { appeared.push_back(&shown); });
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        loop().runPending();
    }

    std::shared_ptr<UIActionSheet> sheet() const {
        const auto sheets = UIActionSheet::visibleSheets();
        return sheets.empty() ? nullptr : sheets.back();
    }
    // Gives null both when nothing is presented and when the presented controller is of another
    // kind.
    std::shared_ptr<UIImagePickerController> picker() const {
        return std::dynamic_pointer_cast<UIImagePickerController>(screen->presentedViewController());
    }
    // The picture is plain white, so a black pixel in a squared result can come only from the
    // added border.
    static std::shared_ptr<UIImage> picture(int width, int height) {
        GraphicsContext context(Size{double(width), double(height)}, 1);
        context.fillRect(Rect{0, 0, double(width), double(height)}, UIColor::rgba(1, 1, 1));
        return context.makeImage();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<RecordingPicker> screen = std::make_shared<RecordingPicker>();
    std::vector<UIImagePickerController*> appeared;
};

TEST_F(HVImagePickerControllerTest, WithoutACameraTheSheetOffersTheAlbumOnlyAndCancelOpensNothing) {
    screen->showImagePicker();
    ASSERT_TRUE(sheet());
    EXPECT_EQ(sheet()->title(), "头像修改");
    EXPECT_EQ(sheet()->tag(), HVImagePickerController::kSheetTagWithoutCamera);
    EXPECT_EQ(sheet()->buttonTitles(), (std::vector<std::string>{"图片", "取消"}));
    EXPECT_EQ(sheet()->shownInView(), window);

    // Without the camera row, cancel moves up to index 1, the index that opens the camera in the
    // next test.
    driver().pressSheetButton(1);
    loop().runPending();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(screen->received.empty());
}

TEST_F(HVImagePickerControllerTest, TheCameraOpensAtOnceAndTheAlbumWithAnimationUnderThePickerTitle) {
    UIImagePickerController::setSourceTypeAvailable(UIImagePickerController::SourceType::camera, true);
    screen->setPickerTitle("群头像");
    screen->showImagePicker();
    ASSERT_TRUE(sheet());
    EXPECT_EQ(sheet()->tag(), HVImagePickerController::kSheetTagWithCamera);
    EXPECT_EQ(sheet()->buttonTitles(), (std::vector<std::string>{"图片", "拍照", "取消"}));
    driver().pressSheetButton(1);
    ASSERT_TRUE(picker());
    EXPECT_EQ(picker()->sourceType(), UIImagePickerController::SourceType::camera);
    EXPECT_TRUE(picker()->allowsEditing());
    loop().runPending();
    EXPECT_EQ(appeared.size(), 1u);  // no animation to wait for
    picker()->cancel();
    // One second outlasts the dismissal, so the screen is free to present again.
    advance(1s);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(screen->received.empty());

    screen->showImagePicker();
    driver().pressSheetButton(0);
    ASSERT_TRUE(picker());
    EXPECT_EQ(picker()->sourceType(), UIImagePickerController::SourceType::photoLibrary);
    EXPECT_EQ(picker()->title(), "群头像");
    loop().runPending();
    // The album is already presented here, but its appearance waits for the animation: the count
    // stays at the camera's 1 until 350 ms have passed.
    EXPECT_EQ(appeared.size(), 1u);
    advance(std::chrono::milliseconds(350));
    EXPECT_EQ(appeared.size(), 2u);
}

TEST_F(HVImagePickerControllerTest, ASheetOfTheScreenWithAnotherTagOpensNoPicker) {
    std::shared_ptr<UIActionSheetDelegate> delegate(screen, screen.get());
    // The screen is the delegate of this sheet too, so the press at index 0 reaches the handler
    // that opens the album; the tag alone keeps it from doing so.
    auto own = std::make_shared<UIActionSheet>("", delegate, "取消", "退出登录", std::vector<std::string>{});
    own->setTag(101);
    own->showInView(window);
    driver().pressSheetButton(0);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(HVImagePickerControllerTest, APortraitPictureIsSquaredOnBlackAndHandedOnAsPng) {
    screen->showImagePicker();
    driver().pressSheetButton(0);
    advance(1s);
    ASSERT_TRUE(picker());
    picker()->choose(picture(300, 400));
    advance(1s);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    ASSERT_EQ(screen->received.size(), 1u);
    ASSERT_TRUE(screen->received[0]);
    const auto squared = UIImage::imageWithData(*screen->received[0]);
    ASSERT_TRUE(squared);
    ASSERT_EQ(squared->bitmap().width, 400);
    ASSERT_EQ(squared->bitmap().height, 400);
    struct Probe {
        int x, y;
        uint8_t red;
    };
    // The square takes the longer side, 400, and centres the 300 columns, leaving (400 - 300) / 2
    // = 50 black ones on either side. White therefore runs from 50 to 349, and the probes sit on
    // both sides of each edge. The probe at row 3 shows that no border is added above.
    for (const Probe probe : {Probe{10, 200, 0}, Probe{49, 200, 0}, Probe{50, 200, 255}, Probe{349, 200, 255},
                              Probe{350, 200, 0}, Probe{390, 10, 0}, Probe{200, 3, 255}}) {
        const uint8_t* pixel = squared->bitmap().pixel(probe.x, probe.y);
        EXPECT_EQ(pixel[0], probe.red) << probe.x << "," << probe.y;
        EXPECT_EQ(pixel[3], 255) << probe.x << "," << probe.y;
    }

    const auto square = HVImagePickerController::squaredImage(picture(120, 120));
    ASSERT_TRUE(square);
    EXPECT_EQ(square->bitmap().width, 120);
    EXPECT_EQ(square->bitmap().height, 120);
}

TEST_F(HVImagePickerControllerTest, NoEditedPictureHandsOnNothingAndUnloadingForgetsThePicture) {
    // With no edited picture the original is not used in its place: the hook is still called once,
    // with an empty optional.
    auto noEdit = std::make_shared<UIImagePickerController>();
    PickedMedia media{picture(10, 10), nullptr};
    screen->imagePickerControllerDidFinishPickingMedia(*noEdit, media);
    ASSERT_EQ(screen->received.size(), 1u);
    EXPECT_FALSE(screen->received[0]);

    screen->setSelectedImg(picture(20, 20));
    EXPECT_TRUE(screen->getImgData());
    // The screen leaves the window before the memory warning, so the warning finds it off show and
    // the selected picture is dropped.
    window->setRootViewController(nullptr);
    screen->didReceiveMemoryWarning();
    EXPECT_FALSE(screen->getImgData());
}

}  // namespace
}  // namespace quenta
