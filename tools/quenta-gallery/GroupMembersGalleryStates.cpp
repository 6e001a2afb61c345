/*
 * Builds the gallery's pictures around the members of one project group: the management screen in
 * three modes, a member's details, the tag editor and a member's messages. Every state goes
 * through prepareMembersGroup, which stores the group once but makes it the current group on each
 * call. The screens are then pushed in the conversations tab. Management modes and the message
 * list are set only after the push, on the screen already in its window.
 */
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Shared/GroupMemberManagement.h"
#include "iPhone/UI/Groups/HVUIGroupMemberController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberListController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberTagController.h"
#include "iPhone/UI/Groups/HVUIMessageTableView.h"
#include "iPhone/UI/Groups/HVUIQunPreMsgByLoginController.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "tests/support/SignedInStore.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"
#include "tools/quenta-gallery/GalleryStore.h"

namespace quenta {
namespace {

// Must agree with the dialog id below, as group and messages carry both.
constexpr int64_t kMembersGroupId = 502;
constexpr const char* kMembersDialog = "Qun-502";
// The member whose details and messages are shown; the number has to be in the group's member
// list, where the detail state looks it up.
constexpr const char* kMembersColleague = "13900000101";
// 2026-03-01 09:30 in China.
constexpr int64_t kMembersMorning = 1772328600000;

// Makes a registered member of the project group. Title and signature are optional, so the list
// can show rows with and without them.
std::shared_ptr<HVModelMessageGroupMember> listedMember(const char* mobile, const char* name, const char* title = "",
                                                  const char* sign = "") {
    auto made = std::make_shared<HVModelMessageGroupMember>();
    made->setLoginName(mobile);
    made->setName(name);
    made->setGroupID(kMembersGroupId);
    made->setStatus(0);
    made->setRegType(1);
    // Tests the first character: for the default empty text the setter is not called and the field
    // keeps its initial value. The pointers themselves must not be null.
    if (*title) made->setTitle(title);
    if (*sign) made->setSign(sign);
    return made;
}

// The user's project group of five, created by the user, over the gallery directory; opened.
void prepareMembersGroup() {
    static const bool prepared = [] {
        prepareGalleryStore();
        // The member details need the directory as well as the group, so both are in place before
        // any screen is built.
        prepareGalleryDirectory();
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = kMembersGroupId;
        group->converDialogID = kMembersDialog;
        group->setConverGroupName("华东项目组");
        group->mode = 0;
        group->maintainType = 0;
        group->converGroupVipCapacity = -1;
        group->converGroupCreatorLoginName = test::SignedInStore::kMobile;
        group->groupMemberList = {listedMember(test::SignedInStore::kMobile, "王小明", "组长"),
                                  listedMember(kMembersColleague, "李娜", "技术支持", "负责华东区的售前技术支持，有问题随时找我。"),
                                  listedMember("13900000102", "张伟"), listedMember("13900000103", "刘洋"),
                                  listedMember("13900000104", "陈静", "财务")};
        // Store first, then load the cache: the lookup at the end of this function expects to find
        // the group.
        HVMessageGroupBuzManager().updateOrAddMessageGroupWithMembers({group});
        HVMessageGroupBuzManager::loadMsgGroupData(HVMessageGroupBuzManager::defaultMsgGroupCache());
        return true;
    }();
    (void)prepared;
    // Outside the once-only block on purpose: the current group is shared state that another
    // screen may have changed, so it is set again for every picture.
    HVMessageGroupBuzManager().setCurrentMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(kMembersGroupId));
}

// Looks the group up instead of keeping the object built above, so the screen gets what the
// manager holds.
std::shared_ptr<HVUIGroupMemberListController> managementScreen() {
    prepareMembersGroup();
    auto screen = std::make_shared<HVUIGroupMemberListController>();
    screen->setMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(kMembersGroupId));
    screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

// What is done to the screen after it opens: nothing, choosing members for a new group, or
// removing members.
enum class ManagementMode { bar, choosing, removing };

// The mode is applied after the push, when the table and the toolbar it works on are part of the
// shown screen.
std::shared_ptr<UIWindow> management(ManagementMode mode) {
    const auto screen = managementScreen();
    auto window = pushedInMainWindow(MainTab::conversations, screen);
    auto& table = *screen->memberTableView();
    if (mode == ManagementMode::choosing) {
        screen->memberManagement()->createGroupBtnTapped();
        // No touch takes place, so the table's delegate is told of the selection directly. Rows 1
        // and 3 of section 0 are the second and fourth; choosing must already be on, or a tap
        // would have its ordinary meaning.
        for (int row : {1, 3}) table.tableDelegate()->didSelectRowAtIndexPath(table, {0, row});
    } else if (mode == ManagementMode::removing) {
        // "移除成员" pressed: the bar's button says "完成移除" and the members show their controls.
        std::vector<std::shared_ptr<UIView>> views = {screen->memberToolbarView()};
        // Searches the toolbar depth first with an explicit stack, because the button is known
        // here only by its title. Shared pointers keep each view alive even if the press takes it
        // out of the toolbar.
        while (!views.empty()) {
            const auto view = views.back();
            views.pop_back();
            const auto button = std::dynamic_pointer_cast<UIButton>(view);
            // Sends the event of a real tap, so the screen's own action runs. The search goes on
            // afterwards, but each view is taken from the stack once.
            if (button && button->currentTitle() == "移除成员") button->sendActionsForControlEvents(UIControl::touchUpInside);
            // Subviews are read after the press, so the search sees the toolbar as the action left
            // it.
            views.insert(views.end(), view->subviews().begin(), view->subviews().end());
        }
    }
    return window;
}

std::shared_ptr<UIWindow> memberDetail() {
    prepareMembersGroup();
    auto screen = std::make_shared<HVUIGroupMemberController>();
    // The group's record and the directory's record are separate objects, both looked up by the
    // colleague's number.
    screen->setMember(HVMessageGroupBuzManager().getMemberByMobile(std::string(kMembersColleague), kMembersGroupId));
    screen->setOrgMember(HVOrganizationBuzManager::getOrganizationMemberByMobile(kMembersColleague));
    screen->setDialogID(kMembersDialog);
    screen->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::conversations, screen);
}

