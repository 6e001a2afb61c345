/*
 * Runs the settings screen of one group. layout() turns the group's mode and the user's role into
 * an ordered list of sections, and the table callbacks index that list to build cells, headers,
 * footers and taps. The group switches and the picture are sent as an altered copy of msgGroup_
 * through updateMsgGroup(); the held group is replaced when kMsgGroupUpdate arrives and the cache
 * is read again, so a reload after a refusal shows the old values. The user's own mute goes
 * through QunManager and is kept in muteFlag_. The group must be set before viewDidLoad(), which
 * reads it at once.
 */
#include "iPhone/UI/Groups/HVUIGroupSettingsController.h"

#include <any>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/QunManager.h"
#include "Core/Business/Request/HVConverGroupUpdateRequest.h"
#include "Core/Business/Request/HVQueryNoClientMembersRequest.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISwitch.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Groups/HVUIAssistantController.h"
#include "iPhone/UI/Groups/HVUINoClientUserListController.h"
#include "iPhone/UI/Groups/HVUISettingsTextViewController.h"
#include "iPhone/UI/Groups/HVUIWelcomeMsgViewController.h"
#include "iPhone/UI/Shared/GroupLabel.h"
#include "iPhone/UI/Shared/GroupNotificationValues.h"
#include "iPhone/UI/Shared/HintAlert.h"
#include "iPhone/UI/Shared/TickPutBack.h"

