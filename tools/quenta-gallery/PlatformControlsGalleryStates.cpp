/*
 * Builds one 320 by 568 window holding the platform's bars, table, text view and small controls at
 * fixed positions, from the navigation bar at the top to the tab bar at the bottom. Both states
 * start from the same builder, and the second adds a toast to its window. Every call makes new
 * views, while the table's data source is created once and shared between calls. The table is
 * loaded before a row is selected in it.
 */
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIProgressView.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

// The platform's controls as they draw: bars with a back button and badges, table cells, a text
// view and the small controls.
std::shared_ptr<UIWindow> controlsWindow() {
    auto window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 568));
    window->setBackgroundColor(UIColor::white(0.94));

    auto navigation = std::make_shared<UINavigationBar>(makeRect(0, 20, 320, UINavigationBar::kHeight));
    auto back = std::make_shared<UINavigationItem>(), top = std::make_shared<UINavigationItem>();
    back->setTitle("消息");
    top->setTitle("设置");
    top->setRightBarButtonItem(std::make_shared<UIBarButtonItem>("编辑", UIBarButtonItem::Style::bordered, nullptr));
    // The last item is the one on top, and the item beneath it supplies the back button, so the
    // bar shows 设置 as its title and 消息 as the way back.
    navigation->setItems({back, top});
    window->addSubview(navigation);

    // The table holds its data source weakly, so one lives for the whole run.
    static const auto source = [] {
        auto rows = std::make_shared<UITableViewDataSource>();
        rows->numberOfRowsInSection = [](UITableView&, int) { return 3; };
        rows->cellForRowAtIndexPath = [](UITableView&, NSIndexPath path) {
            using Accessory = UITableViewCell::AccessoryType;
            // Both arrays are indexed by the row, so they must have at least as many entries as
            // numberOfRowsInSection returns. Row 1, for example, gets the checkmark and "声音
            // sound".
            const Accessory accessories[] = {Accessory::disclosureIndicator, Accessory::checkmark, Accessory::detailDisclosureButton};
            const char* titles[] = {"新消息提醒", "声音 sound", "关于 about"};
            auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
            cell->textLabel()->setText(titles[path.row]);
            cell->setAccessoryType(accessories[path.row]);
            return cell;
        };
        return rows;
    }();
    // The height is exactly three default rows, matching the row count of the data source, so no
    // row is cut off.
    auto table = std::make_shared<UITableView>(makeRect(0, 64, 320, 3 * UITableView::kDefaultRowHeight));
    table->setDataSource(source);
    window->addSubview(table);
    // Rows must be loaded before the selection below, which refers to row 1 of section 0.
    table->reloadData();
    table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0), false, UITableView::ScrollPosition::none);

    auto text = std::make_shared<UITextView>(makeRect(10, 206, 300, 80));
    text->setText("多行文字视图 A text view wraps its lines within its insets, 中文与 Latin 混排。");
    window->addSubview(text);

    // Only the origin matters here: a switch has a fixed size of its own in UIKit, so the width
    // and height are left at zero.
    auto on = std::make_shared<UISwitch>(makeRect(10, 300, 0, 0));
    on->setOn(true);
    window->addSubview(on);
    window->addSubview(std::make_shared<UISwitch>(makeRect(100, 300, 0, 0)));
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    // The spinner is created without a frame, so it is placed by its centre, in line with the
    // switches beside it.
    spinner->setCenter({230, 313});
    spinner->startAnimating();
    window->addSubview(spinner);
    auto segments = std::make_shared<UISegmentedControl>(std::vector<std::string>{"全部", "未读", "群组"}, makeRect(10, 340, 300, 30));
    // Segments count from zero, so this selects 未读.
    segments->setSelectedSegmentIndex(1);
    window->addSubview(segments);
    auto progress = std::make_shared<UIProgressView>(UIProgressView::Style::standard, makeRect(10, 385, 300, 9));
    progress->setProgress(0.6);
    window->addSubview(progress);

    // The top edge is worked out from the bar's own height, so the bar ends at 568, the bottom of
    // the window, whatever that height is.
    auto tabs = std::make_shared<UITabBar>(makeRect(0, 568 - UITabBar::kHeight, 320, UITabBar::kHeight));
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (const char* title : {"消息", "联系人", "组织", "更多"}) items.push_back(std::make_shared<UITabBarItem>(title, nullptr, 0));
    // The badge indexes 0 and 3 are the first and last of the four titles above, so shortening
    // that list would put index 3 out of range.
    items[0]->setBadgeValue("12");
    items[3]->setBadgeValue("");
    tabs->setItems(items);
    tabs->setSelectedIndex(0);
    window->addSubview(tabs);
    return window;
}

const GalleryRegistration platformControlsRegistration("PlatformControls", [] {
    return std::vector<GalleryState>{
        {"platform-controls", controlsWindow},
        {"platform-controls-toast",
         [] {
             // A fresh window is built for the toast, so the plain platform-controls state is
             // unaffected by it.
             auto window = controlsWindow();
             UIToastView::show(window, "已复制到剪贴板 copied", 2, "bottom");
             return window;
         }},
    };
});

}  // namespace
}  // namespace quenta
