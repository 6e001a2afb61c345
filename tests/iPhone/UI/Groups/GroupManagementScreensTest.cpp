/*
 * Exercises the screens reached from a group's settings: assistants, members without the client,
 * welcome messages and the file counts. A case makes a group on the test service, opens a screen
 * by a settings row or pushes it directly, acts on it and waits for the answer. It then compares
 * what the screen shows with the frames the service received or with what its archive holds.
 * Answers arrive through background work, so checks that depend on one come after a wait, and
 * checks that nothing happened come after some time has been advanced.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/QunManager.h"
#include "Core/Business/Request/HVAddWelcomeMessageRequest.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/MessageComposeViewController.h"
#include "Platform/UIKit/PNGCodec.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "iPhone/UI/Groups/HVUIAssistantController.h"
#include "iPhone/UI/Groups/HVUIGroupSettingsController.h"
#include "iPhone/UI/Groups/HVUINoClientUserListController.h"
#include "iPhone/UI/Groups/HVUIWelcomeMessageTableView.h"
#include "iPhone/UI/Groups/HVUIMessageView.h"
#include "iPhone/UI/Groups/HVUIWelcomeMsgViewController.h"
#include "iPhone/UI/Shared/HVUIGroupFileListTableView.h"
#include "tests/iPhone/UI/Groups/GroupScreenFixture.h"
#include "tests/support/DrawnCorners.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
using Settings = HVUIGroupSettingsController;
using Section = Settings::Section;

// Adds to the group fixture the steps these cases share: opening the settings, choosing rows and
// filling the archive with messages that can be pinned.
class GroupManagementScreensTest : public GroupScreenFixture {
protected:
    std::shared_ptr<Settings> openSettings(int64_t id) {
        auto screen = std::make_shared<Settings>();
        // The screen gets its own copy, so changes it makes do not reach the object stored()
        // returned. The group must already be stored, as the result is dereferenced.
        screen->setMsgGroup(std::make_shared<HVModelMessageGroup>(*stored(id)));
        push(screen);
        return screen;
    }
    void tapRow(Settings& settings, Section section) {
        // A failed assertion leaves only this helper, not the calling case, so callers go on to
        // check the screen or alert they expect.
        ASSERT_TRUE(driver().selectRow(*settings.tableView(), {settings.indexOf(section), 0}));
        advance(1s);
    }
    // Calls the table's delegate directly, so the row need not be on screen or reachable by a tap.
    // Rows are taken from section 0.
    static void select(UITableView& table, int row) { table.tableDelegate()->didSelectRowAtIndexPath(table, {0, row}); }
    static std::vector<std::string> loginNames(const std::vector<HVUICheckGroupMember>& rows) {
        std::vector<std::string> names;
        // A member without a login name becomes an empty string, which keeps the list as long as
        // the rows.
        for (const auto& row : rows) names.push_back(row.member->loginName().value_or(""));
        return names;
    }
    void addText(int64_t group, int64_t id, const std::string& sender, const std::string& text) {
        // The text travels Base64-encoded, and the sender is given twice: to the archive and in
        // the contact infos.
        archive.addMessage(group, sender,
                           {{"id", id}, {"messageType", 2}, {"contactInfos", {{{"value", sender}}}},
                            {"message", Base64::encode(text)}});
    }
    void pin(int64_t group, int64_t id) {
        // The request takes the message id first and the group second, the reverse of this helper.
        // Both are int64_t, so the compiler would not notice a swap.
        runToOutcome(std::make_shared<HVAddWelcomeMessageRequest>(id, group, nullptr));
    }
    static std::vector<int64_t> serverIds(const HVUIWelcomeMessageTableView& list) {
        std::vector<int64_t> ids;
        // A message without a server id counts as 0, so it shows up as a mismatch instead of being
        // dropped.
        for (const auto& message : list.qunMessageArray()) ids.push_back(message->serverID.value_or(0));
        return ids;
    }
};

// The creator names the assistants from the settings; the service's answer sets the roles here.
TEST_F(GroupManagementScreensTest, TheCreatorNamesAssistantManagersAndTheRolesFollow) {
    // Roles are comma-separated codes: the second member starts as an assistant through
    // QUN-MANAGER, the first does not.
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲", {{"roleCode", "A"}}),
                                           person("13700000002", "乙", {{"roleCode", "B,QUN-MANAGER"}})});
    const auto settings = openSettings(id);
    tapRow(*settings, Section::qunManager);
    const auto screen = std::dynamic_pointer_cast<HVUIAssistantController>(topController());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isCreator());
    auto listed = loginNames(screen->groupChoose().arrMember);
    // Sorted because the order of the rows is not what is checked. The selections below cover both
    // rows, so they do not depend on it either.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"13700000001", "13700000002"})) << "the creator is not listed";
    for (const auto& row : screen->groupChoose().arrMember)
        EXPECT_EQ(row.isChecked, row.member->loginName() == "13700000002");

    // Both marks turn over: the assistant is unchecked and the member checked.
    select(*screen->tableView(), 0);
    select(*screen->tableView(), 1);
    screen->commit();
    waitForAlert();
    EXPECT_EQ(alertText(), HVUIAssistantController::kSuccessText);
    const auto sent = bodiesOf(9110);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the whole new set of assistants, not the changes: 13700000001 is in, and
    // 13700000002 is removed by being left out.
    EXPECT_EQ(sent[0]["qunMemberLoginNameList"], nlohmann::json({"13700000001"}));
    // The alert is not taken as proof that the roles are stored, so the store itself is polled.
    // The code is dropped from one member, B,QUN-MANAGER to B, and appended to the other, A to
    // A,QUN-MANAGER.
    waitFor([&] { return HVMessageGroupBuzManager().getMemberByMobile("13700000002", id)->roleCode() == "B"; }, "roles");
    EXPECT_EQ(HVMessageGroupBuzManager().getMemberByMobile("13700000001", id)->roleCode(), "A,QUN-MANAGER");
    ASSERT_TRUE(driver().pressAlertButton(0));
    advance(1s);
    EXPECT_EQ(topController(), settings) << "closing the result leaves";
}

TEST_F(GroupManagementScreensTest, OthersSeeTheAssistantsReadOnly) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    auto screen = std::make_shared<HVUIAssistantController>();
    // The screen is filled by hand instead of through the settings, with the one member unchecked.
    // Selecting the row and committing must then leave the mark as it is.
    screen->setGroupChoose({stored(id), {{false, HVMessageGroupBuzManager().getMemberByMobile("13700000001", id)}}});
    push(screen);
    select(*screen->tableView(), 0);
    screen->commit();
    // Nothing visible marks a request that is not sent, so time is given for one to appear before
    // the frames are counted.
    advance(2s);
    EXPECT_FALSE(screen->groupChoose().arrMember[0].isChecked);
    EXPECT_EQ(framesOf(9110), 0u);
}

TEST_F(GroupManagementScreensTest, MembersWithoutTheClientAreListedAndInvitedInOneNeutralMessage) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    const auto settings = openSettings(id);
    // With no such member the row answers with an alert, and the settings stay on top.
    tapRow(*settings, Section::noClientUser);
    waitForAlert();
    EXPECT_EQ(alertText(), Settings::kAllHaveClientText);
    // The alert has to be gone before the same row is chosen again.
    UIAlertView::dismissAll();

    // The members change while the settings are open, so the second choice must ask the service
    // again. Only the first person carries forbidSmsDown.
    groups.setNoClientMembers(id, {person("13600000001", "张三", {{"forbidSmsDown", 1}}), person("13600000002", "李四"),
                                   person("13600000003", "王五")});
    tapRow(*settings, Section::noClientUser);
    waitFor([&] { return topController() != settings; }, "the list");
    const auto list = std::dynamic_pointer_cast<HVUINoClientUserListController>(topController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->countLabel()->text(), "当前3人未安装客户端");
    std::vector<std::string> firstRow;
    // The cell is asked from the data source and its labels are gathered by type, so the check
    // does not depend on where the mark is placed.
    for (const auto& label : findViews<UILabel>(list->tableView()->dataSource()->cellForRowAtIndexPath(*list->tableView(), {0, 0})))
        firstRow.push_back(label->text());
    EXPECT_NE(std::find(firstRow.begin(), firstRow.end(), "静音"), firstRow.end());

    MessageComposeViewController::setCanSendText(true);
    ASSERT_TRUE(driver().tap(*list->inviteButton()));
    advance(1s);
    const auto composer = std::dynamic_pointer_cast<MessageComposeViewController>(driver().presented());
    // The switch is static and would outlive this case. It is turned off before the composer is
    // asserted, so that a failure there cannot leave it on for later cases.
    MessageComposeViewController::setCanSendText(false);
    ASSERT_TRUE(composer);
    // The person marked 静音 is invited as well.
    EXPECT_EQ(composer->recipients(), (std::vector<std::string>{"13600000001", "13600000002", "13600000003"}));
    EXPECT_EQ(composer->body(), HVSettings::getInstance()->getInviteSMSText(""));
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // the body starts with this greeting.
    EXPECT_EQ(composer->body().rfind("您好！一起来用", 0), 0u) << "nobody is greeted by another's name";
}

// A second query started while the first is out (past the waiting panel) detaches the first one's
// answer: both answers come, one list is pushed. The test waits for a list and for both answers
// taken off the request table: an answer leaves the table while its chunk is still decoded, before
// it is handed to the background work, so waiting for the table alone could settle too early and
// see no list. Answers are handed on in the order they came, so settling then delivers the rest.
TEST_F(GroupManagementScreensTest, ASecondNoClientQueryDetachesTheFirstsAnswer) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    groups.setNoClientMembers(id, {person("13600000001", "张三")});
    const auto settings = openSettings(id);
    auto& table = *settings->tableView();
    // Both choices go through the delegate with no time advanced between them, so the second query
    // starts before the first is answered.
    for (int query = 0; query < 2; ++query)
        table.tableDelegate()->didSelectRowAtIndexPath(table, {settings->indexOf(Section::noClientUser), 0});
    const auto listsPushed = [&] {
        const auto& stack = settings->navigationController()->viewControllers();
        // Counts over the whole stack, so a second list pushed above the first would be found,
        // which a look at the top screen alone would miss.
        return std::count_if(stack.begin(), stack.end(),
                             [](const auto& screen) { return std::dynamic_pointer_cast<HVUINoClientUserListController>(screen) != nullptr; });
    };
    const auto& manager = SessionMaintainer::getInstance()->messageManager();
    waitFor([&] { return listsPushed() > 0 && manager->pendingCount() == 0; }, "a list and both answers");
    settleBackgroundWork();
    advance(1s);
    // Two frames show that both queries really went out; otherwise a single list could just mean
    // that the second choice was ignored.
    EXPECT_EQ(framesOf(9111), 2u);
    EXPECT_EQ(listsPushed(), 1);
}

TEST_F(GroupManagementScreensTest, TheNoClientHeaderAndItsInviteButtonShowTheirPicturesRoundedCornersUnscaled) {
    auto list = std::make_shared<HVUINoClientUserListController>();
    push(list);
    const auto header = list->tableView()->tableHeaderView();
    ASSERT_TRUE(header);
    // Each entry pairs a view with the picture it is drawn from and the size of the corner to
    // compare. The button's corner is 12 wide and half as high as the button, read from its bounds
    // so that it follows the layout.
    const struct {
        std::shared_ptr<UIView> view;
        const char* picture;
        Size corner;  // the picture's caps
    } cases[] = {{findViews<UIImageView>(header).at(0), "toptips_bg", {10, 10}},
                 {list->inviteButton(), "btn_cutOverNum", {12, list->inviteButton()->bounds().size.height / 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // Zero means that no colour channel in the corners differs from the picture; corners
        // stretched along with the view would differ.
        EXPECT_EQ(cornerChannelsDifferingFromPicture(*c.view, *UIImage::imageNamed(c.picture), c.corner), 0);
    }
}

TEST_F(GroupManagementScreensTest, WelcomeMessagesAreListedCopiedAndWithdrawn) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    // One notice comes from another member and one from the user, pinned in that order, so the
    // user's own is row 1.
    addText(id, 501, "13700000001", "欢迎加入");
    addText(id, 502, kMobile, "请先看群公告");
    pin(id, 501);
    pin(id, 502);
    const auto settings = openSettings(id);
    tapRow(*settings, Section::welcomeMessages);
    const auto screen = std::dynamic_pointer_cast<HVUIWelcomeMsgViewController>(topController());
    ASSERT_TRUE(screen);
    const auto& list = *screen->listView();
    waitFor([&] { return list.qunMessageArray().size() == 2; }, "the list");
    EXPECT_TRUE(list.waitingView()->isHidden());

    // The list is held as const, but the data source takes a table it may change, hence the cast.
    const auto entries = findViews<HVUIMessageView>(list.dataSource()->cellForRowAtIndexPath(
        const_cast<HVUIWelcomeMessageTableView&>(list), {0, 1}));
    ASSERT_EQ(entries.size(), 1u);
    auto& own = *entries[0];
    // The sender is the signed-in user, so the entry says 我 instead of a name.
    EXPECT_EQ(own.titleLabel()->text(), "我");
    EXPECT_FALSE(own.canPerformAction(HVUIMessageView::kFavoriteAction, nullptr)) << "the welcome menu only";
    own.performAction(HVUIMessageView::kCopyAction);
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), std::optional<std::string>("请先看群公告"));
    // Asserted before the action is performed, so a menu without the entry fails here and not as a
    // timeout in the wait below.
    ASSERT_TRUE(own.canPerformAction(HVUIMessageView::kRemoveWelcomeAction, nullptr));
    own.performAction(HVUIMessageView::kRemoveWelcomeAction);
    waitFor([&] { return list.qunMessageArray().size() == 1; }, "the withdrawal");
    EXPECT_EQ(serverIds(list), std::vector<int64_t>{501});
    // The withdrawal must reach the service too, not just take the row off the screen.
    EXPECT_EQ(archive.welcomeMessageIds(id), std::set<int64_t>{501});
}

// A pinned notice with a picture is drawn as a member's message is: its icon, its picture, which
// opens the viewer as the head does.
TEST_F(GroupManagementScreensTest, AWelcomeEntryShowsItsPictureAndIconAndOpensThem) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    // The message names its picture by resource id and carries category 1, which the icon check
    // below depends on.
    archive.addMessage(id, "13700000001",
                       {{"id", 601}, {"messageType", 2}, {"contactInfos", {{{"value", "13700000001"}}}},
                        {"message", Base64::encode("看图")}, {"category", 1}, {"mimeType", "image/png"},
                        {"attachmentResId", "pic-1"}});
    pin(id, 601);
    // The picture as the phone keeps it once fetched.
    Bitmap pixels(8, 8);
    const Bytes png = PNGCodec::encode(pixels);
    // The path is derived from the same id the message carries, so the screen finds the file under
    // its own lookup. The folder may not exist yet and is created first.
    const auto file = CoreUtils::getMsgImgWithResID("pic-1");
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before any screen opens.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const auto settings = openSettings(id);
    tapRow(*settings, Section::welcomeMessages);
    const auto screen = std::dynamic_pointer_cast<HVUIWelcomeMsgViewController>(topController());
    ASSERT_TRUE(screen);
    auto& list = *screen->listView();
    waitFor([&] { return list.qunMessageArray().size() == 1; }, "the list");
    // Laid out first, because the cell, the picture's frame and the tap below all need the rows in
    // place.
    list.layoutIfNeeded();
    const auto cell = list.cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    const auto entries = findViews<HVUIMessageView>(cell);
    ASSERT_EQ(entries.size(), 1u);
    const auto& entry = *entries[0];
    EXPECT_EQ(entry.titleLabel()->text(), "甲");
    // Both the view and its image are checked, so that an entry without an icon fails here instead
    // of being dereferenced.
    ASSERT_TRUE(entry.categoryView() && entry.categoryView()->image());
    EXPECT_EQ(entry.categoryView()->image(), UIImage::imageNamed("ic_notice.png"));
    const auto picture = std::dynamic_pointer_cast<HVUIImageControl>(entry.attachmentView());
    ASSERT_TRUE(picture) << "the pinned picture is shown";
    EXPECT_EQ(picture->resourceID(), "pic-1");
    // The row must reach at least to the picture's lower edge, or the picture would run over into
    // the next row.
    EXPECT_GE(list.rectForRowAtIndexPath({0, 0}).size.height, picture->frame().maxY()) << "the row holds the picture";

    ASSERT_TRUE(driver().tap(*picture));
    advance(1s);
    // The viewer is presented inside a navigation controller of its own, so the picture screen is
    // found as that controller's top one.
    const auto viewer = std::dynamic_pointer_cast<UINavigationController>(driver().presented());
    ASSERT_TRUE(viewer);
    const auto shown = std::dynamic_pointer_cast<RQImageScrollViewController>(viewer->topViewController());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->imgResourceID(), "pic-1");
}

// Withdrawing while the list still loads loses neither answer, whichever reaches the screen first
// (the answers are handed to the screen apart, so their order on the wire does not hold there).
TEST_F(GroupManagementScreensTest, AWithdrawalDuringTheLoadKeepsTheList) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    // Three messages, with the middle one to be withdrawn, so the result shows that the neighbours
    // on both sides survive.
    for (const int64_t message : {501, 502, 503}) {
        addText(id, message, "13700000001", "消息" + std::to_string(message));
        pin(id, message);
    }
    // Wraps the handler already in place and stays for both cases: the list's answer comes 3
    // seconds after its request.
    service.on(9115, service::Script::delayed(3s, service.handlerOf(9115)));
    // Taken before the loop replaces it, so both cases build on the plain handler.
    const auto withdrawalAnswer = service.handlerOf(9114);
    const struct {
        const char* order;
        service::CommandHandler withdrawal;
    } cases[] = {{"the withdrawal answered first", withdrawalAnswer},
                 {"the list answered first", service::Script::delayed(6s, withdrawalAnswer)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        pin(id, 502);  // again for the second case
        service.on(9114, c.withdrawal);
        // The service also counts the requests of the previous case, so the wait below looks for
        // growth over these numbers and not for fixed totals.
        const size_t listsAsked = bodiesOf(9115).size(), withdrawalsAsked = bodiesOf(9114).size();
        auto screen = std::make_shared<HVUIWelcomeMsgViewController>();
        screen->setQunId(id);
        push(screen);
        auto& list = *screen->listView();
        // Called right after the push, while the list is still being loaded.
        list.removeWelcomeMsg(502);
        // The delays count from when the service holds both requests.
        waitFor([&] { return bodiesOf(9115).size() > listsAsked && bodiesOf(9114).size() > withdrawalsAsked; },
                "both requests");
        // Ten seconds are more than the longest delay of 6, so both answers are due before the
        // final wait.
        advance(10s);
        waitFor([&] { return !list.qunMessageArray().empty() && list.waitingView()->isHidden(); }, "both answers");
        EXPECT_EQ(serverIds(list), (std::vector<int64_t>{501, 503}));
        EXPECT_EQ(archive.welcomeMessageIds(id), (std::set<int64_t>{501, 503}));
    }
}

TEST_F(GroupManagementScreensTest, FileCountsComeFromGoodAnswersForThisGroup) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    // The handler holds this by reference, so changing it later changes the answers without a new
    // handler. Zero stands for good answers; any other value is sent back as the state code.
    int64_t refusing = 0;
    service.on(5109, [&refusing](const service::ReceivedFrame& request) {
        const bool doc = request.packet.body.value("attachmentType", "") == "doc";
        if (refusing) return std::vector<service::ServiceReply>{{{{"stateCode", refusing}, {"stateDesc", "忙"}}}};
        // The two counts differ, 4 for documents and 9 otherwise, so values put in the wrong row
        // would show.
        return std::vector<service::ServiceReply>{{{{"stateCode", 0}, {"count", doc ? 4 : 9}}}};
    });
    auto table = std::make_shared<HVUIGroupFileListTableView>(Rect{0, 0, 320, 400}, stored(id));
    const auto countText = [&](int row) {
        // The count is read from the last label of the row, so a label added after it would break
        // this helper.
        return findViews<UILabel>(table->dataSource()->cellForRowAtIndexPath(*table, {0, row})).back()->text();
    };
    // Before any answer the row shows zero, not an empty text.
    EXPECT_EQ(countText(0), "0张");
    table->queryCountConverGroupMedia(0);
    // The single query above must bring both counts.
    waitFor([&] { return table->picCount() == 9 && table->docCount() == 4; }, "the counts");
    EXPECT_EQ(countText(0), "9张");
    EXPECT_EQ(countText(1), "4个");

    refusing = 7;
    HVNotificationCenter::postNotificationName(HVMediaLibraryBuzManager::kMediaNew);
    // Four frames are two from the first query and two more caused by the notification, one for
    // each kind.
    waitFor([&] { return framesOf(5109) == 4; }, "the counts asked again");
    // A refused answer changes nothing that could be waited for, so time is advanced to let both
    // arrive before the counts are compared.
    advance(2s);
    EXPECT_EQ(table->picCount(), 9) << "a refused count keeps the last one";
    EXPECT_EQ(table->docCount(), 4);

    // Posted by hand with a good state and the kind "doc", so the group id is the one reason to
    // ignore it. Taken for this group's, it would turn the 4 into 1.
    HVNotificationCenter::postNotificationName(QunManager::kMediaCount, {},
                                               {{"stateCode", int64_t{0}}, {"count", int64_t{1}},
                                                {"attachmentType", std::string("doc")}, {"dialogID", std::string("Qun-1")}});
    EXPECT_EQ(table->docCount(), 4) << "another group's count";
}

}  // namespace
}  // namespace quenta::test
