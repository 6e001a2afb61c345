/*
 * Builds the form for a new group, keeps the list of chosen people, sends the creation and routes
 * its outcome. createNewGroup checks the preconditions and sends a free request; onCreated then
 * passes the group on or opens its conversation, while onCreateFailed shows a text or, for the two
 * over-capacity codes, the offer of paid sizes. Confirming that offer runs sendCreateRequest again
 * with the capacity held in membersCount_. The alerts share one delegate method that tells them
 * apart by tag, and refreshData fits the table and the "开始" button to the number of people.
 */
#include "iPhone/UI/Groups/HVUICreateConversationGroupViewController.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/Request/HVCreateQunRequest.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
constexpr int32_t kOwnAccount = 0;
// In window coordinates, since the panel is added to a window: 100 + 120 + 100 centres it on a
// width of 320.
constexpr Rect kWaitingPanel{{100, 120}, {120, 120}};
constexpr int kTierRowSpacing = 40;

std::shared_ptr<UILabel> formLabel(Rect frame, const std::string& text) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(14));
    return label;
}
}  // namespace

HVUICreateConversationGroupViewController::HVUICreateConversationGroupViewController() = default;

// The waiting panel sits in a window, not in this screen's view, so it would stay visible if it
// were not removed here. Both pointers are null when the view never loaded or nothing was sent.
HVUICreateConversationGroupViewController::~HVUICreateConversationGroupViewController() {
    if (createQunRequest_) createQunRequest_->setDelegate(nullptr);
    if (waitingImageView_) waitingImageView_->removeFromSuperview();
}

// Works only while a shared_ptr owns the screen, so the constructor cannot call it; the callbacks
// are therefore wired in viewDidLoad.
std::shared_ptr<HVUICreateConversationGroupViewController> HVUICreateConversationGroupViewController::self() {
    return std::static_pointer_cast<HVUICreateConversationGroupViewController>(shared_from_this());
}

void HVUICreateConversationGroupViewController::viewDidLoad() {
    setTitle(kTitle);
    membersCount_ = GroupSizeTiers::kTiers[0].capacity;
    // The closures below end up in objects that the screen itself owns. They hold it weakly,
    // because a strong pointer would form a cycle and the destructor would never run.
    std::weak_ptr<HVUICreateConversationGroupViewController> weak = self();
    cancelItem_ = std::make_shared<UIBarButtonItem>("取消", UIBarButtonItem::Style::bordered, [weak] {
        if (const auto screen = weak.lock()) screen->popBack();
    });
    doneItem_ = std::make_shared<UIBarButtonItem>("开始", UIBarButtonItem::Style::bordered, [weak] {
        if (const auto screen = weak.lock()) screen->createNewGroup();
    });
    // Stays off until refreshData finds at least one member.
    doneItem_->setEnabled(false);
    navigationItem().setLeftBarButtonItem(cancelItem_);
    navigationItem().setRightBarButtonItem(doneItem_);
    view()->setBackgroundColor(Palette::rgb(221, 231, 248));

    groupNameTextField_ = std::make_shared<UITextField>(Rect{100, 0, 210, kFormRowHeight});
    groupNameTextField_->font = UIFont::systemFontOfSize(14);
    groupNameTextField_->placeholder = "请输入群名称";
    groupNameTextField_->clearButtonMode = UITextField::ViewMode::whileEditing;

    memberTableView_ = std::make_shared<UITableView>(Rect{}, UITableView::Style::plain);
    memberTableView_->setBackgroundColor(UIColor::white(1));
    memberTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    memberSource_->numberOfRowsInSection = [weak](UITableView&, int) {
        const auto screen = weak.lock();
        return screen ? static_cast<int>(screen->members_.people().size()) : 0;
    };
    // Row numbers are positions in members_, so the table has to be reloaded after each change to
    // the list; refreshData does that.
    memberSource_->cellForRowAtIndexPath = [weak](UITableView& table, NSIndexPath path) -> std::shared_ptr<UITableViewCell> {
        const auto screen = weak.lock();
        if (!screen) return nullptr;
        return ChosenPersonCell::cellFor(table, *screen->members_.people().at(static_cast<size_t>(path.row)));
    };
    // The editing style is not looked at: whatever edit the table commits removes the row's
    // person.
    memberSource_->commitEditingStyle = [weak](UITableView&, UITableViewCell::EditingStyle, NSIndexPath path) {
        if (const auto screen = weak.lock()) screen->removeMember(static_cast<size_t>(path.row));
    };
    memberLook_->heightForRowAtIndexPath = [](UITableView&, NSIndexPath) { return kMemberRowHeight; };
    memberLook_->titleForDeleteConfirmationButtonForRowAtIndexPath = [](UITableView&, NSIndexPath) {
        return std::string("移除");
    };
    // A tap on a member selects nothing; it only puts the keyboard away.
    memberLook_->didSelectRowAtIndexPath = [weak](UITableView&, NSIndexPath) {
        if (const auto screen = weak.lock()) screen->groupNameTextField_->resignFirstResponder();
    };
    memberTableView_->setDataSource(memberSource_);
    memberTableView_->setTableDelegate(memberLook_);
    // Every chosen member shows the control that removes it.
    memberTableView_->setEditing(true, false);
    view()->addSubview(memberTableView_);

    waitingImageView_ = std::make_shared<HVWaitingView>(kWaitingPanel);
    waitingImageView_->setProgressHidden(true);
    waitingImageView_->setMessageText(kWaitingText);

    // The default people go in before the form is laid out, because reInitBackView ends in
    // refreshData, which sizes the table by their number. It also needs the name field and the
    // table made above.
    for (const auto& contact : arrDefault_) addRecipient(contact);
    reInitBackView();
}

