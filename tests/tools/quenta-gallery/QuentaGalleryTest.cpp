#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/Host/HostWindow.h"
#include "Platform/Host/ViewTreeInput.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "iPhone/UI/Base/Palette.h"
#include "tests/support/QtScreenTest.h"
#include "tests/support/SignedInStore.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

// One run of the gallery for the whole program: its pictures and what it wrote on stderr.
class GalleryRun {
public:
    static const GalleryRun& get() {
        static const GalleryRun run;
        return run;
    }
    std::filesystem::path out() const { return folder_.path() / "gallery"; }
    int status = -1;
    std::string errors;

private:
    GalleryRun() {
        const auto errorsFile = folder_.path() / "stderr.txt";
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(QUENTA_GALLERY_PATH) + " --out '" +
                                    out().string() + "' >/dev/null 2>'" + errorsFile.string() + "'";
        status = std::system(command.c_str());
        std::ifstream file(errorsFile);
        errors.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    test::TemporaryFolder folder_;
};

using QuentaGalleryTest = test::ManualClockTest;

TEST_F(QuentaGalleryTest, WritesAScreenSizedPictureForEveryStateWithoutADisplay) {
    const GalleryRun& run = GalleryRun::get();
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.errors;

    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(run.out())) {
        ASSERT_EQ(entry.path().extension(), ".png");
        const auto image = UIImage::imageWithContentsOfFile(entry.path());
        ASSERT_NE(image, nullptr) << entry.path();
        EXPECT_EQ(image->size(), (Size{640, 1136})) << entry.path();
        ++pictures;
    }
    EXPECT_GE(pictures, 2);
}

TEST_F(QuentaGalleryTest, EveryPictureTheStatesNameIsFound) {
    const GalleryRun& run = GalleryRun::get();
    EXPECT_EQ(run.errors.find("missing image:"), std::string::npos) << run.errors;
}

// Labels a person sees cut (an ellipsis, a clipped line, lost lines), as the gallery reports them:
// only the ones the screens mean to cut, names and previews on one line that end in an ellipsis.
TEST_F(QuentaGalleryTest, NoLabelIsCutButTheOnesTheScreensMeanToCut) {
    const std::set<std::string> intended = {
        // Previews, titles and names on one line that end in an ellipsis.
        "activity-board: 下周一上午十点全员会议，请准时参加。",
        "chat-bubble-link-three: 季度发布会回顾：新一代协作平台上线",
        "conversations-list: 王小明 已将您加入群组“产品研发部”。",
        "conversations-search: 王小明 已将您加入群组“产品研发部”。",
        "conversations-single-chat: 13900000002",
        "conversations-single-chat-peer-menu: 13900000002",
        "group-chat-day: http://quenta.example.c",
        "group-chat-manager-menu: http://quenta.example.c",
        "group-management-choosing: 技术支持",
        // The number the member card's call and message buttons carry as their title, under their
        // pictures.
        "group-member-detail: 13900000101",
        // A date of another year in the document row's 65-point date label.
        "group-documents: 2025年12月15日",
    };
    std::istringstream lines(GalleryRun::get().errors);
    std::string unexpected;
    for (std::string line; std::getline(lines, line);) {
        constexpr std::string_view kReport = "cut text: ";
        if (line.starts_with(kReport) && !intended.contains(line.substr(kReport.size()))) unexpected += line + "\n";
    }
    EXPECT_EQ(unexpected, "");
}

TEST_F(QuentaGalleryTest, AFolderThatCannotBeMadeFailsTheRun) {
    const std::string command = std::string(QUENTA_GALLERY_PATH) + " --out /proc/no-such-place >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

// The program's window drawing the application's own main window, against the gallery's picture
// of the same screen.
class GalleryAgainstWindowTest : public test::QtScreenTest {
protected:
    // The window's pixels once it has painted.
    static QImage painted(HostWindow& window) {
        window.show();
        window.requestUpdate();
        QCoreApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(GalleryAgainstWindowTest, TheNavigationBarOfTheMoreTabIsDrawnAlike) {
    const GalleryRun& run = GalleryRun::get();
    const QImage gallery = QImage(QString::fromStdString((run.out() / "more-tab.png").string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(gallery.isNull());

    const test::SignedInStore store;
    auto delegate = std::make_shared<HalvoAppDelegate_iPhone>();
    HVDatabaseManager::getInstance();  // opened at sign-in, before the main window
    delegate->showMainWindow();
    delegate->appTabController()->setSelectedIndex(3);
    ViewTreeInput input;
    HostWindow window(input, [] {});
    window.resize(640, 1136);  // 2 pixels a point, as the gallery draws
    const QImage shown = painted(window);
    ASSERT_EQ(shown.size(), gallery.size());

    // The bar below the status bar, in pixels.
    const int top = static_cast<int>(Palette::kStatusBarHeight * 2);
    const int bottom = static_cast<int>((Palette::kStatusBarHeight + Palette::kNavigationBarHeight) * 2);
    int differing = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < gallery.width(); ++x) differing += gallery.pixel(x, y) != shown.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    // And it is the application's bar, not a placeholder: its colour fills the bar's left end.
    EXPECT_TRUE(near(shown, 4, top + 4, QColor::fromRgbF(Palette::kNavigationBar.red, Palette::kNavigationBar.green,
                                                         Palette::kNavigationBar.blue)));
    delegate->window->close();
}

}  // namespace
}  // namespace quenta
