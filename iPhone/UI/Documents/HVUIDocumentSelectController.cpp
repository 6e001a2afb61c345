/*
 * Turns the shared document list into a pick-one chooser. A tap moves a check mark and stores its
 * index path, and the confirm button reads that path back to hand one document to the delegate.
 * The mark lives both in the visible cell and in lastIndexPath_, and cellFor restores the first
 * from the second when a cell is built. Both bar buttons end by popping the screen, so confirming
 * with nothing marked closes it just as cancelling does.
 */
#include "iPhone/UI/Documents/HVUIDocumentSelectController.h"

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"

namespace quenta {
namespace {

std::shared_ptr<UIBarButtonItem> barButton(const std::string& title, const std::string& image, double leftCap,
                                           double topCap, std::function<void()> action) {
    auto button = std::make_shared<UIButton>(Rect{0, 0, 51, 32});
    button->setTitle(title, UIControl::normal);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(12));
    button->setBackgroundImage(UIImage::imageNamed(image)->stretchableImageWithLeftCapWidth(leftCap, topCap), UIControl::normal);
    button->addTarget(button.get(), [action = std::move(action)](UIControl&) { action(); }, UIControl::touchUpInside);
    return std::make_shared<UIBarButtonItem>(button);
}

}  // namespace

HVUIDocumentSelectController::HVUIDocumentSelectController() { setTitle("选择文档"); }

void HVUIDocumentSelectController::viewDidLoad() {
    DocumentListController::viewDidLoad();
    navigationItem().setRightBarButtonItem(barButton("确定", "btn_qnFont_Bg", 19, 16, [this] { selectDoc(); }));
    navigationItem().setLeftBarButtonItem(barButton("   取消", "btn_qnReturn_Bg", 18, 15, [this] {
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    }));
    // Set after the base viewDidLoad, so that this answer is the one that stands.
    dataSource_->canEditRowAtIndexPath = [](UITableView&, NSIndexPath) { return false; };
}

// The chosen row keeps its check mark when the rows are built again.
std::shared_ptr<UITableViewCell> HVUIDocumentSelectController::cellFor(const HVModelDocument& document, NSIndexPath path) {
    auto cell = DocumentRowCell::make(document, false);
    if (lastIndexPath_ == path) cell->setAccessoryType(UITableViewCell::AccessoryType::checkmark);
    return cell;
}

void HVUIDocumentSelectController::didSelect(NSIndexPath path) {
    // A tap on the marked row leaves the mark in place: it can be moved but not taken off.
    if (lastIndexPath_ != path) {
        if (lastIndexPath_) {
            // A row scrolled out of sight has no cell to clear; cellFor leaves the mark off when
            // it builds that row again, because lastIndexPath_ has moved on by then.
            if (const auto previous = tableViewFiles()->cellForRowAtIndexPath(*lastIndexPath_)) {
                previous->setAccessoryType(UITableViewCell::AccessoryType::none);
            }
        }
        if (const auto chosen = tableViewFiles()->cellForRowAtIndexPath(path)) {
            chosen->setAccessoryType(UITableViewCell::AccessoryType::checkmark);
        }
        lastIndexPath_ = path;
    }
    tableViewFiles()->deselectRowAtIndexPath(path, true);
}

void HVUIDocumentSelectController::selectDoc() {
    const auto chooser = delegate();
    // The remembered row is checked against the current list: with 3 documents left, a stored row
    // 3 hands over nothing.
    if (chooser && lastIndexPath_ && static_cast<size_t>(lastIndexPath_->row) < arrFiles().size()) {
        chooser->addFile(arrFiles()[static_cast<size_t>(lastIndexPath_->row)]);
    }
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
