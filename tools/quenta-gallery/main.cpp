// quenta-gallery --out DIR: draws every gallery state at 2x on Qt's offscreen platform and writes
// DIR/<state>.png. Each picture a screen names that the pictures folder lacks is reported once on
// stderr as "missing image: NAME", and each label shown with its text cut (an ellipsis, a clipped
// line, lost lines) as "cut text: STATE: TEXT".
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <CLI/CLI.hpp>

#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/ProgramShutdown.h"
#include "Platform/Graphics/GuiApplication.h"
#include "Platform/Graphics/QtTextMeasurer.h"
#include "Platform/Graphics/ViewRenderer.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"
#include "QuentaVersion.h"
#include "iPhone/UI/Frame/ScreenFaces.h"
#include "tools/quenta-gallery/CutTexts.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace {
// The 4-inch phone the screens are laid out for.
constexpr quenta::Rect kPhoneScreen{{0, 0}, {320, 568}};

// What a state showed over its window, so that the next state starts from a bare screen.
void dismissOverlays() {
    using namespace quenta;
    UIAlertView::dismissAll();
    UIActionSheet::dismissAll();
    UIToastView::dismissAll();
    UIMenuController::sharedMenuController().reset();
}

// Pictures may be asked for on background queues too (the faces are preloaded there).
void reportMissingImage(const std::string& name) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(name).second) std::fprintf(stderr, "missing image: %s\n", name.c_str());
}
}  // namespace

int main(int argc, char** argv) {
    using namespace quenta;
    CLI::App app{"Draws the screen states to PNG files"};
    std::filesystem::path out;
    app.add_option("--out", out, "folder for the PNG files")->required();
    app.set_version_flag("--version", std::string("quenta-gallery ") + kQuentaVersion);
    CLI11_PARSE(app, argc, argv);

    Configuration::set(Configuration::kQtPlatform, "offscreen");
    ensureGuiApplication();
    TextMeasurer::install(std::make_shared<QtTextMeasurer>());
    UIImage::setMissingImageObserver(reportMissingImage);
    ScreenFaces::install();
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "quenta-gallery: cannot make %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    UIScreen::mainScreen().setBounds(kPhoneScreen);
    int failures = 0;
    for (const auto& state : galleryStates()) {
        const auto window = state.build();
        window->makeKeyAndVisible();
        UIWindow::layoutScreenIfNeeded();
        const QImage image = ViewRenderer::renderScreen(kPhoneScreen.size, UIScreen::mainScreen().scale());
        for (const auto& text : cutTexts(*window, kPhoneScreen)) {
            std::fprintf(stderr, "cut text: %s: %s\n", state.name.c_str(), text.c_str());
        }
        window->close();
        dismissOverlays();
        const auto file = out / (state.name + ".png");
        if (image.isNull() || !image.save(QString::fromStdString(file.string()), "PNG")) {
            std::fprintf(stderr, "quenta-gallery: could not write %s\n", file.c_str());
            ++failures;
            continue;
        }
        std::printf("%s\n", file.c_str());
    }
    ProgramShutdown::run();
    return failures == 0 ? 0 : 1;
}
