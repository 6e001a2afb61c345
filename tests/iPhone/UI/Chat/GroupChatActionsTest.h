/*
 * Extends the group fixture with a conversation that already has history. The texts go straight
 * into the client's own store, then the screen is opened on them and handed back once it shows a
 * row for each. Tests can then act on those rows and ask which screen is on top of the navigation
 * stack.
 */
#pragma once

#include <gtest/gtest.h>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/HVModelSurvey.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "iPhone/UI/Shared/GroupMemberManagement.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/GroupLeaving.h"
#include "iPhone/UI/Shared/HVChatCellView.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "tests/iPhone/UI/Chat/GroupChatFixture.h"

// The fixture of the GroupChatActions cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Chat that open other areas' screens. Main thread only.
namespace quenta::test {

// 2^40 + 7 is 1099511627783; cut to 32 bits it would become 7, so an id narrowed on its way shows
// up as a different number.
constexpr int64_t kBeyond32Bits = (int64_t{1} << 40) + 7;

class GroupChatActionsTest : public GroupChatFixture {
protected:
    std::shared_ptr<HVUIGroupChatDetailController> openWithMessages(int64_t group,
                                                                    const std::vector<std::string>& texts) {
        const int64_t now = CoreUtils::getLongFormatWithNowDate();
        // Dates step up by 1000 and end before now, so the list order is also the time order:
        // three texts get now - 3000, now - 2000 and now - 1000.
        for (size_t i = 0; i < texts.size(); ++i)
            storeMessage(group, kPeer, texts[i], now - static_cast<int64_t>(texts.size() - i) * 1000);
        auto screen = open(group);
        waitFor([&] { return screen->rows().size() == static_cast<int>(texts.size()); }, "the messages");
        return screen;
    }
    std::shared_ptr<UIViewController> top() const { return navigation->topViewController(); }
};

}  // namespace quenta::test
