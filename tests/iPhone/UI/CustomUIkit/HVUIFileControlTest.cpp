/*
 * Follows a document chip between its states: 0 missing, 2 downloading, 1 present. A typical case
 * stores a document at the fixture's service, builds a chip with the same id, name and MIME type,
 * taps it and runs the loop until the state leaves 2. downloadsAsked() then tells a joined
 * download from a repeated one. Further cases cover the choice of icon, upload progress, the edit
 * menu and the file table's height.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/CustomUIkit/HVUIFileControlTest.h"

namespace quenta::test {
namespace {

TEST_F(HVUIFileControlTest, AChipJoinsADownloadOfItsResourceThatAlreadyRuns) {
    storeDocument("shared-doc", "notes.txt", "text/plain");
    ResourceManager::getInstance()->getImgWithResID("shared-doc", "txt");
    // Nothing taps this chip: it starts in state 2 because a download of the same resource id is
    // already running.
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

    // The first download failed because nothing was stored under this id. Storing it now lets the
    // same chip succeed, and the final count of 2 is one request for each tap.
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
    // Removes the file without telling the chip. The next tap finds the loss and only falls back
    // to state 0; it takes a second tap to start the download.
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
    // A MIME type outranks the extension: Report.DOCX with application/pdf gives type 4, not 2.
    // Capitals and a trailing space in the name do not matter, and where an icon has colours,
    // action 1 takes the blue one and 0 the black one.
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
    // The part after the last slash is shown, while attachmentName keeps the full name and adds
    // the size after a comma.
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

TEST_F(HVUIFileControlTest, UploadProgressShowsOnTheBarAndALongPressAimsTheEditMenu) {
    auto chip = HVUIFileControl::initWithAction(1, document("going-up", "up.txt", "text/plain"));
    show(chip);
    HVResourceInfo info;
    info.setResID("going-up");
    // The chip is not handed to the upload; the shared resource id is what links its bar to the
    // progress.
    ResourceManager::getInstance()->uploadImgWithData(Bytes(600 * 1024, 1), info);
    ASSERT_TRUE(loop().runUntil([&] { return chip->progressBar()->progress() > 0; }));
    EXPECT_FALSE(chip->progressBar()->isHidden());

    auto press = std::make_shared<UILongPressGestureRecognizer>();
    // Captures the local pointer by reference, since a copy stored in the chip's own recognizer
    // could keep the chip alive through itself.
    press->addTarget(chip.get(), [&chip](UIGestureRecognizer& recognizer) { chip->showMenu(recognizer); });
    chip->addGestureRecognizer(press);
    driver().longPress(*chip);
    EXPECT_EQ(UIMenuController::sharedMenuController().targetView(), chip);
    EXPECT_EQ(UIMenuController::sharedMenuController().targetRect(), (Rect{{100, -5}, {0, 0}}));
}

TEST_F(HVUIFileControlTest, TheFileTableIsNeverShorterThanItself) {
    auto table = std::make_shared<HVUIFileTableView>(Rect{{0, 0}, {320, 400}});
    // A height of 100 is raised to the frame's 400, while 600 is larger and stays.
    table->setContentSize({320, 100});
    EXPECT_EQ(table->contentSize(), (Size{320, 400}));
    table->setContentSize({320, 600});
    EXPECT_EQ(table->contentSize(), (Size{320, 600}));
}

}  // namespace
}  // namespace quenta::test
