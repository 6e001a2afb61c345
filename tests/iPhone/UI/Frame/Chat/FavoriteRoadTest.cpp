/*
 * Checks the round trip of a favorite: messages are long-pressed in a conversation, kept through
 * the bubble's menu, and read back from the rows of the favorites screen. The fixture adds the
 * service desks that favorites draw on and connects the favorite desk to them through a source
 * reader. keep() drives the conversation side and waits for the service's answer, while
 * favoriteText() reads the favorites side. The test joins the two ends by server id, so it waits
 * for the messages to receive their ids before keeping them.
 */
#include <gtest/gtest.h>

#include "Core/Model/HVModelFavorite.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/Date.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Activity/HVUIFavoriteController.h"
#include "iPhone/UI/Activity/HVUIFavoriteTableView.h"
#include "iPhone/UI/Activity/HVUIFavoriteView.h"
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/HVChatCellView.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVHypertextView.h"
#include "tests/iPhone/UI/Chat/Conversations/ConversationsFixture.h"
#include "tools/local-service/CommentDesk.h"
#include "tools/local-service/ContactDesk.h"
#include "tools/local-service/FavoriteDesk.h"
#include "tools/local-service/FavoriteSources.h"
#include "tools/local-service/GroupArchiveDesk.h"
#include "tools/local-service/MicroblogDesk.h"
#include "tools/local-service/OrganisationDesk.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

constexpr const char* kFavoritePeerName = "林";
constexpr const char* kFavoriteOwnName = "王";

// The conversation screens with the service's favorite desk reading what it keeps from the
// messages, posts and archives, as the service program wires it.
class FavoriteRoadTest : public test::ConversationsFixture {
protected:
    // The body runs after the members below are built, which is why it can replace a handler
    // registered by one of them and let the reader refer to sources, the last member.
    FavoriteRoadTest() {
        service.on(service::MessageDesk::kSendMessage, messageSend_);  // the microblog desk took it
        favorites.setSourceReader([this](const std::string& account, int64_t id, int64_t category) {
            return sources.read(account, id, category);
        });
        contacts.setOwnCard(kPeer, {{"name", kFavoritePeerName}});
        contacts.setOwnCard(kMobile, {{"name", kFavoriteOwnName}});
    }

    // Long-presses the message's bubble in the conversation and chooses 收藏 from its menu.
    void keep(HVUISingleChatDetailController& chat, const std::string& text) {
        std::shared_ptr<HVChatCellView> bubble;
        for (const auto& view : test::findViews<HVChatCellView>(chat.detailTableView())) {
            // There is no break, so the last matching bubble wins. The picture message is looked
            // up with an empty text, which works as long as no later bubble has an empty text too.
            if (view->data() && view->data()->msgText == text) bubble = view;
        }
        // A failed ASSERT returns from keep() alone; the calling test carries on with its next
        // text.
        ASSERT_TRUE(bubble) << text;
        ASSERT_TRUE(driver.longPress(*bubble->chatContentView()));
        auto& menu = UIMenuController::sharedMenuController();
        const auto items = menu.visibleItems();
        const auto item = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.title == "收藏"; });
        ASSERT_NE(item, items.end());
        // Earlier calls leave the same 收藏成功 toast behind, so a new answer is recognised by the
        // growing count and not by its text.
        const size_t before = toasts().size();
        menu.chooseItem(static_cast<size_t>(item - items.begin()));
        waitFor([&] { return toasts().size() > before; }, "the favorite's answer");
        EXPECT_EQ(toasts().back(), "收藏成功") << text;
    }

    service::GroupArchiveDesk archive{service, desk, groups};

private:
    // Declaration order matters: members are initialised from top to bottom, so this handler is
    // fetched before microblogs registers its own for the same command. Moved below microblogs, it
    // would hold the microblog desk's handler, and the constructor would put that one back.
    service::CommandHandler messageSend_ = service.handlerOf(service::MessageDesk::kSendMessage);

protected:
    service::CommentDesk comments{service, desk};
    service::MicroblogDesk microblogs{service, desk, comments};
    service::ContactDesk contacts{service, desk};
    service::FavoriteDesk favorites{service, desk};
    service::OrganisationDesk directory{service, desk};
    // Declared last because it takes the desks above as arguments, and they have to be constructed
    // first.
    service::FavoriteSources sources{messages, archive, microblogs, groups, directory, contacts};
};

