#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Platform/UIKit/UIImage.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using QuentaGalleryTest = test::ManualClockTest;

TEST_F(QuentaGalleryTest, WritesAScreenSizedPictureForEveryStateWithoutADisplay) {
    const auto out = home() / "gallery";
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(QUENTA_GALLERY_PATH) + " --out '" + out.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        ASSERT_EQ(entry.path().extension(), ".png");
        const auto image = UIImage::imageWithContentsOfFile(entry.path());
        ASSERT_NE(image, nullptr) << entry.path();
        EXPECT_EQ(image->size(), (Size{640, 1136})) << entry.path();
        ++pictures;
    }
    EXPECT_GE(pictures, 2);
}

TEST_F(QuentaGalleryTest, AFolderThatCannotBeMadeFailsTheRun) {
    const std::string command = std::string(QUENTA_GALLERY_PATH) + " --out /proc/no-such-place >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quenta
