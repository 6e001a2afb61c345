// The road of a receipt notice through the group conversation: its board and segment count the
// activities the user has not answered, opening the notice answers it, and the mark and the count
// go once the service has the answer.
#include <gtest/gtest.h>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelActivity.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"
#include "iPhone/UI/CustomUIkit/UIBadgeView.h"
#include "iPhone/UI/Chat/HVUIBroadboardView.h"
#include "tests/iPhone/UI/Activity/ActivityScreenFixture.h"

namespace quenta {
namespace {

constexpr int kBoardSegment = 2;

class GroupBoardRoadTest : public test::ActivityScreenFixture {
protected:
    std::shared_ptr<HVUIGroupChatDetailController> openConversation() {
        auto screen = std::make_shared<HVUIGroupChatDetailController>();
        // The group is looked up by its id and set before the push, so the conversation knows its
        // group when it appears.
        screen->setMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(group));
        screen->setHidesBottomBarWhenPushed(true);
        push(screen);
        return screen;
    }
    static std::string count(const HVUIGroupChatDetailController& screen) { return screen.broadBadgeView()->textlbl()->text(); }
    // Reads the mark of each row in the order of activityArray, so the result can be compared by
    // position.
    static std::vector<bool> marks(const HVUIBroadboardView& board) {
        std::vector<bool> marked;
        for (int row = 0; row < static_cast<int>(board.activityArray().size()); ++row) marked.push_back(board.lookOfRow(row).marked);
        return marked;
    }
};

TEST_F(GroupBoardRoadTest, AReceiptNoticeIsCountedAnsweredByOpeningItAndThenNoLongerMarked) {
    // The id does not fit in 32 bits, so a truncated id would fail the comparison with the detail
    // screen. The later createTime, 2000 against 1000, puts this notice in row 0 and the vote in
    // row 1.
    const int64_t notice = addActivity(kAbove32Bits, HVModelActivity::kNotice, group, kColleague, {""}, {},
                                       {{"createTime", 2000}, {"content", "Fire drill"}});
    // Another member has answered this vote but the user has not, so it still counts and the first
    // total is 2.
    addActivity(5, HVModelActivity::kVote, group, kColleague, {"a", "b"}, {{kOther, 0}},
                {{"createTime", 1000}, {"content", "Lunch"}});

    const auto conversation = openConversation();
    waitFor([&] { return count(*conversation) == "2"; }, "the count of unanswered activities");
    conversation->groupSegment()->setSelectedSegmentIndex(kBoardSegment);
    // Setting the index from code does not run a control's action, so the handler is called
    // directly, as a tap would cause.
    conversation->segmentedChange();
    const auto board = conversation->broadBoadView();
    waitFor([&] { return board->activityArray().size() == 2; }, "the board's rows");
    EXPECT_EQ(marks(*board), (std::vector<bool>{true, true}));

    // Taken before the notice opens, so the later checks measure only the receipts sent from here
    // on.
    const size_t joins = framesOf(kJoin);
    board->tableDelegate()->didSelectRowAtIndexPath(*board, {0, 0});
    const auto detail = std::dynamic_pointer_cast<HVUIActivityDetailController>(topController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->activityID(), notice);
    // The conversation lies under the detail screen at this point, so its count must follow the
    // answer without being shown again.
    waitFor([&] { return count(*conversation) == "1"; }, "the count after the receipt");
    ASSERT_EQ(framesOf(kJoin), joins + 1) << "the receipt goes out once, with no tap";
    // Answering a notice means joining with its first and only option, index 0.
    EXPECT_EQ(bodiesOf(kJoin).back()["optionIds"], nlohmann::json::array({optionId(notice, 0)}));

    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(topController(), conversation);
    EXPECT_EQ(marks(*board), (std::vector<bool>{false, true}));
    // Going back must not send the receipt a second time.
    EXPECT_EQ(framesOf(kJoin), joins + 1);
}

}  // namespace
}  // namespace quenta
