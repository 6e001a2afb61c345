/*
 * Exercises adding, editing and deleting members and branches through their screens, and the gate
 * before the guarded rows of the base information. Most tests take a branch and one from its
 * subtree from branchWithChild(), act on the screen that opens, and wait for the alert or the
 * return that marks the answer. They then compare the recorded bodies and the navigation stack,
 * because a change has to reach the service once and leave the user on the right screen. Input
 * that a form refuses itself raises its alert at once, without a wait.
 */
#include <gtest/gtest.h>

#include "tests/iPhone/UI/Organization/OrgStructureAdministrationTest.h"

namespace quenta::test {
namespace {

// Adds nothing to the fixture; it gives the test below a suite name apart from StructureTest.
class BaseInformationTest : public OrgAdministrationFixture {};
constexpr uint32_t kSaveMember = ProtocolCreateOrModifyOrgMember::kCode;

// Saves a member twice over, from two different stacks. With the administration below the branch
// screen, the form returns to the administration and passes over the branch screen; without it,
// the form goes back one screen.
TEST_F(StructureTest, AMemberAddedFromABranchGoesThereAndTheFormReturnsToTheAdministration) {
    const auto [b, below] = branchWithChild();
    openManagement();
    openBranch(b)->addMember();
    settle();
    auto form = memberForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->navigationItem().title(), "添加成员");
    EXPECT_EQ(form->parentNameLabel()->text(), branch(b)->name.value_or(""));
    form->textFieldName()->setText("新成员");
    form->textFieldMobile()->setText("13700000001");
    // Saves twice before the loop turns: the second call must do nothing while the first request
    // is out.
    form->saveToServer();
    form->saveToServer();
    EXPECT_TRUE(form->isRequesting());
    waitUntil([&] { return driver.currentAlert() != nullptr; }, "the answer");
    EXPECT_EQ(alertMessage(), "添加成功");
    ASSERT_EQ(sent(kSaveMember).size(), 1u) << "one member for one double tap";
    EXPECT_EQ(sent(kSaveMember)[0]["parentIdList"], nlohmann::json(Ids{b}));
    // Adding sends action 0, editing an existing member sends 1.
    EXPECT_EQ(sent(kSaveMember)[0]["action"], 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<HVUIOrgManagementController>(top()));
    press(0);

    // Takes the administration off the stack, which is the difference the second half depends on.
    navigation->popToRootViewControllerAnimated(false);
    const auto screen = openBranch(below);
    screen->addMember();
    settle();
    form = memberForm();
    form->textFieldName()->setText("另一个");
    form->textFieldMobile()->setText("13700000002");
    form->saveToServer();
    waitUntil([&] { return driver.currentAlert() != nullptr; }, "the answer");
    EXPECT_EQ(top(), screen) << "without the administration, one screen back";
}

// An edit must not lose what the form does not show as changed: both parent branches and the
// organisation stay. It must also send emptied values, so a cleared mail goes out as "" and a
// number of 0 as 0, not left out as if unset.
TEST_F(StructureTest, EditingAMemberKeepsBothBranchesAndSendsClearedFields) {
    const auto [b, below] = branchWithChild();
    auto request = std::make_shared<HVOrganizationRequest>();
    auto heard = std::make_shared<RecordingOrgDelegate>();
    request->setDelegate(heard);
    auto member = std::make_shared<HVModelOrganizationMember>();
    member->setName("两处");
    member->setMobile("13700000009");
    member->setEmail("a@b.c");
    // Made by a direct request because the member needs two parents, and the form opened from a
    // branch sends just that one.
    request->CreateOrModifyOrgMember(0, member, HVOrganizationRequest::Ids{b, below});
    waitFor([&] { return heard->outcomes() > 0; }, "the member");
    // Lets the work that follows the answer end before the member is looked up by its id in the
    // local data.
    settleBackgroundWork();
    const int64_t id = heard->responses.at(0)["orgMember"]["id"].get<int64_t>();

    auto form = std::make_shared<HVUIModifyOrgMemberController>(HVOrganizaionManager::getInstance()->getOrganizationMemberByID(id));
    push(form);
    EXPECT_EQ(form->navigationItem().title(), "编辑成员");
    form->textFieldEmail()->setText("");
    form->textFieldSeq()->setText("0");
    form->saveToServer();
    waitUntil([&] { return driver.currentAlert() != nullptr; }, "the answer");
    EXPECT_EQ(alertMessage(), "操作成功");
    const auto body = sent(kSaveMember).back();
    EXPECT_EQ(body["action"], 1);
    Ids parents = body["parentIdList"].get<Ids>();
    // The order of the parents does not matter, so both sides are put in ascending order: ids 12
    // and 5 compare as 5, 12 either way.
    std::sort(parents.begin(), parents.end());
    EXPECT_EQ(parents, (Ids{std::min(b, below), std::max(b, below)}));
    EXPECT_EQ(body["orgMember"]["email"], "");
    EXPECT_EQ(body["orgMember"]["seq"], 0);
    EXPECT_EQ(body["orgMember"]["orgId"], kOrg) << "opened without a branch, the member keeps its organisation";
}

// The limit works while typing: 1, 10, 100 and 1000 are accepted, and the last 0 is refused
// because it would make 10000. The required fields are checked one after the other, the name
// before the mobile number.
TEST_F(StructureTest, NumbersOfTenThousandCannotBeTypedAndTheNameAndMobileAreRequired) {
    auto form = std::make_shared<HVUIModifyOrgMemberController>();
    form->setOrgStruct(branch(rootId()));
    push(form);
    driver.typeText(*form->textFieldSeq(), "10000");
    EXPECT_EQ(form->textFieldSeq()->text(), "1000");
    form->saveToServer();
    EXPECT_EQ(alertMessage(), "请填写姓名！");
    press(0);
    form->textFieldName()->setText("名");
    form->saveToServer();
    EXPECT_EQ(alertMessage(), "请填写手机号！");
    EXPECT_TRUE(sent(kSaveMember).empty());

    auto branchForm = std::make_shared<HVUIOrgStructEditDetailController>();
    branchForm->setOrgStruct(branch(rootId()));
    branchForm->setAction(HVUIOrgStructEditDetailController::kAdd);
    push(branchForm);
    driver.typeText(*branchForm->structSeqField(), "10000");
    EXPECT_EQ(branchForm->structSeqField()->text(), "1000");
}

// A branch moved below itself or below one of its own descendants would cut a loop out of the
// tree, so neither may be offered as parent. The root stays on offer and is the parent selected at
// the start.
TEST_F(StructureTest, TheParentPickerOfAnEditedBranchLeavesOutTheBranchAndItsSubtree) {
    const auto [b, below] = branchWithChild();
    auto form = std::make_shared<HVUIOrgStructEditDetailController>();
    form->setOrgStruct(branch(b));
    form->setAction(HVUIOrgStructEditDetailController::kEdit);
    push(form);
    const auto& offered = form->pickerView()->branchIds();
    EXPECT_EQ(std::count(offered.begin(), offered.end(), b), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), below), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), rootId()), 1);
    EXPECT_EQ(form->selectParent()->structID, rootId());
}