namespace quenta {

namespace {
using Section = HVUIGroupSettingsController::Section;

// Leaves room for the 48-point picture that starts at y = 10 and so ends at 58.
constexpr double kGroupDataHeight = 65;
constexpr double kSettingsRowHeight = 44;
// Four characters long; payAccountText() cuts the prefix off with substr(4), so the two must
// change together.
constexpr const char* kOrgPrefix = "Org-";
const UIColor kSettingsBackground = UIColor::rgba(205 / 255.0, 213 / 255.0, 222 / 255.0);
const UIColor kTitleColour = UIColor::rgba(49 / 255.0, 49 / 255.0, 49 / 255.0);
const UIColor kFooterColour = UIColor::rgba(76 / 255.0, 86 / 255.0, 108 / 255.0);
constexpr const char* kFreeModeExplanation =
    "关闭时：\n仅在线成员参与群聊；\n未注册及离线成员不再接收短信；\n群聊免费。\n\n开启时：\n群内所有成员参与群聊；\n在线成员收发免费消息；\n"
    "未注册及离线成员收发短信；\n短信费用由群主支付。";

// A section without a footer has null text and 0 lines: footerFor() then gives no view and the
// footer height becomes 0.
struct Footer {
    const char* text;
    int lines;
};
// The line count is set by hand for each text and drives the layout at 20 points a line, so 2
// lines reserve 40 points. A longer text needs its count raised here, or it will not fit its
// label.
Footer footerOf(Section section) {
    switch (section) {
        case Section::mute: return {"设置静音使您不接收短信及Push消息的提示音，但不影响接收消息。", 2};
        case Section::freeMode: return {"开关打开后，不在线成员将以短信参与群聊", 1};
        case Section::managerMode:
            return {"关闭后，仅群主能够添加和移除群成员及编辑和修改群头像、群名称。（此功能仅群主可用）", 2};
        case Section::privacy: return {"隐藏后，仅群主和助理群主能够看到群成员的号码、联系方式等", 2};
        case Section::payAccount: return {"付费账户用于支付群内未安装客户端成员沟通时产生的短信费用", 2};
        default: return {nullptr, 0};
    }
}

// groupData and usageDetail fall to the empty title because cellFor() fills them itself: the first
// with the group name in a label of its own, the second with a title for each counter row.
const char* titleOf(Section section) {
    switch (section) {
        case Section::welcomeMessages: return "欢迎消息";
        case Section::smsSign: return "设置短信签名";
        case Section::mute: return "静音";
        case Section::freeMode: return "不在线成员以短信参与";
        case Section::managerMode: return "群管理权限";
        case Section::privacy: return "隐藏成员号码";
        case Section::payAccount: return "付费账户";
        case Section::qunManager: return "设置助理群主";
        case Section::noClientUser: return "未安装客户端成员";
        default: return "";
    }
}

// Must name the same sections for which cellFor() builds a UISwitch, since switchOf() gives up
// early on the others.
bool hasSwitch(Section section) {
    return section == Section::mute || section == Section::freeMode || section == Section::managerMode ||
           section == Section::privacy;
}

}  // namespace

// The order returned is the order on screen, and a position in it is the table's section number.
// Modes 1 and 2 have no switches at all; any other mode, a missing one included, gets the four
// switches.
std::vector<Section> HVUIGroupSettingsController::layout(const HVModelMessageGroup& group, bool isManager) {
    const int64_t mode = group.mode.value_or(0);
    if (mode == 1 || mode == 2) {
        // The SMS signature, the welcome messages and the members' numbers are the managers'.
        if (isManager)
            return {Section::groupData, Section::welcomeMessages, Section::smsSign, Section::payAccount,
                    Section::qunManager, Section::noClientUser, Section::usageDetail};
        // With mode 1 or 2 an ordinary member gets four sections, against seven for a manager.
        return {Section::groupData, Section::payAccount, Section::qunManager, Section::usageDetail};
    }
    // Ordinary members see the group switches too, showing the current state; the right to flip
    // them is checked in the handlers, not here.
    if (!isManager)
        return {Section::groupData, Section::mute,       Section::freeMode,   Section::managerMode,
                Section::privacy,   Section::payAccount, Section::qunManager, Section::usageDetail};
    return {Section::groupData,  Section::welcomeMessages, Section::mute,       Section::freeMode,
            Section::managerMode, Section::privacy,        Section::payAccount, Section::qunManager,
            Section::noClientUser, Section::usageDetail};
}

// Gives the text for who pays, chosen by accountType: 0 is a member looked up by mobile number, 1
// and 3 the group, 2 an organization, anything else unknown. A missing type counts as 0, and a
// payer who is not found or has no name gives an empty text.
std::string HVUIGroupSettingsController::payAccountText(const HVModelMessageGroup& group) {
    const int64_t type = group.accountType.value_or(0);
    const std::string account = group.payAccount.value_or("");
    if (type == 0) {
        const auto payer = HVMessageGroupBuzManager().getMemberByMobile(account, group.msgGroupID);
        return payer ? payer->name().value_or("") : std::string();
    }
    if (type == 1 || type == 3) return "群";
    if (type != 2) return "未知";
    // "Org-12" leaves "12", which is looked up as organization 12. If the account has another
    // prefix, or the organization is not found or has no name, the plain label below is used.
    if (account.rfind(kOrgPrefix, 0) == 0) {
        try {
            size_t used = 0;
            const std::string digits = account.substr(4);
            const int64_t orgId = std::stoll(digits, &used);
            // stoll stops at the first character that is not a digit, so "12x" would parse as 12;
            // comparing used (2) with the size (3) rejects it.
            const auto org = used == digits.size() ? HVOrganizationBuzManager::getOrganizaionByID(orgId) : nullptr;
            if (org && org->name) return *org->name;
        } catch (const std::exception&) {
            // Not a number: the plain label.
        }
    }
    return "组织";
}

// The callbacks are wired here but read sections_, which stays empty until viewDidLoad() fills it.
// self() cannot be used yet, because shared_from_this() needs a shared_ptr that already owns the
// object; that is why the observers are added later.
HVUIGroupSettingsController::HVUIGroupSettingsController()
    : updateListener_(std::make_shared<HVRequestDelegate>()) {
    // Success only reports itself. The new values reach the screen through msgGroupUpdateResp(),
    // not from this answer.
    updateListener_->onRequestResponse = [this](HVRequest&) {
        waitingView_->stop();
        alertMessage(kSavedText);
    };
    updateListener_->onRequestError = [this](HVRequest& request) {
        // This listener serves both picture and switch updates, and only the picture update starts
        // the waiting view, so stop() also runs when nothing was started.
        waitingView_->stop();
        alertMessage(request.stateDesc());
        // Rebuilding the cells sets the switches from msgGroup_ again, which the failed request
        // left untouched; without this a switch would stay in the refused position.
        tableView_->reloadData();
    };
    source_->numberOfSectionsInTableView = [this](UITableView&) { return static_cast<int>(sections_.size()); };
    source_->numberOfRowsInSection = [this](UITableView&, int section) {
        const bool counters = sections_.at(static_cast<size_t>(section)) == Section::usageDetail;
        // Account type 1 shows all three counters; any other type shows just row 0, the number of
        // messages sent.
        return counters && msgGroup_->accountType.value_or(0) == 1 ? 3 : 1;
    };
    source_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellFor(path); };
    look_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        return sections_.at(static_cast<size_t>(path.section)) == Section::groupData ? kGroupDataHeight : kSettingsRowHeight;
    };
    look_->heightForHeaderInSection = [this](UITableView&, int section) {
        return sections_.at(static_cast<size_t>(section)) == Section::groupData ? 20.0 : 0.0;
    };
    look_->viewForHeaderInSection = [this](UITableView&, int section) -> std::shared_ptr<UIView> {
        if (sections_.at(static_cast<size_t>(section)) != Section::groupData) return nullptr;
        auto header = std::make_shared<UIView>(Rect{0, 0, 320, 30});
        auto overflow = std::make_shared<UIImageView>(UIImage::imageNamed("overflow.png"));
        // Placed from y = -200 to 0, just above the header, so it comes into view when the table
        // is pulled down past its top.
        overflow->setFrame(Rect{0, -200, 320, 200});
        header->addSubview(overflow);
        header->addSubview(groupLabel(Rect{10, 0, 300, 20}, "编辑群资料", UIFont::boldSystemFontOfSize(12), kTitleColour));
        return header;
    };
    look_->heightForFooterInSection = [this](UITableView&, int section) {
        return 20.0 * footerOf(sections_.at(static_cast<size_t>(section))).lines;
    };
    look_->viewForFooterInSection = [this](UITableView&, int section) { return footerFor(section); };
    look_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        // Deselecting first keeps the row from still being highlighted when the user returns from
        // a pushed screen.
        table.deselectRowAtIndexPath(path, true);
        didSelect(path);
    };
}

