/*
 * Fills a table with one action row on top and the stored conversations below, and passes the held
 * resource and chat data to the conversation screen that is opened. loadData builds groupMuArray_,
 * and the row count, the cells and the taps all index that one array, so a change to it must be
 * followed by a reload. A tap on the action row saves the resource or starts the contact chooser,
 * whose answers come back through the delegate methods. Every path that ends in a conversation
 * goes through openConversation. Saving is asynchronous: savingDocument_ is true from the request
 * until documentCreated.
 */
#include "iPhone/UI/Chat/HVUIChooseGroupConversationController.h"

#include "Core/Business/HVDocumentRequest.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelPersonalMsgGroup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/Utils.h"
#include "Core/Utils/ScreenUtils.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Chat/ConversationScreens.h"
#include "iPhone/UI/CustomUIkit/HVProgressView.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/DocumentScreenActions.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVMoreTable.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"
#include "iPhone/UI/Chat/UITableCellContactWayListItems.h"

namespace quenta {

namespace {
constexpr double kChooseProgressSide = 120;
// Must differ from ConversationCell's identifier, because cells dequeued under that one are cast
// to ConversationCell unchecked.
constexpr const char* kFirstReuseIdentifier = "First";

std::shared_ptr<UILabel> groupRowLabel(Rect frame, const std::string& text, const UIFont& font) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(font);
    label->setTextColor(UIColor::white(0));
    label->setBackgroundColor(std::nullopt);
    label->setText(text);
    return label;
}

// One conversation to choose: its head picture (a group's picture for a group), the sent mark of a
// one-to-one or SMS conversation and the name. Its parts are made once and filled for each
// conversation it shows, so the table takes it back from its pool.
class ConversationCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Conversation";

    // The parts are placed for a row of 62: the 48-point picture has 7 points above and below it,
    // and the sent mark (29 + 5) and the name (25 + 9) share the centre line at 34.
    ConversationCell()
        : UITableViewCell(Style::defaultStyle, kReuseIdentifier),
          head_(HVUIImageControl::initWithFrame({9, 7, 48, 48})),
          sent_(std::make_shared<UIImageView>(Rect{67, 29, 20, 10})),
          name_(groupRowLabel({67, 25, 250, 18}, "", UIFont::systemFontOfSize(16))) {
        sent_->setImage(UIImage::imageNamed("ic_group_sent.png"));
        for (const std::shared_ptr<UIView>& part : std::initializer_list<std::shared_ptr<UIView>>{head_, sent_, name_})
            contentView()->addSubview(part);
    }

    // Sets every part that depends on the conversation, including the hidden flag and the name's
    // position, because a cell from the pool still carries the values of the row it showed before.
    void showConversation(const HVMessageListAdapter& row) {
        head_->setImageType(UITableCellContactWayListItems::headImageType(row));
        head_->setResourceID(row.getHeadResID().value_or(""));
        const bool sent = row.type() == HVMessageListAdapter::kPersonal || row.type() == HVMessageListAdapter::kSmsGroup;
        sent_->setHidden(!sent);
        Rect name = name_->frame();
        // Beside the sent mark, which ends at 67 + 20 = 87, the name starts at 92 and leaves a gap
        // of 5; without the mark it takes the mark's place at 67.
        name.origin.x = sent ? 92 : 67;
        name_->setFrame(name);
        name_->setText(row.getName());
    }

private:
    std::shared_ptr<HVUIImageControl> head_;
    std::shared_ptr<UIImageView> sent_;
    std::shared_ptr<UILabel> name_;
};
}  // namespace

// The handlers capture the bare this, so the data source and the delegate must not be called once
// the controller is gone. They are complete before viewDidLoad hands them to the table.
HVUIChooseGroupConversationController::HVUIChooseGroupConversationController() {
    setTitle("选择");
    dataSource_->numberOfSectionsInTableView = [](UITableView&) { return 2; };
    // Section 0 has its single action row even when there are no conversations to list.
    dataSource_->numberOfRowsInSection = [this](UITableView&, int section) {
        return section == kSectionConversation ? static_cast<int>(groupMuArray_.size()) : 1;
    };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path); };
    dataSource_->titleForHeaderInSection = [](UITableView&, int section) -> std::optional<std::string> {
        if (section == kSectionConversation) return "选择会话";
        return std::nullopt;
    };
    tableDelegate_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) { didSelectRow(table, path); };
}

// A save may still be waiting for its answer, and an alert may still be open. Both ties are cut
// here, so neither the notification centre nor the alert's button leads back to a destroyed
// controller.
HVUIChooseGroupConversationController::~HVUIChooseGroupConversationController() {
    HVNotificationCenter::removeObserver(this);
    if (alertView_) alertView_->setDelegate({});
}

