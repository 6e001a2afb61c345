#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
#include "iPhone/UI/Documents/HVUIDocumentSelectController.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Shared/DocumentScreenActions.h"
#include "tests/iPhone/UI/CustomUIkit/ImageServiceFixture.h"

namespace quenta::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kIcons = {
    "ic_file.png",          "ic_file_download.png",   "ic_file_doc_blue.png",    "ic_file_doc_black.png",
    "ic_file_pdf_blue.png", "ic_file_music_blue.png", "ic_file_video_black.png", "ic_file_htm_blue.png",
};

HVModelDocument document(const std::string& id, const std::string& name, const std::string& mime) {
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
        if (!icon || icon->isPlaceholder()) return "none";
        return kIcons.at(static_cast<size_t>(icon->size().width) - 1);
    }
    static std::string shownIcon(const HVUIFileControl& chip) { return nameOf(chip.iconView()->image()); }
    void waitWhileDownloading(const HVUIFileControl& chip) {
        ASSERT_TRUE(loop().runUntil([&] { return chip.fileState() != HVUIFileControl::kDownloading; }));
    }
    void tapAndWaitForTheDownload(const HVUIFileControl& chip) {
        driver().tap(chip);
        waitWhileDownloading(chip);
    }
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

TEST_F(HVUIFileControlTest, AnOpenChipDownloadsOnTheFirstTapAndOpensTheViewerOnTheNext) {
    storeDocument("plan-id", "plan.pdf", "application/pdf");
    auto chip = HVUIFileControl::initWithAction(1, document("plan-id", "plan.pdf", "application/pdf"));
    chip->setActions(documentScreenActions(pushingOn(navigation->topViewController())));
    show(chip);
    EXPECT_EQ(chip->frame(), (Rect{{0, 0}, {200, 50}}));
    EXPECT_EQ(chip->fileState(), 0);
    EXPECT_EQ(shownIcon(*chip), "ic_file_download.png");

    driver().tap(*chip);
    EXPECT_EQ(chip->fileState(), 2);
    EXPECT_TRUE(chip->spinner()->isAnimating());
    EXPECT_FALSE(chip->progressBar()->isHidden());
    EXPECT_EQ(shownIcon(*chip), "ic_file.png");
    waitWhileDownloading(*chip);
    EXPECT_EQ(chip->fileState(), 1);
    EXPECT_EQ(shownIcon(*chip), "ic_file_pdf_blue.png");
    EXPECT_FALSE(chip->spinner()->isAnimating());
    EXPECT_TRUE(chip->progressBar()->isHidden());
    EXPECT_GT(chip->progressBar()->progress(), 0);

    driver().tap(*chip);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto viewer = std::dynamic_pointer_cast<WebHalvomeViewController>(navigation->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->caption(), "plan.pdf");
    EXPECT_FALSE(viewer->changeCaption());
    ASSERT_TRUE(viewer->resInfo());
    EXPECT_EQ(viewer->resInfo()->resID(), "plan-id");
    EXPECT_EQ(viewer->resInfo()->resMimeType(), "application/pdf");
    EXPECT_EQ(viewer->resInfo()->resName(), "plan.pdf");
    EXPECT_TRUE(viewer->scalesPageToFit());
    EXPECT_TRUE(viewer->hidesBottomBarWhenPushed());
    EXPECT_EQ(downloadsAsked(), 1u);
}

TEST_F(HVUIFileControlTest, AChipJoinsADownloadOfItsResourceThatAlreadyRuns) {
    storeDocument("shared-doc", "notes.txt", "text/plain");
    ResourceManager::getInstance()->getImgWithResID("shared-doc", "txt");
    auto chip = HVUIFileControl::initWithAction(1, document("shared-doc", "notes.txt", "text/plain"));
    EXPECT_EQ(chip->fileState(), 2);
    waitWhileDownloading(*chip);
    EXPECT_EQ(chip->fileState(), 1);
    settleBackgroundWork();
    EXPECT_EQ(downloadsAsked(), 1u);
}

TEST_F(HVUIFileControlTest, AFailedDownloadShowsTheFileAsMissingAndTheNextTapTriesAgain) {
    auto chip = HVUIFileControl::initWithAction(1, document("absent", "a.doc", ""));
    show(chip);
    tapAndWaitForTheDownload(*chip);
    EXPECT_EQ(chip->fileState(), 0);
    EXPECT_EQ(shownIcon(*chip), "ic_file_download.png");

    storeDocument("absent", "a.doc", "application/msword");
    driver().tap(*chip);
    EXPECT_EQ(chip->fileState(), 2);
    waitWhileDownloading(*chip);
    EXPECT_EQ(chip->fileState(), 1);
    EXPECT_EQ(downloadsAsked(), 2u);
}

TEST_F(HVUIFileControlTest, AFileGoneMissingAfterItsDownloadIsDownloadedAgain) {
    storeDocument("kept", "kept.txt", "text/plain");
    auto chip = HVUIFileControl::initWithAction(1, document("kept", "kept.txt", "text/plain"));
    show(chip);
    tapAndWaitForTheDownload(*chip);
    ASSERT_EQ(chip->fileState(), 1);
    fs::remove(documentCacheFile("kept", "kept.txt", "text/plain"));
    driver().tap(*chip);
    EXPECT_EQ(chip->fileState(), 0);
    driver().tap(*chip);
    EXPECT_EQ(chip->fileState(), 2);
    waitWhileDownloading(*chip);
    EXPECT_EQ(chip->fileState(), 1);
    EXPECT_EQ(downloadsAsked(), 2u);
}

