/*
 * Registers gallery states for single controls: the refresh header and footer, a pop-up menu, the
 * face picker, and an icon grid with badges. Most are placed in a bare 320-point wide window
 * without the application's screens or store; the menu alone needs a navigation bar and so starts
 * from a view controller. Moments that normally pass during a drag or a load are held by setting
 * state, inset and offset directly. The footer state builds on the list of the header states and
 * changes its scroll position.
 */
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVUIFaceView.h"
#include "iPhone/UI/CustomUIkit/HVUIIconTableView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/CustomUIkit/UIBadgeView.h"
#include "iPhone/UI/Shared/HVUITopQnMsgMenu.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// A list of numbered rows under its pull-to-refresh header, scrolled to `offset` with the header in
// `state`.
std::shared_ptr<UIWindow> refreshList(RefreshState state, double offset) {
    auto window = std::make_shared<UIWindow>();
    auto list = std::make_shared<UIScrollView>(Rect{0, 20, 320, 548});
    list->setBackgroundColor(UIColor::white(1));
    // Twenty rows of 50 points fill exactly these 1000 points, so whatever is placed at y 1000
    // follows the last row.
    list->setContentSize(Size{320, 1000});
    for (int row = 0; row < 20; ++row) {
        auto label = std::make_shared<UILabel>(Rect{15, row * 50.0, 290, 50});
        label->setText("第 " + std::to_string(row + 1) + " 条消息");
        list->addSubview(label);
    }
    // Lies directly above the content, so a negative offset is needed to see it: at -50 the lower
    // 50 of its 65 points are in view.
    auto header = PLRRefreshTableHeaderView::create(Rect{0, -65, 320, 65}, "下拉刷新");
    list->addSubview(header);
    header->setState(state);
    // While loading, the inset keeps room for the open header, so that the list can rest there
    // instead of returning to the top. It is set before the offset that uses this room.
    if (state == RefreshState::loading) list->setContentInset(UIEdgeInsets{PLRRefreshTableHeaderView::kOpenHeight, 0, 0, 0});
    list->setContentOffset(Point{0, offset});
    window->addSubview(list);
    return window;
}

// Answers the grid's questions with fixed values, the same type and tag for each person; only the
// name differs.
struct GalleryPerson : IconInfo {
    // The name inside the parentheses is the parameter, which hides the member, so the argument is
    // moved into the field.
    explicit GalleryPerson(std::string name) : name(std::move(name)) {}
    Text iconResId() const override { return std::string(); }
    Text iconName() const override { return name; }
    int64_t iconType() const override { return 3; }
    bool hasIconTag() const override { return true; }
    Text iconTag() const override { return std::string("工程师"); }
    std::string name;
};

std::shared_ptr<UIWindow> facePicker(int page) {
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::white(0.9));
    auto picker = HVUIFaceView::create(Rect{0, 352, 320, 216});
    // Pages count from 0 and are 320 points wide, so page 1 starts at offset 320. The picker's
    // frame ends at 352 + 216 = 568, the same lower edge as the lists here.
    picker->myScrollView()->setContentOffset(Point{320.0 * page, 0});
    window->addSubview(picker);
    return window;
}

const GalleryRegistration controlsRegistration("Controls", [] {
    return std::vector<GalleryState>{
        {"controls-refresh-header-normal", [] { return refreshList(RefreshState::normal, -50); }},
        {"controls-refresh-header-pulling", [] { return refreshList(RefreshState::pulling, -70); }},
        {"controls-refresh-header-loading", [] { return refreshList(RefreshState::loading, -60); }},
        {"controls-refresh-footer-loading",
         [] {
             auto window = refreshList(RefreshState::normal, 0);
             // Relies on refreshList adding the list to the window last; another subview added
             // after it would make this cast wrong.
             auto list = std::static_pointer_cast<UIScrollView>(window->subviews().back());
             auto footer = HVUIRefreshFooterView::create(Rect{0, 1000, 320, 50});
             list->addSubview(footer);
             footer->setState(RefreshState::loading);
             // The footer lies beyond the content size, which stays 1000, so the inset supplies
             // the room to scroll to it.
             list->setContentInset(UIEdgeInsets{0, 0, HVUIRefreshFooterView::kTriggerDistance, 0});
             // Gives 502, which puts the lower edge of the 548-point list at 1050, the end of the
             // footer. Without an inset the furthest resting offset would be 1000 - 548 = 452.
             list->setContentOffset(Point{0, 1000 + 50 - 548});
             return window;
         }},
        {"controls-pop-menu-open",
         [] {
             auto screen = std::make_shared<UIViewController>();
             screen->setTitle("消息");
             auto window = inStartWindow(screen);
             // Only available once inStartWindow has put the screen into a window; before that
             // there is no navigation controller to ask.
             auto navigation = screen->navigationController();
             auto button = std::make_shared<UIButton>(Rect{270, 0, 50, 44});
             button->setTitle("+", UIControl::normal);
             navigation->navigationBar()->addSubview(button);
             auto menu = std::make_shared<HVUITopQnMsgMenu>(screen, button);
             // The menu has just been made and is still closed, so one toggle opens it.
             menu->toggleMenu();
             return window;
         }},
        {"controls-face-picker-page1", [] { return facePicker(0); }},
        {"controls-face-picker-page2", [] { return facePicker(1); }},
        {"controls-icon-table-badges",
         [] {
             auto window = std::make_shared<UIWindow>();
             std::vector<std::shared_ptr<IconInfo>> people;
             for (const char* name : {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "赵敏"}) {
                 people.push_back(std::make_shared<GalleryPerson>(name));
             }
             auto grid = std::make_shared<HVUIIconTableView>(Rect{0, 20, 320, 548}, people);
             grid->setBackgroundColor(UIColor::white(1));
             window->addSubview(grid);
             grid->reloadData();
             // The badges have fixed places in the window and aren't tied to the grid's cells.
             // They are added after the grid and so lie on top of it; a change to the grid's
             // layout means moving them by hand.
             const struct {
                 Rect frame;
                 const char* text;
             } badges[] = {{{60, 30, 20, 12}, "断线"}, {{140, 30, 20, 12}, "3"}, {{60, 140, 20, 12}, "静音中"}};
             for (const auto& badge : badges) {
                 auto view = UIBadgeView::create(badge.frame);
                 view->setText(badge.text);
                 window->addSubview(view);
             }
             return window;
         }},
    };
});

}  // namespace
}  // namespace quenta
