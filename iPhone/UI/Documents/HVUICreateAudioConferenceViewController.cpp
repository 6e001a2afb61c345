/*
 * Collects a title, an SMS choice and members for a new telephone conference and starts it with a
 * request. Removing a member, like the end of loading, runs refreshData, which resizes the member
 * table nested in the setting table and switches the start button. Starting checks the online
 * status and the members, shows the waiting view and sends the request. Its answer opens the
 * control panel over the group's conversation, while an error picks an alert by its state code.
 * The request callbacks hold the screen weakly, so an answer that comes after the screen is gone
 * does nothing.
 */
#include "iPhone/UI/Documents/HVUICreateAudioConferenceViewController.h"

#include <algorithm>

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMySelfCard.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableView.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewDelegate.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Documents/ConferenceLooks.h"
#include "iPhone/UI/Shared/ChosenPersonCell.h"
#include "iPhone/UI/Shared/GroupSizeTiers.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"
#include "iPhone/UI/Shared/SmallBarButton.h"

namespace quenta {

namespace {
using Request = HVAudioConferenceRequest;
// The setting rows: title, SMS notice, the add-members row, the member table.
enum SettingRow { kTitleRow = 0, kSmsRow = 3, kMembersRow = 4, kMemberTableRow = 5 };
// The table's row number is an index into this array, not the enum value itself: row 1 is kSmsRow,
// whose value is 3. Adding or moving a row means changing this array, and the row count and the
// height limit of the member table follow from its size.
constexpr SettingRow kSettingRows[] = {kTitleRow, kSmsRow, kMembersRow, kMemberTableRow};
// The title field starts after the label "电话会议主题:" and ends 10 points before the row's end.
constexpr double kTitleFieldX = 120;
}  // namespace

HVUICreateAudioConferenceViewController::HVUICreateAudioConferenceViewController() = default;

// Both objects are made after construction, so either can still be null here. Clearing the
// delegate stops a running request from calling back.
HVUICreateAudioConferenceViewController::~HVUICreateAudioConferenceViewController() {
    if (createConRequest_) createConRequest_->setDelegate(nullptr);
    if (waitingView_) waitingView_->removeFromSuperview();
}

std::shared_ptr<HVUICreateAudioConferenceViewController> HVUICreateAudioConferenceViewController::self() {
    return std::static_pointer_cast<HVUICreateAudioConferenceViewController>(shared_from_this());
}

void HVUICreateAudioConferenceViewController::viewDidLoad() {
    initPayAccount();
    setTitle("新建电话会议");
    // The screen owns the buttons, tables and sources that keep these callbacks. A weak pointer
    // avoids a cycle that would keep the screen alive for good.
    std::weak_ptr<HVUICreateAudioConferenceViewController> weak = self();
    navigationItem().setLeftBarButtonItem(smallBarButton("取消", [weak] {
        if (const auto screen = weak.lock()) screen->popBack();
    }));
    const auto start = [weak] {
        if (const auto screen = weak.lock()) screen->createNewAudioConference();
    };
    doneBtn_ = smallBarButton("开始", start);
    doneBtn_->setAction(start);
    // Starting stays off until refreshData finds at least one member.
    enableDone(false);
    navigationItem().setRightBarButtonItem(doneBtn_);
    view()->setBackgroundColor(Palette::rgb(221, 231, 248));

    confNameTextField_ = std::make_shared<UITextField>(Rect{kTitleFieldX, 5, view()->bounds().size.width - kTitleFieldX - 10, 30});
    confNameTextField_->font = UIFont::systemFontOfSize(14);
    confNameTextField_->placeholder = "请输入电话会议主题";
    confNameTextField_->clearButtonMode = UITextField::ViewMode::whileEditing;
    // The title starts as a usable default with today's month and day, so the user can start
    // without typing.
    confNameTextField_->setText("电话会议(" + ConferenceLooks::monthDay(Clock::current()->wallMillis()) + ")");
    smsNoticeSwitch_ = std::make_shared<UISwitch>();
    smsNoticeSwitch_->setOn(true);

    // The height starts at 0 and is set by refreshData from the number of members.
    memberTableView_ = std::make_shared<UITableView>(Rect{0, 0, view()->bounds().size.width, 0});
    memberTableView_->setBackgroundColor(UIColor::white(1));
    memberTableView_->setRowHeight(kMemberRowHeight);
    // The member table stays in editing mode, so the remove controls are there without a separate
    // edit button.
    memberTableView_->setEditing(true, false);
    memberSource_->numberOfRowsInSection = [weak](UITableView&, int) {
        const auto screen = weak.lock();
        return screen ? static_cast<int>(screen->members_.people().size()) : 0;
    };
    memberSource_->cellForRowAtIndexPath = [weak](UITableView& table, NSIndexPath path) -> std::shared_ptr<UITableViewCell> {
        const auto screen = weak.lock();
        if (!screen) return nullptr;
        return ChosenPersonCell::cellFor(table, *screen->members_.people().at(static_cast<size_t>(path.row)));
    };
    // The row with the login number can't be edited, which keeps the user from removing themselves
    // through the table.
    memberSource_->canEditRowAtIndexPath = [weak](UITableView&, NSIndexPath path) {
        const auto screen = weak.lock();
        return screen && ChosenPeople::numberOf(screen->members_.people().at(static_cast<size_t>(path.row))) !=
                             HVSettings::getInstance()->loginMobileNumber();
    };
    // The editing style isn't looked at: whatever the table commits for a row removes that member.
    memberSource_->commitEditingStyle = [weak](UITableView&, UITableViewCell::EditingStyle, NSIndexPath path) {
        if (const auto screen = weak.lock()) screen->removeMember(static_cast<size_t>(path.row));
    };
    memberLook_->titleForDeleteConfirmationButtonForRowAtIndexPath = [](UITableView&, NSIndexPath) {
        return std::string("移除");
    };
    memberTableView_->setDataSource(memberSource_);
    memberTableView_->setTableDelegate(memberLook_);

    settingTableView_ = std::make_shared<AutoHideKeyboardTableView>(Rect{{0, 0}, view()->bounds().size});
    settingTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    settingTableView_->setBackgroundColor(UIColor::white(0, 0));
    settingTableView_->setBounces(false);
    settingSource_->numberOfRowsInSection = [](UITableView&, int) { return static_cast<int>(std::size(kSettingRows)); };
    settingSource_->cellForRowAtIndexPath = [weak](UITableView&, NSIndexPath path) {
        const auto screen = weak.lock();
        return screen ? screen->settingCell(kSettingRows[path.row]) : nullptr;
    };
    settingLook_ = std::make_shared<AutoHideKeyboardTableViewDelegate>();
    // The && binds tighter than the ?:, so the member height is used only for the member table row
    // of a living screen. The other rows, and a screen already gone, give kSettingRowHeight.
    settingLook_->heightForRowAtIndexPath = [weak](UITableView&, NSIndexPath path) {
        const auto screen = weak.lock();
        return kSettingRows[path.row] == kMemberTableRow && screen ? screen->heightOfMemberListTableView()
                                                                   : kSettingRowHeight;
    };
    settingLook_->closeKeyboard = [weak] {
        if (const auto screen = weak.lock()) screen->closeKeyboard();
    };
    settingTableView_->setDataSource(settingSource_);
    settingTableView_->setTableDelegate(settingLook_);
    view()->addSubview(settingTableView_);

    waitingView_ = std::make_shared<HVWaitingView>(Rect{(view()->bounds().size.width - 120) / 2,
                                                        (view()->bounds().size.height - 120) / 2, 120, 120});
    waitingView_->setProgressHidden(true);
    waitingView_->setMessageText("开始会议...");
    // The waiting view is added after the setting table, so it lies on top of it.
    view()->addSubview(waitingView_);

    // The people handed in come first and the user's own card after them. Without an own card only
    // the former are added.
    for (const auto& contact : arrDefault_) addRecipient(contact);
    if (const auto own = HVMyselfCardDataManager().findMySelfCard())
        addRecipient(HVModelUniversalContacter::initWithContactCard(HVModelMySelfCard::mySelfCardToCommonCard(own)));
    // This has to come last: it uses both tables and the start button, and it sizes the member
    // table for the people just added.
    refreshData();
}

std::shared_ptr<UITableViewCell> HVUICreateAudioConferenceViewController::settingCell(int row) {
    // Each setting row keeps its one cell, which holds the screen's own field, switch and member
    // table: it takes no reuse name, so a reload hands it back to this row only.
    auto& kept = settingCells_[row];
    // Returning the kept cell also keeps the field, the switch and the member table in place, so a
    // reload loses neither the typed title nor the switch's setting.
    if (kept) return kept;
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    cell->setBackgroundColor(UIColor::white(1));
    cell->textLabel()->setFont(UIFont::systemFontOfSize(16));
    cell->textLabel()->setTextColor(Palette::rgb(49, 49, 49));
    switch (row) {
    case kTitleRow:
        cell->textLabel()->setText("电话会议主题:");
        cell->contentView()->addSubview(confNameTextField_);
        break;
    case kSmsRow:
        cell->textLabel()->setText("短信通知");
        cell->setAccessoryView(smsNoticeSwitch_);
        break;
    case kMembersRow: {
        cell->textLabel()->setText("会议成员:");
        // The button is 51 wide and starts 51 before the view's right edge, so it ends exactly
        // there.
        auto add = std::make_shared<UIButton>(Rect{view()->bounds().size.width - 51, 4, 51, 32});
        add->setImage(UIImage::imageNamed("top_btn_addperson.png"), UIControl::normal);
        std::weak_ptr<HVUICreateAudioConferenceViewController> weak = self();
        add->addTarget(
            this,
            [weak](UIControl&) {
                if (const auto screen = weak.lock()) screen->chooseContacterWay();
            },
            UIControl::touchUpInside);
        cell->contentView()->addSubview(add);
        break;
    }
    // The remaining row is the member table. It is placed in the cell once, and later size changes
    // reach it through its own frame in refreshData.
    default:
        cell->contentView()->addSubview(memberTableView_);
        break;
    }
    kept = cell;
    return cell;
}

void HVUICreateAudioConferenceViewController::removeMember(size_t index) {
    // The member goes before the refresh, since the row count, the height and the start button are
    // all worked out from the list.
    members_.removeAt(index);
    refreshData();
}

// The member table grows with its rows up to the space the other three setting rows leave. If
// setting rows were 40 high, member rows 50 and the view 400, the limit would be 400 - (160 - 40)
// = 280: five members take 250, and six are held at 280 and scroll.
double HVUICreateAudioConferenceViewController::heightOfMemberListTableView() {
    const double rows = static_cast<double>(std::size(kSettingRows));
    return std::min(kMemberRowHeight * static_cast<double>(members_.people().size()),
                    view()->bounds().size.height - (kSettingRowHeight * rows - kSettingRowHeight));
}

// The frame is set before the reloads, so the member table lays out its rows at the new height.
// The setting table is reloaded too, because it must ask again for the height of the row that
// holds the member table.
void HVUICreateAudioConferenceViewController::refreshData() {
    Rect frame = memberTableView_->frame();
    frame.size.height = heightOfMemberListTableView();
    memberTableView_->setFrame(frame);
    memberTableView_->reloadData();
    settingTableView_->reloadData();
    enableDone(!members_.people().empty());
}

// The item and the button it shows are enabled together, so a disabled "开始" takes no touch.
void HVUICreateAudioConferenceViewController::enableDone(bool enabled) {
    doneBtn_->setEnabled(enabled);
    // The cast gives null when the item has no custom view or one that isn't a control. Then only
    // the item is switched.
    if (const auto button = std::dynamic_pointer_cast<UIControl>(doneBtn_->customView())) button->setEnabled(enabled);
}

std::vector<std::shared_ptr<HVModelAudioConferenceMember>>
HVUICreateAudioConferenceViewController::getAllSelectedContactMobiles() const {
    const std::string mobile = HVSettings::getInstance()->loginMobileNumber();
    std::vector<std::shared_ptr<HVModelAudioConferenceMember>> members;
    for (const auto& contact : members_.people()) {
        // A contact that yields no conference member is left out, so the result can be shorter
        // than the list on screen, or even empty.
        auto member = contact->confMember();
        if (!member) continue;
        // The entry with the login number is the user, who becomes the moderator.
        if (ChosenPeople::numberOf(contact) == mobile) member->setModerator(1);
        members.push_back(std::move(member));
    }
    return members;
}

// A stored list is taken as it is. Only an empty one is filled with a single account made from the
// user's own alias and login number; without an own card the alias is empty.
void HVUICreateAudioConferenceViewController::initPayAccount() {
    payAccount_ = HVUISelectableAccount::load();
    if (!payAccount_.empty()) return;
    const auto own = HVMyselfCardDataManager().findMySelfCard();
    payAccount_.push_back(std::make_shared<HVUISelectableAccount>(own ? own->alias.value_or("") : std::string(),
                                                                  HVSettings::getInstance()->loginMobileNumber(), true));
    // Refused, the list still serves this screen; it is made again next time.
    HVUISelectableAccount::store(payAccount_, {});
}

// The result can be null, so callers test it before use.
std::shared_ptr<HVUISelectableAccount> HVUICreateAudioConferenceViewController::getSelectedPayAccount() const {
    return HVUISelectableAccount::getSelectedPayAccount(payAccount_, HVSettings::getInstance()->loginMobileNumber());
}

void HVUICreateAudioConferenceViewController::closeKeyboard() { confNameTextField_->resignFirstResponder(); }

// The start button is off while the waiting view runs, so a second tap can't send another request
// before the first is answered.
void HVUICreateAudioConferenceViewController::setBusy(bool busy) {
    enableDone(!busy);
    if (busy)
        waitingView_->start();
    else
        waitingView_->stop();
}

void HVUICreateAudioConferenceViewController::createNewAudioConference() {
    if (HVSettings::getInstance()->sysStatus() != HVSettings::kStatusOnline) {
        ModalAlert::say(kOfflineText);
        return;
    }
    closeKeyboard();
    // The converted members are tested, not the chosen people, because contacts without a
    // conference member drop out on the way.
    auto members = getAllSelectedContactMobiles();
    if (members.empty()) {
        ModalAlert::say(kNoMemberText);
        return;
    }
    // Busy begins only after the checks that return early. Set sooner, it would leave the waiting
    // view running with no answer to end it.
    setBusy(true);
    auto conference = std::make_shared<HVModelAudioConference>();
    conference->title = confNameTextField_->text();
    conference->type = 0;
    // Without a selected account the field stays unset.
    if (const auto account = getSelectedPayAccount()) conference->payAccount = account->account;
    conference->conMemberList = std::move(members);
    conference->qunId = qunId_;
    conference->startTime = 0;

    std::weak_ptr<HVUICreateAudioConferenceViewController> weak = self();
    requestDelegate_ = std::make_shared<HVRequestDelegate>();
    requestDelegate_->onRequestResponse = [weak](HVRequest& done) {
        if (const auto screen = weak.lock()) screen->onRequestResponse(static_cast<Request&>(done));
    };
    requestDelegate_->onRequestError = [weak](HVRequest& done) {
        if (const auto screen = weak.lock()) screen->onRequestError(static_cast<Request&>(done));
    };
    // An earlier request loses its delegate first, so its late answer can't be taken for that of
    // the new one. The new request gets its delegate before it is sent, so the callbacks are in
    // place for the answer.
    if (createConRequest_) createConRequest_->setDelegate(nullptr);
    createConRequest_ = std::make_shared<Request>();
    createConRequest_->setDelegate(requestDelegate_);
    createConRequest_->createAudioConference(conference, smsNoticeSwitch_->isOn() ? kNotifyBySms : kNotifyNone);
}

void HVUICreateAudioConferenceViewController::onRequestResponse(Request& request) {
    // This holds the screen until the method ends, even if the navigation below drops its other
    // owners.
    const auto keep = self();
    setBusy(false);
    // The answer is used only for its id, and the conference is read back from the manager. If it
    // isn't found, or the screen has no navigation controller, the screen stays as it is with the
    // waiting view stopped.
    const auto conference = HVAudioConferenceBuzManager::getConferenceById(request.conId());
    const auto navigation = navigationController();
    if (!conference || !navigation) return;
    // The panel opens over the group's conversation; a conference of a group not known here opens its
    // panel alone rather than over an empty conversation.
    const auto target = ScreenNavigation::current().showGroupConversation(*navigation, conference->qunId, false);
    if (target) ConferenceLooks::pushControlPanel(*target, conference);
}

void HVUICreateAudioConferenceViewController::onRequestError(Request& request) {
    // Busy ends first, whatever the code, so the user can try again once the alert is closed.
    setBusy(false);
    const int32_t code = request.stateCode();
    const std::string text = request.stateDesc();
    if (code == kStateRefusedWithText) {
        std::make_shared<UIAlertView>("", text, std::weak_ptr<UIAlertViewDelegate>(), "取消", std::vector<std::string>{})->show();
    } else if (code == kStateOverCapacity || code == kStateOverCapacityPaid) {
        // Both capacity codes lead to the same offer, with the service's text as its first line.
        showSizeOffer(text);
    } else {
        // For other codes the service's text is preferred, and the general failure text stands in
        // when it is empty.
        ModalAlert::say(text.empty() ? kCreateFailedText : text);
    }
}

// The sizes the service sells, as information: no request of the client orders one.
void HVUICreateAudioConferenceViewController::showSizeOffer(const std::string& serviceText) {
    // The message is the service's text, one line for each tier, and then the text about larger
    // groups.
    std::string message = serviceText + "\n";
    for (const auto& tier : GroupSizeTiers::kTiers) message += std::string(tier.label) + "\n";
    message += GroupSizeTiers::largerGroupCallText();
    // The alert gets an empty delegate, so closing it calls nothing on this screen.
    std::make_shared<UIAlertView>("提示", message, std::weak_ptr<UIAlertViewDelegate>(), "知道了", std::vector<std::string>{})->show();
}

}  // namespace quenta
