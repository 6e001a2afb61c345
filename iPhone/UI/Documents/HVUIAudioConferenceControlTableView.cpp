/*
 * Shows a conference's members in one section and keeps them in step with the store through four
 * notifications. Conference and list updates, as well as conference events, lead to reread, which
 * swaps the conference, restarts the timer, updates the header and reloads the members. A member
 * event tries to replace a single row first and falls back to a full reload. The member list, the
 * moderator flag and the conference are shared by the handlers and the cell maker, so they must be
 * current before rows are drawn.
 */
#include "iPhone/UI/Documents/HVUIAudioConferenceControlTableView.h"

#include <algorithm>

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "iPhone/UI/Documents/ConferenceLooks.h"
#include "iPhone/UI/Documents/HVConferenceStatusLabel.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceControlTableViewCell.h"
#include "iPhone/UI/Shared/NotificationFields.h"

namespace quenta {

namespace {
using Request = HVAudioConferenceRequest;
using Buz = HVAudioConferenceBuzManager;
constexpr const char* kMemberCellIdentifier = "AudioConferenceMember";
}  // namespace

// Building is a separate step because it calls shared_from_this, which works only once a
// shared_ptr owns the table; the constructor is too early for that. A table made directly through
// the constructor has no header label, data source or observers.
std::shared_ptr<HVUIAudioConferenceControlTableView> HVUIAudioConferenceControlTableView::initWithFrame(Rect frame) {
    auto table = std::make_shared<HVUIAudioConferenceControlTableView>(frame);
    table->build();
    return table;
}

HVUIAudioConferenceControlTableView::HVUIAudioConferenceControlTableView(Rect frame) : UITableView(frame) {}

HVUIAudioConferenceControlTableView::~HVUIAudioConferenceControlTableView() {
    // The observers hold a plain pointer to the table, so they must go before it does.
    HVNotificationCenter::removeObserver(this);
    if (elapseTimer_) RunLoop::main().cancel(elapseTimer_);
}

void HVUIAudioConferenceControlTableView::build() {
    // The table owns the label, the data source and the delegate, and their callbacks refer back
    // to it. A strong pointer in them would form a cycle and the table would never be destroyed.
    std::weak_ptr<HVUIAudioConferenceControlTableView> weak =
        std::static_pointer_cast<HVUIAudioConferenceControlTableView>(shared_from_this());
    headerLabel_ = std::make_shared<HVConferenceStatusLabel>(Rect{0, 0, frame().size.width, kHeaderHeight});
    headerLabel_->setBackgroundColor(UIColor::white(0.933, 0.9));
    headerLabel_->setFont(UIFont::systemFontOfSize(11));
    headerLabel_->setTextColor(UIColor::white(0.325));
    headerLabel_->setTextAlignment(UITextAlignment::center);
    headerLabel_->setDelegate({[weak] {
                                   const auto table = weak.lock();
                                   return table ? table->conference_ : nullptr;
                               },
                               [weak] {
                                   const auto table = weak.lock();
                                   return table ? table->onlineMemberCount() : 0;
                               }});

    setRowHeight(HVUIAudioConferenceControlTableViewCell::kRowHeight);
    setTableFooterView(std::make_shared<UIView>(Rect{}));
    source_->numberOfRowsInSection = [weak](UITableView&, int) {
        const auto table = weak.lock();
        return table ? static_cast<int>(table->memberList_.size()) : 0;
    };
    source_->cellForRowAtIndexPath = [weak](UITableView&, NSIndexPath path) {
        const auto table = weak.lock();
        return table ? table->cellAt(path) : nullptr;
    };
    look_->heightForHeaderInSection = [](UITableView&, int) { return kHeaderHeight; };
    look_->viewForHeaderInSection = [weak](UITableView&, int) -> std::shared_ptr<UIView> {
        const auto table = weak.lock();
        if (!table) return nullptr;
        // The text is brought up to date whenever the table asks for its header, so it also
        // follows a reloaded member list.
        table->headerLabel_->updateLabel();
        return table->headerLabel_;
    };
    setDataSource(source_);
    setTableDelegate(look_);

    // These callbacks capture the bare pointer, unlike the ones above; the destructor's
    // removeObserver ends them.
    HVNotificationCenter::addObserver(this, [this](const Notification& n) { refreshConference(n); }, Request::kUpdate);
    HVNotificationCenter::addObserver(this, [this](const Notification& n) { refreshConferenceList(n); }, Request::kListUpdate);
    HVNotificationCenter::addObserver(this, [this](const Notification& n) { dealWithConferenceEvent(n); }, Request::kEvent);
    HVNotificationCenter::addObserver(this, [this](const Notification& n) { dealWithConferenceMemberEvent(n); },
                                      Request::kMemberEvent);
    restartTimer();
}

// Cancels the old timer first so that two never tick the same label. A new one starts for a
// running conference and also while no conference is set; for other states the id stays 0.
void HVUIAudioConferenceControlTableView::restartTimer() {
    if (elapseTimer_) RunLoop::main().cancel(elapseTimer_);
    elapseTimer_ = 0;
    if ((!conference_ || conference_->status.value_or(-1) == ConferenceLooks::kRunning)) {
        // The timer holds the label weakly, so a pending tick neither keeps it alive nor touches a
        // destroyed one.
        std::weak_ptr<HVConferenceStatusLabel> label = headerLabel_;
        elapseTimer_ = RunLoop::main().scheduleRepeating(secondsDuration(ConferenceLooks::kMinuteTimerSeconds), [label] {
            if (const auto header = label.lock()) header->timeCount();
        });
    }
    // The label compares ids, so handing it a new timer is what sets its counted seconds back to
    // 0.
    headerLabel_->setTimer(elapseTimer_);
}

void HVUIAudioConferenceControlTableView::setConference(const std::shared_ptr<HVModelAudioConference>& conference) {
    // Objects are compared, not ids: another copy of the same conference is taken and its members
    // are read again.
    if (conference == conference_) return;
    conference_ = conference;
    headerLabel_->updateLabel();
    refreshMemberList();
}

int HVUIAudioConferenceControlTableView::onlineMemberCount() const {
    // Null entries are skipped, and a member without a status counts as 0, which is not on line.
    return static_cast<int>(std::count_if(memberList_.begin(), memberList_.end(), [](const Member& member) {
        return member && member->status().value_or(0) == ConferenceLooks::kInConference;
    }));
}

void HVUIAudioConferenceControlTableView::refreshMemberList() {
    // No conference gives an empty list, and with it no moderator rights.
    memberList_ = conference_ ? Buz::getConferenceMembersbyConId(conference_->conId) : std::vector<Member>{};
    const auto own = std::find_if(memberList_.begin(), memberList_.end(),
                                  [](const Member& member) { return member && ConferenceLooks::isOwn(*member); });
    // The user is moderator only if their own entry is in the list and marked 1. The flag is set
    // before the reload because cellAt chooses each row's buttons by it.
    isModerator_ = own != memberList_.end() && (*own)->moderator().value_or(0) == 1;
    reloadData();
}

std::shared_ptr<UITableViewCell> HVUIAudioConferenceControlTableView::cellAt(NSIndexPath path) {
    // A reused cell still carries another member's look, so both the member and the control panel
    // are set below on each pass.
    auto cell = std::dynamic_pointer_cast<HVUIAudioConferenceControlTableViewCell>(
        dequeueReusableCellWithIdentifier(kMemberCellIdentifier));
    if (!cell) cell = std::make_shared<HVUIAudioConferenceControlTableViewCell>(kMemberCellIdentifier);
    const auto& member = memberList_.at(static_cast<size_t>(path.row));
    // The member goes in before the panel, which reads the status and mute state from it.
    cell->setConMember(member, conference_ ? conference_->qunId : std::nullopt);
    if (conference_ && conference_->status.value_or(-1) == ConferenceLooks::kEnded)
        cell->disableControlPanel();
    else
        cell->setMemberControlPanel(isModerator_, ConferenceLooks::isOwn(*member));
    return cell;
}

bool HVUIAudioConferenceControlTableView::isShown(const Notification& notification) const {
    // False when the notification has no conId or nothing is shown, so callers may use conference_
    // freely after a true result.
    const auto conId = notificationField<int64_t>(notification, "conId");
    return conference_ && conId && conference_->conId == *conId;
}

void HVUIAudioConferenceControlTableView::reread(const std::shared_ptr<HVModelAudioConference>& conference) {
    // A null result from the store keeps the copy already shown.
    if (conference) conference_ = conference;
    // The timer comes after the swap because it depends on the new status, and before the label
    // update because it clears the counted seconds. With 600 stored seconds and 45 counted,
    // updating first would show 645 / 60, rounded to 11 minutes instead of 10.
    restartTimer();
    headerLabel_->updateLabel();
    refreshMemberList();
}

void HVUIAudioConferenceControlTableView::refreshConference(const Notification& notification) {
    const auto conference = notificationField<std::shared_ptr<HVModelAudioConference>>(notification, "conference");
    // The field may be absent or hold a null pointer, so both are checked before the ids are
    // compared.
    if (!conference || !*conference || !conference_ || (*conference)->conId != conference_->conId) return;
    reread(*conference);
}

void HVUIAudioConferenceControlTableView::refreshConferenceList(const Notification&) {
    // A list update is not matched against an id; the shown conference is simply looked up again.
    if (conference_) reread(Buz::getConferenceById(conference_->conId));
}

void HVUIAudioConferenceControlTableView::dealWithConferenceEvent(const Notification& notification) {
    if (isShown(notification)) reread(Buz::getConferenceById(conference_->conId));
}

// Only the member's row changes, unless the change makes the user moderator or not.
void HVUIAudioConferenceControlTableView::dealWithConferenceMemberEvent(const Notification& notification) {
    if (!isShown(notification)) return;
    if (const auto stored = Buz::getConferenceById(conference_->conId)) conference_ = stored;
    const auto memberId = notificationField<int64_t>(notification, "memberId");
    // Without a memberId there is no changed member, which leads to the full refresh below.
    const auto changed = memberId ? Buz::getConferenceMemberById(*memberId) : nullptr;
    const auto listed = std::find_if(memberList_.begin(), memberList_.end(), [&](const Member& member) {
        return member && memberId && member->memberId() == *memberId;
    });
    const bool wasModerator = isModerator_;
    // A full refresh is needed when the member can't be read, is not yet listed, or is the user
    // with a changed moderator role. The last case alters the buttons of the other rows too: going
    // from 0 to 1 gives each of them the moderator's panel.
    if (!changed || listed == memberList_.end() ||
        (ConferenceLooks::isOwn(*changed) && (changed->moderator().value_or(0) == 1) != wasModerator)) {
        refreshMemberList();
        return;
    }
    *listed = changed;
    // The list entry is already replaced here, since the label counts members on line from the
    // list and the redrawn row reads its member from it.
    headerLabel_->updateLabel();
    // The row number is the entry's offset in the list, in section 0, the same index cellAt uses.
    reloadRowsAtIndexPaths({{0, static_cast<int>(listed - memberList_.begin())}}, RowAnimation::none);
}

}  // namespace quenta