TEST_F(HVUIFileControlTest, ADocumentWhoseExtensionNamesAPictureCopyIsStillStoredAsADocument) {
    storeDocument("numbered", "data.1", "");
    auto chip = HVUIFileControl::initWithAction(1, document("numbered", "data.1", ""));
    show(chip);
    tapAndWaitForTheDownload(*chip);
    EXPECT_EQ(chip->fileState(), 1);
    EXPECT_FALSE(CoreUtils::fileIsExist(CoreUtils::getNormalImgWithResID("numbered")));
}

TEST_F(HVUIFileControlTest, NamesAndMimeTypesChooseTheIcon) {
    struct Case {
        int action;
        std::string name, mime;
        int type;
        std::string icon;
    };
    const Case cases[] = {
        {1, "Report.DOCX", "", 2, "ic_file_doc_blue.png"},
        {1, "Report.DOCX", "application/pdf", 4, "ic_file_pdf_blue.png"},
        {0, "Report.docx ", "", 2, "ic_file_doc_black.png"},
        {1, "photo.JPG", "", 7, "ic_file.png"},
        {1, "voice", "audio/amr", 8, "ic_file_music_blue.png"},
        {0, "clip.bin", "video/mp4", 9, "ic_file_video_black.png"},
        {1, "http://host//page.html", "", 1, "ic_file_htm_blue.png"},
        {1, "archive.zip", "", 0, "ic_file.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.mime);
        auto chip = HVUIFileControl::initWithAction(c.action, document("", c.name, c.mime));
        EXPECT_EQ(chip->fileType(), c.type);
        EXPECT_EQ(nameOf(chip->iconExist()), c.icon);
    }
    auto cut = HVUIFileControl::initWithActionFileNameAndSize(0, "http://host//page.html", "2K");
    EXPECT_EQ(cut->description(), "page.html");
    EXPECT_EQ(cut->nameLabel()->text(), "page.html");
    EXPECT_EQ(cut->attachmentName(), "http://host//page.html,2K");

    // A picture file: the plain icon while present or downloading, the download icon when missing.
    auto picture = HVUIFileControl::initWithAction(1, document("p", "p.png", ""));
    for (const auto& [state, icon] : std::map<int, std::string>{{0, "ic_file_download.png"}, {1, "ic_file.png"},
                                                                 {2, "ic_file.png"}}) {
        picture->setFileState(state);
        EXPECT_EQ(shownIcon(*picture), icon) << state;
    }
}

TEST_F(HVUIFileControlTest, ASelectChipOpensTheChooserAndTakesTheChosenDocument) {
    auto chip = HVUIFileControl::initWithActionFileNameAndSize(0, "", "");
    show(chip);
    EXPECT_EQ(chip->frame().size, (Size{150, 50}));
    EXPECT_EQ(chip->fileState(), 1);
    // Without its owner's actions the chip opens nothing.
    driver().tap(*chip);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    chip->setActions(documentScreenActions(pushingOn(navigation->topViewController())));
    driver().tap(*chip);
    auto chooser = std::dynamic_pointer_cast<HVUIDocumentSelectController>(navigation->topViewController());
    ASSERT_TRUE(chooser);
    ASSERT_EQ(chooser->delegate().get(), static_cast<HVUIDocumentSelectDelegete*>(chip.get()));

    const fs::path cached = documentCacheFile("chosen", "budget.xls", "application/vnd.ms-excel");
    ASSERT_TRUE(AtomicFile::write(cached, std::string("cells")));
    chooser->delegate()->addFile(document("chosen", "budget.xls", "application/vnd.ms-excel"));
    EXPECT_EQ(chip->resourceId(), "chosen");
    EXPECT_EQ(chip->fileSize(), "1.00K");
    EXPECT_EQ(chip->fileState(), 1);
    EXPECT_EQ(chip->fileType(), 3);
}

TEST_F(HVUIFileControlTest, UploadProgressShowsOnTheBarAndALongPressAimsTheEditMenu) {
    auto chip = HVUIFileControl::initWithAction(1, document("going-up", "up.txt", "text/plain"));
    show(chip);
    HVResourceInfo info;
    info.setResID("going-up");
    ResourceManager::getInstance()->uploadImgWithData(Bytes(600 * 1024, 1), info);
    ASSERT_TRUE(loop().runUntil([&] { return chip->progressBar()->progress() > 0; }));
    EXPECT_FALSE(chip->progressBar()->isHidden());

    auto press = std::make_shared<UILongPressGestureRecognizer>();
    press->addTarget(chip.get(), [&chip](UIGestureRecognizer& recognizer) { chip->showMenu(recognizer); });
    chip->addGestureRecognizer(press);
    driver().longPress(*chip);
    EXPECT_EQ(UIMenuController::sharedMenuController().targetView(), chip);
    EXPECT_EQ(UIMenuController::sharedMenuController().targetRect(), (Rect{{100, -5}, {0, 0}}));
}

TEST_F(HVUIFileControlTest, TheFileTableIsNeverShorterThanItself) {
    auto table = std::make_shared<HVUIFileTableView>(Rect{{0, 0}, {320, 400}});
    table->setContentSize({320, 100});
    EXPECT_EQ(table->contentSize(), (Size{320, 400}));
    table->setContentSize({320, 600});
    EXPECT_EQ(table->contentSize(), (Size{320, 600}));
}

}  // namespace
}  // namespace quenta::test
