#include <gtest/gtest.h>

#include <chrono>

#include "Core/Business/HVSysMessageDataManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/HVModelSysMessage.h"
#include "Core/Network/Session/MessageDispatcher.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/More/HVChatCellViewForSys.h"
#include "iPhone/UI/More/HVUISysMessageViewControllerV2.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVChatTableViewCell.h"
#include "tests/support/SignedInScreenFixture.h"
#include "tools/local-service/SysMessageDesk.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

constexpr int64_t kDay = 86'400'000;

class HVUISysMessageViewControllerV2Test : public test::SignedInScreenFixture {
protected:
    ~HVUISysMessageViewControllerV2Test() override { HVNotificationCenter::removeObserver(this); }

    static std::shared_ptr<HVModelSysMessage> sysMessage(int64_t id, const std::string& text, int64_t createTime) {
        auto message = std::make_shared<HVModelSysMessage>();
        message->sysMsgID = id;
        message->msg = text;
        message->createTime = createTime;
        message->mark = HVSysMessageDataManager::kMarkUnread;
        return message;
    }
    static int64_t now() { return CoreUtils::getLongFormatWithNowDate(); }
    // Stores messages 1..count, a minute apart, the last one now.
    static void storeMessages(int64_t count) {
        HVSysMessageDataManager::Messages messages;
        for (int64_t id = 1; id <= count; ++id) {
            messages.push_back(sysMessage(id, "通知 " + std::to_string(id), now() - (count - id) * 60'000));
        }
        HVSysMessageDataManager().insertSysMessages(messages);
    }
    void open() {
        screen = std::make_shared<HVUISysMessageViewControllerV2>();
        push(screen);
    }
    std::vector<std::string> bubbleTexts() const {
        std::vector<std::string> texts;
        for (const auto& record : screen->chatMsgArray()) texts.push_back(record->chatData->msgText);
        return texts;
    }
    std::string headerText(int section) {
        auto& table = *screen->sysMessageTableView();
        const auto header = table.tableDelegate()->viewForHeaderInSection(table, section);
        return std::dynamic_pointer_cast<UILabel>(header->subviews().at(0))->text();
    }
    // The bodies of the system-message queries the service received, by command.
    std::vector<nlohmann::json> queries(uint32_t command) const {
        std::vector<nlohmann::json> bodies;
        for (const auto& frame : service.receivedFrames()) {
            if (!frame.heartBeat && frame.packet.command == command) bodies.push_back(frame.packet.body);
        }
        return bodies;
    }

    service::SysMessageDesk sysMessages{service, desk};
    std::shared_ptr<HVUISysMessageViewControllerV2> screen;
};

TEST_F(HVUISysMessageViewControllerV2Test, AnEmptyStoreShowsTheTipAndStillAsksForNewerMessagesThanNone) {
    open();
    EXPECT_EQ(screen->title(), "Quenta使");
    EXPECT_EQ(screen->sysMessageTableView()->numberOfSections(), 0);
    EXPECT_FALSE(screen->noSysMsgView()->isHidden());
    EXPECT_EQ(screen->noSysMsgView()->tipLabel()->text(), "下拉刷新数据\n暂无数据");
    waitFor([&] { return queries(6102).size() == 1; }, "the newer-messages query");
    EXPECT_EQ(queries(6102)[0]["sysMessageId"], 0);
    EXPECT_EQ(queries(6102)[0]["count"], 10);
}

TEST_F(HVUISysMessageViewControllerV2Test, OpeningMarksEveryMessageReadAndPostsTheTwoNotificationsOnce) {
    storeMessages(3);
    ASSERT_EQ(HVSysMessageDataManager().getUnReadCount(), 3);
    std::map<std::string, int> posted;
    for (const char* name : {MessageDispatcher::kSystemMessageRefresh, MessageDispatcher::kMessageGroupList}) {
        HVNotificationCenter::addObserver(this, [&posted, name](const Notification&) { ++posted[name]; }, name);
    }
    open();
    waitFor([&] { return queries(6102).size() == 1; }, "the newer-messages query");
    advance(1s);
    EXPECT_EQ(HVSysMessageDataManager().getUnReadCount(), 0);
    EXPECT_EQ(posted, (std::map<std::string, int>{{MessageDispatcher::kSystemMessageRefresh, 1},
                                                  {MessageDispatcher::kMessageGroupList, 1}}));
    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{"通知 1", "通知 2", "通知 3"}));
    EXPECT_EQ(queries(6102)[0]["sysMessageId"], 3);
    EXPECT_TRUE(screen->noSysMsgView()->isHidden());

    // Each a left bubble without head, name or time, on the system background.
    auto& table = *screen->sysMessageTableView();
    const auto cell = std::dynamic_pointer_cast<HVChatTableViewCell>(table.cellForRowAtIndexPath({2, 0}));
    ASSERT_TRUE(cell);
    const auto bubble = std::dynamic_pointer_cast<HVChatCellViewForSys>(cell->chatCell());
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->headerPhoto()->isHidden());
    EXPECT_TRUE(bubble->titleLabel()->isHidden());
    EXPECT_TRUE(bubble->timeLabel()->isHidden());
    EXPECT_EQ(bubble->backgroundImageView()->frame().origin, (Point{35, 0}));
    EXPECT_EQ(bubble->backgroundImageView()->frame().size.width, 250);
    EXPECT_EQ(bubble->backgroundImageView()->frame().size.height,
              bubble->data()->currSize().height - 10);
    EXPECT_EQ(table.rectForRowAtIndexPath({2, 0}).size.height, bubble->data()->currSize().height);
}

