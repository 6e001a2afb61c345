#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/PhotoAlbum.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// The side doubles as a label: tests tell pictures apart by their width.
std::shared_ptr<UIImage> redSquare(int side) {
    Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* pixel = bitmap.pixel(x, y);
            pixel[0] = 255;
            pixel[3] = 255;
        }
    return UIImage::imageWithBitmap(std::move(bitmap));
}

class PhoneStandInTest : public test::ScreenTest {
protected:
    // The variable belongs to the whole process, so leaving it set would send another test's
    // pictures to this test's folder.
    ~PhoneStandInTest() override { unsetenv("QUENTA_PHOTO_ALBUM"); }
};

TEST_F(PhoneStandInTest, PickerHandsOverAChosenPictureFileAndRefusesOthers) {
    EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::photoLibrary));
    EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::camera));

    const auto picture = home() / "head.png";
    {
        const Bytes png = redSquare(4)->pngData();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the picker reads it.
        std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        std::ofstream(home() / "notes.txt") << "not a picture";
    }
    const auto picker = std::make_shared<UIImagePickerController>();
    picker->setAllowsEditing(true);
    auto delegate = std::make_shared<UIImagePickerControllerDelegate>();
    std::vector<std::string> heard;
    delegate->didFinishPickingMedia = [&](UIImagePickerController&, const PickedMedia& media) {
        // The text holds the width and whether an edited image came along, which
        // setAllowsEditing(true) above asks for.
        heard.push_back("picked " + std::to_string(static_cast<int>(media.originalImage->size().width)) +
                        (media.editedImage ? " edited" : ""));
    };
    delegate->didCancel = [&](UIImagePickerController&) { heard.push_back("cancelled"); };
    picker->setPickerDelegate(delegate);
    // The host's chooser runs once the picker is on the screen.
    UIImagePickerController::setHostChooser([&](UIImagePickerController& shown) {
        // A refused file leaves the picker open and tells the delegate nothing, so the good file
        // can still be chosen afterwards.
        EXPECT_FALSE(shown.chooseFile(home() / "notes.txt"));
        EXPECT_FALSE(shown.chooseFile(home() / "missing.png"));
        EXPECT_TRUE(shown.chooseFile(picture));
    });

    const auto window = std::make_shared<UIWindow>();
    const auto screen = std::make_shared<UIViewController>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    screen->presentViewController(picker, true);
    advance(std::chrono::seconds(1));
    // A cancel after a pick is still passed on, so the delegate hears both, in that order.
    picker->cancel();
    EXPECT_EQ(heard, (std::vector<std::string>{"picked 4 edited", "cancelled"}));
}

TEST_F(PhoneStandInTest, PhotoAlbumWritesEachPictureToANewFileAndReportsOnTheMainLoop) {
    const auto album = home() / "album";
    setenv("QUENTA_PHOTO_ALBUM", album.c_str(), 1);
    std::vector<std::optional<std::string>> outcomes;
    // An empty optional means success; a failure carries its text.
    const auto record = [&](const std::optional<std::string>& failure) { outcomes.push_back(failure); };
    PhotoAlbum::save(redSquare(2), record);
    PhotoAlbum::save(redSquare(3), record);
    // A missing picture is reported through the callback like any other failure.
    PhotoAlbum::save(nullptr, record);
    EXPECT_TRUE(outcomes.empty()) << "never inside the call";
    loop().runPending();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_FALSE(outcomes[0]);
    EXPECT_FALSE(outcomes[1]);
    EXPECT_TRUE(outcomes[2]);
    // Widths 2 and 3 show that the files are numbered in the order of the calls and that the
    // second did not overwrite the first.
    EXPECT_EQ(UIImage::imageWithContentsOfFile(album / "IMG_1.png")->size().width, 2);
    EXPECT_EQ(UIImage::imageWithContentsOfFile(album / "IMG_2.png")->size().width, 3);

    // No folder can be made below a plain file, so this save must fail.
    std::ofstream(home() / "blocker") << "a file where the folder should be";
    // The new value takes effect at once, so the album path must not be remembered from the
    // earlier saves.
    setenv("QUENTA_PHOTO_ALBUM", (home() / "blocker" / "album").c_str(), 1);
    PhotoAlbum::save(redSquare(2), record);
    loop().runPending();
    EXPECT_TRUE(outcomes.back()) << "a folder that cannot be made is a failure";
}

TEST_F(PhoneStandInTest, ProximityChangesArePostedOnlyWhileMonitoring) {
    auto& device = UIDevice::currentDevice();
    int posts = 0;
    // Only the address matters: it identifies the observer for adding and removing.
    const int observer = 0;
    NotificationCenter::defaultCenter().addObserver(&observer, UIDevice::kProximityStateDidChangeNotification,
                                                    [&](const Notification&) { ++posts; });
    device.setProximityState(true);
    // With monitoring off, the new state is not even stored.
    EXPECT_FALSE(device.proximityState());
    device.setProximityMonitoringEnabled(true);
    device.setProximityState(true);
    device.setProximityState(true);  // no change
    device.setProximityState(false);
    // Done before the observer is removed, so a post caused by switching off would show up in the
    // count.
    device.setProximityMonitoringEnabled(false);
    NotificationCenter::defaultCenter().removeObserver(&observer);
    // One post for the change to true and one for the change back.
    EXPECT_EQ(posts, 2);
}

}  // namespace
}  // namespace quenta
