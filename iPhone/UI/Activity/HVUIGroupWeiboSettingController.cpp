/*
 * Shows the settings of one group as a table of three sections, or four for its creator. The rows
 * are built from msgGroup_, whose fields are not edited in place here: a new picture or switch
 * state goes onto a copy, which updateMsgGroup() sends in a request. The answer to that request
 * ends the waiting view and raises an alert. The new state comes by another path, the
 * kMsgGroupUpdate notification, on which msgGroupUpdateResp() looks the group up again and reloads
 * the table. viewDidLoad() must have run before a change is sent, because the answers use the
 * views it creates.
 */
#include "iPhone/UI/Activity/HVUIGroupWeiboSettingController.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/Request/HVConverGroupUpdateRequest.h"
#include "Core/Business/Request/HVRequestDelegate.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Activity/ActivityAnswers.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
using ActivityViews::grey;

constexpr const char* kOffline = "您已离线,请登录后再做操作！";
constexpr const char* kCreatorOnly = "对不起，仅群主可以设置群管理权限开关，请联系群主进行设置。";
constexpr const char* kSwitchFooter =
    "关闭后，仅群主能够添加和移除群成员及编辑和修改群头像、群名称。（此功能仅群主可用）";
// These are the two values of maintainType that the screen writes. 0 also stands in wherever the
// field is absent, so a group without a stored value behaves as one that everybody may edit.
constexpr int64_t kEveryoneManages = 0;
constexpr int64_t kWeiboManagersOnly = 1;
constexpr int kGroupImageType = 5;
// The values are the table's section indexes. kAssistants has to stay last, because the row is
// hidden from other users just by reporting three sections instead of four.
enum WeiboSettingSection { kPicture = 0, kSwitch = 1, kMembers = 2, kAssistants = 3 };

UIColor background() { return UIColor::rgba(205 / 255.0, 213 / 255.0, 222 / 255.0); }
}  // namespace

HVUIGroupWeiboSettingController::HVUIGroupWeiboSettingController() = default;

// The observer registered in viewDidLoad() is removed under the same key, this. A request still
// under way loses its delegate, so its answer is no longer reported to a screen that is gone.
HVUIGroupWeiboSettingController::~HVUIGroupWeiboSettingController() {
    HVNotificationCenter::removeObserver(this);
    if (request_) request_->setDelegate(nullptr);
}

bool HVUIGroupWeiboSettingController::isManager() const { return msgGroup_ && msgGroup_->selfIsManager; }

bool HVUIGroupWeiboSettingController::isCreator() const {
    return msgGroup_ && msgGroup_->converGroupCreatorLoginName.value_or("") == HVSettings::getInstance()->loginMobileNumber();
}

// Without a group nothing may be edited. With maintainType absent or 0 the first test already
// succeeds for any user; with 1 the result rests on isManager().
bool HVUIGroupWeiboSettingController::mayEdit() const {
    return msgGroup_ && (msgGroup_->maintainType.value_or(kEveryoneManages) == kEveryoneManages || isManager());
}

bool HVUIGroupWeiboSettingController::online() const {
    return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusOnline;
}

void HVUIGroupWeiboSettingController::viewDidLoad() {
    HVImagePickerController::viewDidLoad();
    navigationItem().setTitle("群设置");
    setPickerTitle("设置群头像");
    view()->setBackgroundColor(background());
    // shared_from_this() needs the controller to be owned by a shared_ptr already, so the view
    // must not be loaded on an object created in another way.
    std::weak_ptr<HVUIGroupWeiboSettingController> weakSelf =
        std::static_pointer_cast<HVUIGroupWeiboSettingController>(shared_from_this());

    tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableView::Style::grouped);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    auto tableBackground = std::make_shared<UIView>(view()->bounds());
    tableBackground->setBackgroundColor(background());
    tableView_->setBackgroundView(tableBackground);
    // The count is worked out again on each reload, so the fourth section follows the group now in
    // msgGroup_. If the controller has gone, the lock yields null and the answer is 3.
    dataSource_->numberOfSectionsInTableView = [weakSelf](UITableView&) {
        auto self = weakSelf.lock();
        return self && self->isCreator() ? 4 : 3;
    };
    dataSource_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path); };
    tableDelegate_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath path) { return path.section == kPicture ? 65.0 : 44.0; };
    tableDelegate_->heightForHeaderInSection = [](UITableView&, int section) { return section == kPicture ? 20.0 : 0.0; };
    // The 40 points under the switch hold the explanation built in the next callback. The 60
    // points under the members row stay blank, since that callback returns no view for them.
    tableDelegate_->heightForFooterInSection = [](UITableView&, int section) {
        return section == kSwitch ? 40.0 : section == kMembers ? 60.0 : 0.0;
    };
    tableDelegate_->viewForFooterInSection = [](UITableView&, int section) -> std::shared_ptr<UIView> {
        if (section != kSwitch) return nullptr;
        auto footer = std::make_shared<UIView>(Rect{0, 0, 320, 40});
        auto text = ActivityViews::label({11, 0, 298, 40}, kSwitchFooter, UIFont::systemFontOfSize(14),
                                         UIColor::rgba(76 / 255.0, 86 / 255.0, 108 / 255.0));
        text->setNumberOfLines(2);
        text->setTextAlignment(UITextAlignment::center);
        footer->addSubview(text);
        return footer;
    };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView&, NSIndexPath path) { didSelectRow(path); };
    tableView_->setDataSource(dataSource_);
    tableView_->setTableDelegate(tableDelegate_);
    view()->addSubview(tableView_);

    // Added after the table, so that it lies above the rows while a picture is being sent.
    hvWaiting_ = ActivityViews::waitingView(view()->bounds().size);
    hvWaiting_->setMessageText("修改群头像");
    view()->addSubview(hvWaiting_);

    observeOnMain(this, HVMessageGroupBuzManager::kMsgGroupUpdate, alive_,
                  [this](const Notification& notification) { msgGroupUpdateResp(notification); });
    tableView_->reloadData();
}