TEST_F(HVUISysMessageViewControllerV2Test, HeadersNameTodayYesterdayTheDayAndTheYear) {
    const int64_t today = now();
    const int64_t earlier = today - 40 * kDay;  // the manual clock stands in late November
    const int64_t lastYear = today - 400 * kDay;
    HVSysMessageDataManager().insertSysMessages({sysMessage(1, "去年", lastYear), sysMessage(2, "早些", earlier),
                                                 sysMessage(3, "昨天的", today - kDay), sysMessage(4, "今天的", today)});
    open();
    const auto time = [](int64_t millis) { return CoreUtils::getTimeStringWithDate(CoreUtils::getDateFormatWithLong(millis)); };
    const auto day = [](int64_t millis) { return CoreUtils::getMonthDayStringWithDateEx(CoreUtils::getDateFormatWithLong(millis)); };
    EXPECT_EQ(headerText(0), day(lastYear) + " " + time(lastYear));
    EXPECT_EQ(headerText(1), day(earlier) + " " + time(earlier));
    EXPECT_EQ(headerText(2), "昨天 " + time(today - kDay));
    EXPECT_EQ(headerText(3), "今天 " + time(today));
    EXPECT_EQ(headerText(0).find("年"), 4u);
    EXPECT_EQ(headerText(1).find("年"), std::string::npos);
}

TEST_F(HVUISysMessageViewControllerV2Test, ASwipeDeletesTheShownMessageAndItStaysGoneAfterARestart) {
    HVSysMessageDataManager().insertSysMessages(
        {sysMessage(1, "一", now()), sysMessage(2, "", now()), sysMessage(3, "三", now()), sysMessage(4, "四", now())});
    open();
    ASSERT_EQ(bubbleTexts(), (std::vector<std::string>{"一", "三", "四"}));  // an empty text shows nothing
    ASSERT_TRUE(driver().swipeDelete(*screen->sysMessageTableView(), {1, 0}));
    advance(1s);
    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{"一", "四"}));

    navigation->popToRootViewControllerAnimated(false);
    screen.reset();
    HVDatabaseManager::resetInstance();  // the store is opened afresh from its file
    open();
    EXPECT_EQ(bubbleTexts(), (std::vector<std::string>{"一", "四"}));
    EXPECT_EQ(HVSysMessageDataManager().getAllSysMessages().size(), 3u);
}

TEST_F(HVUISysMessageViewControllerV2Test, PullingDownAsksForTenBeforeTheOldestAndStopsLoadingAfterTwoSeconds) {
    for (int i = 0; i < 5; ++i) sysMessages.addMessage(test::SessionFixture::kMobile, {{"message", "旧的"}, {"createTime", now() - kDay}});
    HVSysMessageDataManager::Messages stored;
    for (int64_t id = 30; id < 55; ++id) stored.push_back(sysMessage(id, "新的", now()));
    HVSysMessageDataManager().insertSysMessages(stored);
    open();
    waitFor([&] { return queries(6102).size() == 1; }, "the newer-messages query");

    auto& table = *screen->sysMessageTableView();
    table.setContentOffset({0, 0});
    driver().drag(table, {0, -80});
    driver().endDrag(table);
    EXPECT_EQ(screen->refreshHeaderView()->state(), RefreshState::loading);
    waitFor([&] { return screen->chatMsgArray().size() == 30; }, "the older page shown");
    ASSERT_EQ(queries(6103).size(), 1u);
    EXPECT_EQ(queries(6103)[0]["sysMessageId"], 30);
    EXPECT_EQ(queries(6103)[0]["count"], 10);
    EXPECT_EQ(bubbleTexts().front(), "旧的");
    EXPECT_EQ(HVSysMessageDataManager().getUnReadCount(), 0);

    advance(1900ms);
    EXPECT_EQ(screen->refreshHeaderView()->state(), RefreshState::loading);
    advance(100ms);
    EXPECT_EQ(screen->refreshHeaderView()->state(), RefreshState::normal);
}

TEST_F(HVUISysMessageViewControllerV2Test, TheBubbleMenuCopiesTheTextAndForwardsItThroughTheChooser) {
    HVSysMessageDataManager().insertSysMessages({sysMessage(1, "请转发 [微笑]", now())});
    open();
    auto& table = *screen->sysMessageTableView();
    const auto cell = std::dynamic_pointer_cast<HVChatTableViewCell>(table.cellForRowAtIndexPath({0, 0}));
    const auto bubble = std::dynamic_pointer_cast<HVChatCellViewForSys>(cell->chatCell());
    auto& menu = UIMenuController::sharedMenuController();
    const auto choose = [&](const std::string& title) {
        ASSERT_TRUE(driver().longPress(*bubble->chatContentView()));
        const auto items = menu.visibleItems();
        std::vector<std::string> titles;
        for (const auto& item : items) titles.push_back(item.title);
        ASSERT_EQ(titles, (std::vector<std::string>{"复制", "转发"}));
        menu.chooseItem(title == "复制" ? 0 : 1);
    };
    choose("复制");
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "请转发 [微笑]");
    choose("转发");
    advance(1s);
    const auto chooser = std::dynamic_pointer_cast<HVUIChooseGroupConversationController>(topController());
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->hidesBottomBarWhenPushed());
    EXPECT_EQ(chooser->chatData(), bubble->data());
}

}  // namespace
}  // namespace quenta
