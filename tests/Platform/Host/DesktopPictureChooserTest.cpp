// The picture picker answered from the desk: the file dialog it asks, and what the picker's
// delegate hears from the dialog's answer. The dialog is replaced at its seam.
#include "Platform/Host/DesktopPictureChooser.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;

// Keeps what it was asked, and the answer for the test to give.
class ScriptedFileDialog final : public FileDialog {
public:
    // Only the latest answer is kept: opening again replaces the one before, while the requests
    // pile up for the test to count.
    void open(const Request& request, Answer answer) override {
        requests.push_back(request);
        pending = std::move(answer);
    }
    // Gives the test's choice to whoever opened the dialog; nullopt stands for a cancelled one.
    // Each answer can be given once.
    void answer(const std::optional<std::filesystem::path>& chosen) {
        // The answer is taken out before it is called, because the call may open the dialog again
        // and store a new one. Clearing pending afterwards would wipe that new answer.
        const Answer taken = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(taken) << "no dialog open";
        taken(chosen);
    }

    std::vector<Request> requests;
    Answer pending;
};

class DesktopPictureChooserTest : public ScreenTest {
protected:
    // The members below are initialised before this body runs, so the album path and the dialog
    // already exist here. The album variable is set and the folder made before any picker is
    // presented.
    DesktopPictureChooserTest() {
        setenv("QUENTA_PHOTO_ALBUM", album.c_str(), 1);
        std::filesystem::create_directories(album);
        DesktopPictureChooser::install(dialog);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        delegate->didFinishPickingMedia = [this](UIImagePickerController& picker, const PickedMedia& media) {
            // The note carries the picture's width, so a test can tell which file arrived: one 24
            // wide gives "picked 24", with " as edited" added when the edited image is the
            // original itself.
            heard.push_back("picked " + std::to_string(static_cast<int>(media.originalImage->size().width)) +
                            (media.editedImage == media.originalImage ? " as edited" : ""));
            picker.dismissViewControllerAnimated(true);
        };
        delegate->didCancel = [this](UIImagePickerController& picker) {
            heard.push_back("cancelled");
            picker.dismissViewControllerAnimated(true);
        };
    }
    // The variable belongs to the whole process and would otherwise still name this test's folder
    // in later tests.
    ~DesktopPictureChooserTest() override { unsetenv("QUENTA_PHOTO_ALBUM"); }

    // Presents a picker with editing allowed and lets one second pass for the animated
    // presentation, so the tests look at the dialog's requests only after it.
    std::shared_ptr<UIImagePickerController> present(UIImagePickerController::SourceType source, bool films) {
        auto picker = std::make_shared<UIImagePickerController>();
        picker->setSourceType(source);
        picker->setOffersMovies(films);
        picker->setAllowsEditing(true);
        picker->setTitle("头像修改");
        picker->setPickerDelegate(delegate);
        screen->presentViewController(picker, true);
        advance(1s);
        return picker;
    }
    std::filesystem::path writePicture(const std::string& name, int width) {
        // At scale 1 a point is a pixel, so the width asked for is the width of the stored PNG and
        // the one the delegate reports.
        GraphicsContext context(Size{double(width), 10}, 1);
        context.fillRect(Rect{0, 0, double(width), 10}, UIColor::rgba(1, 0, 0));
        const Bytes png = context.makeImage()->pngData();
        const auto path = album / name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        return path;
    }

    std::filesystem::path album = home() / "相册";
    std::shared_ptr<ScriptedFileDialog> dialog = std::make_shared<ScriptedFileDialog>();
    std::shared_ptr<UIImagePickerControllerDelegate> delegate = std::make_shared<UIImagePickerControllerDelegate>();
    std::vector<std::string> heard;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIViewController> screen = std::make_shared<UIViewController>();
};

TEST_F(DesktopPictureChooserTest, TheAlbumDialogsPictureReachesTheDelegateAndAFileThatIsNoPictureIsAskedAgain) {
    const auto picture = writePicture("山.png", 24);
    std::ofstream(album / "notes.txt") << "not a picture";
    const auto picker = present(UIImagePickerController::SourceType::photoLibrary, false);
    ASSERT_EQ(dialog->requests.size(), 1u);
    // This refers into the vector of requests, which grows when the dialog is asked again. It must
    // not be used after the first answer below.
    const FileDialog::Request& asked = dialog->requests[0];
    EXPECT_EQ(asked.title, "头像修改");
    EXPECT_EQ(asked.folder, album);
    EXPECT_EQ(asked.filterName, "图片");
    EXPECT_EQ(asked.extensions, (std::vector<std::string>{"png", "jpg", "jpeg", "gif"}));

    // The text file is refused without ending the picker: a second request appears, the same
    // picker stays presented and the delegate hears nothing.
    dialog->answer(album / "notes.txt");
    EXPECT_EQ(dialog->requests.size(), 2u) << "asked again";
    EXPECT_EQ(screen->presentedViewController(), picker);
    EXPECT_TRUE(heard.empty());

    // This answers the second request, since the first answer was used up by the text file.
    dialog->answer(picture);
    advance(1s);
    EXPECT_EQ(heard, std::vector<std::string>{"picked 24 as edited"});
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_FALSE(picker->view()->superview()) << "the picker's page is gone from the window";
}

TEST_F(DesktopPictureChooserTest, ACancelledDialogCancelsThePickerAndALateAnswerIsDropped) {
    std::filesystem::remove_all(album);  // no album yet: the dialog still opens on it
    // With films offered, the filter's name changes and video extensions join the list; the test
    // checks the last of them.
    present(UIImagePickerController::SourceType::photoLibrary, true);
    EXPECT_TRUE(std::filesystem::is_directory(album));
    ASSERT_EQ(dialog->requests.size(), 1u);
    EXPECT_EQ(dialog->requests[0].filterName, "图片和视频");
    EXPECT_EQ(dialog->requests[0].extensions.back(), "webm");
    dialog->answer(std::nullopt);
    advance(1s);
    EXPECT_EQ(heard, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    // The person left by the picker's own way back while the dialog was open.
    const auto picker = present(UIImagePickerController::SourceType::savedPhotosAlbum, false);
    ASSERT_EQ(dialog->requests.size(), 2u);
    // Cancelling the picker itself tells the delegate at once, but the scripted dialog still holds
    // its unanswered callback.
    picker->cancel();
    advance(1s);
    // The late answer is a real picture, so it can't be dropped for being unreadable. Were it
    // accepted, the delegate would hear "picked 8" as a third entry. The folder exists again
    // because the first picker made it.
    dialog->answer(writePicture("晚.png", 8));
    advance(1s);
    EXPECT_EQ(heard, (std::vector<std::string>{"cancelled", "cancelled"}));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(DesktopPictureChooserTest, ACameraPickerAsksNoDialogAndKeepsItsWayBack) {
    // The camera has no file to choose, so the picker stays up with its own back button as the way
    // out.
    const auto picker = present(UIImagePickerController::SourceType::camera, false);
    EXPECT_TRUE(dialog->requests.empty());
    EXPECT_EQ(screen->presentedViewController(), picker);
    EXPECT_EQ(picker->navigationBar()->topItem()->leftBarButtonItem()->title(), "返回");
}

}  // namespace
}  // namespace quenta::test