std::shared_ptr<UIWindow> tagEditor() {
    prepareMembersGroup();
    auto screen = std::make_shared<HVUIGroupMemberTagController>();
    // The editor is opened on the user's own member record, not the colleague's.
    screen->setMember(HVMessageGroupBuzManager().getMemberByMobile(std::string(test::SignedInStore::kMobile), kMembersGroupId));
    screen->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::conversations, screen);
}

// Here n counts days back: n = 1 gives server id 8001 and a time one day before kMembersMorning, n
// = 4 one four days before. A larger n is therefore an older message.
std::shared_ptr<HVModelMessage> membersMessage(int64_t n, const char* text, int64_t category = 0) {
    auto made = std::make_shared<HVModelMessage>();
    made->serverID = 8000 + n;
    made->messageType = 2;
    made->groupID = kMembersGroupId;
    made->dialogId = kMembersDialog;
    made->address = kMembersColleague;
    made->date = kMembersMorning - n * 86'400'000;
    made->msgText = text;
    made->category = category;
    made->contentType = 0;
    return made;
}

std::shared_ptr<UIWindow> messages() {
    prepareMembersGroup();
    auto screen = std::make_shared<HVUIQunPreMsgByLoginController>();
    screen->setDialogID(kMembersDialog);
    screen->setLoginName(kMembersColleague);
    screen->setHidesBottomBarWhenPushed(true);
    auto window = pushedInMainWindow(MainTab::conversations, screen);
    // The list is handed straight to the table, without going through the store. Doing so after
    // the push makes it replace whatever the screen loaded by itself. The messages run from newest
    // to oldest, and their categories 0, 1 and 3 give rows of different kinds.
    screen->messageTableView()->setQunMessageArray({membersMessage(1, "明天上午十点在会议室评审方案[微笑]"),
                                                    membersMessage(2, "本周五下午三点全员大会", 1),
                                                    membersMessage(3, "华东区的客户名单已经更新，请大家查收。"),
                                                    membersMessage(4, "季度目标投票", 3)});
    return window;
}

// The names become the picture names, and the lambdas delay all work until the gallery builds each
// state.
const GalleryRegistration groupMembersRegistration("GroupMembers", [] {
    return std::vector<GalleryState>{
        {"group-management-bar", [] { return management(ManagementMode::bar); }},
        {"group-management-choosing", [] { return management(ManagementMode::choosing); }},
        {"group-management-removing", [] { return management(ManagementMode::removing); }},
        {"group-member-detail", [] { return memberDetail(); }},
        {"group-member-tag-editor", [] { return tagEditor(); }},
        {"group-member-messages", [] { return messages(); }},
    };
});

}  // namespace
}  // namespace quenta
