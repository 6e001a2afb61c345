// Notices, activities, votes and surveys of the group conversation screen (the composers, the
// created-activity answer, the board's badge) and the strip of the group's conferences.
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"

#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"

#include "Core/Business/HVActivityRequest.h"
#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/CustomUIkit/UIBadgeView.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Chat/HVUIBroadboardView.h"
#include "iPhone/UI/Shared/NotificationFields.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
// Runs the screen's group activities and the strip that announces running conferences. The
// composers all pass through mayStartActivity, which lets only managers on, and
// createNoticeResponds settles the input bar once the result of a creation arrives. Conference
// notifications are filtered by group and end in refreshAudioConference, which reads the list anew
// and shows or hides the strip. The flag conferenceTipsShown_ carries that decision to
// layOutBelowTabStrip, which makes room above the table. buildConferenceTips needs the table and
// the tab strip to exist, as it takes its measures from them.
constexpr double kTipsHeight = 40;
}  // namespace

// Composers -------------------------------------------------------------------------------------

bool HVUIGroupChatDetailController::mayStartActivity() {
    // A missing group is treated like one the user does not manage. After a true result callers
    // may therefore use msgGroup_ without testing it. The keyboard is closed only when a composer
    // is really about to open.
    if (msgGroup_ && msgGroup_->selfIsManager) {
        closeKeyboard();
        return true;
    }
    ModalAlert::say(kComposerManagersOnly);
    return false;
}

void HVUIGroupChatDetailController::openActivityComposer(ActivityType type) {
    if (!mayStartActivity()) return;
    auto composer = ScreenNavigation::current().activityComposer(type, msgGroup_->msgGroupID);
    pushHidingTabBar(composer);
}

void HVUIGroupChatDetailController::gotoNoticeController() { openActivityComposer(ActivityType::notice); }

void HVUIGroupChatDetailController::gotoQuestionController() { openActivityComposer(ActivityType::vote); }

void HVUIGroupChatDetailController::gotoActivityController() { openActivityComposer(ActivityType::signUp); }

void HVUIGroupChatDetailController::gotoSurveyController() {
    if (!mayStartActivity()) return;
    pushHidingTabBar(ScreenNavigation::current().surveyComposer(msgGroup_->msgGroupID));
}

void HVUIGroupChatDetailController::createNoticeResponds(const Notification& notification) {
    stopWaiting();
    const auto outcome = Outcome::from(notification);
    // A notification that carries no outcome counts as a failure, and the alert then has an empty
    // message. The typed text stays in the bar and sending is enabled again, so the user can
    // retry.
    if (!outcome || !outcome->succeeded()) {
        setSendEnabled(true);
        auto alert = std::make_shared<UIAlertView>("发起失败", outcome ? outcome->text() : "",
                                                   std::weak_ptr<UIAlertViewDelegate>(), std::nullopt,
                                                   std::vector<std::string>{"确定"});
        alert->show();
        return;
    }
    // Reached only on success, so the input is never lost to a failed attempt.
    clearInput();
    setBroadcastMode(false);
}

// Board badge -----------------------------------------------------------------------------------

void HVUIGroupChatDetailController::queryNoJoinActivity() {
    // Both the group and its id may be absent; without an id there is nothing to ask for.
    if (msgGroup_ && msgGroup_->msgGroupID)
        HVActivityRequest::getInstance().queryUnJoinedActivityIds(*msgGroup_->msgGroupID);
}

void HVUIGroupChatDetailController::queryNoJoinActivityResp(const Notification& notification) {
    const auto qunId = notificationField<int64_t>(notification, "qunId");
    const auto outcome = Outcome::from(notification);
    // Answers for another group are dropped: with group 7 on screen, one for group 8 changes
    // nothing. The separate test of qunId matters because two empty optionals compare equal. A
    // failed query also returns here and leaves the previous badge standing.
    if (!msgGroup_ || !qunId || qunId != msgGroup_->msgGroupID || !outcome || !outcome->succeeded()) return;
    const auto ids = notificationField<std::vector<int64_t>>(notification, "activityIds");
    if (ids && !ids->empty()) {
        broadBoadView_->setNoJoinActivityIdSet(std::set<int64_t>(ids->begin(), ids->end()));
        broadBadgeView_->setText(std::to_string(ids->size()));
    } else {
        // A missing list and an empty one are treated alike: the board gets no set at all and the
        // badge text is emptied, so no "0" is shown.
        broadBoadView_->setNoJoinActivityIdSet(std::nullopt);
        broadBadgeView_->setText("");
    }
    broadBoadView_->reloadData();
    // The board has just been reloaded with this answer, so it need not refresh again when it next
    // appears.
    broadBoadView_->setNeedRefreshWhenAppear(false);
}

// Conferences -----------------------------------------------------------------------------------

