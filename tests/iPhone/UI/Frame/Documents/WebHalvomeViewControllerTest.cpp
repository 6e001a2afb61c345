/*
 * Runs the document viewer's share menu entry by entry and checks where each leads: saving, a
 * conversation, mail, another program or nowhere. The actions are picked by index from 0 for
 * saving to 4 for cancelling, and the pauses let a screen finish appearing or leaving before it is
 * looked up.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"
#include "tests/iPhone/UI/Documents/WebHalvomeViewControllerTest.h"

namespace quenta::test {
namespace {

TEST_F(ViewerSharingTest, TheOtherActionsShareToAConversationMailAndOpenElsewhere) {
    auto viewer = openPlan();
    share(*viewer, 4);  // 取消
    EXPECT_EQ(topController(), viewer);

    share(*viewer, 1);
    advance(1s);
    const auto chooser = std::dynamic_pointer_cast<HVUIChooseGroupConversationController>(topController());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->resInfo().resID(), "doc-9");
    // The viewer has to be back on top before the next action is shared from it.
    navigation->popViewControllerAnimated(false);
    advance(1s);

    share(*viewer, 2);
    // Checked before mail is enabled, so the composer found further down is sure to come from the
    // second attempt.
    EXPECT_EQ(driver().presented(), nullptr) << "no mail account: nothing happens";
    MailComposeViewController::setCanSendMail(true);
    share(*viewer, 2);
    advance(1s);
    const auto mail = std::dynamic_pointer_cast<MailComposeViewController>(driver().presented());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->messageBody(), "您好，分享一篇文档，希望你喜欢。");
    ASSERT_EQ(mail->attachments().size(), 1u);
    EXPECT_EQ(mail->attachments()[0].fileName, "plan.pdf");
    EXPECT_EQ(mail->attachments()[0].data, (Bytes{1, 2, 3}));
    mail->finish(MailComposeViewController::Result::sent);
    advance(1s);
    EXPECT_EQ(driver().presented(), nullptr);

    share(*viewer, 3);
    ASSERT_FALSE(driver().openedURLs().empty());
    EXPECT_EQ(driver().openedURLs().back(), "file://" + CoreUtils::getDocFileNameWithResInfo(plan).string());
}

TEST_F(ViewerSharingTest, SavingUploadsTheUnstoredFileCreatesTheDocumentAndLeadsToMyDocuments) {
    // The service answers that it does not know the resource, which is what makes the viewer
    // upload the file before creating the document. The single 8103 and 13101 frames below count
    // those two steps.
    service.on(8103, service::Script::answerState(803, "资源不存在"));
    const auto viewer = openPlan();
    share(*viewer, 0);
    EXPECT_FALSE(viewer->progressPanel()->isHidden());
    // Saving runs through the service, so the test waits for the alert that reports the outcome.
    // The progress panel must be gone by then.
    waitFor([&] { return driver().currentAlert() != nullptr; }, "the outcome");
    EXPECT_TRUE(viewer->progressPanel()->isHidden());
    EXPECT_EQ(driver().currentAlert()->message(), "操作成功！");
    EXPECT_EQ(driver().currentAlert()->buttonTitles(), std::vector<std::string>{"知道了"});
    EXPECT_EQ(framesOf(8103), 1u);
    EXPECT_EQ(framesOf(13101), 1u);
    EXPECT_EQ(documents.documentsOf(kMobile).size(), 1u);

    // Leading on to the documents waits for this press. The viewer is popped from its own tab,
    // leaving the root there, and the list opens on the personal centre tab.
    ASSERT_TRUE(driver().pressAlertButton(0));
    advance(1s);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(tabs->selectedIndex(), kPersonalCentreTab);
    const auto list = std::dynamic_pointer_cast<HVUIMyDocumentController>(driver().topViewController(kPersonalCentreTab));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
}

}  // namespace
}  // namespace quenta::test