// The observers were registered under this pointer in viewDidLoad(), so they are removed by the
// same key.
HVUIGroupSettingsController::~HVUIGroupSettingsController() { HVNotificationCenter::removeObserver(this); }

// Works only while a shared_ptr owns the controller; otherwise shared_from_this() throws
// bad_weak_ptr.
std::shared_ptr<HVUIGroupSettingsController> HVUIGroupSettingsController::self() {
    return std::static_pointer_cast<HVUIGroupSettingsController>(shared_from_this());
}

bool HVUIGroupSettingsController::isManager() const { return msgGroup_ && msgGroup_->selfIsManager; }

bool HVUIGroupSettingsController::isCreator() const {
    return msgGroup_ && msgGroup_->converGroupCreatorLoginName.value_or("") == HVSettings::getInstance()->loginMobileNumber();
}

bool HVUIGroupSettingsController::isSignedIn() const {
    return HVSettings::getInstance()->sysStatus() == HVSettings::kStatusOnline;
}

// With maintainType 0 or missing, any member may edit the name and picture; with another value
// only managers may. Unlike isManager(), this needs msgGroup_ to be set.
bool HVUIGroupSettingsController::groupEditable() const {
    return msgGroup_->maintainType.value_or(0) == 0 || isManager();
}

// Gives the table section number, or -1 when the current layout leaves the section out.
int HVUIGroupSettingsController::indexOf(Section section) const {
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i] == section) return static_cast<int>(i);
    return -1;
}

