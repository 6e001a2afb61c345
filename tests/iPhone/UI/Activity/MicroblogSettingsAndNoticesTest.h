/*
 * Prepares the two situations the cases start from: a settings screen for a chosen role, and a
 * group message that has just come in. The screen works on an altered copy of the cached group,
 * while messages go through the message manager into the real store, which also announces them to
 * an open home. What the notice list then holds is read back as one string.
 */
#pragma once

#include <gtest/gtest.h>
#include <functional>
#include <set>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboController.h"
#include "iPhone/UI/Activity/HVUIGroupWeiboSettingController.h"
#include "iPhone/UI/Activity/HVUIWeiboNoticeTableView.h"
#include "iPhone/UI/Activity/HVUIWeiboTableView.h"
#include "iPhone/UI/Activity/PullPagedList.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "tests/iPhone/UI/Activity/MicroblogScreenFixture.h"

// The fixture of the MicroblogSettingsAndNotices cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Activity that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;

class MicroblogSettingsAndNoticesTest : public test::MicroblogScreenFixture {
protected:
    std::shared_ptr<HVUIGroupWeiboSettingController> openSettings(const std::string& creator, int64_t maintainType,
                                                                  bool manager) {
        // A copy, so that the role and setting given here do not leak into the cached group. The
        // group has to be cached already, since the pointer is used unchecked.
        auto record = std::make_shared<HVModelMessageGroup>(*cachedGroup());
        record->converGroupCreatorLoginName = creator;
        record->maintainType = maintainType;
        record->selfIsManager = manager;
        auto screen = std::make_shared<HVUIGroupWeiboSettingController>();
        screen->setMsgGroup(record);
        push(screen);
        // Called for its effect alone: the table is asked for its first row before the caller
        // looks at the screen, and the cell is dropped.
        screen->tableView()->cellForRowAtIndexPath({0, 0});
        return screen;
    }
    // A message of the group as the message synchronisation stores and announces it.
    void arrive(const std::string& text, int64_t category, int64_t refId, int64_t date) {
        // Static, so ids keep rising across calls and cases and no two messages share one. The
        // first message gets 2^41 + 1.
        static int64_t serverId = int64_t{1} << 41;
        auto message = std::make_shared<HVModelMessage>();
        message->messageType = 2;
        message->groupID = group;
        message->dialogId = dialogId();
        message->address = kColleague;
        message->flags = 2;
        message->state = 0;
        message->serverID = ++serverId;
        message->msgText = text;
        message->date = date;
        message->contentType = 0;
        message->category = category;
        message->refId = refId;
        EXPECT_TRUE(HVUserMessageBuzManager().addMessage(message, 1));
    }
    // Joins the texts in list order, each followed by ";", so one comparison checks content, order
    // and number. Two notices give "vote now;fire drill;", an empty list gives "", and a message
    // without text still leaves its ";".
    std::string noticeTexts(const HVUIWeiboNoticeTableView& list) const {
        std::string texts;
        for (const auto& message : list.noticeList()) texts += message->msgText.value_or("") + ";";
        return texts;
    }
};

}  // namespace quenta::test
