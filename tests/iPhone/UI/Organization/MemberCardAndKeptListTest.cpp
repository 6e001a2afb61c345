/*
 * Checks the member card, the form behind its edit button and the list of kept members. A card is
 * pushed with a member and an editable flag, and its fields, buttons and forwarded text are read
 * back. Keeping a member changes the card and the list at once while the store writes later, so
 * marksWritten comes before a test reads the stored result. Kept copies have a table of their own
 * and outlast the directory entry they were made from. Two tests compare drawn buttons with their
 * pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/MessageComposeViewController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITableViewDataSource.h"
#include "iPhone/UI/Organization/HVUIModifyOrgMemberController.h"
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgMemberKeepedViewController.h"
#include "tests/Core/Business/OrganisationFile.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/iPhone/UI/Organization/OrganizationScreenFixture.h"
#include "tests/support/DrawnCorners.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;

class MemberCardTest : public OrganizationScreenFixture {
protected:
    // Both settings are shared by the whole process. Resetting them in the destructor puts them
    // back even when a test stops early at a failed ASSERT.
    ~MemberCardTest() override {
        MessageComposeViewController::setCanSendText(false);
        UIApplication::sharedApplication().setURLOpener(nullptr);
    }

    // The member and the flag are set before the push, so the card has them when its view appears.
    // The layout afterwards gives the table its cells for the tests to search.
    std::shared_ptr<HVUIOrgMemberDetailInfoController> openCard(const std::shared_ptr<HVModelOrganizationMember>& member,
                                                                bool editable = false) {
        auto card = std::make_shared<HVUIOrgMemberDetailInfoController>();
        card->setMember(member);
        card->setIsEditable(editable);
        navigation->pushViewController(card, false);
        card->tableView()->layoutIfNeeded();
        return card;
    }
    static std::shared_ptr<HVModelOrganizationMember> member(int64_t id) {
        return HVOrganizationBuzManager::getOrganizationMemberByID(id);
    }
    // Gives the title of the right bar item, or an empty string when the card has none, so both
    // can be compared in one line.
    static std::string rightItem(HVUIOrgMemberDetailInfoController& card) {
        const auto& item = card.navigationItem().rightBarButtonItem();
        return item ? item->title() : "";
    }
    std::shared_ptr<HVUIOrgMemberKeepedViewController> openKeptList() {
        auto list = std::make_shared<HVUIOrgMemberKeepedViewController>();
        navigation->pushViewController(list, false);
        return list;
    }
};

TEST_F(MemberCardTest, FieldsShowTheDepartmentWithoutTheTopBranch) {
    const auto manager = openCard(member(kManagerMember));
    ASSERT_EQ(manager->fields().size(), 5u);
    EXPECT_EQ(manager->fields()[0].name, "部门");
    EXPECT_EQ(manager->fields()[0].value, "Sales-East");
    EXPECT_EQ(manager->fields()[1].value, "Manager");
    EXPECT_EQ(manager->fields()[2].value, "13900000101");
    EXPECT_EQ(manager->navigationItem().title(), "Quenta名片");
    // The boss sits in the top branch itself, so leaving that branch out makes the department
    // empty.
    EXPECT_EQ(openCard(member(kBossMember))->fields()[0].value, "");
}

TEST_F(MemberCardTest, OnlyAMobileNumberGetsTheCallAndMessageButtons) {
    // The whole text has to be eleven digits beginning with 1, with +86 allowed in front. A
    // trailing space, a number two digits short after +86 and a leading 2 each cost the row both
    // of its buttons.
    const struct {
        const char* mobile;
        size_t buttons;
    } cases[] = {{"13900000101", 2}, {"+8613900000101", 2}, {"13900000101 ", 0}, {"+86139000001", 0}, {"23900000101", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile);
        auto shown = member(kManagerMember);
        shown->setMobile(std::string(c.mobile));
        const auto card = openCard(shown);
        // Section 1 lists the fields in order, so row 2 is the mobile number, the same as
        // fields()[2].
        const auto row = card->tableView()->cellForRowAtIndexPath({1, 2});
        ASSERT_TRUE(row);
        EXPECT_EQ(findViews<UIButton>(row).size(), c.buttons);
    }
}

// A mobile of megabytes stays whole on the card, whose actions use it, but its label gets only its
// first 1,024 bytes: laid out whole it would hold the window for seconds.
TEST_F(MemberCardTest, AMobileOfMegabytesHandsItsLabelOnlyItsFirstKilobyte) {
    const std::string mobile(6 * 1024 * 1024, '1');
    // The member is copied so that the huge number is set on an object of the test's own.
    auto shown = std::make_shared<HVModelOrganizationMember>(*member(kManagerMember));
    shown->setMobile(mobile);
    const auto card = openCard(shown);
    EXPECT_EQ(card->fields().at(2).value, mobile);
    // The cell is asked straight from the data source, which builds it for inspection whether or
    // not the table has the row on screen.
    const auto row = card->tableView()->dataSource()->cellForRowAtIndexPath(*card->tableView(), {1, 2});
    const auto texts = labelTexts(row);
    for (const auto& text : texts) EXPECT_LE(text.size(), 1024u);
    // The size limit alone would also pass with an empty label, so the exact first 1,024 bytes
    // have to be found as well.
    EXPECT_NE(std::find(texts.begin(), texts.end(), mobile.substr(0, 1024)), texts.end());
}

TEST_F(MemberCardTest, TelephoneAndMailButtonsAreOffWithoutAValueAndTheForwardedCardSkipsEmptyLines) {
    const auto card = openCard(member(kManagerMember));
    // Rows 3 and 4 are the telephone and the mail. This member has neither, yet each row keeps its
    // one button, switched off.
    for (int row : {3, 4}) {
        const auto buttons = findViews<UIButton>(card->tableView()->cellForRowAtIndexPath({1, row}));
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_FALSE(buttons[0]->isEnabled());
    }
    // The forwarded text carries the full path with Org in front, unlike the department field on
    // the card. The missing telephone and mail leave no blank lines.
    EXPECT_EQ(card->transmitText(), "王经理\nManager\nOrg-Sales-East\n13900000101");
    auto plain = member(kManagerMember);
    plain->setPosition(std::nullopt);
    EXPECT_EQ(openCard(plain)->transmitText(), "王经理\nOrg-Sales-East\n13900000101");
}

TEST_F(MemberCardTest, AnUnregisteredMemberIsInvitedEvenOnAnEditableCard) {
    // Registration decides before the editable flag does: an unregistered member gets the
    // invitation, a registered one gets the edit item on an editable card and no item otherwise.
    EXPECT_EQ(rightItem(*openCard(member(kManagerMember), true)), "邀请安装");
    auto registered = member(kManagerMember);
    registered->setRegistered(1);
    const auto editable = openCard(registered, true);
    EXPECT_EQ(rightItem(*editable), "编辑");
    editable->navigationItem().rightBarButtonItem()->tap();
    advance(1s);
    const auto form = std::dynamic_pointer_cast<HVUIModifyOrgMemberController>(navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->member()->mobile(), "13900000101");
    EXPECT_EQ(rightItem(*openCard(registered, false)), "");
}

TEST_F(MemberCardTest, TextMessagesNeedTheDeviceToSendThem) {
    const auto card = openCard(member(kManagerMember));
    // The device cannot send texts until the test allows it below, so the first attempt ends in an
    // alert and not in a composer.
    card->sendSMS("13900000101");
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), "设备没有短信功能");
    // The alert is closed first, so that the composer is the next thing presented.
    driver().pressAlertButton(0);

    MessageComposeViewController::setCanSendText(true);
    card->transmit();
    const auto composer = std::dynamic_pointer_cast<MessageComposeViewController>(driver().presented());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->body(), card->transmitText());
    // A forwarded card names no recipient; only its text is filled in.
    EXPECT_TRUE(composer->recipients().empty());
}

// The mobile number's call button opens the call, or, on a desktop with nothing that opens calls,
// tells the person the call cannot be made.
TEST_F(MemberCardTest, TheCallButtonCallsOrSaysTheCallCannotBeMade) {
    const auto card = openCard(member(kManagerMember));
    const auto buttons = findViews<UIButton>(card->tableView()->cellForRowAtIndexPath({1, 2}));
    ASSERT_EQ(buttons.size(), 2u);
    // The call button comes first in the row, ahead of the message button.
    const auto& call = buttons.front();
    ASSERT_TRUE(driver().tap(*call));
    EXPECT_EQ(driver().openedURLs(), std::vector<std::string>{"tel:13900000101"});
    EXPECT_FALSE(driver().currentAlert());

    // This opener refuses every address, so the same button now has to fall back to the alert.
    UIApplication::sharedApplication().setURLOpener([](const std::string&) { return false; });
    ASSERT_TRUE(driver().tap(*call));
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), "不能拨打电话！");
}

TEST_F(MemberCardTest, TheSendButtonShowsItsRoundedEndsAtThePicturesOwnSizeNormalAndPressed) {
    const auto card = openCard(member(kManagerMember));
    const auto send = std::dynamic_pointer_cast<UIButton>(findViewWithText(card->tableView(), "发送Quenta"));
    ASSERT_TRUE(send);
    const auto picture = UIImage::imageNamed("btn_qninvite_Bg");
    const Size ends{12, send->bounds().size.height / 2};  // the left cap and its mirror, top and bottom halves
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "normal");
        send->setHighlighted(pressed);
        // Both states are held against the same picture, so pressing the button must not change
        // its ends.
        EXPECT_EQ(cornerChannelsDifferingFromPicture(*send, *picture, ends), 0);
    }
}

TEST_F(MemberCardTest, TheMemberFormsDeleteButtonKeepsItsPicturesEndsAtTheirWidthNormalAndPressed) {
    auto form = std::make_shared<HVUIModifyOrgMemberController>(member(kManagerMember));
    navigation->pushViewController(form, false);
    // The delete button sits in the footer of section 3, which is asked from the delegate
    // directly, so the section need not be scrolled into view.
    const auto footer = form->tableView()->tableDelegate()->viewForFooterInSection(*form->tableView(), 3);
    const auto remove = std::dynamic_pointer_cast<UIButton>(findViewWithText(footer, "删除"));
    ASSERT_TRUE(remove);
    const Size size = remove->bounds().size;
    for (const auto& [pressed, name] : {std::pair{false, "bottomButton_delete"}, {true, "bottomButton_deleteHold"}}) {
        SCOPED_TRACE(name);
        // The picture as high as the button, its width kept: what each end of the button shows.
        const auto picture = UIImage::imageNamed(name);
        // The picture is stretched in height only and drawn at its own scale, which gives a
        // reference whose pixels can be compared one to one with the ends of the button.
        UIImageView heightened(Rect{{0, 0}, {picture->size().width, size.height}});
        heightened.setImage(picture);
        GraphicsContext reference(heightened.bounds().size, picture->scale());
        heightened.renderInContext(reference);
        // Each state has its own picture here, so the highlight has to match the name the
        // reference was drawn from.
        remove->setHighlighted(pressed);
        EXPECT_EQ(cornerChannelsDifferingFromPicture(*remove, *reference.makeImage(), {12, size.height / 2}), 0);
    }
}

// Another writer (a directory download) may hold the directory's file for a while: the keep shows
// at once and is stored once the writer lets go.
TEST_F(MemberCardTest, AKeepMadeWhileAnotherWriterHoldsTheDirectoryShowsAtOnceAndIsStoredOnceItLetsGo) {
    const auto card = openCard(member(kManagerMember));
    // The log records the order of events: "kept" can come first only if keep() returned while the
    // other writer still held the file.
    EventLog log;
    OtherStoreWriter writer(log.recorder(), store()->dbQueue());
    card->keep();
    log("kept");
    EXPECT_TRUE(card->keepButton()->isSelected());
    EXPECT_TRUE(HVOrganizationBuzManager::isMemberKeeped("13900000101"));
    // The pending keep also has to show in a list opened now, before anything has been stored.
    ASSERT_EQ(openKeptList()->keepedMembers().size(), 1u);
    writer.letGo();

    EXPECT_EQ(log.events(), (std::vector<std::string>{"kept", "the other writer let go"}));
    // The keep is written only after the other writer has let go, so the table is counted once
    // that write has finished.
    marksWritten();
    EXPECT_EQ(OrganisationFile::integer("select count(*) from organizationMember_keep where mobile = '13900000101'"), 1);
    EXPECT_TRUE(HVOrganizationBuzManager::isMemberKeeped("13900000101"));
}

TEST_F(MemberCardTest, KeptMembersAreListedKeptTwiceFailsAndTheCopyOutlivesTheDirectory) {
    // The list is opened while nothing is kept, to see its empty view first and its refresh on
    // return later.
    const auto list = openKeptList();
    EXPECT_FALSE(list->noMemberView()->isHidden());

    const auto first = openCard(member(kManagerMember));
    const auto second = openCard(member(kManagerMember));  // opened before the first one keeps
    first->keep();
    EXPECT_TRUE(first->keepButton()->isSelected());
    // The second card does not know of the first one's keep. It shows the member as kept at once
    // and takes that back when the store refuses the duplicate.
    second->keep();
    EXPECT_TRUE(second->keepButton()->isSelected()) << "shown at once";
    marksWritten();
    EXPECT_FALSE(second->keepButton()->isSelected()) << "the store refused a second copy";

    navigation->popToViewController(*list, false);
    advance(1s);
    ASSERT_EQ(list->keepedMembers().size(), 1u);
    EXPECT_TRUE(list->noMemberView()->isHidden());
    // The kept list shows only the last branch with the position, where a search result would read
    // Sales-East-Manager.
    EXPECT_EQ(HVUIOrgMemberKeepedViewController::detailText(*list->keepedMembers()[0]), "East-Manager");

    // Only the directory's tables lose the member. The kept copy still supplies the name, while
    // the detail, which depends on the directory, comes out empty.
    OrganisationFile::execute("delete from organizationTree where member_id = 101");
    OrganisationFile::execute("delete from organizationMember where member_id = 101");
    HVOrganizationBuzManager::resetCache();
    const auto later = openKeptList();
    ASSERT_EQ(later->keepedMembers().size(), 1u);
    EXPECT_EQ(later->keepedMembers()[0]->name(), "王经理");
    EXPECT_EQ(HVUIOrgMemberKeepedViewController::detailText(*later->keepedMembers()[0]), "");
    ASSERT_TRUE(driver().selectRow(*later->membersView(), {0, 0}));
    advance(1s);
    const auto card = std::dynamic_pointer_cast<HVUIOrgMemberDetailInfoController>(navigation->topViewController());
    ASSERT_TRUE(card);
    card->keep();  // removes the kept copy by its mobile
    EXPECT_FALSE(card->keepButton()->isSelected());
    EXPECT_TRUE(HVOrganizationBuzManager::getAllKeepedMembers().empty());
}

}  // namespace
}  // namespace quenta::test