void HVUIGroupSettingsController::viewDidLoad() {
    HVImagePickerController::viewDidLoad();
    const auto own = HVMessageGroupBuzManager().getMemberByMobile(HVSettings::getInstance()->loginMobileNumber(),
                                                                   msgGroup_->msgGroupID);
    // The user's own member record decides the mute state: 1 means muted, and a missing record or
    // value counts as not muted.
    muteFlag_ = own && own->forbidSmsDown().value_or(0) == 1;
    setTitle(kTitle);
    setPickerTitle("设置群头像");
    view()->setBackgroundColor(kSettingsBackground);
    // Computed before the table is created, because the data source and the delegate index
    // sections_ for each row they are asked about.
    sections_ = layout(*msgGroup_, isManager());

    tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableView::Style::grouped);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setBackgroundColor(kSettingsBackground);
    tableView_->setDataSource(source_);
    tableView_->setTableDelegate(look_);
    view()->addSubview(tableView_);

    // Built once and put into the cell on each reload. cellFor() does not work out the text again,
    // so whoever replaces msgGroup_ has to update this label.
    payAccountLabel_ = groupLabel(Rect{100, 11, 175, 20}, payAccountText(*msgGroup_), UIFont::systemFontOfSize(15), kTitleColour);
    payAccountLabel_->setTextAlignment(UITextAlignment::right);

    headImageListener_ = std::make_shared<HVUIImageControlDelegate>();
    headImageListener_->imageClick = [this](HVUIImageControl&) { showImagePicker(); };
    headImage_ = HVUIImageControl::initWithFrameImageTypeAndResourceID(
        Rect{18, 10, 48, 48}, kGroupHeadImageType, msgGroup_->converGroupHeaderResourceID.value_or(""));
    headImage_->setDelegate(headImageListener_);
    headImage_->setResponseDelegateFirst(true);
    auto captionBack = std::make_shared<UIImageView>(UIImage::imageNamed("groupface_textbg"));
    captionBack->setFrame(Rect{0, 35, 48, 13});
    headImage_->addSubview(captionBack);
    auto caption = groupLabel(Rect{0, 37, 48, 9}, "编辑群头像", UIFont::systemFontOfSize(8), UIColor::rgba(1, 1, 1));
    caption->setTextAlignment(UITextAlignment::center);
    headImage_->addSubview(caption);

    const Size size = view()->bounds().size;
    // Centres the 120-point box: in a view 320 wide, x is (320 - 120) / 2 = 100.
    waitingView_ = std::make_shared<HVWaitingView>(Rect{(size.width - 120) / 2, (size.height - 120) / 2, 120, 120});
    waitingView_->setProgressHidden(true);
    // Added after the table so that it is drawn on top of it.
    view()->addSubview(waitingView_);

    // The observers hold a weak pointer, so a registration does not keep the screen alive, and a
    // notification that arrives after it is gone does nothing.
    std::weak_ptr<HVUIGroupSettingsController> weak = self();
    HVNotificationCenter::addObserver(
        this,
        [weak](const Notification& notification) {
            if (const auto screen = weak.lock()) screen->queryDataResp(notification);
        },
        QunManager::kQueryData);
    HVNotificationCenter::addObserver(
        this,
        [weak](const Notification& notification) {
            if (const auto screen = weak.lock()) screen->msgGroupUpdateResp(notification);
        },
        HVMessageGroupBuzManager::kMsgGroupUpdate);
    // Sent after the kQueryData observer is in place, so that an early answer is not missed. Until
    // then the counter rows show what counters_ already holds.
    QunManager().queryDataConverGroup(msgGroup_->msgGroupID.value_or(0));
    tableView_->reloadData();
}

