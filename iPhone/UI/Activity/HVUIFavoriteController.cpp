/*
 * Shows the favorites table in one of two modes, chosen by canSelected_ when the view loads.
 * Browsing leads through an action sheet to a second instance of this class in selecting mode,
 * whose bar button hands the ticked ids to the export screen. The table fetches and holds the
 * favorites; this class builds it, starts its first page and moves between the screens.
 */
#include "iPhone/UI/Activity/HVUIFavoriteController.h"

#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Activity/HVUIExportFavController.h"
#include "iPhone/UI/Activity/HVUIFavoriteTableView.h"
#include "iPhone/UI/Shared/AudioPlayer.h"

namespace quenta {

namespace {
constexpr const char* kExportTitle = "导出到文档";
}  // namespace

HVUIFavoriteController::HVUIFavoriteController() = default;

void HVUIFavoriteController::viewDidLoad() {
    navigationItem().setTitle("存档消息");
    std::weak_ptr<HVUIFavoriteController> weakSelf = std::static_pointer_cast<HVUIFavoriteController>(shared_from_this());
    // The mode is read while the view is built, so it has to be set before that; a later change of
    // canSelected_ here alters neither the bar button nor the table.
    if (canSelected_) {
        navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [weakSelf] {
            if (auto self = weakSelf.lock()) self->exportFav();
        }));
    } else {
        auto button = std::make_shared<UIButton>(Rect{0, 0, 44, 32});
        button->setImage(UIImage::imageNamed("btn_qnEduce"), UIControl::normal);
        button->addTarget(button.get(), [weakSelf](UIControl&) {
            if (auto self = weakSelf.lock()) self->showSelectFav();
        }, UIControl::touchUpInside);
        navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(button));
    }
    dataTableView_ = std::make_shared<HVUIFavoriteTableView>(view()->bounds(), UITableView::Style::plain);
    dataTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    dataTableView_->setSeparatorStyle(UITableView::SeparatorStyle::singleLine);
    dataTableView_->setOwnerController(weakSelf);
    dataTableView_->setCanSelected(canSelected_);
    view()->addSubview(dataTableView_);
    // Comes after the owner and the mode are set, so the rows are built in the right form from the
    // first page on.
    dataTableView_->loadFirstPage();
}

// Also runs when another screen is pushed over this one, not just when the user goes back.
void HVUIFavoriteController::viewWillDisappear(bool) { AudioPlayer::getInstance()->stopPlay(); }

void HVUIFavoriteController::showSelectFav() {
    auto sheet = std::make_shared<UIActionSheet>("", std::static_pointer_cast<HVUIFavoriteController>(shared_from_this()),
                                                 "取消", std::nullopt, std::vector<std::string>{kExportTitle});
    sheet->setTag(kExportSheetTag);
    const auto windows = UIWindow::windows();
    sheet->showInView(windows.empty() ? view() : windows.front());
}

void HVUIFavoriteController::clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) {
    // A negative index is ruled out before the cast, which would turn it into a huge position and
    // make at() throw. The choice is matched by title, so a button with another title does
    // nothing.
    if (sheet.tag() != kExportSheetTag || index < 0 || sheet.buttonTitles().at(static_cast<size_t>(index)) != kExportTitle) return;
    // A new instance starts without ticks, and this one stays in browsing mode beneath it.
    auto selecting = std::make_shared<HVUIFavoriteController>();
    selecting->setCanSelected(true);
    selecting->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(selecting, true);
}

void HVUIFavoriteController::exportFav() {
    if (!dataTableView_ || dataTableView_->selectedIDArray().empty()) {
        ModalAlert::say("请选择收藏内容！");
        return;
    }
    auto exporter = std::make_shared<HVUIExportFavController>();
    // The exporter gets its own copy of the ids, in the order they were ticked; ticks changed
    // later do not reach it.
    exporter->setArrID(dataTableView_->selectedIDArray());
    exporter->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(exporter, true);
}

}  // namespace quenta
