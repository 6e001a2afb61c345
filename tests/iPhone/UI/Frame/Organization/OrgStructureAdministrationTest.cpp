/*
 * Runs imports of chosen contacts into an organisation branch, from the screen that starts them to
 * the request sent and the return from the chooser. The two tests start from different screens:
 * one picks the branch on a wheel, the other already stands on a branch. Both hand contacts to
 * contacterSelectDone() with the chooser and its request type, and the chooser closes only after
 * the service accepts.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "tests/iPhone/UI/Organization/OrgStructureAdministrationTest.h"

namespace quenta::test {
namespace {

TEST_F(StructureTest, AnImportGoesToTheConfirmedBranchAndAFailureKeepsTheChooser) {
    const auto management = openManagement();
    const auto& picker = management->pickerView();
    management->batchAddMembers();
    EXPECT_EQ(picker->title(), "选择隶属分支");
    picker->picker()->selectRow(2, 0, true);
    // Read before confirming, because the wheel is moved afterwards and would then name another
    // branch.
    const int64_t confirmed = *picker->selectedId();
    confirmPicker(*picker);
    const auto chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(top());
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->hidesBottomBarWhenPushed());
    picker->picker()->selectRow(5, 0, true);  // the wheel left elsewhere since

    const std::vector<std::shared_ptr<HVModelUniversalContacter>> contacts{
            HVModelUniversalContacter::initWithName("甲", "13700000021"), HVModelUniversalContacter::initWithName("乙", "13700000022")};
    // The refusal must show the service's own text and leave the chooser open, so that the same
    // contacts can be sent again.
    service.on(ProtocolBatchCreateOrgMember::kCode, service::Script::answerState(6, "导入失败"));
    management->contacterSelectDone(contacts, *chooser, chooser->requestType());
    waitUntil([&] { return driver.currentAlert() != nullptr; }, "the refusal");
    EXPECT_EQ(alertMessage(), "导入失败");
    EXPECT_EQ(top(), chooser);
    // Closes the refusal, so that no alert is left over the chooser for the second attempt.
    press(0);

    service.on(ProtocolBatchCreateOrgMember::kCode, directoryImport);
    management->contacterSelectDone(contacts, *chooser, chooser->requestType());
    waitUntil([&] { return top() == management; }, "the return from the chooser");
    // The refused attempt was sent as well, so the accepted one is the last entry. Its parent must
    // be the confirmed branch and not row 5, where the wheel stands now.
    const auto body = sent(ProtocolBatchCreateOrgMember::kCode).back();
    EXPECT_EQ(body["parentIdList"], nlohmann::json(Ids{confirmed}));
    ASSERT_EQ(body["orgMemberList"].size(), 2u);
    EXPECT_EQ(body["orgMemberList"][0]["name"], "甲");
    EXPECT_EQ(body["orgMemberList"][1]["mobile"], "13700000022");
}

// The overlay that waited over the chooser for an import comes back to the branch screen: a later
// deletion waits over the screen and the overlay takes the touches meant for its buttons.
TEST_F(StructureTest, AfterAnImportTheDeletionWaitsOverTheBranchScreen) {
    const auto [b, below] = branchWithChild();
    const auto screen = openBranch(b);
    screen->batchAddMembers();
    const auto chooser = std::dynamic_pointer_cast<HVUIContacterChooseViewController>(top());
    ASSERT_TRUE(chooser);
    screen->contacterSelectDone({HVModelUniversalContacter::initWithName("甲", "13700000021")}, *chooser, chooser->requestType());
    waitUntil([&] { return top() == screen; }, "the return from the chooser");
    settle();

    // With no answer to the deletion the wait goes on, which keeps the overlay in place for the
    // checks below.
    service.on(ProtocolDeleteStruct::kCode, service::Script::silent());
    screen->deleteStruct();
    // Answers the question that deleteStruct() raises; the request goes out and the wait begins
    // only after this.
    press(1);
    EXPECT_FALSE(screen->waitingView()->isHidden());
    EXPECT_EQ(screen->waitingView()->superview(), screen->view());
    EXPECT_FALSE(driver.tap(*screen->editButton())) << "the overlay takes the touch";
    EXPECT_FALSE(driver.tap(*screen->deleteButton()));
    EXPECT_EQ(top(), screen);
}

}  // namespace
}  // namespace quenta::test