TEST_F(StructureTest, ASubBranchKeepsTheBranchItCameFromAsParentAndIsSentOnce) {
    const auto [b, below] = branchWithChild();
    const auto screen = openBranch(b);
    screen->addSubStruct();
    settle();
    const auto form = std::dynamic_pointer_cast<HVUIOrgStructEditDetailController>(top());
    ASSERT_TRUE(form);
    form->chooseParent();
    EXPECT_TRUE(form->pickerView()->isShown());
    // Confirms without turning the wheel, so the picker must have opened on the branch the form
    // came from. Had it opened on the first row, the parent would change unnoticed.
    confirmPicker(*form->pickerView());
    EXPECT_FALSE(form->pickerView()->isShown());
    EXPECT_EQ(form->selectParent()->structID, b);

    form->saveChange();
    EXPECT_EQ(alertMessage(), "请填写名称！");
    press(0);
    form->structNameField()->setText("新分支");
    // The first call sends the request and the second must find it open; one body is expected
    // below.
    form->saveChange();
    form->saveChange();
    waitUntil([&] { return top() == screen; }, "the return to the branch screen");
    ASSERT_EQ(sent(ProtocolCreateOrgStruct::kCode).size(), 1u);
    EXPECT_EQ(sent(ProtocolCreateOrgStruct::kCode)[0]["parentId"], b);
}

TEST_F(StructureTest, TheRootBranchScreenOffersNoEditOrDeleteAndADeletedBranchReturnsBelowOnce) {
    const auto rootScreen = openBranch(rootId());
    EXPECT_FALSE(rootScreen->editButton()->isEnabled());
    EXPECT_FALSE(rootScreen->deleteButton()->isEnabled());
    navigation->popToRootViewControllerAnimated(false);

    const auto [b, below] = branchWithChild();
    const auto management = openManagement();
    const auto screen = openBranch(b);
    screen->deleteStruct();
    ASSERT_TRUE(driver.currentAlert());
    // The title is built while the branch still exists, since its name can no longer be looked up
    // after the deletion.
    EXPECT_EQ(driver.currentAlert()->title(), "确定删除分支\"" + branch(b)->name.value_or("") + "\"？该分支下成员将转移到组织分支下。");
    // Button 1 confirms here, unlike the question about dismissing the organisation, where 0 is
    // the yes.
    press(1);
    // Waits for the return and for the local data to lose the branch, as the two need not happen
    // in the same turn of the loop.
    waitUntil([&] { return top() == management && !HVOrganizaionManager::getInstance()->getOrganizationStructByID(b); },
              "the deletion");
    settle();
    // The stack was root, administration, branch. One return leaves 2 screens; a second return,
    // set off by the reload, would leave 1.
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the reload that also finds the branch gone returns nowhere further";
}

