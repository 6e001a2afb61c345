/*
 * Checks the screen that lists one member's messages in a group, and the message views it is made
 * of. The local service's archive supplies the messages; the screen asks for them page by page
 * with command 5108, and the cases read those requests back through pages(). Messages must be in
 * the archive before the screen opens, because opening it asks for the first page. The sender
 * cases build views directly from message records instead, without the list.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UITableViewDataSource.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Groups/HVUIMessageTableView.h"
#include "iPhone/UI/Groups/HVUIMessageView.h"
#include "iPhone/UI/Groups/HVUIQunPreMsgByLoginController.h"
#include "tests/iPhone/UI/Groups/GroupScreenFixture.h"
#include "Platform/UIKit/TouchRouter.h"
#include <iostream>
#include <typeinfo>

namespace quenta::test {
namespace {

using namespace std::chrono_literals;

class MemberMessagesTest : public GroupScreenFixture {
protected:
    // A message of the peer as the service sends it; its text travels as Base64 ("bXNn": "msg").
    static nlohmann::json fromPeer(int64_t id, const std::string& text = "bXNn") {
        // The send time grows with the id, so newest by time and highest by id are the same
        // message.
        return {{"id", id},
                {"messageType", 0},
                {"sendTime", 1700000000000 + id},
                {"message", text},
                {"contactInfos", nlohmann::json::array({{{"value", kPeer}}})}};
    }
    void addMessages(int64_t groupId, int64_t first, int64_t last) {
        // Both ends are included: 1 to 25 adds 25 messages.
        for (int64_t id = first; id <= last; ++id) archive.addMessage(groupId, kPeer, fromPeer(id));
    }
    std::shared_ptr<HVUIQunPreMsgByLoginController> open(int64_t groupId) {
        auto screen = std::make_shared<HVUIQunPreMsgByLoginController>();
        // The screen is given its group as a dialog id, not as a record: group 12 becomes
        // "Qun-12".
        screen->setDialogID("Qun-" + std::to_string(groupId));
        screen->setLoginName(kPeer);
        push(screen);
        return screen;
    }
    static std::vector<int64_t> serverIds(const HVUIMessageTableView& list) {
        std::vector<int64_t> ids;
        // A message without a server id shows up as 0, so it is not silently left out.
        for (const auto& message : list.qunMessageArray()) ids.push_back(message->serverID.value_or(0));
        return ids;
    }
    void pull(HVUIMessageTableView& list) {
        // Content height less visible height is the lowest resting position; 150 more pulls past
        // the end. With 1000 of content in a height of 400 that is 750. The refresh depends on the
        // release that follows.
        driver().drag(list, {0, list.contentSize().height - list.bounds().size.height + 150});
        driver().endDrag(list);
    }
    std::vector<nlohmann::json> pages() const { return bodiesOf(5108); }
};

// Pages go back by the last row's server id; the footer keeps loading for at least a second.
TEST_F(MemberMessagesTest, PagesAreFetchedBackwardsAndTheFooterLoadsAtLeastOneSecond) {
    const int64_t id = makeGroup(kMobile, {person(kPeer, "甲")});
    addMessages(id, 1, 25);
    const auto screen = open(id);
    EXPECT_EQ(screen->title(), "群内发言");
    auto& list = *screen->messageTableView();
    // Of the 25 messages the first page holds the newest 20, ids 25 down to 6. The last row is
    // therefore 6, which the next request names, and the 5 older ones complete the list down to id
    // 1.
    waitFor([&] { return list.qunMessageArray().size() == 20; }, "the first page");
    EXPECT_FALSE(pages().at(0).contains("userMessageId"));
    EXPECT_EQ(pages().at(0)["count"], 0);
    EXPECT_EQ(serverIds(list).front(), 25);
    EXPECT_TRUE(list.tipsView()->isHidden());

    pull(list);
    waitFor([&] { return pages().size() == 2; }, "the older page asked");
    EXPECT_EQ(pages().at(1)["userMessageId"], 6);
    EXPECT_EQ(list.footer()->state(), RefreshState::loading);
    waitFor([&] { return list.qunMessageArray().size() == 25; }, "the older page");
    EXPECT_EQ(list.footer()->state(), RefreshState::loading) << "the answer came within the second";
    // Lets the minimum second run out; only then may the footer return to normal.
    advance(1s);
    EXPECT_EQ(list.footer()->state(), RefreshState::normal);
    EXPECT_EQ(serverIds(list).back(), 1);

    // A failed page keeps the rows and ends the loading.
    service.on(5108, service::Script::answerState(9, "查询失败"));
    pull(list);
    // The minimum loading time applies to a failure as well, so it is let pass before the footer
    // is expected to be normal.
    advance(1s);
    waitFor([&] { return list.footer()->state() == RefreshState::normal; }, "the failure");
    EXPECT_EQ(list.qunMessageArray().size(), 25u);
}

TEST_F(MemberMessagesTest, AMemberWithoutMessagesKeepsThePictureAndAsksFromTheNewestAgain) {
    const int64_t id = makeGroup(kMobile, {person(kPeer, "甲")});
    const auto screen = open(id);
    auto& list = *screen->messageTableView();
    // A request is counted when the service receives it, before the list has handled the answer,
    // so the end of the reload is awaited too.
    waitFor([&] { return pages().size() == 1 && !list.historyReloading(); }, "the first page");
    advance(1s);
    EXPECT_FALSE(list.tipsView()->isHidden());
    // Asks through the footer's callback, with no drag. The list has no last row to take an id
    // from, so the request again goes without userMessageId.
    list.refreshTableFooterDidTriggerRefresh(*list.footer());
    waitFor([&] { return pages().size() == 2; }, "the page asked again");
    EXPECT_FALSE(pages().at(1).contains("userMessageId"));
}

TEST_F(MemberMessagesTest, SendersAreNamedByTheOpenGroupsRules) {
    const int64_t id = makeGroup(kMobile, {person(kPeer, "甲"), person("13700000002", "")});
    const auto message = [](const std::string& address, int64_t category) {
        auto made = std::make_shared<HVModelMessage>();
        made->address = address;
        made->category = category;
        made->msgText = "文字";
        made->date = 1700000000000;
        return made;
    };
    struct Case {
        const char* name;
        std::string address;
        int64_t privacy;
        std::string title;
    };
    // The second member was stored with an empty name, so the number stands in for it, unless the
    // group hides numbers: then the title stays empty. An address outside the group gives an empty
    // title even where numbers are shown.
    const Case cases[] = {
        {"the user", kMobile, 0, "我"},
        {"a member", kPeer, 0, "甲"},
        {"a member without a name", "13700000002", 0, "13700000002"},
        {"a member without a name, numbers hidden", "13700000002", 1, ""},
        {"nobody of the group", "13999999999", 0, ""},
    };
    const auto group = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(id);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written on the record the manager returns, not on a copy, because the view is given only
        // the message and no group.
        group->privacyFlag = c.privacy;
        // Keeps the role out of the result, so the privacy flag alone decides whether the number
        // shows.
        group->selfIsManager = false;
        HVUIMessageView view({0, 0, 320, 60}, message(c.address, 0), {});
        EXPECT_EQ(view.titleLabel()->text(), c.title);
        EXPECT_EQ(view.dateLabel()->text().size(), 5u) << view.dateLabel()->text();
    }
    // Category 5 is the case without an icon and gives an empty name.
    for (const auto& [category, icon] : std::vector<std::pair<int64_t, std::string>>{
             {1, "ic_notice.png"}, {3, "ic_voting.png"}, {4, "ic_Investigation.png"}, {7, "ic_audioConference.png"}, {5, ""}}) {
        EXPECT_EQ(HVUIMessageView::categoryIcon(category), icon) << category;
    }
    // No message takes no height, whereas a real one has at least kMinimumHeight.
    EXPECT_EQ(HVUIMessageView::getViewHeight(nullptr), 0);
    // A message without a sender is drawn as the system's; the record, which the open conversation
    // may share, stays as it is, its model kept beside it.
    auto system = message("", 0);
    // The helper always sets an address, so it is removed here: an absent sender is tested, not an
    // empty one.
    system->address.reset();
    auto named = message("", 0);
    named->address = "系统消息";
    EXPECT_GE(HVUIMessageView::getViewHeight(system), HVUIMessageView::kMinimumHeight);
    // Equal heights show that the missing sender is measured like the written-out "系统消息".
    EXPECT_EQ(HVUIMessageView::getViewHeight(system), HVUIMessageView::getViewHeight(named));
    EXPECT_FALSE(system->address) << "the list wrote the record's sender";
    EXPECT_FALSE(system->chatData) << "the list set the record's model";
}

TEST_F(MemberMessagesTest, CopyAndFavouriteActOnTheMessageAndAPictureWithoutTextIsAPicture) {
    const int64_t id = makeGroup(kMobile, {person(kPeer, "甲")});
    addMessages(id, 1, 1);
    // Has an attachment id but neither text nor a MIME type, so the view must settle on a picture
    // without being told.
    auto picture = fromPeer(2, "");
    picture["attachmentResId"] = "pic-1";
    archive.addMessage(id, kPeer, picture);
    const auto screen = open(id);
    auto& list = *screen->messageTableView();
    waitFor([&] { return list.qunMessageArray().size() == 2; }, "the page");
    advance(1s);
    // The row's view as the list shows it now.
    const auto viewOf = [&](int64_t serverId) -> std::shared_ptr<HVUIMessageView> {
        for (const auto& view : findViews<HVUIMessageView>(list.shared_from_this())) {
            // Besides the id, the view has to hang in the window; a view the list no longer shows
            // would otherwise be taken for the row.
            if (view->message()->serverID == serverId && view->isDescendantOfView(window.get())) return view;
        }
        return nullptr;
    };
    // Both views are dereferenced below, so the test stops here if either row is missing.
    ASSERT_TRUE(viewOf(2) && viewOf(1));
    EXPECT_TRUE(viewOf(2)->attachmentView()) << "no MIME type: a picture";

    // The menu's items act on the message: its text copied, its server id kept as a favourite.
    const auto text = viewOf(1);
    EXPECT_TRUE(text->canPerformAction(HVUIMessageView::kCopyAction, nullptr));
    text->performAction(HVUIMessageView::kCopyAction);
    // The pasteboard holds the decoded text, not the Base64 form that travelled.
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "msg");
    text->performAction(HVUIMessageView::kFavoriteAction);
    // The favourite goes to the service as a request of its own, so its arrival is awaited rather
    // than read at once.
    waitFor([&] { return framesOf(11101) == 1; }, "the favourite asked");
}

}  // namespace
}  // namespace quenta::test