std::shared_ptr<UITableViewCell> HVUIGroupWeiboSettingController::cellForRow(NSIndexPath indexPath) {
    // Cells are made anew on each call instead of being dequeued, so no text, accessory or subview
    // from an earlier state has to be cleared.
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value1, "");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(15));
    cell->textLabel()->setTextColor(grey(49));
    // The table still reports its sections when no group is set, so a blank cell is returned for
    // them.
    if (!msgGroup_) return cell;
    switch (indexPath.section) {
        case kPicture: {
            // The picture control is made once and kept across reloads; adding it to the new cell
            // takes it out of the old one. Whatever depends on the group is therefore set below,
            // outside this block, where it is refreshed on each pass.
            if (!headerImgBtn_) {
                headerImgBtn_ = HVUIImageControl::initWithFrameAndImageType({18, 10, 48, 48}, kGroupImageType);
                imageDelegate_ = std::make_shared<HVUIImageControlDelegate>();
                std::weak_ptr<HVUIGroupWeiboSettingController> weakSelf =
                    std::static_pointer_cast<HVUIGroupWeiboSettingController>(shared_from_this());
                imageDelegate_->imageClick = [weakSelf](HVUIImageControl&) {
                    // The permission is tested again at the tap, because the group may have been
                    // replaced since the control was last enabled or disabled.
                    if (auto self = weakSelf.lock(); self && self->mayEdit()) self->showImagePicker();
                };
                headerImgBtn_->setDelegate(imageDelegate_);
                headerImgBtn_->setResponseDelegateFirst(true);
                auto captionBackground = std::make_shared<UIImageView>(UIImage::imageNamed("groupface_textbg"));
                captionBackground->setFrame({0, 35, 48, 13});
                headerImgBtn_->addSubview(captionBackground);
                auto caption = ActivityViews::label({0, 37, 48, 9}, "编辑群头像", UIFont::systemFontOfSize(8), UIColor::white(1));
                caption->setTextAlignment(UITextAlignment::center);
                headerImgBtn_->addSubview(caption);
            }
            headerImgBtn_->setResourceID(msgGroup_->converGroupHeaderResourceID.value_or(""));
            headerImgBtn_->setEnabled(mayEdit());
            cell->contentView()->addSubview(headerImgBtn_);
            cell->contentView()->addSubview(ActivityViews::label({75, 20, 195, 23}, msgGroup_->converGroupName(),
                                                                 UIFont::boldSystemFontOfSize(16), grey(49)));
            if (mayEdit()) cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
            break;
        }
        case kSwitch: {
            cell->textLabel()->setText("群管理权限");
            // Unlike the picture control, the switch is new with each cell, so adminSwitch()
            // returns the one built last. It starts from the stored state: maintainType 0 or
            // absent shows on, 1 shows off. A reload is thus enough to undo a change that was not
            // accepted.
            adminSwitch_ = std::make_shared<UISwitch>(Rect{200, 9, 94, 27});
            adminSwitch_->setTag(kSwitchTag);
            adminSwitch_->setOn(msgGroup_->maintainType.value_or(kEveryoneManages) == kEveryoneManages);
            std::weak_ptr<HVUIGroupWeiboSettingController> weakSelf =
                std::static_pointer_cast<HVUIGroupWeiboSettingController>(shared_from_this());
            adminSwitch_->addTarget(adminSwitch_.get(), [weakSelf](UIControl& control) {
                if (auto self = weakSelf.lock()) self->EnableAdminModePressed(static_cast<UISwitch&>(control));
            }, UIControl::valueChanged);
            cell->contentView()->addSubview(adminSwitch_);
            break;
        }
        default:
            cell->textLabel()->setText(indexPath.section == kMembers ? "群成员" : "设置助理群主");
            cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
            cell->setSelectionStyle(UITableViewCell::SelectionStyle::blue);
            break;
    }
    return cell;
}

