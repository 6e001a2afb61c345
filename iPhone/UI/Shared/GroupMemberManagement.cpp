/*
 * Carries out what the bars under a member list ask for and answers the group events that come
 * back. Actions check the person's rights or choice where needed, then hand over to the table, the
 * navigation stack, a request or the leaving object. Dismiss, exit and remove outcomes return as
 * notifications, are moved to the main thread, and reach a handler only if this instance is the
 * one to answer. The instances share a list of those alive, which decides who answers and whether
 * the person asked to leave. The group is read from the owner's list at each use, so it may be
 * gone at any time.
 */
#include "iPhone/UI/Shared/GroupMemberManagement.h"

#include <algorithm>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/QunManager.h"
#include "Core/Business/Request/HVAddQunMembersRequest.h"
#include "Core/Business/Request/HVRequestDelegate.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Shared/GroupMemberRules.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListDelegate.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "iPhone/UI/Shared/NotificationFields.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {

// The managements alive, to find the one that answers an event (main thread only).
std::vector<const GroupMemberManagement*>& alive() {
    // Plain pointers that own nothing: the constructor adds an entry and the destructor takes it
    // out, so an entry is never older or younger than its object.
    static std::vector<const GroupMemberManagement*> all;
    return all;
}

// A missing group and a group without an id look the same to callers.
std::optional<int64_t> groupIdOf(const std::shared_ptr<HVModelMessageGroup>& group) {
    return group ? group->msgGroupID : std::nullopt;
}

// The place of `screen` on its navigation stack; none when it stands on none.
std::optional<size_t> placeOnStack(const UIViewController& screen, const std::shared_ptr<UINavigationController>& navigation) {
    // The index counts from the root at 0, so a greater place means nearer the top.
    if (!navigation) return std::nullopt;
    const auto& stack = navigation->viewControllers();
    const auto found = std::find_if(stack.begin(), stack.end(), [&](const auto& shown) { return shown.get() == &screen; });
    if (found == stack.end()) return std::nullopt;
    return static_cast<size_t>(found - stack.begin());
}

}  // namespace

// Creation has two steps because weak_from_this works only once a shared_ptr owns the object. The
// bars' actions and the event observers both need it, so neither can be set up in the constructor.
std::shared_ptr<GroupMemberManagement> GroupMemberManagement::make(Owner owner,
                                                                   std::shared_ptr<HVUIGroupMemberListTableView> table) {
    std::shared_ptr<GroupMemberManagement> management(new GroupMemberManagement(std::move(owner), std::move(table)));
    auto bars = GroupMemberBars::makeBars(management->group().get(), GroupMemberBars::actionsOf(management->weak_from_this()),
                                          management.get());
    management->memberBar_ = std::move(bars.memberBar);
    management->selectionBar_ = std::move(bars.selectionBar);
    management->observeGroupEvents();
    return management;
}

GroupMemberManagement::GroupMemberManagement(Owner owner, std::shared_ptr<HVUIGroupMemberListTableView> table)
    : owner_(std::move(owner)), table_(std::move(table)) {
    alive().push_back(this);
}

// Cuts the ties that could still call back: the observers, the entry in the shared list, and the
// delegates of a request or alert that may outlive this object. The waiting panel sits in the
// chooser's view, so it has to be taken out explicitly.
GroupMemberManagement::~GroupMemberManagement() {
    HVNotificationCenter::removeObserver(this);
    std::erase(alive(), this);
    if (request_) request_->setDelegate(nullptr);
    if (progressPanel_) progressPanel_->removeFromSuperview();
    if (alertView_) alertView_->setDelegate({});
}

// Both bars lie in the same holder; createGroupBtnTapped and createGroupBtnCancelTapped swap which
// of them is visible.
std::shared_ptr<UIView> GroupMemberManagement::makeBarsView(Rect frame) const {
    auto holder = std::make_shared<UIView>(frame);
    holder->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    holder->addSubview(memberBar_);
    holder->addSubview(selectionBar_);
    return holder;
}

std::shared_ptr<HVModelMessageGroup> GroupMemberManagement::group() const {
    const auto list = owner_.list.lock();
    return list ? list->msgGroup() : nullptr;
}

// Without a list or a group the answer is no, and the edit and add actions then show the
// managers-only text.
bool GroupMemberManagement::mayChangeMembers() const {
    const auto shown = group();
    return shown && GroupMemberRules::mayChangeMembers(*shown);
}

// The bars ---------------------------------------------------------------------------------------

void GroupMemberManagement::editGroupMembers(UIButton& button) {
    if (!mayChangeMembers()) {
        ModalAlert::say(GroupMemberRules::kManagersOnlyText);
        return;
    }
    table_->setMembersEdit(!table_->membersEditing());
    // The button takes its state from the table after the change, so the two agree even if the
    // table did not switch.
    button.setSelected(table_->membersEditing());
}

