#pragma once

#include <gtest/gtest.h>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberListController.h"
#include "iPhone/UI/Shared/GroupLeaving.h"
#include "iPhone/UI/Shared/GroupMemberBars.h"
#include "iPhone/UI/Shared/GroupMemberManagement.h"
#include "iPhone/UI/Shared/GroupMemberRules.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "tests/iPhone/UI/Groups/GroupScreenFixture.h"

// The fixture of the GroupMemberManagement cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Groups that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;
using MemberListScreen = HVUIGroupMemberListController;

class GroupMemberManagementTest : public GroupScreenFixture {
protected:
    // The management screen of the stored group, with the local record adjusted first.
    std::shared_ptr<MemberListScreen> open(int64_t id, const std::function<void(HVModelMessageGroup&)>& adjust = {}) {
        auto group = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(id);
        if (adjust) adjust(*group);
        auto screen = std::make_shared<MemberListScreen>();
        screen->setMsgGroup(group);
        push(screen);
        return screen;
    }
    static std::shared_ptr<UIButton> barButton(const MemberListScreen& screen, const std::string& title) {
        return std::dynamic_pointer_cast<UIButton>(findViewWithText(screen.memberToolbarView(), title));
    }
    std::string alertText() const {
        const auto alert = UIAlertView::visibleAlerts();
        return alert.empty() ? "" : alert.back()->message();
    }
    // The group's conversation, pushed under the screens opened next.
    void pushConversation(int64_t id);
    static std::shared_ptr<HVModelUniversalContacter> chosen(const std::string& mobile, const std::string& name) {
        return HVModelUniversalContacter::initWithName(name, mobile);
    }
};

}  // namespace quenta::test
