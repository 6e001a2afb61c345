/*
 * Checks the detail card of a group member and the editor for the member's tag, introduction and
 * sort number. The card joins two sources, the member record of the group and the entry in the
 * organisation directory, and the tests vary group, role and privacy to see which rows and buttons
 * result. The directory is a database shared between tests: fillDirectory writes it before a card
 * is opened, and the fixture empties it at the end. Edits go through the scripted service, and the
 * card must show the stored result once the editor closes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/SQLite/SQLiteDatabase.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewDataSource.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableView.h"
#include "iPhone/UI/CustomUIkit/ContactComposers.h"
#include "iPhone/UI/Groups/HVUIGroupMemberController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberTagController.h"
#include "iPhone/UI/Groups/HVUIQunPreMsgByLoginController.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/iPhone/UI/Groups/GroupScreenFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
using Detail = HVUIGroupMemberController;
using TagEditor = HVUIGroupMemberTagController;
// The outsider of these tests: creates the groups in which the user is an ordinary member, and
// sits directly under the organisation in the directory.
constexpr const char* kOther = "13700000009";

class GroupMemberDetailTest : public GroupScreenFixture {
protected:
    ~GroupMemberDetailTest() override {
        // The directory file outlives the test's user; the next test starts without one, nor with
        // a keep still queued.
        EXPECT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(30)));
        // Comes after the wait because a keep still in the queue could otherwise be written after
        // the tables were emptied and show up in the next test.
        HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase([](SQLiteDatabase& db) {
            for (const char* table : {"organizationTree", "organizationMember", "organization", "organizationMember_keep"})
                db.executeUpdate(std::string("delete from ") + table);
        });
    }
    // The directory: "Org" with the branch "Sales", the peer in Sales and the other directly under
    // the organisation.
    void fillDirectory() {
        HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase([](SQLiteDatabase& db) {
            db.executeUpdate("insert into organization(org_id, name) values (7, 'Org')");
            // The tree is built through parent_id: node 1 is the root, Sales is node 2 below it.
            // The nodes added next are people, marked by type 1 and tied to their record by
            // member_id.
            db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type, seq) values "
                             "(1, 0, 7, 'Org', 0, 0), (2, 1, 7, 'Sales', 0, 1)");
            // The peer hangs below node 2 and so has Sales as department; the other hangs below
            // the root and has none.
            db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type, member_id, seq) "
                             "values (10, 2, 7, '甲', 1, 100, 0), (11, 1, 7, '总', 1, 101, 0)");
            // The peer's telephone is left empty and the mail address carries a "?cc=x" tail on
            // purpose; the tests of the buttons and of the mail action depend on both.
            db.executeUpdate("insert into organizationMember(member_id, org_id, name, mobile, position, telephone, email) "
                             "values (100, 7, '甲', ?, '经理', '', 'jia@example.com?cc=x'), "
                             "(101, 7, '总', ?, '总经理', '010-1', '')",
                             kPeer, kOther);
        });
        // These steps work on the stored tree, so they follow the inserts. The cache is reset
        // last, otherwise a lookup could still answer from the time before the directory was
        // filled.
        HVOrganizaionManager::getInstance()->makeStructSequeueAndLevel();
        HVOrganizaionManager::getInstance()->makeStructPath();
        HVOrganizationBuzManager::resetCache();
    }
    // Looks up the member in the group and in the directory separately. Someone missing from the
    // directory still gets a card, but without the directory rows and the keep button. Privacy
    // flags and directory rows have to be in place before this call.
    std::shared_ptr<Detail> openDetail(int64_t groupId, const std::string& loginName) {
        auto detail = std::make_shared<Detail>();
        detail->setMember(HVMessageGroupBuzManager().getMemberByMobile(loginName, groupId));
        detail->setOrgMember(HVOrganizationBuzManager::getOrganizationMemberByMobile(loginName));
        detail->setDialogID("Qun-" + std::to_string(groupId));
        push(detail);
        return detail;
    }
    void back() {
        navigation->popViewControllerAnimated(false);
        advance(1s);
    }
    static std::vector<std::string> fieldNames(const Detail& detail) {
        std::vector<std::string> names;
        for (const auto& field : detail.fields()) names.push_back(field.name + "=" + field.value);
        return names;
    }
    // The cast is needed because navigationItem is not a const method; the screen is merely read
    // here.
    static bool hasEdit(const UIViewController& screen) {
        return const_cast<UIViewController&>(screen).navigationItem().rightBarButtonItem() != nullptr;
    }
    // Changes the group object that the lookup returns, not a copy of its own, so a card opened
    // afterwards finds the new flag on the same group.
    static void setPrivacy(int64_t groupId, int64_t flag) {
        HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(groupId)->privacyFlag = flag;
    }
};

TEST_F(GroupMemberDetailTest, DirectoryRowsShowOnlyWhereTheMembersGroupShowsNumbers) {
    fillDirectory();
    const int64_t ownGroup = makeGroup(kMobile, {person(kPeer, "甲"), person("13700000002", "乙")});
    const int64_t theirGroup = makeGroup(kOther, {person(kMobile, "我"), person(kPeer, "甲")});
    struct Case {
        const char* name;
        int64_t group;
        int64_t privacy;
        std::string member;
        int sections;
    };
    // Three sections mean that the directory rows are shown, two that they are left out. With
    // privacy 1 the peer's rows disappear for an ordinary member and remain for the group's
    // creator; someone outside the directory has none even in an open group.
    const Case cases[] = {
        {"open group", theirGroup, 0, kPeer, 3},
        {"hidden numbers, ordinary member", theirGroup, 1, kPeer, 2},
        {"hidden numbers, creator", ownGroup, 1, kPeer, 3},
        {"not in the directory", ownGroup, 0, "13700000002", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPrivacy(c.group, c.privacy);
        const auto detail = openDetail(c.group, c.member);
        EXPECT_EQ(detail->title(), "群成员详情");
        EXPECT_EQ(detail->sectionCount(), c.sections);
        EXPECT_EQ(detail->tableView()->numberOfSections(), c.sections);
        // The button does not depend on the privacy flag: in the case of hidden numbers and an
        // ordinary member the card has two sections and still offers to keep the peer.
        EXPECT_EQ(detail->keepToggle() != nullptr, c.member == kPeer) << "only for a member in the directory";
        back();
    }
    // The second case left the flag of this group at 1, which would hide the rows read next.
    setPrivacy(theirGroup, 0);
    const auto peer = openDetail(theirGroup, kPeer);
    // The empty telephone keeps its row with an empty value, so the positions stay fixed: 2 is the
    // mobile, 3 the telephone and 4 the mail. Other tests address the rows by these numbers.
    EXPECT_EQ(fieldNames(*peer), (std::vector<std::string>{"部门=Sales", "职务=经理", "手机=" + std::string(kPeer),
                                                           "电话=", "邮件=jia@example.com?cc=x"}));
    EXPECT_EQ(peer->tableView()->numberOfRowsInSection(1), 5);
    back();
    const auto top = openDetail(theirGroup, kOther);
    EXPECT_EQ(top->fields().at(0).value, "") << "a member directly under the organisation has no department";
}

// A directory mobile of megabytes stays whole on the member's card, but its label gets only its
// first 1,024 bytes.
TEST_F(GroupMemberDetailTest, AMobileOfMegabytesHandsItsLabelOnlyItsFirstKilobyte) {
    fillDirectory();
    const int64_t group = makeGroup(kOther, {person(kMobile, "我"), person(kPeer, "甲")});
    const std::string mobile(6 * 1024 * 1024, '1');
    // A copy of the directory entry, so that the huge number stays out of the directory's own
    // record; the second half of the test opens a card with the ordinary one.
    auto listed = std::make_shared<HVModelOrganizationMember>(*HVOrganizationBuzManager::getOrganizationMemberByMobile(kPeer));
    listed->setMobile(mobile);
    // Assembled by hand and not with openDetail, which would look up the directory entry itself
    // and miss the altered copy.
    auto detail = std::make_shared<Detail>();
    detail->setMember(HVMessageGroupBuzManager().getMemberByMobile(kPeer, group));
    detail->setOrgMember(listed);
    detail->setDialogID("Qun-" + std::to_string(group));
    push(detail);
    ASSERT_EQ(detail->fields().at(2).name, "手机");
    EXPECT_EQ(detail->fields().at(2).value, mobile);
    const auto row = detail->tableView()->dataSource()->cellForRowAtIndexPath(*detail->tableView(), {1, 2});
    const auto texts = labelTexts(row);
    // Checks the labels of the whole cell, so the long value cannot slip through in a label other
    // than the one expected to hold it.
    for (const auto& text : texts) EXPECT_LE(text.size(), 1024u);
    // The number is made of one-byte digits, so cutting at 1,024 bytes gives exactly its first
    // 1,024 characters.
    EXPECT_NE(std::find(texts.begin(), texts.end(), mobile.substr(0, 1024)), texts.end());

    // The call button takes its row's whole value with its action.
    back();
    setPrivacy(group, 0);
    const auto peer = openDetail(group, kPeer);
    const auto buttons =
            findViews<UIButton>(peer->tableView()->dataSource()->cellForRowAtIndexPath(*peer->tableView(), {1, 2}));
    ASSERT_FALSE(buttons.empty());
    // The first button in the mobile row is the call button; it must open exactly one address,
    // built from the complete number and not from the label's shortened text.
    buttons.front()->sendActionsForControlEvents(UIControl::touchUpInside);
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs(), std::vector<std::string>{"tel:" + std::string(kPeer)});
}

// The count asks for type 0, every message of the member: group messages are of type 2, and a
// count of only the messages whose type is 0 read "0" beside the member's messages.
TEST_F(GroupMemberDetailTest, TheMessageCountCountsEveryGroupMessageOfTheMemberOnEveryAppearance) {
    const int64_t id = makeGroup(kMobile, {person(kPeer, "甲")});
    // Three messages come from the peer and one from the user, so a count over the whole group
    // would give 4 and the expected 3 proves that the sender is respected.
    for (int64_t serverId : {1, 2, 3}) archive.addMessage(id, kPeer, {{"id", serverId}, {"messageType", 2}});
    archive.addMessage(id, kMobile, {{"id", 10}, {"messageType", 2}});
    const auto detail = openDetail(id, kPeer);
    // Until the answer arrives the card holds the kCounting placeholder, so a change away from it
    // marks the end of the first count.
    waitFor([&] { return detail->messageCount() != Detail::kCounting; }, "the count");
    ASSERT_EQ(detail->messageCount(), "3");
    // The count sits in the last section. Its number depends on whether the directory rows are
    // shown, so it is worked out from sectionCount and not written as a constant.
    const auto countRow =
        detail->tableView()->dataSource()->cellForRowAtIndexPath(*detail->tableView(), {detail->sectionCount() - 1, 0});
    EXPECT_EQ(countRow->detailTextLabel()->text(), "3");

    detail->showMessages();
    advance(1s);
    const auto messages = std::dynamic_pointer_cast<HVUIQunPreMsgByLoginController>(topController());
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->loginName(), kPeer);
    EXPECT_EQ(messages->dialogID(), "Qun-" + std::to_string(id));
    // Added while the message list covers the card. Returning makes the card appear again, and
    // just a fresh request can turn the 3 into 4.
    archive.addMessage(id, kPeer, {{"id", 4}, {"messageType", 2}});
    back();
    waitFor([&] { return detail->messageCount() != "3"; }, "the count asked again");
    EXPECT_EQ(detail->messageCount(), "4");
    // Two frames for two appearances: the first opening and the return from the message list.
    EXPECT_EQ(framesOf(5107), 2u);

    // A member without a login name is not counted.
    auto nameless = std::make_shared<HVModelMessageGroupMember>(*detail->member());
    nameless->setLoginName(std::nullopt);
    auto blank = std::make_shared<Detail>();
    blank->setMember(nameless);
    push(blank);
    // Leaves time for a request that ought not to be sent; without the pause an unchanged frame
    // count would prove little.
    advance(2s);
    EXPECT_EQ(framesOf(5107), 2u);
    EXPECT_EQ(blank->messageCount(), Detail::kCounting);
}

TEST_F(GroupMemberDetailTest, TheKeepToggleFlipsWithTheStoredChoice) {
    fillDirectory();
    const int64_t id = makeGroup(kMobile, {person(kPeer, "甲")});
    const auto detail = openDetail(id, kPeer);
    ASSERT_TRUE(detail->keepToggle());
    EXPECT_FALSE(detail->keepToggle()->isSelected());
    // Two taps lead back to the start, so the test covers both storing the choice and taking it
    // back.
    detail->keepTapped(*detail->keepToggle());
    EXPECT_TRUE(detail->keepToggle()->isSelected());
    EXPECT_TRUE(HVOrganizationBuzManager::isMemberKeeped(kPeer));
    detail->keepTapped(*detail->keepToggle());
    EXPECT_FALSE(HVOrganizationBuzManager::isMemberKeeped(kPeer));
}

// Another writer (a directory download) may hold the directory's file for a while: the keep shows
// at once and is stored once the writer lets go.
TEST_F(GroupMemberDetailTest, AKeepMadeWhileAnotherWriterHoldsTheDirectoryShowsAtOnceAndIsStoredOnceItLetsGo) {
    fillDirectory();
    const int64_t id = makeGroup(kMobile, {person(kPeer, "甲")});
    const auto detail = openDetail(id, kPeer);
    ASSERT_TRUE(detail->keepToggle());
    EventLog log;
    // The writer holds the directory's queue from here until letGo. The tap in between therefore
    // cannot finish its write, and a write made on the main thread would block the test at that
    // point.
    OtherStoreWriter writer(log.recorder(), HVOrganizaionManager::getInstance()->dbQueue());
    detail->keepTapped(*detail->keepToggle());
    log("kept");
    EXPECT_TRUE(detail->keepToggle()->isSelected());
    // Asks for the choice as the app sees it, which must already count while the write is still
    // waiting. The last check of the test asks the database itself, after the queued writes have
    // ended.
    EXPECT_TRUE(HVOrganizationBuzManager::isMemberKeeped(kPeer));
    writer.letGo();

    // The order of the two entries is the proof: "kept" is logged first, so the tap returned while
    // the other writer was still holding the file.
    EXPECT_EQ(log.events(), (std::vector<std::string>{"kept", "the other writer let go"}));
    ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(30)));
    EXPECT_TRUE(HVOrganizationBuzManager::database().isMemberKeeped(kPeer)) << "stored";
}

// Rights come from the member's own group, not from the group that happens to be open.
TEST_F(GroupMemberDetailTest, EditingIsOfferedForTheOwnEntryAndToManagersOfTheMembersGroup) {
    const int64_t ownGroup = makeGroup(kMobile, {person(kPeer, "甲")});
    const int64_t theirGroup = makeGroup(kOther, {person(kMobile, "我"), person(kPeer, "甲")});
    struct Case {
        const char* name;
        int64_t group;
        int64_t open;
        std::string member;
        bool edit;
    };
    // The last two cases separate the member's group from the open one. Managing the open group
    // gives no right over a member of another group, and having another group open does not take
    // the right away from a manager.
    const Case cases[] = {
        {"own entry", theirGroup, theirGroup, kMobile, true},
        {"manager", ownGroup, ownGroup, kPeer, true},
        {"ordinary member", theirGroup, theirGroup, kPeer, false},
        {"ordinary member while another group of the user's is open", theirGroup, ownGroup, kPeer, false},
        {"manager while another group is open", ownGroup, theirGroup, kPeer, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The open group is set before the card is built, since the card decides on the edit
        // button from what it finds at that time.
        HVMessageGroupBuzManager().setCurrentMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(c.open));
        const auto detail = openDetail(c.group, c.member);
        EXPECT_EQ(hasEdit(*detail), c.edit);
        back();
    }
}

// Call, SMS and mail use the row's value; nothing from a card's text can turn into other commands.
TEST_F(GroupMemberDetailTest, DirectoryActionsUseTheValuesSafely) {
    fillDirectory();
    const int64_t id = makeGroup(kMobile, {person(kPeer, "甲")});
    const auto detail = openDetail(id, kPeer);
    const auto telephone = detail->tableView()->dataSource()->cellForRowAtIndexPath(*detail->tableView(), {1, 3});
    // The row stays on the card although the peer has no telephone, so its buttons must be
    // switched off and not act on an empty number.
    for (const auto& button : findViews<UIButton>(telephone)) EXPECT_FALSE(button->isEnabled()) << "empty telephone";

    // Without a mail account the card falls back to opening a mailto address, which the test can
    // read from the list of opened URLs.
    MailComposeViewController::setCanSendMail(false);
    // In a mailto address the part after "?" sets further fields, so this text would add a copy
    // recipient if it were passed on. The number below is refused in the same way for its "#".
    detail->sendMail("jia@example.com?cc=x");
    detail->callNumber("10086#1");
    EXPECT_TRUE(UIApplication::sharedApplication().openedURLs().empty());
    // Both refusals may be on the screen together, so the messages are gathered from the visible
    // alerts and compared without regard to their order.
    std::vector<std::string> said;
    for (const auto& alert : UIAlertView::visibleAlerts()) said.push_back(alert->message());
    EXPECT_THAT(said, testing::IsSupersetOf({std::string(ContactComposers::kBadMailAddress), std::string(Detail::kCannotCall)}));
    detail->sendMail("jia@example.com");
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs(), std::vector<std::string>{"mailto:jia@example.com"});
}

// The call, SMS and mail buttons of the directory rows stay inside the card, whose right edge is
// inset from the table's.
TEST_F(GroupMemberDetailTest, TheDirectoryButtonsStayInsideTheCard) {
    fillDirectory();
    const int64_t id = makeGroup(kMobile, {person(kPeer, "甲")});
    const auto detail = openDetail(id, kPeer);
    auto& table = *detail->tableView();
    // In a grouped table the card ends one inset before the table's right edge, so the table's
    // full width would be too generous a limit.
    const double cardRight = table.bounds().size.width - UITableViewCell::kGroupedInset;
    // Rows 2 to 4 are mobile, telephone and mail, the ones with buttons; department and position
    // in rows 0 and 1 have none.
    for (int row = 2; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const auto cell = table.cellForRowAtIndexPath({1, row});
        ASSERT_TRUE(cell);
        const auto buttons = findViews<UIButton>(cell);
        ASSERT_FALSE(buttons.empty());
        for (const auto& button : buttons) {
            // A button's frame is given in its superview's coordinates, so it is converted to the
            // table's before it is compared with the card's edge. The conversion may yield
            // nothing, hence the assertion before its use.
            const auto frame = button->superview()->convertRectToView(button->frame(), &table);
            ASSERT_TRUE(frame);
            EXPECT_LE(frame->maxX(), cardRight);
        }
    }
}

// Adds the editor to the groups and lookups of the detail tests. Opening it needs no directory
// entry, just the member record of the group.
class MemberTagEditorTest : public GroupMemberDetailTest {
protected:
    std::shared_ptr<TagEditor> openEditor(int64_t groupId, const std::string& loginName) {
        auto editor = std::make_shared<TagEditor>();
        editor->setMember(HVMessageGroupBuzManager().getMemberByMobile(loginName, groupId));
        push(editor);
        return editor;
    }
    // Goes through the bar button and not through a method of the editor, so the button's
    // connection is tested with every save.
    static void save(TagEditor& editor) { editor.saveItem()->tap(); }
};

TEST_F(MemberTagEditorTest, TheRowsFollowTheRole) {
    const int64_t ownGroup = makeGroup(kMobile, {person(kPeer, "甲")});
    const int64_t theirGroup = makeGroup(kOther, {person(kMobile, "我"), person(kPeer, "甲")});
    struct Case {
        const char* name;
        int64_t group;
        std::string member;
        std::vector<std::string> rows;
    };
    // The introduction belongs to the person and appears just when editing oneself; tag and sort
    // number belong to the manager's role. A manager editing the own entry has both rights and
    // sees the three rows.
    const Case cases[] = {
        {"manager editing self", ownGroup, kMobile, {"自我介绍", "标识", "排序"}},
        {"manager editing another", ownGroup, kPeer, {"标识", "排序"}},
        {"member editing self", theirGroup, kMobile, {"自我介绍"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto editor = openEditor(c.group, c.member);
        EXPECT_EQ(editor->title(), "编辑群内显示资料");
        EXPECT_EQ(editor->shownRows(), c.rows);
        // The editor gives each field a section of its own, so the number of sections equals the
        // number of rows shown.
        EXPECT_EQ(editor->tableView()->numberOfSections(), static_cast<int>(c.rows.size()));
        back();
    }
}

TEST_F(MemberTagEditorTest, TheSortNumberTakesAtMostFourCharacters) {
    const int64_t id = makeGroup(kMobile, {person(kPeer, "甲", {{"sequence", 0}})});
    const auto editor = openEditor(id, kPeer);
    auto& field = *editor->fieldOfRow("排序");
    EXPECT_EQ(field.text(), "") << "a stored 0 shows as empty";
    EXPECT_EQ(field.keyboardType, UITextField::KeyboardType::numberPad);
    // The fifth digit is turned away and the first four stay, so "12345" ends as "1234".
    driver().typeText(field, "12345");
    EXPECT_EQ(field.text(), "1234");
    field.setText("");
    // Five characters pasted at once are refused as a whole and not cut to four. The limit counts
    // characters and not the value: "00071" is too long although it means 71, while "0007" fits.
    EXPECT_FALSE(editor->shouldChangeCharactersInRange(field, {0, 0}, "00071"));
    EXPECT_TRUE(editor->shouldChangeCharactersInRange(field, {0, 0}, "0007"));
}

// A manager's save sends the whole record with the tag and the number; the member detail below
// shows the stored change. A refusal keeps the typed values for another try.
TEST_F(MemberTagEditorTest, SavingSendsTheWholeMemberAndTheDetailFollows) {
    // The name is blank and company, address and introduction are filled. The editor shows this
    // manager none of these fields, so the save has to carry them over from the stored record.
    const int64_t id = makeGroup(kMobile, {person(kPeer, "", {{"company", "公司"}, {"address", "北京"}, {"sign", "你好"}})});
    const auto detail = openDetail(id, kPeer);
    detail->editMember();
    advance(1s);
    const auto editor = std::dynamic_pointer_cast<TagEditor>(topController());
    ASSERT_TRUE(editor);

    const auto groupDesk = service.handlerOf(9108);
    service.on(9108, service::Script::answerState(9, "修改失败"));
    driver().typeText(*editor->fieldOfRow("标识"), "组长");
    driver().typeText(*editor->fieldOfRow("排序"), "0007");
    save(*editor);
    waitFor([&] { return !UIAlertView::visibleAlerts().empty(); }, "the refusal");
    EXPECT_EQ(driver().currentAlert()->title(), "提示");
    EXPECT_EQ(driver().currentAlert()->message(), "修改失败");
    EXPECT_EQ(driver().currentAlert()->buttonTitles(), std::vector<std::string>{"知道了"});
    // The save button must be usable again after the refusal, or the second attempt below could
    // not be made.
    EXPECT_TRUE(editor->saveItem()->isEnabled());
    EXPECT_EQ(editor->fieldOfRow("标识")->text(), "组长");
    UIAlertView::dismissAll();

    // The group desk answers from here on; a blank stored name does not stop the save.
    service.on(9108, groupDesk);
    // Nothing is typed again before this save, so the values checked in the request are the ones
    // kept through the refusal.
    save(*editor);
    waitFor([&] { return topController() == detail; }, "back to the detail");
    const auto sent = bodiesOf(9108).back();
    // The member may be wrapped in "qunMember" or be the body itself; the checks below apply to
    // either form.
    const auto& member = sent.contains("qunMember") ? sent["qunMember"] : sent;
    // The typed "0007" is sent as the number 7. The default of -1 makes a missing field fail here
    // and not pass as a plausible value.
    EXPECT_EQ(member.value("sequence", -1), 7) << sent.dump();
    EXPECT_EQ(member.value("title", ""), "组长");
    EXPECT_EQ(member.value("company", ""), "公司");
    EXPECT_EQ(member.value("address", ""), "北京");
    EXPECT_EQ(member.value("sign", ""), "你好");
    // The card lies below the editor and was built with the old record, so it has to pick up the
    // stored change when it comes back to the top.
    waitFor([&] { return detail->member()->title() == "组长"; }, "the detail refreshed");
    EXPECT_EQ(detail->member()->sequence(), 7);
}

}  // namespace
}  // namespace quenta::test
