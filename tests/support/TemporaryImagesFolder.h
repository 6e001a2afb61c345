#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/UIKit/UIImage.h"
#include "tests/support/TestEnvironment.h"

namespace quenta::test {

// A temporary folder that UIImage::imageNamed reads while it lives, with pictures written into it
// on request; a picture's width tells a test which file a view shows.
class TemporaryImagesFolder {
public:
    TemporaryImagesFolder() : previous_(UIImage::imagesFolder()) { UIImage::setImagesFolder(folder_.path()); }
    ~TemporaryImagesFolder() { UIImage::setImagesFolder(previous_); }
    TemporaryImagesFolder(const TemporaryImagesFolder&) = delete;
    TemporaryImagesFolder& operator=(const TemporaryImagesFolder&) = delete;

    // A transparent PNG `width` pixels wide and one high.
    void addPicture(const std::string& fileName, int width) {
        const Bytes png = UIImage::imageWithBitmap(Bitmap(width, 1))->pngData();
        std::ofstream(folder_.path() / fileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

private:
    TemporaryFolder folder_;
    std::filesystem::path previous_;
};

}  // namespace quenta::test