// Forgets a group created earlier, so alertView can open only one created since the screen last
// appeared.
void HVUICreateConversationGroupViewController::viewWillAppear(bool) { createGroupID_.reset(); }

// Takes the panel off the window so that it does not cover the next screen. After a successful
// creation this is the step that removes it, since onCreated leaves the busy state on.
void HVUICreateConversationGroupViewController::viewWillDisappear(bool) { waitingImageView_->removeFromSuperview(); }

// Can run again: the old form is removed and a new one built, but the name field is carried over,
// so a name already typed survives.
void HVUICreateConversationGroupViewController::reInitBackView() {
    if (bgView_) bgView_->removeFromSuperview();
    // Two rows of 38 make the form 76 high: the name row fills 0 to 38, the line lies at 38, and
    // the member row runs from 39 to 76.
    bgView_ = std::make_shared<UIView>(Rect{0, 0, kFormWidth, 2 * kFormRowHeight});
    bgView_->setBackgroundColor(UIColor::white(1));
    bgView_->addSubview(formLabel({10, 0, 90, kFormRowHeight}, "编辑群名称:"));
    bgView_->addSubview(groupNameTextField_);
    auto line = std::make_shared<UIView>(Rect{0, kFormRowHeight, kFormWidth, 1});
    line->setBackgroundColor(UIColor::white(0.5, 0.3));
    bgView_->addSubview(line);

    std::weak_ptr<HVUICreateConversationGroupViewController> weak = self();
    addMemberRow_ = std::make_shared<UIButton>(Rect{0, kFormRowHeight + 1, kFormWidth, kFormRowHeight - 1});
    addMemberRow_->addSubview(formLabel({10, 0, 120, kFormRowHeight - 1}, "添加群成员:"));
    auto addButton = std::make_shared<UIButton>(Rect{kFormWidth - 44, 3, 32, 32});
    addButton->setImage(UIImage::imageNamed("top_btn_addperson.png"), UIControl::normal);
    // Shared by the row and the icon on it, so a tap on either opens the contact chooser.
    const auto choose = [weak](UIControl&) {
        if (const auto screen = weak.lock()) screen->chooseContacterWay();
    };
    addButton->addTarget(this, choose, UIControl::touchUpInside);
    addMemberRow_->addTarget(this, choose, UIControl::touchUpInside);
    addMemberRow_->addSubview(addButton);
    bgView_->addSubview(addMemberRow_);
    view()->addSubview(bgView_);
    groupNameTextField_->becomeFirstResponder();

    // Sets the table's position and width and gives it all the room left; refreshData then changes
    // only the height.
    const double top = bgView_->frame().maxY() + 1;
    memberTableView_->setFrame({0, top, view()->bounds().size.width, view()->bounds().size.height - top});
    refreshData();
}

// Has to follow each change to members_. It reads the form's frame when people are present, so
// bgView_ must exist by then.
void HVUICreateConversationGroupViewController::refreshData() {
    if (members_.people().empty()) {
        memberTableView_->setHidden(true);
        doneItem_->setEnabled(false);
        return;
    }
    const double top = bgView_->frame().maxY() + 1;
    const double room = view()->bounds().size.height - top;
    // With a view 416 high the form ends at 76, top is 77 and room is 339. The table grows by one
    // row height per person, plus 70, until it reaches 339; from there on it scrolls.
    const double wanted = kMemberRowHeight * static_cast<double>(members_.people().size()) + kMemberTableExtra;
    Rect frame = memberTableView_->frame();
    frame.size.height = std::min(wanted, room);
    memberTableView_->setFrame(frame);
    memberTableView_->setHidden(false);
    memberTableView_->reloadData();
    doneItem_->setEnabled(true);
}

