/*
 * Lets a case ask which icon a chip shows, by giving each icon file a width of its own and reading
 * that width back as a name. The constructor writes these files, points UIImage at their folder
 * and makes a tab bar controller with one navigation controller the window's root. The helpers put
 * documents into the service's store, tap chips and run the loop until a download has ended. The
 * images folder is static state of UIImage, so the destructor puts the earlier one back.
 */
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIProgressView.h"
#include "Platform/UIKit/UITabBarController.h"
#include "iPhone/UI/CustomUIkit/HVUIFileTableView.h"
#include "tests/iPhone/UI/CustomUIkit/ImageServiceFixture.h"

// The fixture of the HVUIFileControl cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/CustomUIkit that open other areas' screens. Main thread only.
namespace quenta::test {

namespace fs = std::filesystem;

// The position is the key: the icon at index 1, ic_file_download.png, is written 2 wide, and
// nameOf turns width 2 back into index 1. An icon that a case expects by name has to be listed
// here.
const std::vector<std::string> kIcons = {
    "ic_file.png",          "ic_file_download.png",   "ic_file_doc_blue.png",    "ic_file_doc_black.png",
    "ic_file_pdf_blue.png", "ic_file_music_blue.png", "ic_file_video_black.png", "ic_file_htm_blue.png",
};

inline HVModelDocument document(const std::string& id, const std::string& name, const std::string& mime) {
    HVModelDocument document;
    document.resourceId = id;
    document.documentName = name;
    document.showSize = "1.00K";
    document.mimeType = mime;
    return document;
}

// The chips inside the current tab of a tab bar controller, with icons told apart by their widths.
class HVUIFileControlTest : public ImageServiceTest {
protected:
    // The earlier folder is saved in the initializer list, before the body replaces it.
    HVUIFileControlTest() : previousImages_(UIImage::imagesFolder()) {
        const fs::path folder = home() / "icons";
        fs::create_directories(folder);
        for (size_t i = 0; i < kIcons.size(); ++i) {
            EXPECT_TRUE(AtomicFile::write(folder / kIcons[i], picture(static_cast<int>(i) + 1, 1)));
        }
        UIImage::setImagesFolder(folder);
        tabs->setViewControllers({navigation});
        window->setRootViewController(tabs);
    }
    ~HVUIFileControlTest() override { UIImage::setImagesFolder(previousImages_); }

    static std::string nameOf(const std::shared_ptr<UIImage>& icon) {
        // A null or placeholder image becomes "none", so a case fails on a readable name. A width
        // beyond the list makes at() throw instead of reading past the end.
        if (!icon || icon->isPlaceholder()) return "none";
        return kIcons.at(static_cast<size_t>(icon->size().width) - 1);
    }
    static std::string shownIcon(const HVUIFileControl& chip) { return nameOf(chip.iconView()->image()); }
    void waitWhileDownloading(const HVUIFileControl& chip) {
        // A failed ASSERT_TRUE leaves only this helper, so the calling case goes on to its own
        // checks.
        ASSERT_TRUE(loop().runUntil([&] { return chip.fileState() != HVUIFileControl::kDownloading; }));
    }
    void tapAndWaitForTheDownload(const HVUIFileControl& chip) {
        driver().tap(chip);
        waitWhileDownloading(chip);
    }
    // Takes the same three values as document(), so the path is the one where the chip's file is
    // kept.
    static fs::path documentCacheFile(const std::string& id, const std::string& name, const std::string& mime) {
        HVResourceInfo info;
        info.setResID(id);
        info.setResName(name);
        info.setResMimeType(mime);
        return CoreUtils::getDocFileNameWithResInfo(info);
    }
    void storeDocument(const std::string& id, const std::string& name, const std::string& mime) {
        resources.store().put(id, {std::make_shared<const Bytes>(Bytes(3000, 'd')), mime, name});
    }

    std::shared_ptr<UINavigationController> navigation =
        std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    std::shared_ptr<UITabBarController> tabs = std::make_shared<UITabBarController>();

private:
    fs::path previousImages_;
};

}  // namespace quenta::test