void GroupMemberManagement::addGroupMembers() {
    if (!mayChangeMembers()) {
        ModalAlert::say(GroupMemberRules::kManagersOnlyText);
        return;
    }
    const auto screen = owner_.screen.lock();
    const auto navigation = screen ? screen->navigationController() : nullptr;
    if (navigation)
        ScreenNavigation::current().pushContactChooser(
            *navigation, std::static_pointer_cast<ContacterChooseDelegate>(shared_from_this()));
}

// Turns the chosen contacts into new members and sends them in one request, with the waiting panel
// over the chooser. The chooser stays open until onAdded closes it; after a failure it remains, so
// the person can try again.
void GroupMemberManagement::contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                                                UIViewController& chooser, RequestType) {
    const auto members = GroupMemberRules::membersToAdd(contacts, table_->arrOrgMember(),
                                                        HVSettings::getInstance()->loginMobileNumber());
    // Nobody new: nothing to ask the service.
    if (members.empty()) {
        // Takes the same way out as a successful request, which closes the chooser.
        onAdded();
        return;
    }
    // An earlier request is cut off first, so its late answer cannot be taken for the answer to
    // this one.
    if (request_) request_->setDelegate(nullptr);
    if (!requestDelegate_) {
        requestDelegate_ = std::make_shared<HVRequestDelegate>();
        // This object owns the delegate, so a strong pointer in its callbacks would form a cycle
        // and neither would be freed.
        std::weak_ptr<GroupMemberManagement> weak = weak_from_this();
        requestDelegate_->onRequestResponse = [weak](HVRequest&) {
            if (const auto management = weak.lock()) management->onAdded();
        };
        requestDelegate_->onRequestError = [weak](HVRequest& request) {
            if (const auto management = weak.lock()) management->onAddFailed(request);
        };
    }
    const auto open = HVMessageGroupBuzManager().getCurrentMsgGroup();
    request_ = std::make_shared<HVAddQunMembersRequest>(members, open ? open->msgGroupID.value_or(0) : 0, requestDelegate_);
    if (progressPanel_) progressPanel_->removeFromSuperview();
    progressPanel_ = GroupMemberBars::addingPanel();
    chooser.view()->addSubview(progressPanel_);
    // Started last, so that an answer, however quick, finds the panel in place to be removed.
    request_->startAsyn();
}

// The list refreshes itself with the member notification that follows the stored members; the
// chooser closes.
void GroupMemberManagement::onAdded() {
    if (progressPanel_) progressPanel_->removeFromSuperview();
    progressPanel_.reset();
    const auto screen = owner_.screen.lock();
    const auto navigation = screen ? screen->navigationController() : nullptr;
    // Pops only when something stands above the owner's screen; otherwise the pop would close the
    // member list itself.
    if (navigation && navigation->topViewController() != screen) navigation->popViewControllerAnimated(true);
}

void GroupMemberManagement::onAddFailed(HVRequest& request) {
    if (progressPanel_) progressPanel_->removeFromSuperview();
    progressPanel_.reset();
    ModalAlert::say(request.stateDesc());
}

// The bars' visibility is the choosing mode itself, as isMultipleSelectMode reads it from the
// selection bar. They are switched before the refresh so that the table, if it asks, gets the new
// mode.
void GroupMemberManagement::createGroupBtnTapped() {
    selectionBar_->setHidden(false);
    memberBar_->setHidden(true);
    table_->refreshData();
}

// The bar is still null until make has stored it, which counts as not choosing.
bool GroupMemberManagement::isMultipleSelectMode() const { return selectionBar_ && !selectionBar_->isHidden(); }

void GroupMemberManagement::selectGroupMember(UIButton& button) { table_->toggleChoice(button); }

// Opens the group creation screen with the chosen members. Neither the choice nor the mode is
// reset here, so both are still there if the person comes back.
void GroupMemberManagement::createGroupBtnOkTapped() {
    if (table_->selectedMemberSet().empty()) {
        ModalAlert::say(kChooseMembersText);
        return;
    }
    const auto screen = owner_.screen.lock();
    const auto navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation) return;
    auto creation = ScreenNavigation::current().groupCreation(table_->chosenForNewGroup());
    if (!creation) return;
    // Must be set before the push, as the navigation controller reads it while pushing.
    creation->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(creation, true);
}

void GroupMemberManagement::createGroupBtnCancelTapped() {
    selectionBar_->setHidden(true);
    memberBar_->setHidden(false);
    // Cleared before the refresh, so the rows are not filled from the old choice.
    table_->selectedMemberSet().clear();
    table_->refreshData();
}

// Only asks; the result arrives later as a notification and is handled in dismissGroupResp, as
// exitGroupResp does for exitGroup.
void GroupMemberManagement::dismissGroup() { leaving_.ask(GroupLeaving::Way::dismiss, group()); }

void GroupMemberManagement::exitGroup() { leaving_.ask(GroupLeaving::Way::exit, group()); }

// Group events -----------------------------------------------------------------------------------