// The table gets its data source before loadData, which ends with a reload. The progress view is
// added after the table so that it lies over the rows.
void HVUIChooseGroupConversationController::viewDidLoad() {
    const Size size = view()->bounds().size;
    tableView_ = std::make_shared<UITableView>(Rect{0, 0, 320, size.height}, UITableView::Style::plain);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setBackgroundColor(UIColor::white(1));
    tableView_->setDataSource(dataSource_);
    tableView_->setTableDelegate(tableDelegate_);
    tableView_->setTableHeaderView(HVMoreTable::overflowHeader(200));
    view()->addSubview(tableView_);
    // Centred in the view: with a width of 320 the left edge is (320 - 120) / 2 = 100.
    waitingView_ = std::make_shared<HVProgressView>(
        Rect{(size.width - kChooseProgressSide) / 2, (size.height - kChooseProgressSide) / 2, kChooseProgressSide, kChooseProgressSide});
    view()->addSubview(waitingView_);
    loadData();
}

// Starts from an empty array, so calling it again does not double the rows, and it may run before
// the view is loaded because the reload is skipped without a table. Null entries are left out,
// which lets cellForRow and didSelectRow dereference each row without a check.
void HVUIChooseGroupConversationController::loadData() {
    groupMuArray_.clear();
    const auto conversations = HVUserMessageBuzManager().getPersonalMsgGroupList();  // held while read
    for (const auto& conversation : *conversations) {
        if (conversation) groupMuArray_.push_back(HVMessageListAdapter::adapterWithPersonal(conversation));
    }
    // The list of groups may be null; the one-to-one conversations are then shown alone.
    if (const auto groups = HVMessageGroupBuzManager().findAllMsgGroups()) {
        for (const auto& group : *groups) {
            if (group) groupMuArray_.push_back(HVMessageListAdapter::adapterWithMessageGroup(group));
        }
    }
    if (tableView_) tableView_->reloadData();
}

// Takes a cell from the pool of the matching identifier and makes one only when the pool is empty.
// The row is used as an index unchecked, which relies on numberOfRowsInSection reading the same
// array.
std::shared_ptr<UITableViewCell> HVUIChooseGroupConversationController::cellForRow(NSIndexPath indexPath) {
    if (indexPath.section == kSectionConversation) {
        auto cell = std::static_pointer_cast<ConversationCell>(tableView_->dequeueReusableCellWithIdentifier(ConversationCell::kReuseIdentifier));
        if (!cell) cell = std::make_shared<ConversationCell>();
        cell->showConversation(*groupMuArray_[indexPath.row]);
        return cell;
    }
    auto cell = tableView_->dequeueReusableCellWithIdentifier(kFirstReuseIdentifier);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, kFirstReuseIdentifier);
        cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(16));
        cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
    }
    // Set on every call, not only on creation, so a reused cell follows the current value of
    // showSaveToMyDocument_.
    cell->textLabel()->setText(showSaveToMyDocument_ ? "添加到我的文档" : "创建新会话");
    return cell;
}

// The highlight is removed first, so the row does not stay selected when the tap leads nowhere, as
// with a microblog group.
void HVUIChooseGroupConversationController::didSelectRow(UITableView& table, NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == kSectionConversation) {
        if (indexPath.row >= 0 && indexPath.row < static_cast<int>(groupMuArray_.size())) {
            chooseConversation(*groupMuArray_[indexPath.row]);
        }
    } else if (showSaveToMyDocument_) {
        saveToMyDocument();
    } else {
        startNewConversation();
    }
}

// A group without a mode counts as mode 0. A row holding neither a group nor a one-to-one
// conversation is ignored.
void HVUIChooseGroupConversationController::chooseConversation(const HVMessageListAdapter& row) {
    if (const auto& group = row.group()) {
        if (group->mode.value_or(0) == HVModelMessageGroup::kMicroblogMode) return;
        openConversation(ConversationScreens::groupChat(group, resInfo_, chatData_));
    } else if (row.personal()) {
        openConversation(ConversationScreens::singleChat(row.personal(), resInfo_, chatData_));
    }
}

// It is static and works only with its argument, because returning to the root may take the
// choosing controller off the stack and release it. Without a current navigation controller
// nothing happens and the new screen is dropped.
void HVUIChooseGroupConversationController::openConversation(const std::shared_ptr<UIViewController>& screen) {
    const auto navigation = ScreenUtils::getCurrentNavControllor();
    if (!navigation) return;
    // The flag is read when the screen is pushed, so it has to be set before that.
    screen->setHidesBottomBarWhenPushed(true);
    // Not animated, so the user sees a single transition, that of the push below.
    navigation->popToRootViewControllerAnimated(false);
    navigation->pushViewController(screen, true);
}

