/*
 * Shows the user's own card as a table with two sections: the account number under the card
 * header, then the rows for changing the head image and the signature. The constructor wires the
 * table's callbacks to this controller, viewDidLoad asks for the card, and cardRead redraws the
 * table.
 */
#include "iPhone/UI/Contacts/HVMySelfCardViewController.h"

#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Shared/HVMoreTable.h"

namespace quenta {

namespace {
constexpr double kCardRowHeight = 44;
}  // namespace

HVMySelfCardViewController::HVMySelfCardViewController() {
    dataSource_->numberOfSectionsInTableView = [](UITableView&) { return 2; };
    dataSource_->numberOfRowsInSection = [](UITableView&, int section) { return section == 0 ? 1 : 2; };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) { return cellForRow(indexPath); };
    tableDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return kCardRowHeight; };
    tableDelegate_->heightForHeaderInSection = [](UITableView&, int section) {
        return section == 0 ? kHeaderHeight : 0.0;
    };
    // Must agree with the height callback above: the first section alone has a header, and the
    // second has height 0 and no view.
    tableDelegate_->viewForHeaderInSection = [this](UITableView&, int section) {
        return section == 0 ? cardHeader() : nullptr;
    };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) {
        didSelectRow(table, indexPath);
    };
}

void HVMySelfCardViewController::viewDidLoad() {
    // The base screen is set up before the card is read, since cardRead works on the table.
    OwnCardScreen::viewDidLoad();
    readCard();
}

void HVMySelfCardViewController::imageClick(HVUIImageControl&) { showImagePicker(); }

// Reloads whichever flag it is given, so the header and rows are asked for again in both cases.
void HVMySelfCardViewController::cardRead(bool) { detailTableView()->reloadData(); }

std::shared_ptr<UITableViewCell> HVMySelfCardViewController::cellForRow(NSIndexPath indexPath) {
    // A new cell is made for each request, so the number label added below cannot pile up on a
    // reused one.
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "Cell");
    cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    if (indexPath.section == 0) {
        cell->textLabel()->setText("注册帐号");
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
        cell->contentView()->addSubview(HVMoreTable::label(Rect{95, 0, 215, kCardRowHeight},
                                                           HVSettings::getInstance()->loginMobileNumber(),
                                                           UIFont::boldSystemFontOfSize(14), UIColor::rgba(0, 0, 0)));
        return cell;
    }
    cell->textLabel()->setText(indexPath.row == kRowChangeHead ? "修改头像" : "修改签名");
    cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
    return cell;
}

void HVMySelfCardViewController::didSelectRow(UITableView& table, NSIndexPath indexPath) {
    // The account row is information only, so taps outside the action section are ignored.
    if (indexPath.section != kActionSection) return;
    table.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row == kRowChangeHead) showImagePicker();
    else updateSign();
}

}  // namespace quenta