// Takes the first hypertext view that has hypertext set. An empty result stands both for a row
// without such a view and for one whose text is absent; the picture row is compared with this
// empty string.
std::string favoriteText(const std::shared_ptr<HVUIFavoriteView>& view) {
    for (const auto& text : test::findViews<HVHypertextView>(view)) {
        if (text->hypertext()) return text->hypertext()->text().value_or("");
    }
    return "";
}

// The peer's text and picture and the user's own text, kept from the conversation, come back on
// the favorites screen with their text, author, picture and the time they were written.
TEST_F(FavoriteRoadTest, AMessageKeptFromTheConversationShowsOnTheFavoritesScreen) {
    signIn();
    showList();
    nlohmann::json picture = peerMessage("");
    picture.update({{"attachmentResId", "pic-1"}, {"mimeType", "image/png"}, {"attachmentName", "photo.png"}});
    messages.send(kPeer, peerMessage("看看这个"));
    messages.send(kPeer, picture);
    send(kPeer, "我的回复");
    waitFor(
        [&] {
            // The size is checked as well because all_of is true for an empty list. The ids are
            // needed later, when rows are matched to messages by serverID.
            const auto stored = storedWith(kPeer);
            return stored.size() == 3 && std::all_of(stored.begin(), stored.end(), [](const auto& m) { return m->serverID; });
        },
        "the three messages with their server ids");

    auto chat = std::make_shared<HVUISingleChatDetailController>();
    chat->setMsgList(userMessages.getPersonalMsgGroupByMobile(kPeer));
    chat->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(chat, false);
    settleBackgroundWork();
    advance(1s);
    // The order of keeping decides the row order checked below: the reply is kept last and is
    // expected in row 0.
    for (const char* text : {"看看这个", "", "我的回复"}) keep(*chat, text);

    auto screen = std::make_shared<HVUIFavoriteController>();
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, false);
    auto& table = *screen->dataTableView();
    waitFor([&] { return table.favoriteArray().size() == 3; }, "the three favorites");
    advance(1s);

    const auto stored = storedWith(kPeer);
    const struct {
        const char* text;
        const char* author;
        const char* picture;
    } rows[]{{"我的回复", kFavoriteOwnName, ""}, {"", kFavoritePeerName, "pic-1"}, {"看看这个", kFavoritePeerName, ""}};  // newest kept first
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const auto& expected = rows[row];
        // The cell is requested from the data source directly, so the check does not depend on
        // which rows are scrolled into view.
        const auto views = test::findViews<HVUIFavoriteView>(table.dataSource()->cellForRowAtIndexPath(table, {0, row}));
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(favoriteText(views[0]), expected.text);
        std::vector<std::string> labels;
        for (const auto& label : test::findViews<UILabel>(views[0])) labels.push_back(label->text());
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels[0], kFavoritePeerName) << "the conversation's name is the title";
        // In row 0 the title is 林 while the author is 王, so the user's own reply must carry both
        // names.
        EXPECT_NE(std::find(labels.begin(), labels.end(), expected.author), labels.end());
        const auto message = std::find_if(stored.begin(), stored.end(), [&](const auto& m) {
            return m->serverID == views[0]->favorite()->sourceId;
        });
        ASSERT_NE(message, stored.end());
        // The expected label is built from the stored message's own date, not from the moment it
        // was kept.
        const std::string written = "消息时间：" + CoreUtils::getMonthDayStringWithDateEx(dateFromMillis((*message)->date.value_or(0)));
        EXPECT_NE(std::find(labels.begin(), labels.end(), written), labels.end()) << written;
        std::vector<std::string> pictures;
        for (const auto& control : test::findViews<HVUIImageControl>(views[0])) pictures.push_back(control->resourceID());
        // Dereferencing yields the first character, which is zero for an empty string: rows 0 and
        // 2 expect no image control, and row 1 expects exactly one, with pic-1.
        EXPECT_EQ(pictures, *expected.picture ? std::vector<std::string>{expected.picture} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace quenta