// The picker makes its bar and wheel while it is itself being made: a touch must still find them.
TEST_F(StructureTest, TheSlidUpPickerTakesTouches) {
    const auto management = openManagement();
    management->editStruct();
    // Lets the sliding in end, so the taps go to the places where the bar and the wheel come to
    // rest.
    settle();
    const auto& picker = management->pickerView();
    EXPECT_TRUE(driver.tap(*picker->bar()));
    EXPECT_TRUE(driver.tap(*picker->picker()));
}

TEST_F(StructureTest, ThePickerRemembersTheConfirmedBranchAndTheRootIsNeitherEditedNorDeleted) {
    const auto management = openManagement();
    const auto& picker = management->pickerView();
    management->editStruct();
    EXPECT_TRUE(picker->isShown());
    EXPECT_EQ(picker->title(), "选择分支");
    // Row 3 is turned to but then cancelled. It must leave no trace: no parent is selected, and
    // the next opening starts at row 0.
    picker->picker()->selectRow(3, 0, true);
    picker->cancel();
    settle();
    EXPECT_FALSE(management->selectedParentId());

    management->editStruct();
    EXPECT_EQ(picker->picker()->selectedRowInComponent(0), 0) << "nothing confirmed yet: the first row";
    confirmPicker(*picker);
    EXPECT_EQ(alertMessage(), "请到组织设置中修改");
    press(0);
    management->deleteStruct();
    // The root was confirmed for the edit, which was refused. The choice is remembered all the
    // same, and the picker for deleting opens on it.
    EXPECT_EQ(picker->selectedId(), rootId()) << "opens on the branch confirmed last";
    confirmPicker(*picker);
    EXPECT_EQ(alertMessage(), "请在设置中删除组织。");
    press(0);
    EXPECT_TRUE(sent(ProtocolDeleteStruct::kCode).empty());
}

TEST(OrgBaseInformation, TheHomepageOpensWithASchemeAndShortOnesShowTheHint) {
    const struct {
        std::optional<std::string> homepage;
        std::optional<std::string> url;
    } cases[] = {{"example.com", "http://example.com"},
                 {"https://example.com/a", "https://example.com/a"},
                 {"http://x.cn", "http://x.cn"},
                 {"ab", std::nullopt},
                 {"", std::nullopt},
                 {std::nullopt, std::nullopt}};
    for (const auto& entry : cases) EXPECT_EQ(HVUIOrgBaseInfoController::homepageURL(entry.homepage), entry.url);
}

TEST_F(BaseInformationTest, GuardedRowsGoThroughTheGateAndAGoneOrganisationClosesTheScreen) {
    auto base = std::make_shared<HVUIOrgBaseInfoController>();
    base->setOrg(organisation());
    push(base);
    // Selects the row twice before the loop turns; the gate must send one permission request for
    // both.
    driver.selectRow(*base->tableView(), {HVUIOrgBaseInfoController::kSettingsRow, 0});
    driver.selectRow(*base->tableView(), {HVUIOrgBaseInfoController::kSettingsRow, 0});
    // Either outcome ends the wait: the check has been answered, or another screen already covers
    // this one.
    waitUntil([&] { return !base->verifyManager()->requesting() || top() != base; }, "the check");
    EXPECT_EQ(sent(ProtocolVerifyMyOrgPermission::kCode).size(), 1u);
    EXPECT_EQ(sent(ProtocolVerifyMyOrgPermission::kCode)[0]["permissionCode"], HVUIOrgVerifyManager::kSetting);
    // Removes whatever the check put above the base information, so the second half starts from
    // that screen again.
    navigation->popToViewController(*base, false);
    settle();

    administer();
    driver.selectRow(*base->tableView(), {HVUIOrgBaseInfoController::kStructureRow, 0});
    waitUntil([&] { return std::dynamic_pointer_cast<HVUIOrgManagementController>(top()) != nullptr; }, "the administration");
    navigation->popViewControllerAnimated(false);
    settle();

    // Deletes the row directly in the local data while the screen is open. Pushing and popping an
    // empty screen makes the base information appear again, and on that occasion it finds its
    // organisation gone and closes, which leaves root on top.
    OrganisationFile::execute("delete from organization where org_id = " + std::to_string(kOrg));
    push(std::make_shared<UIViewController>());
    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(top(), root);
}

}  // namespace
}  // namespace quenta::test
