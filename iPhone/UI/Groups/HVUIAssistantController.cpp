/*
 * Lists a group's members with a check mark each and lets the creator send the marks to the
 * service. candidatesOf builds the rows, and the table source, row taps and picture taps all reach
 * them by index in that one vector. The setters do not reload the table, so the group and the
 * creator flag belong in place before the view loads. commit passes the rows to a request, whose
 * answer or error comes back through listener_ to showResult; closing that alert pops the screen.
 */
#include "iPhone/UI/Groups/HVUIAssistantController.h"

#include "Core/Business/HVContactBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"

#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Shared/GroupLabel.h"

namespace quenta {

// A null group gives an empty list. Null members are dropped here, which lets cellFor dereference
// each row's member without a check.
HVUIGroupCheckInfo HVUIGroupCheckInfo::candidatesOf(std::shared_ptr<HVModelMessageGroup> group) {
    HVUIGroupCheckInfo info;
    info.msgGroup = std::move(group);
    if (!info.msgGroup) return info;
    const std::string creator = info.msgGroup->converGroupCreatorLoginName.value_or("");
    for (const auto& member : HVMessageGroupBuzManager().getMembersByGroupID(info.msgGroup->msgGroupID)) {
        if (!member || member->status().value_or(0) == 1 || member->loginName().value_or("") == creator) continue;
        const std::string roles = member->roleCode().value_or("");
        // The role is searched for anywhere in the code, so a member who holds other roles beside
        // it still starts checked.
        info.arrMember.push_back({roles.find(HVMessageGroupBuzManager::kManagerRole) != std::string::npos, member});
    }
    return info;
}

HVUIAssistantController::HVUIAssistantController()
    : listener_(std::make_shared<HVSetQunManagerDelegate>()), headListener_(std::make_shared<HVUIImageControlDelegate>()) {
    listener_->onHVSetQunManagerResponse = [this] { showResult(kSuccessText); };
    listener_->onHVSetQunManagerError = [this](const std::string& text) { showResult(text); };
    // The tag is the row number that cellFor stored, so a tap on the picture flips the same mark
    // as a tap on the rest of the row.
    headListener_->imageClick = [this](HVUIImageControl& control) {
        toggle(control.tag());
        tableView_->reloadData();
    };
    source_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(groupChoose_.arrMember.size()); };
    source_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellFor(path.row); };
    look_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        table.deselectRowAtIndexPath(path, true);
        toggle(path.row);
        table.reloadData();
    };
}

HVUIAssistantController::~HVUIAssistantController() {
    // An alert still on display must not call back into a screen that is gone.
    if (alertView_) alertView_->setDelegate({});
}

void HVUIAssistantController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle(kTitle);
    // The bar button belongs to the screen, so a strong pointer in its action would keep the
    // screen alive for ever.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    navigationItem().setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>("确定", UIBarButtonItem::Style::bordered, [weak] {
            if (const auto screen = std::static_pointer_cast<HVUIAssistantController>(weak.lock())) screen->commit();
        }));
    tableView_ = std::make_shared<UITableView>(Rect{0, 0, 320, view()->bounds().size.height}, UITableView::Style::plain);
    tableView_->setAutoresizingMask(UIView::flexibleHeight);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setDataSource(source_);
    tableView_->setTableDelegate(look_);
    view()->addSubview(tableView_);
    const Size size = view()->bounds().size;
    // Centred in the view: at a width of 320 the panel starts at x = 100. It is added after the
    // table so that it lies on top.
    waitingView_ = std::make_shared<HVWaitingView>(Rect{(size.width - 120) / 2, (size.height - 120) / 2, 120, 120});
    waitingView_->setProgressHidden(true);
    view()->addSubview(waitingView_);
}

std::shared_ptr<UITableViewCell> HVUIAssistantController::cellFor(int row) {
    const auto& entry = groupChoose_.arrMember.at(static_cast<size_t>(row));
    const auto& member = *entry.member;
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::subtitle, "");
    cell->imageView()->setImage(UIImage::imageNamed(entry.isChecked ? "multi_selected_total.png" : "multi_selected_default.png"));
    auto content = std::make_shared<UIView>(Rect{0, 0, 320, kRowHeight});
    auto head = HVUIImageControl::initWithFrameImageTypeAndResourceID(Rect{45, 9, 48, 48}, HVUIImageControl::kHeadType,
                                                                      member.headerResID().value_or(""));
    head->setTag(row);
    head->setDelegate(headListener_);
    content->addSubview(head);
    content->addSubview(groupLabel(Rect{103, 14, 200, 18}, member.name().value_or(""), UIFont::systemFontOfSize(16), Palette::rgb(49, 49, 49)));
    const auto& group = groupChoose_.msgGroup;
    const std::string loginName = member.loginName().value_or("");
    // The login name is left out only when the group has a non-zero privacy flag and the user is
    // not its manager; a missing flag counts as 0.
    if (!group || group->privacyFlag.value_or(0) == 0 || group->selfIsManager)
        content->addSubview(groupLabel(Rect{103, 36, 200, 15}, loginName, UIFont::systemFontOfSize(13), Palette::rgb(128, 128, 128)));
    const auto contact = HVContactBuzManager().findContactWithMobile(loginName);
    // Any one of the three is enough for the registered mark, so members who are not in the
    // contacts can have it too.
    if ((contact && contact->isRegister()) || loginName == HVSettings::getInstance()->loginMobileNumber() ||
        member.regType().value_or(0) == 1) {
        // The mark starts at 85, 45 while the picture ends at 93, 57, so it covers the picture's
        // lower right corner and has to be added after it.
        auto mark = std::make_shared<UIImageView>(UIImage::imageNamed("status_register.png"));
        mark->setFrame(Rect{85, 45, 18, 18});
        content->addSubview(mark);
    }
    cell->contentView()->addSubview(content);
    return cell;
}

// Changes only the row in memory: callers reload the table, and nothing is sent before commit. The
// range check also covers tags that come from a picture.
void HVUIAssistantController::toggle(int row) {
    if (!isCreator_ || row < 0 || row >= static_cast<int>(groupChoose_.arrMember.size())) return;
    auto& entry = groupChoose_.arrMember[static_cast<size_t>(row)];
    entry.isChecked = !entry.isChecked;
}

void HVUIAssistantController::commit() {
    if (!isCreator_ || !groupChoose_.msgGroup) return;
    waitingView_->start();
    // All rows go along, checked or not. The request is kept in a member so that it outlives this
    // call.
    request_ = std::make_shared<HVSetQunManagerRequest>(groupChoose_.msgGroup->msgGroupID.value_or(0),
                                                        groupChoose_.arrMember, listener_);
    request_->setQunManagers();
}

// Serves success and failure alike. An earlier alert loses its delegate first, so closing it can
// no longer pop the screen.
void HVUIAssistantController::showResult(const std::string& text) {
    waitingView_->stop();
    if (alertView_) alertView_->setDelegate({});
    alertView_ = std::make_shared<UIAlertView>(
        "提示", text.empty() ? HVSetQunManagerRequest::kDefaultErrorText : text,
        std::static_pointer_cast<HVUIAssistantController>(shared_from_this()), "知道了", std::vector<std::string>());
    alertView_->show();
}

// The button index does not matter: the screen is left after an error as well as after a success.
void HVUIAssistantController::alertView(UIAlertView&, int32_t) {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
