/*
 * Shows the given members in a plain table under a banner that carries their count and an invite
 * button. The rows, the banner's count and the invitation are all drawn from members_, which is
 * filled before the view loads. The constructor wires the data source and the head picture
 * listener, viewDidLoad hangs them on the table, and each row is then built on request. A tapped
 * head picture opens a viewer, while the button gathers login names and hands them to the system's
 * message composer.
 */
#include "iPhone/UI/Groups/HVUINoClientUserListController.h"

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/MessageComposeViewController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"

#include "iPhone/UI/Shared/GroupLabel.h"

namespace quenta {

namespace {
// Colour components run from 0 to 1, so 8-bit values are divided by 255.0, a floating divisor: 56
// gives about 0.22, where integer division would give 0.
const UIColor kInviteComposerTint = UIColor::rgba(56 / 255.0, 81 / 255.0, 134 / 255.0);

}  // namespace

// The closures hold a plain this, so they must not run once the controller is gone; the controller
// itself owns the objects that keep them.
HVUINoClientUserListController::HVUINoClientUserListController()
    : headListener_(std::make_shared<HVUIImageControlDelegate>()) {
    headListener_->imageClick = [this](HVUIImageControl& control) {
        // A member without a head picture is given an empty id in createGroupMemberCellView, and
        // an empty id opens no viewer.
        if (control.resourceID().empty()) return;
        auto viewer = std::make_shared<RQImageScrollViewController>();
        viewer->setImgResourceID(control.resourceID());
        presentViewController(std::make_shared<UINavigationController>(viewer), true);
    };
    source_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(members_.size()); };
    source_->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        return createGroupMemberCellView(path, table);
    };
}

void HVUINoClientUserListController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle(kTitle);
    tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableView::Style::plain);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setRowHeight(kRowHeight);
    tableView_->allowsSelection = false;
    // The header writes its count from members_ at this moment, so setMembers has to come before
    // the view loads.
    tableView_->setTableHeaderView(headerView());
    tableView_->setDataSource(source_);
    tableView_->setTableDelegate(look_);
    view()->addSubview(tableView_);
}

std::shared_ptr<UIView> HVUINoClientUserListController::headerView() {
    auto header = std::make_shared<UIView>(Rect{0, 0, 320, 105});
    auto background = std::make_shared<UIImageView>(UIImage::imageNamed("toptips_bg")->stretchableImageWithLeftCapWidth(10, 10));
    background->setFrame(header->bounds());
    header->addSubview(background);
    // Lies from y -200 to 0, just above the header, so it fills the space that appears when the
    // table is pulled down past its top.
    auto overflow = std::make_shared<UIImageView>(UIImage::imageNamed("overflow.png"));
    overflow->setFrame(Rect{0, -200, 320, 200});
    header->addSubview(overflow);
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed("toptips_ic_error"));
    icon->setFrame(Rect{55, 15, 11, 25});
    header->addSubview(icon);
    // Counts every entry, including members without a login name, whom inviteLocal leaves out.
    countLabel_ = groupLabel(Rect{70, 15, 180, 14}, "当前" + std::to_string(members_.size()) + "人未安装客户端",
                        UIFont::systemFontOfSize(14), Palette::rgb(49, 49, 49));
    header->addSubview(countLabel_);
    header->addSubview(groupLabel(Rect{70, 32, 180, 12}, "安装客户端后节省群互动短信费用", UIFont::systemFontOfSize(12),
                             UIColor::rgba(88 / 255.0, 119 / 255.0, 133 / 255.0)));
    inviteButton_ = std::make_shared<UIButton>(Rect{30, 55, 260, 42});
    inviteButton_->setTitle("邀请TA们安装客户端", UIControl::normal);
    inviteButton_->setTitleColor(UIColor::rgba(1, 1, 1), UIControl::normal);
    inviteButton_->setBackgroundImage(UIImage::imageNamed("btn_cutOverNum")->stretchableImageWithLeftCapWidth(12, 0),
                                      UIControl::normal);
    inviteButton_->addTarget(this, [this](UIControl&) { inviteLocal(); }, UIControl::touchUpInside);
    header->addSubview(inviteButton_);
    return header;
}

