/*
 * Lists the members the user has kept and opens the card of the one tapped. The constructor binds
 * the table's handlers to keepedMembers_, viewDidLoad builds the table and the tip for an empty
 * list, and viewWillAppear fetches the list and needs both views to exist. Rows and taps index the
 * same vector, so it may change only together with a reload.
 */
#include "iPhone/UI/Organization/HVUIOrgMemberKeepedViewController.h"

#include "Core/Business/HVOrganizationBuzManager.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"
#include "iPhone/UI/Organization/OrgScreenParts.h"

namespace quenta {

namespace {

std::shared_ptr<UILabel> keptRowLabel(Rect frame, double fontSize, UIColor colour, const std::string& text) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setTextColor(colour);
    label->setBackgroundColor(OrgScreenParts::kClear);
    label->setText(text);
    return label;
}
}  // namespace

HVUIOrgMemberKeepedViewController::HVUIOrgMemberKeepedViewController() {
    // The section is ignored because the members form a single list. The handlers read
    // keepedMembers_ at each call, so a new list needs no new binding.
    rows_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(keepedMembers_.size()); };
    rows_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path); };
    rowsDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) { didSelectRow(table, path); };
}

void HVUIOrgMemberKeepedViewController::viewDidLoad() {
    navigationItem().setTitle(kTitle);
    const Size size = view()->bounds().size;
    membersView_ = std::make_shared<UITableView>(Rect{0, 0, 320, size.height}, UITableView::Style::plain);
    membersView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    membersView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, 0});
    auto overflow = std::make_shared<UIImageView>(UIImage::imageNamed("overflow.png"));
    // Lies from -200 to 0, directly above the first row, and shows only while the table is pulled
    // down; the header itself has no height.
    overflow->setFrame({0, -200, 320, 200});
    header->addSubview(overflow);
    membersView_->setTableHeaderView(header);
    membersView_->setDataSource(rows_);
    membersView_->setTableDelegate(rowsDelegate_);
    membersView_->setRowHeight(kRowHeight);
    view()->addSubview(membersView_);
    // A subview of the table with the size it has at this point. It is laid over the rows' area,
    // so it has to be hidden whenever there are rows.
    noMemberView_ = std::make_shared<HVUINoDataTipView>(membersView_->bounds());
    membersView_->addSubview(noMemberView_);
}

void HVUIOrgMemberKeepedViewController::viewWillAppear(bool) {
    // Fetched on each appearance rather than once at load, so a change made on a card opened from
    // here can show on return.
    keepedMembers_ = HVOrganizationBuzManager::getAllKeepedMembers();
    noMemberView_->setHidden(!keepedMembers_.empty());
    membersView_->reloadData();
}

// Joins branch and position with a hyphen: "Sales" and "Lead" give "Sales-Lead", and "Sales" alone
// stays "Sales". Without a branch name the result is empty, even when there is a position.
std::string HVUIOrgMemberKeepedViewController::detailText(const HVModelOrganizationMember& member) {
    const auto branch = HVOrganizationBuzManager::getParentStruct(member.memberID());
    const std::string name = branch ? branch->name.value_or("") : "";
    if (name.empty()) return {};
    const std::string position = member.position().value_or("");
    return position.empty() ? name : name + "-" + position;
}

std::shared_ptr<UITableViewCell> HVUIOrgMemberKeepedViewController::cellForRow(NSIndexPath indexPath) {
    const auto& member = keepedMembers_.at(static_cast<size_t>(indexPath.row));
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::subtitle, "");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::blue);
    auto background = std::make_shared<UIImageView>(UIImage::imageNamed("qnQunList_Bg"));
    cell->setBackgroundView(background);
    cell->setBackgroundColor(UIColor::white(1));
    const auto& content = cell->contentView();
    auto head = HVUIImageControl::initWithFrameAndImageType({10, 10, 48, 48}, 3);
    head->setResourceID(member->photoResId().value_or(""));
    head->setImageTag(indexPath.row);
    content->addSubview(head);
    content->addSubview(keptRowLabel({70, 14, 200, 18}, 16, Palette::kText, member->name().value_or("")));
    content->addSubview(keptRowLabel({70, 40, 200, 15}, 13, Palette::rgb(128, 128, 128), detailText(*member)));
    // Only the value 1 gives the badge, and a missing value counts as 0. It starts at (50, 45) and
    // so overlaps the lower right corner of the picture, which ends at (58, 58).
    if (member->registered().value_or(0) == 1) {
        auto badge = std::make_shared<UIImageView>(UIImage::imageNamed("status_register.png"));
        badge->setFrame({50, 45, 18, 18});
        cell->addSubview(badge);
    }
    return cell;
}

void HVUIOrgMemberKeepedViewController::didSelectRow(UITableView& table, NSIndexPath indexPath) {
    // Done before the tests below, so the highlight goes away even when no card opens.
    table.deselectRowAtIndexPath(indexPath, true);
    const auto& member = keepedMembers_.at(static_cast<size_t>(indexPath.row));
    // The card asks for its signature by mobile and expects the member to have one, so a member
    // without a mobile stays in the list but opens nothing.
    if (member->mobile().value_or("").empty() || !navigationController()) return;
    auto card = std::make_shared<HVUIOrgMemberDetailInfoController>();
    // Member and flags have to be in place before the push, since the card reads them when its
    // view loads. A card opened from this list offers no editing.
    card->setMember(member);
    card->setIsEditable(false);
    card->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(card, true);
}

}  // namespace quenta
