/*
 * Shows a two-section table: the picture, name and login name from org_, then a row that opens the
 * details of the organisation. The constructor wires the table's callbacks, and viewDidLoad
 * creates the picture control, which cellFor puts into the first row. A tap on the picture
 * presents an image viewer; a tap on the second row pushes HVUIOrgBaseInfoController. Without org_
 * the texts are empty and the second row opens nothing.
 */
#include "iPhone/UI/Organization/HVUIOrgAdminInfoController.h"

#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "iPhone/UI/Organization/HVUIOrgBaseInfoController.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"

namespace quenta {

using namespace OrgScreenParts;

HVUIOrgAdminInfoController::HVUIOrgAdminInfoController() {
    rows_->numberOfSectionsInTableView = [](UITableView&) { return 2; };
    rows_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellFor(path.section); };
    rowsDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath path) { return path.section == 0 ? 65.0 : 44.0; };
    rowsDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        table.deselectRowAtIndexPath(path, true);
        // Section 0 has no action of its own; its picture reports taps through imageDelegate_.
        if (path.section == 1) openOrganisation();
    };
}

void HVUIOrgAdminInfoController::viewDidLoad() {
    navigationItem().setTitle(kTitle);
    tableView_ = addGroupedTable(*view(), Palette::rgb(190, 200, 212));
    tableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    tableView_->setDataSource(rows_);
    tableView_->setTableDelegate(rowsDelegate_);
    headerImgBtn_ = HVUIImageControl::initWithFrameImageTypeAndResourceID({18, 10, 48, 48}, 3,
                                                                         org_ ? org_->photoResId.value_or("") : "");
    headerImgBtn_->setDelegate(imageDelegate_);
    headerImgBtn_->setResponseDelegateFirst(true);
    // Holds the screen weakly, because the screen owns the delegate that keeps this callback. The
    // picture's id is read from the control at the tap, not stored here.
    imageDelegate_->imageClick = [weak = weak_from_this()](HVUIImageControl& control) {
        const auto screen = weak.lock();
        if (!screen) return;
        auto viewer = std::make_shared<RQImageScrollViewController>();
        viewer->setImgResourceID(control.resourceID());
        screen->presentViewController(std::make_shared<UINavigationController>(viewer), true);
    };
}

std::shared_ptr<UITableViewCell> HVUIOrgAdminInfoController::cellFor(int section) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value1, "");
    cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(15));
    cell->textLabel()->setTextColor(kMainText);
    if (section == 0) {
        // The one picture control moves into each new cell, so a reload does not create it again.
        headerImgBtn_->removeFromSuperview();
        cell->contentView()->addSubview(headerImgBtn_);
        auto name = clearLabel({75, 12, 195, 23}, UIFont::boldSystemFontOfSize(16));
        name->setText(org_ ? org_->name.value_or("") : "");
        cell->contentView()->addSubview(name);
        auto login = clearLabel({75, 28, 200, 36}, UIFont::boldSystemFontOfSize(12), Palette::rgb(102, 102, 102));
        login->setNumberOfLines(2);
        login->setText(org_ ? org_->loginName.value_or("") : "");
        cell->contentView()->addSubview(login);
    } else {
        cell->textLabel()->setText("组织信息");
        cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
    }
    return cell;
}

void HVUIOrgAdminInfoController::openOrganisation() {
    const auto navigation = navigationController();
    // Needs a navigation stack and an attached organisation record; lacking either, the tap only
    // clears the row's highlight.
    if (!navigation || !org_ || !org_->orgEntity) return;
    auto base = std::make_shared<HVUIOrgBaseInfoController>();
    base->setOrg(org_->orgEntity);
    // Has to be set before the push, which is when the hiding of the bottom bar is decided.
    base->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(base, true);
}

}  // namespace quenta
