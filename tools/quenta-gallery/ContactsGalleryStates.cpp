/*
 * Registers contact screens for the gallery: the department tab, a chooser in three situations,
 * the pay accounts and a set of single rows. The chooser states first fill the store with groups
 * or the directory, then push a chooser through shownChooser, and only then drive it by calling
 * its methods, since they work on views that are already in a window. The controller is needed
 * just for that driving; what a state hands back is the window. The two groups are shared by the
 * states that need them and stay in the store after the first call.
 */
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Contacts/HVUIContacterChooseViewController.h"
#include "iPhone/UI/Contacts/HVUIGroupChooseView.h"
#include "iPhone/UI/Contacts/HVUIGroupMemberChooseController.h"
#include "iPhone/UI/Contacts/HVUISelectPayAccountController.h"
#include "iPhone/UI/Contacts/UITableCellContacterListItem.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"
#include "tools/quenta-gallery/GalleryStore.h"

namespace quenta {
namespace {

// Two groups of the gallery user to choose from, made once.
void prepareGroups() {
    prepareGalleryStore();
    HVMessageGroupBuzManager manager;
    // The first group stands for both: if 9801 is found, neither is stored again, so repeated
    // calls add no duplicates.
    if (manager.findMsgGroupWithMsgGroupID(Number(9801))) return;
    // Column 0 is the group's name and columns 1 to 3 are its members, which is why the member
    // loop starts at 1.
    const char* const names[][4] = {{"产品组", "张伟", "王芳", "李娜"}, {"市场部", "赵敏", "刘强", "陈静"}};
    for (int64_t g = 0; g < 2; ++g) {
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = 9801 + g;
        group->mode = 3;
        // The dialog id carries the same number as the group id, for example 9801 and "Qun-9801";
        // keep the two in step.
        group->converDialogID = "Qun-" + std::to_string(9801 + g);
        group->setConverGroupName(names[g][0]);
        manager.addMessageGroupWithGroup(group);
        HVMessageGroupBuzManager::Members members;
        for (int n = 1; n < 4; ++n) {
            auto member = std::make_shared<HVModelMessageGroupMember>();
            member->setName(std::string(names[g][n]));
            // Gives each member an 11-digit login of its own: group index 1 and column 2 make 1000
            // + 10 + 2 = 1012, hence 13700001012. The factor 10 keeps the groups apart as long as
            // the columns stay below 10.
            member->setLoginName("1370000" + std::to_string(1000 + g * 10 + n));
            member->setStatus(0);
            member->setGroupID(group->msgGroupID);
            members.push_back(member);
        }
        manager.addMembers(members, group->msgGroupID);
    }
}

// A new chooser pushed on the conversations tab, and the window showing it.
std::pair<std::shared_ptr<HVUIContacterChooseViewController>, std::shared_ptr<UIWindow>> shownChooser() {
    auto chooser = std::make_shared<HVUIContacterChooseViewController>();
    // Set ahead of the push, which is when UIKit evaluates it.
    chooser->setHidesBottomBarWhenPushed(true);
    auto window = pushedInMainWindow(MainTab::conversations, chooser);
    return {chooser, window};
}

// The chooser on its group segment: one group wholly chosen.
std::shared_ptr<UIWindow> chooserWithSelections() {
    prepareGroups();
    const auto [chooser, window] = shownChooser();
    // Changing the index in code doesn't report a change in UIKit, so segmentedChange has to be
    // called by hand to switch the visible view.
    chooser->contactSegment()->setSelectedSegmentIndex(1);
    chooser->segmentedChange();
    // Index 1 is the view of the group segment selected above. If it is of another type, the
    // window is returned with nothing chosen.
    if (const auto groups = std::dynamic_pointer_cast<HVUIGroupChooseView>(chooser->viewArray().at(1))) groups->selectGroup(0);
    return window;
}

// Searches depth first: the view itself, then each subview's whole subtree in order, ending at the
// first bar found. Returns null when there is none. The view itself is dereferenced and must not
// be null.
std::shared_ptr<UISearchBar> searchBarIn(const std::shared_ptr<UIView>& view) {
    if (auto bar = std::dynamic_pointer_cast<UISearchBar>(view)) return bar;
    for (const auto& subview : view->subviews()) {
        if (auto bar = searchBarIn(subview)) return bar;
    }
    return nullptr;
}

// The directory searched for "张" with the search key, one found member ticked: the bar over the
// segments, the done bar below the results.
std::shared_ptr<UIWindow> chooserSearch() {
    prepareGalleryDirectory();
    const auto [chooser, window] = shownChooser();
    // Without a search bar the chooser is returned as it was pushed, with no search made.
    if (const auto bar = searchBarIn(chooser->view())) {
        const auto& field = bar->searchField();
        // Follows the steps of a user: focus the field, type, press the search key. The results
        // are looked for only after the key.
        field->becomeFirstResponder();
        field->insertText("张");
        field->returnKeyPressed();
        // The results stand directly in the chooser's view.
        for (const auto& subview : chooser->view()->subviews()) {
            const auto results = std::dynamic_pointer_cast<UITableView>(subview);
            // Passes over hidden tables and those with no row in section 0, so that the index path
            // {0, 0} used below exists.
            if (!results || results->isHidden() || results->numberOfRowsInSection(0) == 0) continue;
            results->layoutIfNeeded();
            // The row is ticked by calling the delegate's handler directly, as a tap would. The
            // handler is optional, so it is tested before the call.
            if (const auto rows = results->tableDelegate(); rows && rows->didSelectRowAtIndexPath) {
                rows->didSelectRowAtIndexPath(*results, {0, 0});
            }
        }
    }
    return window;
}

// A group's members with two chosen.
std::shared_ptr<UIWindow> memberChooser() {
    prepareGroups();
    const auto [chooser, window] = shownChooser();
    const auto groups = std::dynamic_pointer_cast<HVUIGroupChooseView>(chooser->viewArray().at(1));
    // Opening index 1 needs at least two groups in the view, which prepareGroups has stored.
    groups->openGroup(1);
    // The member chooser slides in: wait until the chooser below has left the window.
    RunLoop::main().runUntil([&] { return !chooser->view()->superview(); }, Clock::current()->now() + std::chrono::seconds(2));
    // The wait above gives up after two seconds, so the top controller is checked instead of
    // assumed; if it isn't the member chooser, the window is returned without ticks.
    if (const auto members = std::dynamic_pointer_cast<HVUIGroupMemberChooseController>(
            chooser->navigationController()->topViewController())) {
        // Called for its effect: in UIKit the first access to a controller's view loads it, so the
        // view exists before members are selected.
        members->view();
        // With three members in each stored group, ticking 0 and 2 leaves the one between them
        // unticked, so the picture has both kinds of row.
        members->changeMemberSelect(0);
        members->changeMemberSelect(2);
    }
    return window;
}

std::shared_ptr<UIWindow> payAccounts() {
    prepareGalleryStore();
    auto chooser = std::make_shared<HVUISelectPayAccountController>();
    // One account is made with its last argument false and the other with true, so both values are
    // in the picture.
    chooser->setPayAccountArray(std::make_shared<HVUISelectableAccount::List>(HVUISelectableAccount::List{
        std::make_shared<HVUISelectableAccount>("我的账户", "13900000001", false),
        std::make_shared<HVUISelectableAccount>("Quenta科技有限公司", "Org-7", true)}));
    chooser->setHidesBottomBarWhenPushed(true);
    return pushedInMainWindow(MainTab::conversations, chooser);
}

// Contact rows as a personal list shows them: plain, selected, and while editing.
std::shared_ptr<UIWindow> contactCells() {
    prepareGalleryStore();
    auto screen = std::make_shared<UIViewController>();
    screen->setTitle("联系人");
    // The empty screen is pushed before the rows are made, so they are added to a view that is
    // already in the window.
    auto window = pushedInMainWindow(MainTab::department, screen);
    const char* const rows[][2] = {{"张伟", "13912345678"}, {"王芳", "产品部 经理"}, {"李娜", "13800001111"}};
    for (int i = 0; i < 3; ++i) {
        auto cell = std::make_shared<UITableCellContacterListItem>(UITableViewCell::Style::defaultStyle, "Contact");
        // No table places these cells, so the frames are set by hand: 62 points high, at 0, 62 and
        // 124. The layout call at the end of the loop is needed for the same reason.
        cell->setFrame({0, 62.0 * i, 320, 62});
        cell->nameLabel()->setText(rows[i][0]);
        cell->detailLabel()->setText(rows[i][1]);
        // The changes to this row and the next are not animated, so the final look is there at
        // once.
        if (i == 1) cell->setSelected(true, false);
        if (i == 2) cell->setEditing(true, false);
        screen->view()->addSubview(cell);
        cell->layoutIfNeeded();
    }
    return window;
}

// The tab root needs no controller of its own, only the directory and the main window. The other
// entries are functions without parameters and can be named directly.
const GalleryRegistration contactsRegistration("Contacts", [] {
    return std::vector<GalleryState>{
        {"contacts-tab-root", [] {
             prepareGalleryDirectory();
             return inMainWindow(MainTab::department)->window;
         }},
        {"contacts-chooser-selections", chooserWithSelections},
        {"contacts-chooser-members", memberChooser},
        {"contacts-chooser-search", chooserSearch},
        {"contacts-pay-accounts", payAccounts},
        {"contacts-cells", contactCells},
    };
});

}  // namespace
}  // namespace quenta