void HVUICreateConversationGroupViewController::removeMember(size_t index) {
    members_.removeAt(index);
    refreshData();
}

std::vector<std::shared_ptr<HVModelMessageGroupMember>> HVUICreateConversationGroupViewController::getAllSelectedContactMobiles() {
    std::vector<std::shared_ptr<HVModelMessageGroupMember>> members;
    for (const auto& contact : members_.people()) {
        // A contact that yields no group member is skipped, so the result can be shorter than the
        // list on screen.
        if (auto member = contact->groupMember()) members.push_back(std::move(member));
    }
    return members;
}

// Being offline is checked first, so an offline user with an empty list is told only about the
// connection. The first attempt is free; a paid one starts only from the size offer.
void HVUICreateConversationGroupViewController::createNewGroup() {
    if (HVSettings::getInstance()->sysStatus() != HVSettings::kStatusOnline) {
        ModalAlert::say(kOfflineText);
        return;
    }
    if (members_.people().empty()) {
        ModalAlert::say(kNoMemberText);
        return;
    }
    sendCreateRequest(false);
}

// Both bar buttons are off while a request runs, so the user can neither send a second creation
// nor leave with "取消".
void HVUICreateConversationGroupViewController::setBusy(bool busy) {
    doneItem_->setEnabled(!busy);
    cancelItem_->setEnabled(!busy);
    if (!busy) {
        waitingImageView_->stop();
        waitingImageView_->removeFromSuperview();
        return;
    }
    const auto windows = UIWindow::windows();
    // The first window is preferred and the key window is the fallback. With neither, the panel is
    // started but not shown.
    const auto window = windows.empty() ? UIWindow::keyWindow() : windows.front();
    if (window) window->addSubview(waitingImageView_);
    waitingImageView_->start();
}

// A free request carries 0 for the paid flag and 0 for the size; a paid one carries 1 and the
// capacity of the chosen size. Members and name are read again at each call, so a paid retry uses
// the form as it stands then.
void HVUICreateConversationGroupViewController::sendCreateRequest(bool paid) {
    setBusy(true);
    std::weak_ptr<HVUICreateConversationGroupViewController> weak = self();
    requestDelegate_ = std::make_shared<HVRequestDelegate>();
    requestDelegate_->onRequestResponse = [weak](HVRequest& request) {
        // The cast holds because this delegate is given to the creation request below and to no
        // other.
        if (const auto screen = weak.lock()) screen->onCreated(static_cast<HVCreateQunRequest&>(request));
    };
    requestDelegate_->onRequestError = [weak](HVRequest& request) {
        if (const auto screen = weak.lock()) screen->onCreateFailed(request);
    };
    // The previous request is detached before it is replaced, so a late answer to it cannot be
    // taken for the new one's.
    if (createQunRequest_) createQunRequest_->setDelegate(nullptr);
    // The user's own account pays: no pay account is named.
    createQunRequest_ = std::make_shared<HVCreateQunRequest>(
        getAllSelectedContactMobiles(), groupNameTextField_->text(), paid ? 1 : 0, paid ? membersCount_ : 0,
        kOwnAccount, std::string(), static_cast<int>(groupMode_), std::string(), requestDelegate_);
    createQunRequest_->startAsyn();
}

// Takes one of three ways out. A paid creation first shows its notice, even when a delegate is
// set, and alertView opens the conversation afterwards. Otherwise a delegate takes the group and
// decides what to show next; without one the conversation opens at once.
void HVUICreateConversationGroupViewController::onCreated(HVCreateQunRequest& request) {
    createGroupID_ = request.createdQunId();
    if (isVIP_) {
        alert_ = std::make_shared<UIAlertView>("", kPaidSuccessText, self(), std::nullopt, std::vector<std::string>{"确定"});
        alert_->setTag(kPaidSuccessAlertTag);
        alert_->show();
        return;
    }
    // The delegate is told even when the answer brought no id; it then receives a null group.
    if (const auto listener = delegate()) {
        listener->onConversationGroupCreateFinish(
            createGroupID_ ? HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(*createGroupID_) : nullptr);
        return;
    }
    if (createGroupID_) gotoDetailChatViewController(*createGroupID_);
}