// Finds the switch by searching the subviews of the section's cell. Gives null if the section is
// not laid out, has no switch, or the table returns no cell for it.
std::shared_ptr<UISwitch> HVUIGroupSettingsController::switchOf(Section section) {
    const int index = indexOf(section);
    if (index < 0 || !hasSwitch(section)) return nullptr;
    const auto cell = tableView_->cellForRowAtIndexPath({index, 0});
    if (!cell) return nullptr;
    for (const auto& view : cell->contentView()->subviews())
        if (auto toggle = std::dynamic_pointer_cast<UISwitch>(view)) return toggle;
    return nullptr;
}

// Builds a new cell on each call. The picture, the pay account label and the free mode switch are
// members that move into the new cell; the other contents are made afresh.
std::shared_ptr<UITableViewCell> HVUIGroupSettingsController::cellFor(NSIndexPath path) {
    const Section section = sections_.at(static_cast<size_t>(path.section));
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::value1, "");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(15));
    cell->textLabel()->setTextColor(kTitleColour);
    cell->textLabel()->setText(titleOf(section));
    const auto disclosure = [&] {
        cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::blue);
    };
    switch (section) {
        case Section::groupData: {
            // The picture and the disclosure arrow follow the same right, so both are refreshed
            // here after a change of maintainType or of the user's role.
            headImage_->setEnabled(groupEditable());
            headImage_->setResourceID(msgGroup_->converGroupHeaderResourceID.value_or(""));
            cell->contentView()->addSubview(headImage_);
            cell->contentView()->addSubview(groupLabel(Rect{75, 20, 195, 23}, msgGroup_->converGroupName(),
                                                  UIFont::boldSystemFontOfSize(16), kTitleColour));
            if (groupEditable()) disclosure();
            break;
        }
        case Section::welcomeMessages:
        case Section::smsSign:
        case Section::qunManager:
        case Section::noClientUser: disclosure(); break;
        case Section::payAccount:
            cell->setSelectionStyle(UITableViewCell::SelectionStyle::blue);
            cell->contentView()->addSubview(payAccountLabel_);
            break;
        case Section::usageDetail: {
            // These titles go by row and must keep the order of counters_, which queryDataResp()
            // fills from its list of keys.
            static const char* const titles[] = {"该群已发送短信数", "已使用群币", "剩余群币"};
            cell->textLabel()->setText(titles[path.row]);
            cell->detailTextLabel()->setText(std::to_string(counters_.at(static_cast<size_t>(path.row))));
            break;
        }
        case Section::mute:
        case Section::freeMode:
        case Section::managerMode:
        case Section::privacy: {
            // The free mode switch is kept across reloads because sendFreeMode() reads its
            // position later, after the explanation has been closed. The other handlers use the
            // sender at once, so a new switch will do.
            auto toggle = section == Section::freeMode && freeModeSwitch_ ? freeModeSwitch_
                                                                          : std::make_shared<UISwitch>(Rect{200, 9, 94, 27});
            switch (section) {
                case Section::mute: toggle->setOn(muteFlag_); break;
                // Free mode is stored inverted: mode 3 is off, and any other mode that reaches
                // this section is on.
                case Section::freeMode: toggle->setOn(msgGroup_->mode.value_or(0) != 3); break;
                // Here 0 means on, and a missing maintainType counts as on; privacyFlag below is
                // the other way round, with 1 for on and a missing value for off.
                case Section::managerMode: toggle->setOn(msgGroup_->maintainType.value_or(0) == 0); break;
                default: toggle->setOn(msgGroup_->privacyFlag.value_or(0) == 1); break;
            }
            if (section == Section::freeMode) freeModeSwitch_ = toggle;
            toggle->addTarget(
                this,
                [this, section](UIControl& sender) {
                    auto& flipped = static_cast<UISwitch&>(sender);
                    if (section == Section::mute) EnableSwitchPressed(flipped);
                    if (section == Section::freeMode) EnableFreeModePressed(flipped);
                    if (section == Section::managerMode) EnableAdminModePressed(flipped);
                    if (section == Section::privacy) EnablePrivatyModePressed(flipped);
                },
                UIControl::valueChanged);
            cell->contentView()->addSubview(toggle);
            break;
        }
    }
    return cell;
}

