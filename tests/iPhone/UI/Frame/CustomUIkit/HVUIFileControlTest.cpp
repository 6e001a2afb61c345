/*
 * Taps file chips in their two roles, opening a document and selecting one, and follows their
 * state, their icon and the screen they push. A chip reaches other screens through the actions its
 * owner sets, so those are installed before a tap is expected to navigate.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Documents/HVUIDocumentSelectController.h"
#include "iPhone/UI/Shared/DocumentScreenActions.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "tests/iPhone/UI/CustomUIkit/HVUIFileControlTest.h"

namespace quenta::test {
namespace {

TEST_F(HVUIFileControlTest, AnOpenChipDownloadsOnTheFirstTapAndOpensTheViewerOnTheNext) {
    storeDocument("plan-id", "plan.pdf", "application/pdf");
    // Action 1 makes an opening chip, and action 0 in the next test a selecting one.
    auto chip = HVUIFileControl::initWithAction(1, document("plan-id", "plan.pdf", "application/pdf"));
    chip->setActions(documentScreenActions(pushingOn(navigation->topViewController())));
    show(chip);
    EXPECT_EQ(chip->frame(), (Rect{{0, 0}, {200, 50}}));
    EXPECT_EQ(chip->fileState(), 0);
    EXPECT_EQ(shownIcon(*chip), "ic_file_download.png");

    // The state goes from 0, not yet downloaded, through 2 while downloading to 1 once the file is
    // there. The icon follows: the PDF icon appears at 1, not during the download.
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

    // The file is now stored, so this tap opens it. The single download asked for at the end shows
    // that it was not fetched again.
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
    // The cast turns the chip into the interface the chooser holds, so both sides compare as the
    // same pointer type.
    ASSERT_EQ(chooser->delegate().get(), static_cast<HVUIDocumentSelectDelegete*>(chip.get()));

    const fs::path cached = documentCacheFile("chosen", "budget.xls", "application/vnd.ms-excel");
    // The file is put in the document cache before the chip takes the document, so the chip stays
    // at state 1 instead of needing a download.
    ASSERT_TRUE(AtomicFile::write(cached, std::string("cells")));
    chooser->delegate()->addFile(document("chosen", "budget.xls", "application/vnd.ms-excel"));
    EXPECT_EQ(chip->resourceId(), "chosen");
    EXPECT_EQ(chip->fileSize(), "1.00K");
    EXPECT_EQ(chip->fileState(), 1);
    EXPECT_EQ(chip->fileType(), 3);
}

}  // namespace
}  // namespace quenta::test