// The busy state ends first, so the form can be used again once the alert is closed, whichever
// alert follows.
void HVUICreateConversationGroupViewController::onCreateFailed(HVRequest& request) {
    setBusy(false);
    const int32_t code = request.stateCode();
    const std::string text = request.stateDesc();
    if (code == kStateRefusedWithText) {
        alert_ = std::make_shared<UIAlertView>("", text, self(), "取消", std::vector<std::string>{});
        // alertView has no branch for this tag, so closing the alert leaves the form and its
        // members as they were.
        alert_->setTag(kRefusalAlertTag);
        alert_->show();
    } else if (code == kStateOverCapacity || code == kStateOverCapacityPaid) {
        // Code 902 leads here as well as 901, so a refused paid attempt can be repeated with
        // another size.
        showTierAlert(text);
    } else {
        ModalAlert::say(text.empty() ? kCreateFailedText : text);
    }
}

// The message opens with ten line breaks to leave space for the views laid over it: the service's
// text at 40 to 80, then the size rows.
void HVUICreateConversationGroupViewController::showTierAlert(const std::string& serviceText) {
    alert_ = std::make_shared<UIAlertView>(
        "提示", std::string(10, '\n') + GroupSizeTiers::largerGroupCallText(), self(), "取消",
        std::vector<std::string>{"确定"});
    alert_->setTag(kTierAlertTag);
    auto text = std::make_shared<UILabel>(Rect{12, 40, 260, 40});
    text->setNumberOfLines(0);
    text->setFont(UIFont::systemFontOfSize(16));
    text->setTextColor(UIAlertView::kTextColour);
    text->setText(serviceText);
    alert_->addSubview(text);
    std::weak_ptr<HVUICreateConversationGroupViewController> weak = self();
    // Rows start at 85, 125 and 165, and the last one ends at 197. selectButtons_ has three slots,
    // so kTiers cannot grow past three unless that array grows too.
    for (size_t tier = 0; tier < GroupSizeTiers::kTiers.size(); ++tier) {
        const double y = 85 + kTierRowSpacing * static_cast<double>(tier);
        auto button = std::make_shared<UIButton>(Rect{20, y, 32, 32});
        // The tag is the index into kTiers, which selectVIPType gets back when the button is
        // pressed.
        button->setTag(static_cast<int>(tier));
        button->addTarget(
            this,
            [weak](UIControl& sender) {
                if (const auto screen = weak.lock()) screen->selectVIPType(sender.tag());
            },
            UIControl::touchUpInside);
        auto label = std::make_shared<UILabel>(Rect{60, y, 210, 32});
        label->setFont(UIFont::systemFontOfSize(16));
        label->setTextColor(UIAlertView::kTextColour);
        label->setText(GroupSizeTiers::kTiers[tier].label);
        alert_->addSubview(button);
        alert_->addSubview(label);
        selectButtons_[tier] = std::move(button);
    }
    // The offer always opens on the smallest size, and the size sent is the one it shows.
    selectVIPType(0);
    alert_->show();
}

// Works as a radio group: tag 1 checks the second button, clears the first and third, and sets
// membersCount_ to the second size's capacity. A tag out of range leaves the earlier choice in
// place.
void HVUICreateConversationGroupViewController::selectVIPType(int tag) {
    if (tag < 0 || tag >= static_cast<int>(GroupSizeTiers::kTiers.size())) return;
    for (size_t tier = 0; tier < selectButtons_.size(); ++tier) {
        // The slots are null until the offer has been built once; the size is still taken over
        // below.
        if (!selectButtons_[tier]) continue;
        const bool chosen = static_cast<int>(tier) == tag;
        selectButtons_[tier]->setImage(
            UIImage::imageNamed(chosen ? "multi_selected_total.png" : "multi_selected_default.png"), UIControl::normal);
        selectButtons_[tier]->setSelected(chosen);
    }
    membersCount_ = GroupSizeTiers::kTiers[static_cast<size_t>(tag)].capacity;
}

// Cancelling the size offer sends nothing and keeps the form.
void HVUICreateConversationGroupViewController::alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) {
    if (alertView.tag() == kTierAlertTag && clickedButtonAtIndex != alertView.cancelButtonIndex()) {
        // Set before sending, because onCreated reads it to choose the paid notice.
        isVIP_ = true;
        sendCreateRequest(true);
    } else if (alertView.tag() == kPaidSuccessAlertTag && createGroupID_) {
        gotoDetailChatViewController(*createGroupID_);
    }
}

// Without a navigation controller nothing is opened.
void HVUICreateConversationGroupViewController::gotoDetailChatViewController(int64_t groupId) {
    if (const auto navigation = navigationController())
        ScreenNavigation::current().showGroupConversation(*navigation, groupId, true);
}

}  // namespace quenta