// Takes its height from the same line count as heightForFooterInSection, so the label fills
// exactly the space the table reserves.
std::shared_ptr<UIView> HVUIGroupSettingsController::footerFor(int section) {
    const Footer footer = footerOf(sections_.at(static_cast<size_t>(section)));
    if (!footer.text) return nullptr;
    auto view = std::make_shared<UIView>(Rect{0, 0, 320, 20.0 * footer.lines});
    auto text = groupLabel(Rect{11, 0, 298, 20.0 * footer.lines}, footer.text, UIFont::systemFontOfSize(14), kFooterColour);
    text->setNumberOfLines(footer.lines);
    text->setTextAlignment(UITextAlignment::center);
    view->addSubview(text);
    return view;
}

void HVUIGroupSettingsController::didSelect(NSIndexPath path) {
    switch (sections_.at(static_cast<size_t>(path.section))) {
        case Section::groupData:
            // The row can be tapped even without its arrow, so the right is checked again here.
            // The picture inside the row has its own click handler, which opens the picker.
            if (groupEditable()) openTextEditor(HVUISettingsTextViewController::kGroupName);
            break;
        case Section::welcomeMessages: openWelcomeMessages(); break;
        case Section::smsSign: openTextEditor(HVUISettingsTextViewController::kSmsSign); break;
        case Section::qunManager: openAssistantManagers(); break;
        case Section::noClientUser: queryNoClientMembers(); break;
        default: break;
    }
}

void HVUIGroupSettingsController::openTextEditor(int type) {
    auto editor = std::make_shared<HVUISettingsTextViewController>();
    editor->setType(type);
    editor->setMsgGroup(msgGroup_);
    editor->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(editor, true);
}

void HVUIGroupSettingsController::openWelcomeMessages() {
    auto welcome = std::make_shared<HVUIWelcomeMsgViewController>();
    welcome->setQunId(msgGroup_->msgGroupID.value_or(0));
    welcome->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(welcome, true);
}

void HVUIGroupSettingsController::openAssistantManagers() {
    auto assistants = std::make_shared<HVUIAssistantController>();
    // isCreator() is read when the screen is opened, so the pushed screen works with the role held
    // at that moment.
    assistants->setIsCreator(isCreator());
    assistants->setGroupChoose(HVUIGroupCheckInfo::candidatesOf(msgGroup_));
    if (const auto navigation = navigationController()) navigation->pushViewController(assistants, true);
}

// Each query has a listener of its own: replacing it detaches the previous query's answer, so a
// second tap gives one list.
void HVUIGroupSettingsController::queryNoClientMembers() {
    noClientListener_ = std::make_shared<HVQueryNoClientMembersDelegate>();
    noClientListener_->onQueryNoClientMembersResponse = [this](const auto& members) {
        waitingView_->stop();
        // An empty result is a normal answer, and it gets a message instead of an empty list
        // screen.
        if (members.empty()) {
            ModalAlert::say(kAllHaveClientText);
            return;
        }
        auto list = std::make_shared<HVUINoClientUserListController>();
        list->setMembers(members);
        if (const auto navigation = navigationController()) navigation->pushViewController(list, true);
    };
    noClientListener_->onQueryNoClientMembersError = [this](const std::string& text) {
        waitingView_->stop();
        ModalAlert::say(text);
    };
    // Kept in a member so that the request outlives this call; the next query replaces it together
    // with its listener.
    request_ = std::make_shared<HVQueryNoClientMembersRequest>(msgGroup_->msgGroupID.value_or(0), noClientListener_);
    waitingView_->setMessageText("查询中");
    // Started before the query goes out, so that the stop() in either answer comes after it.
    waitingView_->start();
    request_->queryNoClient();
}