// The controller passes itself as the delegate; the chosen contacts arrive in contacterSelectDone.
// shared_from_this requires that a shared_ptr owns the controller.
void HVUIChooseGroupConversationController::startNewConversation() {
    const auto navigation = navigationController();
    if (!navigation) return;
    ScreenNavigation::current().pushContactChooser(
        *navigation, std::static_pointer_cast<HVUIChooseGroupConversationController>(shared_from_this()));
}

// No contact changes nothing, one contact is looked up by its value as a mobile number, and
// several lead to the group creation screen. With three contacts, for example, the chooser is
// popped, the creation screen is pushed, and the finished group arrives in
// onConversationGroupCreateFinish.
void HVUIChooseGroupConversationController::contacterSelectDone(
    const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts, UIViewController&, RequestType) {
    if (contacts.empty()) return;
    if (contacts.size() == 1) {
        const auto conversation = HVUserMessageBuzManager().getPersonalMsgGroupByMobile(contacts.front()->value());
        if (conversation) openConversation(ConversationScreens::singleChat(conversation, resInfo_, chatData_));
        return;
    }
    const auto navigation = navigationController();
    if (!navigation) return;
    // Without animation, since the creation screen is pushed right after it.
    navigation->popViewControllerAnimated(false);
    auto creation = ScreenNavigation::current().groupCreation(
        contacts, GroupMode::onlineOnly,
        std::static_pointer_cast<HVUIChooseGroupConversationController>(shared_from_this()));
    if (!creation) return;
    creation->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(creation, true);
}

// A null group leaves the screens as they are.
void HVUIChooseGroupConversationController::onConversationGroupCreateFinish(const std::shared_ptr<HVModelMessageGroup>& group) {
    if (group) openConversation(ConversationScreens::groupChat(group, resInfo_, chatData_));
}

void HVUIChooseGroupConversationController::saveToMyDocument() {
    // A second tap during a running save would send the same resource again.
    if (savingDocument_) return;
    savingDocument_ = true;
    waitingView_->start();
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // Copied so that the handler can compare it without touching the controller, which may be gone
    // when the notification is posted.
    const auto resID = resInfo_.resID();
    // The observer is in place before the request is made, so even an immediate answer is caught.
    HVNotificationCenter::addObserver(
        this,
        [weak, resID](const Notification& notification) {
            const auto& info = notification.userInfo();
            const auto given = info.find("resInfo");
            const auto* file = given == info.end() ? nullptr : std::any_cast<HVResourceInfo>(&given->second);
            // Answers for other documents arrive under the same name; those, and answers without a
            // resource, are passed over and the wait goes on.
            if (!file || file->resID() != resID) return;
            // An answer that carries no outcome is treated as a network failure.
            const Outcome outcome = Outcome::from(info).value_or(Outcome::networkFailure());
            HVNotificationCenter::performBlockOnMainThead([weak, outcome] {
                if (auto self = std::static_pointer_cast<HVUIChooseGroupConversationController>(weak.lock())) {
                    self->documentCreated(outcome);
                }
            });
        },
        HVDocumentRequest::kCreate);
    HVDocumentRequest::getInstance().createDocument(resInfo_);
}

void HVUIChooseGroupConversationController::documentCreated(const Outcome& outcome) {
    // Several matching answers can be queued for the main thread before the observer is removed;
    // only the first is handled.
    if (!savingDocument_) return;
    savingDocument_ = false;
    HVNotificationCenter::removeObserver(this, HVDocumentRequest::kCreate);
    waitingView_->stop();
    // After a failure the action row can be tapped again, since savingDocument_ is already false.
    if (!outcome.succeeded()) {
        ModalAlert::say(outcome.text());
        return;
    }
    // Kept in a member so the destructor can detach the delegate while the alert is open.
    alertView_ = std::make_shared<UIAlertView>("", kSaveDoneText,
                                               std::static_pointer_cast<HVUIChooseGroupConversationController>(shared_from_this()),
                                               std::nullopt, std::vector<std::string>{"知道了"});
    alertView_->show();
}

// The alert has one button, so its index is not looked at. The member is cleared before the
// documents screen is opened.
void HVUIChooseGroupConversationController::alertView(UIAlertView&, int32_t) {
    alertView_.reset();
    showMyDocumentsFrom(navigationController());
}

}  // namespace quenta
