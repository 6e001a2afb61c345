/*
 * Runs a group member screen made of a member table, a bar view below it and a waiting view.
 * viewDidLoad builds the table first, then the bars, because GroupMemberManagement is handed the
 * table. The table calls back through the delegate methods, which pass selection on to the
 * management object and show or hide the wait. Leaving the group's screens goes through
 * backToRootViewController.
 */
#include "iPhone/UI/Groups/HVUIGroupMemberListController.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/GroupMemberBars.h"
#include "iPhone/UI/Shared/GroupMemberManagement.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
constexpr double kSearchShift = 44;
constexpr double kWaitingSide = 120;
using GroupMemberBars::kBarHeight;
}  // namespace

HVUIGroupMemberListController::HVUIGroupMemberListController() = default;

HVUIGroupMemberListController::~HVUIGroupMemberListController() {
    // Two registrations can exist under different keys, the screen and its table, so each key is
    // removed by itself. The table is null if the view never loaded.
    HVNotificationCenter::removeObserver(this);
    if (memberTableView_) HVNotificationCenter::removeObserver(memberTableView_.get());
    if (waitingView_) waitingView_->removeFromSuperview();
}

std::shared_ptr<HVUIGroupMemberListController> HVUIGroupMemberListController::self() {
    // Needs a shared_ptr owner already in place, so it cannot be used in the constructor; the
    // wiring therefore waits for viewDidLoad.
    return std::static_pointer_cast<HVUIGroupMemberListController>(shared_from_this());
}

void HVUIGroupMemberListController::viewDidLoad() {
    setTitle(kTitle);
    const Size size = view()->bounds().size;
    memberTableView_ = std::make_shared<HVUIGroupMemberListTableView>(
        Rect{0, 0, size.width, size.height - kBarHeight}, std::static_pointer_cast<HVUIGroupMemberListDelegate>(self()));
    memberTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    memberTableView_->setSeparatorStyle(UITableView::SeparatorStyle::singleLine);
    memberTableView_->setBackgroundColor(UIColor::white(1));
    view()->addSubview(memberTableView_);
    // The observer is keyed by the table's raw pointer, and its closure holds the table weakly, so
    // the registration does not keep the table alive.
    std::weak_ptr<HVUIGroupMemberListTableView> list = memberTableView_;
    HVNotificationCenter::addObserver(
        memberTableView_.get(),
        [list](const Notification& notification) {
            if (const auto members = list.lock()) members->refreshMember(notification);
        },
        HVMessageGroupBuzManager::kMsgGroupMember);

    buildBars();

    // Centred by halving the space left over: in a 320 by 480 view the origin is (100, 180). It is
    // not added to the view here; startWaiting does that on first use.
    waitingView_ = std::make_shared<HVWaitingView>(
        Rect{(size.width - kWaitingSide) / 2, (size.height - kWaitingSide) / 2, kWaitingSide, kWaitingSide});
    waitingView_->setProgressHidden(true);
    waitingView_->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin |
                                      UIView::flexibleTopMargin | UIView::flexibleBottomMargin);
    memberTableView_->reloadData();
}

void HVUIGroupMemberListController::buildBars() {
    std::weak_ptr<HVUIGroupMemberListController> weak = self();
    memberManagement_ = GroupMemberManagement::make(
        {weak, std::static_pointer_cast<HVUIGroupMemberListDelegate>(self()), [weak] {
             if (const auto screen = weak.lock()) screen->backToRootViewController();
         }},
        memberTableView_);
    const Size size = view()->bounds().size;
    // The bar starts at the height where the table ends, so the two frames must keep using the
    // same kBarHeight.
    memberToolbarView_ = memberManagement_->makeBarsView({0, size.height - kBarHeight, size.width, kBarHeight});
    view()->addSubview(memberToolbarView_);
}

// The member table's owner ----------------------------------------------------------------------

void HVUIGroupMemberListController::startWaiting() {
    if (!waitingView_->superview()) view()->addSubview(waitingView_);
    waitingView_->start();
}

void HVUIGroupMemberListController::stopWaiting() { waitingView_->stop(); }

bool HVUIGroupMemberListController::isMultipleSelectMode() const {
    // Answers false until buildBars has created the management object, so it can be asked early.
    return memberManagement_ && memberManagement_->isMultipleSelectMode();
}

void HVUIGroupMemberListController::selectGroupMember(UIButton& button) { memberManagement_->selectGroupMember(button); }

void HVUIGroupMemberListController::enterSearchMode() {
    // Moves the bar down by a transform and leaves its layout frame alone, so exitSearchMode
    // restores it with the identity.
    memberToolbarView_->setTransform(AffineTransform::translation(0, kSearchShift));
}

void HVUIGroupMemberListController::exitSearchMode() { memberToolbarView_->setTransform(AffineTransform::identity()); }

void HVUIGroupMemberListController::backToRootViewController() {
    const auto navigation = navigationController();
    // Falls back to popping one level when the conversation list could not be reached; without a
    // navigation controller nothing happens.
    if (navigation && !ScreenNavigation::current().popBackToConversationList(*navigation))
        navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