// Switch and picture changes are made on this copy, so msgGroup_ keeps the last known state if the
// service refuses. Picture data is dropped so that a switch change does not send an old picture
// again; updateImage() sets it afterwards.
std::shared_ptr<HVModelMessageGroup> HVUIGroupSettingsController::groupCopy() const {
    auto copy = std::make_shared<HVModelMessageGroup>(*msgGroup_);
    copy->updateConverGroupImgData.reset();
    return copy;
}

void HVUIGroupSettingsController::updateMsgGroup(std::shared_ptr<HVModelMessageGroup> copy) {
    // Detaches the previous request so that its late answer shows no alert and does not stop the
    // waiting view of the new one. The request itself is not cancelled here.
    if (updateGroupRequest_) updateGroupRequest_->setDelegate(nullptr);
    updateGroupRequest_ = std::make_shared<HVConverGroupUpdateRequest>(std::move(copy), updateListener_);
    updateGroupRequest_->startAsyn();
}

// Switches: the user's own mute is every member's; the others need a right, and every refusal or
// offline attempt puts the switch back to what the group holds.
void HVUIGroupSettingsController::EnableSwitchPressed(UISwitch& sender) {
    if (!isSignedIn()) {
        ModalAlert::say(kOfflineText);
        sender.setOn(muteFlag_);
        return;
    }
    // Taken over at once, without waiting for an answer, so a reload keeps the new position.
    // msgGroupUpdateResp() later sets it from the member record again.
    muteFlag_ = sender.isOn();
    QunManager().updateDataMuteConverGroup(msgGroup_->msgGroupID.value_or(0), muteFlag_ ? 1 : 0);
}

void HVUIGroupSettingsController::EnableFreeModePressed(UISwitch& sender) {
    const bool stored = msgGroup_->mode.value_or(0) != 3;
    if (!isManager() || !isSignedIn()) {
        // The missing right is reported before the missing connection: an offline member who is
        // not a manager sees the refusal, not the offline text.
        ModalAlert::say(isManager() ? kOfflineText : kFreeModeRefusal);
        sender.setOn(stored);
        return;
    }
    // The explanation appears only while the stored setting is "1"; with any other value, or none,
    // the change is sent straight away.
    if (HVSettings::getInstance()->getPrivateSettings(kShowFreeModeAlertKey) != "1") {
        sendFreeMode();
        return;
    }
    // The alert gets this controller as a weak delegate, and closing it leads to alertView(),
    // which sends the change.
    const HintAlert hint(kFreeModeExplanation, {12, {20, 20, 240, 240}, 10, 250}, std::weak_ptr<UIAlertViewDelegate>(self()));
    freeModeAlert_ = hint.alert;
    freeModeAlert_->setTag(kFreeModeAlertTag);
    noShowBox_ = hint.notAgainBox;
    noShowBox_->addTarget(
        this,
        [](UIControl& box) {
            // The box does not flip by itself, so the new state is the opposite of the current
            // one. Ticking it stores 0, which makes the check above skip the explanation next
            // time; unticking stores 1 again.
            const bool ticked = !box.isSelected();
            box.setSelected(ticked);
            HVSettings::getInstance()->queuePrivateSettings(kShowFreeModeAlertKey, ticked ? 0 : 1, tickPutBackOnRefusal(box, ticked));
        },
        UIControl::touchUpInside);
    freeModeAlert_->show();
}

// The button index is ignored: an answer to the explanation sends the change, and the tag keeps
// other alerts from doing so.
void HVUIGroupSettingsController::alertView(UIAlertView& alertView, int32_t) {
    if (alertView.tag() == kFreeModeAlertTag) sendFreeMode();
}

void HVUIGroupSettingsController::sendFreeMode() {
    auto copy = groupCopy();
    // Reads the kept switch, not a sender, because this may run after the alert. On is sent as 0
    // and off as 3, matching how cellFor() reads mode.
    copy->mode = freeModeSwitch_ && freeModeSwitch_->isOn() ? 0 : 3;
    updateMsgGroup(copy);
}