// Builds a new cell on each call and never takes one from the pool, so no views of an earlier row
// have to be cleared. An absent optional field falls back to an empty text or 0.
std::shared_ptr<UITableViewCell> HVUINoClientUserListController::createGroupMemberCellView(NSIndexPath path, UITableView&) {
    const auto& member = *members_.at(static_cast<size_t>(path.row));
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    auto area = std::make_shared<UIView>(Rect{10, 10, 300, 36});
    auto head = HVUIImageControl::initWithFrameImageTypeAndResourceID(Rect{0, 0, 36, 36}, HVUIImageControl::kHeadType,
                                                                      member.headerResID().value_or(""));
    head->setTag(path.row);
    head->setDelegate(headListener_);
    // An absent regType counts as 0 and gets no mark. The mark spans 28 to 40 on a 36-point head,
    // so it stands 4 points out at the lower right corner.
    if (member.regType().value_or(0) == 1) {
        auto mark = std::make_shared<UIImageView>(UIImage::imageNamed("status_register.png"));
        mark->setFrame(Rect{28, 28, 12, 12});
        head->addSubview(mark);
    }
    area->addSubview(head);
    area->addSubview(groupLabel(Rect{41, 0, 120, 18}, member.name().value_or(""), UIFont::systemFontOfSize(16), Palette::rgb(49, 49, 49)));
    area->addSubview(groupLabel(Rect{41, 21, 120, 15}, ReceivedName::shownIdentifier(member.loginName().value_or("")), UIFont::systemFontOfSize(13), Palette::rgb(128, 128, 128)));
    auto tag = groupLabel(Rect{161, 0, 88, 36}, member.title().value_or(""), UIFont::systemFontOfSize(12), Palette::rgb(128, 128, 128));
    tag->setNumberOfLines(2);
    tag->setTextAlignment(UITextAlignment::center);
    area->addSubview(tag);
    // The label hangs over the area's lower edge on purpose of fit: 10 for the area, 28 for the
    // offset and 17 for the height make 55, exactly kRowHeight.
    auto mute = groupLabel(Rect{259, 28, 46, 17}, member.forbidSmsDown().value_or(0) == 1 ? "静音" : "",
                      UIFont::boldSystemFontOfSize(11), UIColor::rgba(1, 0, 0));
    mute->setTextAlignment(UITextAlignment::right);
    area->addSubview(mute);
    cell->contentView()->addSubview(area);
    return cell;
}

// Collects the recipients first, so a group without a usable login name gets the alert whether or
// not the device can send texts.
void HVUINoClientUserListController::inviteLocal() {
    std::vector<std::string> recipients;
    // Null entries and absent or empty login names are passed over; of three members with one
    // empty login name, two become recipients. Duplicates are kept.
    for (const auto& member : members_)
        if (member && member->loginName() && !member->loginName()->empty()) recipients.push_back(*member->loginName());
    if (recipients.empty()) {
        ModalAlert::say(kNoRecipientText);
        return;
    }
    // The composer works only where texts can be sent; elsewhere the tap ends here.
    if (!MessageComposeViewController::canSendText()) return;
    auto composer = std::make_shared<MessageComposeViewController>();
    composer->setBarTintColor(kInviteComposerTint);
    if (const auto top = composer->topViewController()) top->navigationItem().setTitle("邀请好友");
    composer->setBody(HVSettings::getInstance()->getInviteSMSText(""));
    composer->setRecipients(std::move(recipients));
    // The composer does not close itself, so it is dismissed here whatever the result. It is
    // reached through the argument, because capturing the shared pointer in the composer's own
    // callback would keep it alive in a cycle.
    composer->setMessageComposeDelegate([](MessageComposeViewController& finished, MessageComposeViewController::Result) {
        finished.dismissViewControllerAnimated(false);
    });
    presentViewController(composer, false);
}

}  // namespace quenta
