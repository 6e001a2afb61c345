/*
 * Shows image controls, file chips and the full picture viewer in their loading, failed,
 * transferring and finished looks. imageControls() and fileChips() lay out a fixed set of controls
 * in a plain window and pass each one to a callback that puts it in the wanted state, so a new
 * state needs only a new callback. pictureViewer() instead builds a whole main window and presents
 * the viewer over it.
 */
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/CircularProgressView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// The frames below are laid out by hand for this width of 320; the widest control spans 20 to 300.
constexpr Rect kPhone{{0, 0}, {320, 568}};

std::shared_ptr<UIWindow> whiteWindow() {
    auto window = std::make_shared<UIWindow>(kPhone);
    window->setBackgroundColor(UIColor::white(0.93));
    return window;
}

// A head picture, a message picture and an album thumbnail side by side, in one state.
std::shared_ptr<UIWindow> imageControls(const std::function<void(HVUIImageControl&)>& state) {
    auto window = whiteWindow();
    // Each pair is an image type and its frame. The first three stand in one row that ends at 130,
    // and the large square of type 1 starts below it at 160.
    const std::pair<int, Rect> controls[] = {
        {3, {{20, 40}, {64, 64}}}, {2, {{110, 40}, {120, 90}}}, {6, {{250, 40}, {60, 60}}}, {1, {{20, 160}, {280, 280}}}};
    for (const auto& [type, frame] : controls) {
        auto control = HVUIImageControl::initWithFrameAndImageType(frame, type);
        state(*control);
        window->addSubview(control);
    }
    return window;
}

std::shared_ptr<UIWindow> fileChips(const std::function<void(HVUIFileControl&)>& state) {
    auto window = whiteWindow();
    const std::pair<int, const char*> chips[] = {
        {HVUIFileControl::kActionOpen, "季度报告.pdf"}, {HVUIFileControl::kActionOpen, "会议纪要.docx"},
        {HVUIFileControl::kActionOpen, "照片.jpg"}, {HVUIFileControl::kActionSelect, "预算.xlsx"}};
    double y = 40;
    for (const auto& [action, name] : chips) {
        auto chip = HVUIFileControl::initWithActionFileNameAndSize(action, name, "1.50K");
        // The initialiser has already sized the chip, so only its origin is replaced. With a step
        // of 70 the chips start at 40, 110, 180 and 250.
        chip->setFrame({{20, y}, chip->frame().size});
        state(*chip);
        window->addSubview(chip);
        y += 70;
    }
    return window;
}

// The picture viewer presented over a conversation, its bar shown or hidden by a tap.
std::shared_ptr<UIWindow> pictureViewer(bool barHidden) {
    auto conversation = std::make_shared<UIViewController>();
    conversation->setTitle("Lin");
    auto window = pushedInMainWindow(MainTab::conversations, conversation);
    Bitmap picture(300, 200);
    // Steps by four bytes, one RGBA pixel. The 300 must equal the bitmap's width for the column to
    // be right; red then runs from 80 at the left to 179 at the right, giving a visible gradient.
    for (size_t at = 0; at < picture.rgba.size(); at += 4) {
        const size_t column = at / 4 % 300;
        picture.rgba[at] = static_cast<uint8_t>(80 + column / 3);
        picture.rgba[at + 1] = 140;
        picture.rgba[at + 2] = 90;
        picture.rgba[at + 3] = 255;
    }
    auto viewer = std::make_shared<RQImageScrollViewController>();
    viewer->setImage(UIImage::imageWithBitmap(std::move(picture)));
    conversation->presentViewController(std::make_shared<UINavigationController>(viewer), false);
    // Used to hide the bar in spite of its name, and called only once the viewer has been
    // presented.
    if (barHidden) viewer->showBar();
    // The condition is never true, so the loop runs for the full second and the presentation and
    // bar animations can end before the window is returned.
    RunLoop::main().runUntil([] { return false; }, Clock::current()->now() + std::chrono::seconds(1));
    return window;
}

const GalleryRegistration imageControlRegistration("ImageControl", [] {
    return std::vector<GalleryState>{
        {"picture-viewer", [] { return pictureViewer(false); }},
        {"picture-viewer-bar-hidden", [] { return pictureViewer(true); }},
        {"image-control-loading",
         [] {
             return imageControls([](HVUIImageControl& control) {
                 control.showLoadingView();
                 // A control may have no progress view, hence the check. The value here is a
                 // fraction, while onProgress() below is given figures such as 60.
                 if (control.progressView()) control.progressView()->setProgress(0.35);
             });
         }},
        {"image-control-failed",
         [] {
             return imageControls([](HVUIImageControl& control) {
                 // Controls of type 6 are left as they were made, without the failure picture.
                 if (control.imageType() != 6) control.setImage(UIImage::imageNamed("download_failed.png"));
             });
         }},
        {"image-control-uploading", [] { return imageControls([](HVUIImageControl& control) { control.onProgress(60); }); }},
        {"file-chip-not-on-device", [] { return fileChips([](HVUIFileControl& chip) { chip.setFileState(0); }); }},
        {"file-chip-downloading",
         [] {
             // The chip is put in the downloading state, 2, before it is told its progress; 0 and
             // 1 are the states for a file not on the device and on it.
             return fileChips([](HVUIFileControl& chip) {
                 chip.setFileState(2);
                 chip.onProgress(45);
             });
         }},
        {"file-chip-on-device", [] { return fileChips([](HVUIFileControl& chip) { chip.setFileState(1); }); }},
    };
});

}  // namespace
}  // namespace quenta
