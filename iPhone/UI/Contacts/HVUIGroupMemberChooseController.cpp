#include "iPhone/UI/Contacts/HVUIGroupMemberChooseController.h"

#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Contacts/SmallBarButton.h"

namespace quenta {

namespace {

std::shared_ptr<UILabel> rowLabel(Rect frame, const std::string& text, UIColor color, double size) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setTextColor(color);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setBackgroundColor(std::nullopt);
    return label;
}

std::shared_ptr<UIImage> markImage(bool chosen) {
    return UIImage::imageNamed(chosen ? "multi_selected_total" : "multi_selected_default");
}
}  // namespace

HVUIGroupMemberChooseController::HVUIGroupMemberChooseController() {
    dataSource_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(members().size()); };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path.row); };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        table.deselectRowAtIndexPath(path, true);
        changeMemberSelect(path.row);
    };
    imageDelegate_->imageClick = [this](HVUIImageControl& control) { changeMemberSelect(control.tag()); };
}

void HVUIGroupMemberChooseController::viewDidLoad() {
    navigationItem().setRightBarButtonItem(smallBarButton(kDoneTitle, [this] { popBack(); }));

    memberTableView_ = std::make_shared<UITableView>(view()->bounds(), UITableView::Style::plain);
    memberTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    memberTableView_->setRowHeight(kRowHeight);
    memberTableView_->setDataSource(dataSource_);
    memberTableView_->setTableDelegate(tableDelegate_);
    view()->addSubview(memberTableView_);
}

const std::vector<std::shared_ptr<HVModelUniversalContacter>>& HVUIGroupMemberChooseController::members() const {
    static const std::vector<std::shared_ptr<HVModelUniversalContacter>> none;
    return groupChoose_ && groupChoose_->arrMember() ? *groupChoose_->arrMember() : none;
}

std::shared_ptr<UITableViewCell> HVUIGroupMemberChooseController::cellForRow(int row) {
    const auto& record = members().at(static_cast<size_t>(row));
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::subtitle, "MemberCell");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::blue);
    cell->imageView()->setImage(markImage(groupChoose_->isSelected(record)));
    const auto member = record->groupMember();
    const std::string loginName = member ? member->loginName().value_or("") : "";
    auto head = HVUIImageControl::initWithFrameImageTypeAndResourceID(Rect{45, 9, 48, 48}, HVUIImageControl::kHeadType,
                                                                       member ? member->headerResID().value_or("") : "");
    head->setTag(row);
    head->setDelegate(imageDelegate_);
    cell->contentView()->addSubview(head);
    // A member the group stores without a name is shown by its number, as the group's other lists do.
    const std::string name = record->name().value_or("");
    cell->contentView()->addSubview(rowLabel({103, 14, 200, 18}, name.empty() ? loginName : name, Palette::rgb(49, 49, 49), 16));
    cell->contentView()->addSubview(rowLabel({103, 36, 200, 15}, loginName, Palette::rgb(128, 128, 128), 13));
    const bool isUser = !loginName.empty() && loginName == HVSettings::getInstance()->loginMobileNumber();
    if (isUser || (member && member->regType().value_or(0) == 1)) {
        auto mark = std::make_shared<UIImageView>(Rect{85, 45, 18, 18});
        mark->setImage(UIImage::imageNamed("status_register"));
        cell->contentView()->addSubview(mark);
    }
    return cell;
}

void HVUIGroupMemberChooseController::changeMemberSelect(int row) {
    if (row < 0 || static_cast<size_t>(row) >= members().size()) return;
    const auto record = members()[static_cast<size_t>(row)];
    const bool add = !groupChoose_->isSelected(record);
    if (add) {
        groupChoose_->select(record);
    } else {
        groupChoose_->deselect(record);
    }
    if (memberTableView_) {
        if (const auto cell = memberTableView_->cellForRowAtIndexPath({0, row})) cell->imageView()->setImage(markImage(add));
    }
    if (const auto delegate = delegate_.lock()) delegate->onGroupMemberChooseChanged(record, add);
}

void HVUIGroupMemberChooseController::popBack() {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