void HVUIGroupWeiboSettingController::didSelectRow(NSIndexPath indexPath) {
    tableView_->deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    if (!navigation || !msgGroup_) return;
    std::shared_ptr<UIViewController> next;
    switch (indexPath.section) {
        case kPicture: {
            // The row can be tapped by users who may not edit, so the tap is dropped here without
            // a message.
            if (!mayEdit()) return;
            next = ScreenNavigation::current().groupNameEditor(msgGroup_);
            break;
        }
        case kMembers: {
            next = ScreenNavigation::current().groupMembers(msgGroup_);
            break;
        }
        case kAssistants: {
            next = ScreenNavigation::current().groupAssistants(msgGroup_, isCreator());
            break;
        }
        // The switch row opens no screen; its control handles the touch itself.
        default:
            return;
    }
    if (!next) return;
    // UIKit reads this flag during the push, so it has to be set before the call below.
    next->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(next, true);
}

// A missing picture is ignored silently, while being offline is reported. The waiting view started
// here is stopped by whichever answer updateMsgGroup() receives.
void HVUIGroupWeiboSettingController::updateImage(const std::optional<Bytes>& data) {
    if (!data || !msgGroup_) return;
    if (!online()) {
        ModalAlert::say(kOffline);
        return;
    }
    hvWaiting_->start();
    // Working on a copy leaves msgGroup_ at the last known state, so a failed request needs no
    // rollback of the model.
    auto changed = std::make_shared<HVModelMessageGroup>(*msgGroup_);
    changed->updateConverGroupImgData = data;
    updateMsgGroup(changed);
}

// By the time this runs the control has already moved, so both refusals must put it back to the
// stored position. The switch is not disabled for other users; they learn from the alert that it
// belongs to the creator. isCreator() is false without a group, which means msgGroup_ is set once
// that test has been passed.
void HVUIGroupWeiboSettingController::EnableAdminModePressed(UISwitch& control) {
    const bool stored = msgGroup_ && msgGroup_->maintainType.value_or(kEveryoneManages) == kEveryoneManages;
    if (!isCreator()) {
        ModalAlert::say(kCreatorOnly);
        control.setOn(stored, true);
        return;
    }
    if (!online()) {
        ModalAlert::say(kOffline);
        control.setOn(stored, true);
        return;
    }
    auto changed = std::make_shared<HVModelMessageGroup>(*msgGroup_);
    // On means that everybody manages. Turning off a switch stored as 0 makes isOn() false, so the
    // copy is sent with 1.
    changed->maintainType = control.isOn() ? kEveryoneManages : kWeiboManagersOnly;
    updateMsgGroup(changed);
}

void HVUIGroupWeiboSettingController::updateMsgGroup(const std::shared_ptr<HVModelMessageGroup>& group) {
    // The earlier request is not cancelled, merely cut off from its delegate. Its late answer can
    // then neither show an alert nor stop the waiting view that belongs to the newer change.
    if (request_) request_->setDelegate(nullptr);
    std::weak_ptr<HVUIGroupWeiboSettingController> weakSelf =
        std::static_pointer_cast<HVUIGroupWeiboSettingController>(shared_from_this());
    requestDelegate_ = std::make_shared<HVRequestDelegate>();
    // Success does not touch msgGroup_ or the table; both are brought up to date by
    // msgGroupUpdateResp().
    requestDelegate_->onRequestResponse = [weakSelf](HVRequest&) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->hvWaiting_->stop();
        self->alertMessage("修改成功！");
    };
    requestDelegate_->onRequestError = [weakSelf](HVRequest& request) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->hvWaiting_->stop();
        self->alertMessage(request.stateDesc());
        // Rebuilds the switch from the unchanged msgGroup_. After a failed change from 0 to 1 it
        // therefore goes back to on.
        self->tableView_->reloadData();
    };
    request_ = std::make_shared<HVConverGroupUpdateRequest>(group, requestDelegate_);
    request_->startAsyn();
}

void HVUIGroupWeiboSettingController::alertMessage(const std::string& text) {
    std::make_shared<UIAlertView>("提示信息", text, std::weak_ptr<UIAlertViewDelegate>(), "好的", std::vector<std::string>{})
        ->show();
}

// The notification's content is not read. The group is looked up again by its id, and the present
// one is kept if the lookup finds nothing. The reload then renews the permissions, the switch and
// the number of sections together.
void HVUIGroupWeiboSettingController::msgGroupUpdateResp(const Notification&) {
    if (!msgGroup_) return;
    if (auto cached = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(msgGroup_->msgGroupID)) msgGroup_ = cached;
    tableView_->reloadData();
}

}  // namespace quenta