void GroupMemberManagement::observeGroupEvents() {
    using Handler = void (GroupMemberManagement::*)(const Notification&);
    // The work runs on the main thread, and only while the management is still there.
    const auto on = [this](const char* name, Handler handler) {
        // The observer block holds only a weak pointer, so observing does not keep the management
        // alive.
        std::weak_ptr<GroupMemberManagement> weak = weak_from_this();
        HVNotificationCenter::addObserver(
            this,
            [weak, handler](const Notification& notification) {
                // The block may run after the posting has returned, so it carries its own copy of
                // the notification.
                const auto copy = notification.clone();
                HVNotificationCenter::performBlockOnMainThead([weak, handler, copy] {
                    // Checked when the block runs, not when the event was posted: the screen may
                    // have closed meanwhile, and answers reads the list that belongs to the main
                    // thread.
                    const auto management = weak.lock();
                    if (management && management->answers(*copy)) ((*management).*handler)(*copy);
                });
            },
            name);
    };
    on(HVMessageGroupBuzManager::kMsgGroupDismiss, &GroupMemberManagement::dismissGroupResp);
    on(HVMessageGroupBuzManager::kMsgGroupExit, &GroupMemberManagement::exitGroupResp);
    on(QunManager::kRemoveMember, &GroupMemberManagement::removeMemberResponds);
}

// If screens A and B show group 7 at places 0 and 2 of one stack, A refuses because 2 > 0 and B
// answers. A screen above that manages another group, or none, does not silence A.
bool GroupMemberManagement::answers(const Notification& notification) const {
    const auto posted = notificationField<int64_t>(notification, "groupid");
    const auto own = groupIdOf(group());
    const auto screen = owner_.screen.lock();
    if (!posted || !own || *posted != *own || !screen) return false;
    const auto navigation = screen->navigationController();
    const auto place = placeOnStack(*screen, navigation);
    if (!place) return false;
    return std::none_of(alive().begin(), alive().end(), [&](const GroupMemberManagement* other) {
        if (other == this || groupIdOf(other->group()) != own) return false;
        const auto otherScreen = other->owner_.screen.lock();
        if (!otherScreen) return false;
        // Looked up on this screen's own stack, so a management on another stack has no place here
        // and does not stand in the way.
        const auto otherPlace = placeOnStack(*otherScreen, navigation);
        return otherPlace && *otherPlace > *place;
    });
}

// The topmost screen answers, but the person may have asked on one further down, so the
// managements of the same group are all consulted.
bool GroupMemberManagement::leftByPerson() const {
    const auto own = groupIdOf(group());
    return std::any_of(alive().begin(), alive().end(), [&](const GroupMemberManagement* management) {
        return management->leaving_.byUser() && groupIdOf(management->group()) == own;
    });
}

void GroupMemberManagement::showGroupEventAlert(const char* text) {
    const auto screen = owner_.screen.lock();
    // Closes what the screen presents, without animation, before the alert is shown.
    if (screen && screen->presentedViewController()) screen->dismissViewControllerAnimated(false);
    if (alertView_) {
        // The old alert loses its delegate before it is dismissed, so its closing cannot trigger
        // the return to the conversation list.
        alertView_->setDelegate({});
        alertView_->dismiss();
    }
    alertView_ = std::make_shared<UIAlertView>("提示", text, std::static_pointer_cast<UIAlertViewDelegate>(shared_from_this()),
                                               std::nullopt, std::vector<std::string>{"确定"});
    alertView_->show();
}

void GroupMemberManagement::alertView(UIAlertView&, int32_t) {
    if (owner_.backToConversations) owner_.backToConversations();
}

// If the person asked for the dismissal, success leaves the screen at once and a failure is told
// when it has a description. Otherwise success raises the alert, whose button leaves, and a
// failure only closes what the screen presents.
void GroupMemberManagement::dismissGroupResp(const Notification& notification) {
    const auto outcome = Outcome::from(notification);
    const bool succeeded = outcome && outcome->succeeded();
    if (leftByPerson()) {
        if (succeeded)
            owner_.backToConversations();
        else if (outcome && outcome->desc)
            ModalAlert::say(*outcome->desc);
        return;
    }
    const auto screen = owner_.screen.lock();
    if (succeeded)
        showGroupEventAlert(kDismissedText);
    else if (screen && screen->presentedViewController())
        screen->dismissViewControllerAnimated(false);
}

// An exit the person did not ask for is announced as a removal from the group. One they asked for
// leaves on success and shows the outcome's text on failure.
void GroupMemberManagement::exitGroupResp(const Notification& notification) {
    const auto outcome = Outcome::from(notification);
    if (leftByPerson()) {
        if (outcome && outcome->succeeded())
            owner_.backToConversations();
        else
            ModalAlert::say(outcome ? outcome->text() : "");
        return;
    }
    showGroupEventAlert(kRemovedText);
}

void GroupMemberManagement::removeMemberResponds(const Notification& notification) {
    // Waiting ends whatever the outcome; a missing outcome is then treated as a failure, and
    // success says nothing.
    if (const auto list = owner_.list.lock()) list->stopWaiting();
    if (const auto outcome = Outcome::from(notification); !outcome || !outcome->succeeded())
        ModalAlert::say(outcome ? outcome->text() : "");
}

}  // namespace quenta