void HVUIGroupChatDetailController::buildConferenceTips() {
    std::weak_ptr<HVUIGroupChatDetailController> weak = self();
    const double width = detailTableView_->frame().size.width;
    const double stripBottom = toolbar_->frame().origin.y + toolbar_->frame().size.height;
    // The strip starts tucked behind the tab strip with the bottom edges level: if the tab strip
    // ends at 44, it covers 4 to 44.
    conferenceTips_ = std::make_shared<UILabel>(Rect{0, stripBottom - kTipsHeight, width, kTipsHeight});
    conferenceTips_->setBackgroundColor(Palette::rgb(248, 234, 228, 0.9));
    conferenceTips_->setFont(UIFont::systemFontOfSize(11));
    conferenceTips_->setTextColor(Palette::rgb(83, 83, 83));
    conferenceTips_->setTextAlignment(UITextAlignment::center);
    // A label ignores touches by default in UIKit, and its subviews with it; without this the
    // button laid over it would never get a tap.
    conferenceTips_->setUserInteractionEnabled(true);
    conferenceTips_->setHidden(true);
    auto tap = std::make_shared<UIButton>(Rect{0, 0, width, kTipsHeight});
    tap->addTarget(
        this,
        [weak](UIControl&) {
            if (auto screen = weak.lock()) screen->viewConferencesInProgess();
        },
        UIControl::touchUpInside);
    conferenceTips_->addSubview(tap);
    // Centred vertically, (40 - 14) / 2 = 13 from the top, and ending 10 short of the right edge.
    auto arrow = std::make_shared<UIImageView>(Rect{width - 20, (kTipsHeight - 14) / 2, 10, 14});
    arrow->setImage(UIImage::imageNamed("arrow_in.png"));
    conferenceTips_->addSubview(arrow);
    view()->addSubview(conferenceTips_);
    // The tab strip must lie above the tips, or they would be seen on top of it while tucked away
    // and while sliding.
    view()->bringSubviewToFront(toolbar_);
}

void HVUIGroupChatDetailController::refreshAudioConference() {
    // May be called before the strip is built or the group is known; it then does nothing.
    if (!conferenceTips_ || !msgGroup_) return;
    const auto conferences = HVAudioConferenceBuzManager::getConferenceListInProgressByGroupId(msgGroup_->msgGroupID);
    if (conferences.empty())
        hideConferenceTips();
    else
        showConferenceTips(conferences.size());
}

void HVUIGroupChatDetailController::showConferenceTips(size_t conferences) {
    conferenceTips_->setText("群内正进行" + std::to_string(conferences) + "个会议，点击查看。");
    // On another tab the strip stays hidden although the flag below is set. The flag says that
    // there are conferences to announce, the hidden state whether the strip may be seen now.
    conferenceTips_->setHidden(!isChatTab());
    // Set before the animation, because layOutBelowTabStrip reads it to place the strip and the
    // table.
    conferenceTipsShown_ = true;
    UIView::animateWithDuration(kPanelSeconds, 0, 0, [this] {
        // The table's bottom edge is kept and only its top moves: a table from 50 to 350 becomes
        // one from 90 to 350 when the 40 high strip comes in.
        const Rect table = detailTableView_->frame();
        layOutBelowTabStrip(table.origin.y + table.size.height);
    });
}

void HVUIGroupChatDetailController::hideConferenceTips() {
    std::weak_ptr<HVUIGroupChatDetailController> weak = self();
    // Cleared first so that the layout tucks the strip away. Hiding waits for the end of the
    // animation, otherwise the strip would vanish at once instead of sliding.
    conferenceTipsShown_ = false;
    UIView::animateWithDuration(
        kPanelSeconds, 0, 0,
        [this] {
            const Rect table = detailTableView_->frame();
            layOutBelowTabStrip(table.origin.y + table.size.height);
        },
        [weak](bool) {
            // A conference that started meanwhile keeps the strip.
            if (auto screen = weak.lock(); screen && !screen->conferenceTipsShown_) screen->conferenceTips_->setHidden(true);
        });
}

void HVUIGroupChatDetailController::viewConferencesInProgess() {
    // Read again at the tap, since conferences may have ended after the strip was drawn. None left
    // means nothing opens, a single one opens its control screen directly, and several open the
    // list.
    const auto conferences = HVAudioConferenceBuzManager::getConferenceListInProgressByGroupId(msgGroup_->msgGroupID);
    if (conferences.empty()) return;
    if (conferences.size() == 1) {
        auto control = ScreenNavigation::current().conferenceControl(conferences.front());
        pushHidingTabBar(control);
        return;
    }
    auto list =
        ScreenNavigation::current().conferenceList(ConferenceListKind::inProgressOfGroup, msgGroup_->msgGroupID);
    pushHidingTabBar(list);
}

void HVUIGroupChatDetailController::createAudioConference() {
    closeKeyboard();
    std::vector<std::shared_ptr<HVModelUniversalContacter>> contacts;
    for (const auto& member : HVMessageGroupBuzManager().getCurrentMembers())
        if (member->status().value_or(0) == 0)
            contacts.push_back(HVModelUniversalContacter::initWithGroupMember(member));
    auto creation = ScreenNavigation::current().conferenceCreation(std::move(contacts), msgGroup_->msgGroupID);
    pushHidingTabBar(creation);
}

void HVUIGroupChatDetailController::refreshConference(const Notification& notification) {
    const auto found = notification.userInfo().find("conference");
    if (found == notification.userInfo().end()) return;
    // The pointer form of any_cast gives null for a value of another type instead of throwing. The
    // stored type must match exactly, so the sender has to post this very shared_ptr type.
    const auto* conference = std::any_cast<std::shared_ptr<HVModelAudioConference>>(&found->second);
    // The first two tests cover a wrong type and an empty pointer; the last one ignores
    // conferences of other groups.
    if (conference && *conference && (*conference)->qunId == msgGroup_->msgGroupID) refreshAudioConference();
}

// Does not look at the notification, so the strip is brought up to date whichever group the change
// concerned.
void HVUIGroupChatDetailController::refreshConferenceList(const Notification&) { refreshAudioConference(); }

void HVUIGroupChatDetailController::dealWithConferenceEvent(const Notification& notification) {
    const auto conId = notificationField<int64_t>(notification, "conId");
    if (!conId) return;
    // The event carries only the conference's id, so its group has to be looked up. An id that is
    // not found is ignored.
    const auto conference = HVAudioConferenceBuzManager::getConferenceById(*conId);
    if (conference && conference->qunId == msgGroup_->msgGroupID) refreshAudioConference();
}

}  // namespace quenta
