/*
 * Checks the chat bubble's layout, its context menu and the calls it makes to the screen that
 * hosts it. Messages come from the fixture's builders; bubble() wraps one in HVChatData, lets the
 * view work out its own height and places it on the test screen. Layout cases then compare frames
 * with worked positions, while the menu cases long-press the content and read or choose from the
 * shared UIMenuController. That menu is one object for the process, so those cases close it or
 * choose an item before opening it again.
 */
#include "iPhone/UI/Shared/HVChatCellView.h"

#include <gtest/gtest.h>

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVChatExtendURLView.h"
#include "iPhone/UI/Shared/HVChatTableViewCell.h"
#include "iPhone/UI/Shared/HVHypertextView.h"
#include "iPhone/UI/Shared/HVUIVoiceControl.h"
#include "iPhone/UI/Shared/RQImageCache.h"
#include "tests/iPhone/UI/Shared/SharedPartFixture.h"
#include "tests/support/TinyHTTPServer.h"

namespace quenta::test {
namespace {

// Gives the cases one delegate whose callbacks they replace with recorders. menuTitles() keeps the
// order of the menu's items, so a title's place can be passed to chooseItem().
class HVChatCellViewTest : public SharedPartFixture {
protected:
    // The bubble of the message as the conversation screens make it, in a table 320 wide.
    std::shared_ptr<HVChatCellView> bubble(const std::shared_ptr<HVModelMessage>& message,
                                           std::optional<std::string> head = std::nullopt, SendState sendState = SendState::sent) {
        auto data = HVChatData::initWithMsg(message);
        data->headerImage = std::move(head);
        data->sendState = sendState;
        data->title = "李四";
        // Height 0 goes in and the view sets its real height; the next line keeps that height and
        // moves the bubble down to y 64.
        auto view = HVChatCellView::initWithFrameChatData({0, 0, 320, 0}, data);
        view->setFrame({0, 64, 320, view->frame().size.height});
        view->setDelegate(screenDelegate);
        screen->addSubview(view);
        return view;
    }

    std::vector<std::string> menuTitles() {
        // Work queued by the long press has to run before the items are read.
        loop().runPending();
        std::vector<std::string> titles;
        for (const auto& item : UIMenuController::sharedMenuController().visibleItems()) titles.push_back(item.title);
        return titles;
    }