void HVUIGroupSettingsController::EnableAdminModePressed(UISwitch& sender) {
    // Stricter than the other group switches: being a manager is not enough, the user must be the
    // group's creator.
    if (!isCreator() || !isSignedIn()) {
        ModalAlert::say(isCreator() ? kOfflineText : kManagerModeRefusal);
        sender.setOn(msgGroup_->maintainType.value_or(0) == 0);
        return;
    }
    auto copy = groupCopy();
    copy->maintainType = sender.isOn() ? 0 : 1;
    updateMsgGroup(copy);
}

void HVUIGroupSettingsController::EnablePrivatyModePressed(UISwitch& sender) {
    if (!isManager() || !isSignedIn()) {
        ModalAlert::say(isManager() ? kOfflineText : kPrivacyRefusal);
        sender.setOn(msgGroup_->privacyFlag.value_or(0) == 1);
        return;
    }
    auto copy = groupCopy();
    copy->privacyFlag = sender.isOn() ? 1 : 0;
    updateMsgGroup(copy);
}

void HVUIGroupSettingsController::updateImage(const std::optional<Bytes>& data) {
    // No data means there is no picture to send, so nothing is started.
    if (!data) return;
    if (!isSignedIn()) {
        ModalAlert::say(kOfflineText);
        return;
    }
    waitingView_->setMessageText("修改群头像");
    // Stopped again by updateListener_ on success as well as on error.
    waitingView_->start();
    auto copy = groupCopy();
    copy->updateConverGroupImgData = *data;
    updateMsgGroup(copy);
}

void HVUIGroupSettingsController::alertMessage(const std::string& text) {
    std::make_shared<UIAlertView>("提示信息", text, std::weak_ptr<UIAlertViewDelegate>(), "好的", std::vector<std::string>())
        ->show();
}

// The notification's content is not looked at: the group is read from the cache by its id, so an
// update that concerns another group merely causes a harmless refresh.
void HVUIGroupSettingsController::msgGroupUpdateResp(const Notification&) {
    HVMessageGroupBuzManager groups;
    const auto cached = groups.findMsgGroupWithMsgGroupID(msgGroup_->msgGroupID);
    if (!cached) {
        // The group is gone: nothing here can be changed any more.
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    }
    msgGroup_ = cached;
    const auto own = groups.getMemberByMobile(HVSettings::getInstance()->loginMobileNumber(), msgGroup_->msgGroupID);
    // Without an own member record the last known mute state is kept instead of being reset to
    // off.
    if (own) muteFlag_ = own->forbidSmsDown().value_or(0) == 1;
    // Has to come before the reload, because cellFor() only puts the existing label into the cell.
    payAccountLabel_->setText(payAccountText(*msgGroup_));
    tableView_->reloadData();
}

void HVUIGroupSettingsController::queryDataResp(const Notification& notification) {
    const auto group = GroupNotificationValues::integer(notification.userInfo(), "groupid");
    // Answers are broadcast, so one for another group, or one without a group id, is dropped.
    if (!group || *group != msgGroup_->msgGroupID.value_or(0)) return;
    // The order matches the row titles in cellFor(), and there must be a key for each element of
    // counters_. A value missing from the answer is shown as 0.
    const char* const keys[] = {"smsDownCount", "totalSpendHVB", "remainHVB"};
    for (size_t i = 0; i < counters_.size(); ++i)
        counters_[i] = GroupNotificationValues::integer(notification.userInfo(), keys[i]).value_or(0);
    std::weak_ptr<HVUIGroupSettingsController> weak = self();
    // The table may only be touched on the main thread, so the reload is handed over there; the
    // weak pointer covers a screen closed in the meantime.
    HVNotificationCenter::performBlockOnMainThead([weak] {
        if (const auto screen = weak.lock()) screen->tableView_->reloadData();
    });
}

}  // namespace quenta
