#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Groups/HVUIGroupMemberController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberListController.h"
#include "iPhone/UI/Groups/HVUIGroupMemberListTableView.h"
#include "iPhone/UI/Groups/HVUIGroupMemberTagController.h"
#include "iPhone/UI/Groups/HVUIMessageTableView.h"
#include "iPhone/UI/Groups/HVUIQunPreMsgByLoginController.h"
#include "tests/support/SignedInStore.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"
#include "tools/quenta-gallery/GalleryStore.h"

namespace quenta {
namespace {

constexpr int64_t kGroupId = 502;
constexpr const char* kDialog = "Qun-502";
constexpr const char* kColleague = "13900000101";
// 2026-03-01 09:30 in China.
constexpr int64_t kMorning = 1772328600000;

std::shared_ptr<HVModelMessageGroupMember> member(const char* mobile, const char* name, const char* title = "",
                                                  const char* sign = "") {
    auto made = std::make_shared<HVModelMessageGroupMember>();
    made->setLoginName(mobile);
    made->setName(name);
    made->setGroupID(kGroupId);
    made->setStatus(0);
    made->setRegType(1);
    if (*title) made->setTitle(title);
    if (*sign) made->setSign(sign);
    return made;
}

// The user's project group of five, created by the user, over the gallery directory; opened.
void prepareGroup() {
    static const bool prepared = [] {
        prepareGalleryStore();
        prepareGalleryDirectory();
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = kGroupId;
        group->converDialogID = kDialog;
        group->setConverGroupName("华东项目组");
        group->mode = 0;
        group->maintainType = 0;
        group->converGroupVipCapacity = -1;
        group->converGroupCreatorLoginName = test::SignedInStore::kMobile;
        group->groupMemberList = {member(test::SignedInStore::kMobile, "王小明", "组长"),
                                  member(kColleague, "李娜", "技术支持", "负责华东区的售前技术支持，有问题随时找我。"),
                                  member("13900000102", "张伟"), member("13900000103", "刘洋"),
                                  member("13900000104", "陈静", "财务")};
        HVMessageGroupBuzManager().updateOrAddMessageGroupWithMembers({group});
        HVMessageGroupBuzManager::loadMsgGroupData(HVMessageGroupBuzManager::defaultMsgGroupCache());
        return true;
    }();
    (void)prepared;
    HVMessageGroupBuzManager().setCurrentMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(kGroupId));
}

std::shared_ptr<HVUIGroupMemberListController> managementScreen() {
    prepareGroup();
    auto screen = std::make_shared<HVUIGroupMemberListController>();
    screen->setMsgGroup(HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(kGroupId));
    screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

std::shared_ptr<UIWindow> management(bool choosing) {
    const auto screen = managementScreen();
    auto window = pushedInMainWindow(MainTab::conversations, screen);
    if (choosing) {
        screen->createGroupBtnTapped();
        auto& table = *screen->memberTableView();
        for (int row : {1, 3}) table.tableDelegate()->didSelectRowAtIndexPath(table, {0, row});
    }
    return window;
}

std::shared_ptr<UIWindow> detail() {
    prepareGroup();
    auto screen = std::make_shared<HVUIGroupMemberController>();
    screen->setMember(HVMessageGroupBuzManager().getMemberByMobile(std::string(kColleague), kGroupId));
    screen->setOrgMember(HVOrganizationBuzManager::getOrganizationMemberByMobile(kColleague));
    screen->setDialogID(kDialog);
    screen->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::conversations, screen);
}

std::shared_ptr<UIWindow> tagEditor() {
    prepareGroup();
    auto screen = std::make_shared<HVUIGroupMemberTagController>();
    screen->setMember(HVMessageGroupBuzManager().getMemberByMobile(std::string(test::SignedInStore::kMobile), kGroupId));
    screen->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::conversations, screen);
}

std::shared_ptr<HVModelMessage> message(int64_t n, const char* text, int64_t category = 0) {
    auto made = std::make_shared<HVModelMessage>();
    made->serverID = 8000 + n;
    made->messageType = 2;
    made->groupID = kGroupId;
    made->dialogId = kDialog;
    made->address = kColleague;
    made->date = kMorning - n * 86'400'000;
    made->msgText = text;
    made->category = category;
    made->contentType = 0;
    return made;
}

std::shared_ptr<UIWindow> messages() {
    prepareGroup();
    auto screen = std::make_shared<HVUIQunPreMsgByLoginController>();
    screen->setDialogID(kDialog);
    screen->setLoginName(kColleague);
    screen->setHidesBottomBarWhenPushed(true);
    auto window = pushedInMainWindow(MainTab::conversations, screen);
    screen->messageTableView()->setQunMessageArray({message(1, "明天上午十点在会议室评审方案[微笑]"),
                                                    message(2, "本周五下午三点全员大会", 1),
                                                    message(3, "华东区的客户名单已经更新，请大家查收。"),
                                                    message(4, "季度目标投票", 3)});
    return window;
}

const GalleryRegistration registration("GroupMembers", [] {
    return std::vector<GalleryState>{
        {"group-management-bar", [] { return management(false); }},
        {"group-management-choosing", [] { return management(true); }},
        {"group-member-detail", [] { return detail(); }},
        {"group-member-tag-editor", [] { return tagEditor(); }},
        {"group-member-messages", [] { return messages(); }},
    };
});

}  // namespace
}  // namespace quenta