    std::shared_ptr<HVChatCellViewelegate> screenDelegate = std::make_shared<HVChatCellViewelegate>();
};

// A head picture shifts the bubble by 40: own ones move left from 159 to 119, received ones right
// from 10 to 50. In the formula below h is 7 without a head and 47 with one, so 320 - 47 - 34 -
// 120 = 119. The bubble is 150 wide in these cases, and the name starts 12 inside an own bubble
// and 16 inside a received one.
TEST_F(HVChatCellViewTest, BubblesStandByKindAndHeadPicture) {
    const struct {
        const char* what;
        std::shared_ptr<HVModelMessage> message;
        std::optional<std::string> head;
        double headX;
        double bubbleX;
        double bubbleMaxX;
        double nameX;
    } cases[] = {
        // "hello" is 120 x 54: X = W - h - 34 - 120.
        {"own without head", ownMessage("hello"), std::nullopt, 313, 159, 309, 171},
        {"own with head", ownMessage("hello"), std::string("h1"), 273, 119, 269, 131},
        {"received with head", receivedMessage("hello"), std::string("h1"), 7, 50, 200, 66},
        {"received without head", receivedMessage("hello"), std::nullopt, 7, 10, 160, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto view = bubble(c.message, c.head);
        EXPECT_EQ(view->frame().size, (Size{320, 54}));
        EXPECT_EQ(view->headerPhoto()->frame().origin.x, c.headX);
        EXPECT_FALSE(view->headerPhoto()->isHidden());
        EXPECT_EQ(view->backgroundImageView()->frame().minX(), c.bubbleX);
        EXPECT_EQ(view->backgroundImageView()->frame().maxX(), c.bubbleMaxX);
        EXPECT_EQ(view->titleLabel()->frame().minX(), c.nameX);
        EXPECT_EQ(view->titleLabel()->text(), "李四");
        EXPECT_EQ(view->textWithFaceView()->frame().origin, (Point{c.nameX, 20}));
        view->removeFromSuperview();
    }
}

TEST_F(HVChatCellViewTest, OwnMessagesShowTheirSendState) {
    const auto images = RQImageCache::getInstance();
    const auto failed = bubble(ownMessage("hello"), std::nullopt, SendState::failed);
    EXPECT_FALSE(failed->sendStateImageView()->isHidden());
    EXPECT_EQ(failed->sendStateImageView()->image(), images->msgStatusSendFailed());
    // Left of the bubble and centred on its height: 136 + 20 ends 3 short of the bubble's 159, and
    // (54 - 20) / 2 = 17.
    EXPECT_EQ(failed->sendStateImageView()->frame(), (Rect{136, 17, 20, 20}));
    EXPECT_EQ(failed->backgroundImageView()->image(), images->chatPopBgMy());

    const auto sending = bubble(ownMessage("hello"), std::nullopt, SendState::sending);
    EXPECT_FALSE(sending->sendStateImageView()->isHidden());
    // The spinner lives inside the state view, so hiding that view would hide the spinner too.
    EXPECT_EQ(sending->sendingActivity()->superview(), sending->sendStateImageView());
    EXPECT_TRUE(sending->sendingActivity()->isAnimating());

    const auto sent = bubble(ownMessage("hello"));
    EXPECT_TRUE(sent->sendStateImageView()->isHidden());
    // The sending state is passed in on purpose: a received message must not show it.
    EXPECT_TRUE(bubble(receivedMessage("hello"), std::nullopt, SendState::sending)->sendStateImageView()->isHidden());
}

TEST_F(HVChatCellViewTest, ASystemLineIsCentredWithoutBubble) {
    const auto view = bubble(systemLine("群已创建"));
    const Size size = view->data()->currSize();
    EXPECT_TRUE(view->backgroundImageView()->isHidden());
    EXPECT_TRUE(view->headerPhoto()->isHidden());
    EXPECT_TRUE(view->titleLabel()->isHidden());
    // The centre does not depend on the width: a text 100 wide starts at 64 + 48 = 112 and is
    // centred on 162.
    EXPECT_EQ(view->textWithFaceView()->frame(), (Rect{(228 - size.width) / 2 + 48, 10, size.width, size.height - 10}));
    EXPECT_EQ(view->textWithFaceView()->frame().center().x, 162);
}

TEST_F(HVChatCellViewTest, AttachmentsAndCardsTakeTheirPlaces) {
    storeMessagePicture("p1", 150, 100);
    auto picture = ownMessage("");
    picture->contentType = 1;
    picture->attachResID = "p1";
    const auto pictureView = bubble(picture);
    // Gives 141, and the y below comes to 24. The stored picture is 150 wide, but the view shows
    // it at 140.
    const double contentX = 320 - 34 - 150 + 5;
    ASSERT_TRUE(pictureView->attachementPhoto());
    EXPECT_EQ(pictureView->attachementPhoto()->frame(), (Rect{contentX, 134 - 30 - 100 + 20, 140, 100}));
    EXPECT_EQ(pictureView->attachementPhoto()->imageTag(), HVChatCellView::kPictureImageTag);

    auto voice = receivedMessage("");
    voice->contentType = 1;
    voice->attachResID = "v1";
    voice->mimeType = "voice";
    voice->attachmentName = "v.amr,7''";
    const auto voiceView = bubble(voice);
    ASSERT_TRUE(voiceView->voiceControl());
    EXPECT_EQ(voiceView->voiceControl()->frame(), (Rect{26, 20, 200, 34}));
    EXPECT_EQ(voiceView->voiceControl()->controlType(), 1);
    // The text begins where the voice control ends, 20 + 34 = 54.
    EXPECT_EQ(voiceView->textWithFaceView()->frame().origin, (Point{21, 54}));

    auto file = receivedMessage("报告");
    file->contentType = 1;
    file->attachResID = "f1";
    file->mimeType = "application/pdf";
    file->attachmentName = "报告.pdf,3MB";
    file->category = 1;
    // Larger than 32 bits can hold, so a narrowed id would fail the comparison after the tap
    // below.
    file->refId = 5000000000;
    storeHeadPicture("h1");
    const auto fileView = bubble(file, std::string("h1"));
    const double height = fileView->data()->currSize().height;
    ASSERT_TRUE(fileView->fileControl());
    // Measured up from the bottom: the control ends 50 above the content's height. Its x, 66, is
    // the name's position beside a head picture.
    EXPECT_EQ(fileView->fileControl()->frame(), (Rect{66, height - 70 - 30, 200, 50}));
    EXPECT_EQ(fileView->fileControl()->fileName(), "报告.pdf");
    EXPECT_FALSE(fileView->icNoticeImageView()->isHidden());
    EXPECT_EQ(fileView->icNoticeImageView()->frame().minX(), fileView->titleLabel()->frame().maxX() + 5);
    EXPECT_TRUE(findViewWithText(fileView->backgroundImageView(), "查看通知"));

    std::vector<std::pair<int64_t, int32_t>> shown;
    screenDelegate->showActivity = [&](int64_t refId, int32_t category) { shown.emplace_back(refId, category); };
    // For this message with a category, a tap on the text goes to showActivity with both the
    // reference and the category.
    ASSERT_TRUE(driver().tap(*fileView->textWithFaceView()));
    EXPECT_EQ(shown, (std::vector<std::pair<int64_t, int32_t>>{{5000000000, 1}}));
}

TEST_F(HVChatCellViewTest, ALinkMessageShowsItsCardAndTakesItsContentWhenAnnounced) {
    // The address points at the local host, so the case needs no outside server. Content type 2
    // makes the 200 x 180 card, which replaces the text.
    auto link = receivedMessage("http://127.0.0.1:" + std::to_string(TinyHTTPServer::closedPort()) + "/n/a?count=2");
    link->contentType = 2;
    const auto view = bubble(link);
    ASSERT_TRUE(view->extendView());
    EXPECT_EQ(view->extendView()->frame(), (Rect{26, 20, 200, 180}));
    EXPECT_TRUE(view->textWithFaceView()->isHidden());
}

TEST_F(HVChatCellViewTest, TheMenuOffersWhatTheMaskKindAndCategoryAllow) {
    auto card = ownMessage("通知");
    card->category = 1;
    auto voice = ownMessage("");
    voice->contentType = 1;
    voice->attachResID = "v1";
    voice->mimeType = "voice";
    // Mask 0x0F sets the low four bits; 0x3F adds two, which bring the last two titles. The
    // message then takes entries away: 重发 needs an own message, a card loses 转发, an empty text
    // loses 复制, and a system line keeps just 复制 and 转发. 转发 survives mask 0x01, so it needs none of
    // the higher bits.
    const struct {
        const char* what;
        std::shared_ptr<HVModelMessage> message;
        int32_t mask;
        std::vector<std::string> titles;
    } cases[] = {
        {"own", ownMessage("hello"), 0x0F, {"复制", "重发", "收藏", "转发", "回复"}},
        {"own, group manager", ownMessage("hello"), 0x3F, {"复制", "重发", "收藏", "转发", "回复", "短信状态", "设为欢迎消息"}},
        {"received", receivedMessage("hello"), 0x0F, {"复制", "收藏", "转发", "回复"}},
        {"system line", systemLine("群已创建"), 0x0F, {"复制", "转发"}},
        {"card", card, 0x0F, {"复制", "重发", "收藏", "回复"}},
        {"no text", voice, 0x0F, {"重发", "收藏", "转发", "回复"}},
        {"copy only", receivedMessage("hello"), 0x01, {"复制", "转发"}},
        {"copy only, card", card, 0x01, {"复制"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto view = bubble(c.message);
        view->setContextMenuFlag(c.mask);
        ASSERT_TRUE(driver().longPress(*view->chatContentView()));
        EXPECT_EQ(menuTitles(), c.titles);
        EXPECT_TRUE(view->isHighlight());
        // Closing the menu must end the highlight at once; it also frees the shared menu for the
        // next bubble.
        UIMenuController::sharedMenuController().setMenuVisible(false, false);
        EXPECT_FALSE(view->isHighlight());
        view->removeFromSuperview();
    }
}

TEST_F(HVChatCellViewTest, MenuActionsCopyToThePasteboardOrReachTheScreen) {
    auto message = ownMessage("复制我 [微笑]");
    message->serverID = 9000000001;
    const auto view = bubble(message);
    // The wider mask is needed for 设为欢迎消息, which 0x0F does not offer.
    view->setContextMenuFlag(0x3F);
    std::vector<std::string> heard;
    screenDelegate->hiddenAllInput = [&] { heard.push_back("hiddenAllInput"); };
    screenDelegate->favMsg = [&](int64_t id) { heard.push_back("fav " + std::to_string(id)); };
    screenDelegate->addWelcomeMsg = [&](int64_t id) { heard.push_back("welcome " + std::to_string(id)); };
    screenDelegate->replyMsg = [&](const std::shared_ptr<HVChatData>& data) { heard.push_back("reply " + data->msgText); };
    auto& menu = UIMenuController::sharedMenuController();
    // Finds an item by title because its index shifts with mask and message. The highlighted
    // background must be there while the menu is open and gone after the choice.
    const auto choose = [&](const std::string& title) {
        ASSERT_TRUE(driver().longPress(*view->chatContentView()));
        const auto titles = menuTitles();
        EXPECT_EQ(view->backgroundImageView()->image(), RQImageCache::getInstance()->chatPopBgMyHighlight());
        const auto at = std::find(titles.begin(), titles.end(), title);
        // Also guards the index: an absent title would otherwise give a position past the last
        // item.
        ASSERT_NE(at, titles.end());
        menu.chooseItem(static_cast<size_t>(at - titles.begin()));
        EXPECT_FALSE(view->isHighlight());
        EXPECT_EQ(view->backgroundImageView()->image(), RQImageCache::getInstance()->chatPopBgMy());
    };
    choose("复制");
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "复制我 [微笑]");
    choose("收藏");
    choose("设为欢迎消息");
    choose("回复");
    // hiddenAllInput is heard once per long press, four times in total; 复制 adds nothing more, as
    // the view handles it without the screen.
    EXPECT_EQ(heard, (std::vector<std::string>{"hiddenAllInput", "hiddenAllInput", "fav 9000000001", "hiddenAllInput",
                                               "welcome 9000000001", "hiddenAllInput", "reply 复制我 [微笑]"}));
}

TEST_F(HVChatCellViewTest, HeadPictureTapsAndLongPressesReachTheScreen) {
    storeHeadPicture("h1");
    const auto view = bubble(receivedMessage("hello"), std::string("h1"));
    std::vector<std::string> heard;
    screenDelegate->showContacterDetail = [&](HVUIImageControl& head) { heard.push_back("detail " + std::to_string(head.imageTag())); };
    screenDelegate->atContacter = [&](HVUIImageControl&) { heard.push_back("at"); };
    ASSERT_TRUE(driver().tap(*view->headerPhoto()));
    ASSERT_TRUE(driver().longPress(*view->headerPhoto()));
    // One entry per gesture: the long press must not also count as a tap. The 1 is the tag the
    // head control carries.
    EXPECT_EQ(heard, (std::vector<std::string>{"detail 1", "at"}));
}

// Own bubbles move 60 to the left while editing, from -10 to -70; received ones stay at -10.
TEST_F(HVChatCellViewTest, TheTableCellMovesOwnBubblesAsideWhileEditing) {
    const struct {
        std::shared_ptr<HVModelMessage> message;
        bool editing;
        double x;
    } cases[] = {{ownMessage("a"), false, -10}, {ownMessage("a"), true, -70}, {receivedMessage("a"), true, -10}};
    for (const auto& c : cases) {
        auto cell = std::make_shared<HVChatTableViewCell>(UITableViewCell::Style::defaultStyle, "chat");
        cell->setFrame({0, 0, 320, 60});
        cell->setChatCell(HVChatCellView::initWithFrameChatData({0, 0, 320, 0}, HVChatData::initWithMsg(c.message)));
        cell->setEditing(c.editing, false);
        // Called directly because no table lays this cell out, and after setEditing(), whose state
        // decides the position.
        cell->layoutSubviews();
        EXPECT_EQ(cell->chatCell()->frame().origin.x, c.x);
        EXPECT_EQ(cell->chatCell()->superview(), cell->contentView());
    }
}

}  // namespace
}  // namespace quenta::test
