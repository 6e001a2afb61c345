/*
 * Builds the control panel screen of one conference and keeps its bottom bar in step with the
 * stored conference and the user's own member. Taps and confirmed questions go out through one
 * request object. Its answers decide whether the screen closes, while conference notifications
 * replace the held conference and rebuild the bar. The conference has to be set before the view
 * loads, because the title and the table take it there. The screen must be owned by a shared
 * pointer, since its handlers hold weak references to it.
 */
#include "iPhone/UI/Documents/HVUIAudioConferenceControlViewController.h"

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Utils/Date.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/ScreenUtils.h"
#include "Core/Utils/UIBlockAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Documents/ConferenceLooks.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceControlTableView.h"
#include "iPhone/UI/Shared/NotificationFields.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"
#include "iPhone/UI/Shared/SmallBarButton.h"

namespace quenta {

namespace {
using Request = HVAudioConferenceRequest;
using Buz = HVAudioConferenceBuzManager;
using namespace ConferenceLooks;

// The button sizes fit a 45 point bar: 7 above, 30 of button and 8 below.
constexpr Size kBarButtonSize{120, 30};
constexpr double kBarButtonY = 7;
// On a bar 320 points wide one button of 120 is centred at 100, since (320 - 120) / 2 = 100. A
// pair covers 30 to 150 and 170 to 290, which leaves 30 at both edges and 20 between.
constexpr double kSingleX = 100;
constexpr double kPairX[2] = {30, 170};
}  // namespace

HVUIAudioConferenceControlViewController::HVUIAudioConferenceControlViewController() = default;

HVUIAudioConferenceControlViewController::~HVUIAudioConferenceControlViewController() {
    // The observers hold a plain pointer to this screen, so they have to be gone before it is.
    HVNotificationCenter::removeObserver(this);
    // No request exists if the view was not loaded. Otherwise the delegate is taken off, so a late
    // answer finds no handler.
    if (request_) request_->setDelegate(nullptr);
}

// Makes a bar button with its place across still at 0; refreshControlPanel sets the x when it
// shows the button. The action is a member function, called on the screen when the button is
// released inside.
std::shared_ptr<UIButton> HVUIAudioConferenceControlViewController::barButton(
    const char* title, void (HVUIAudioConferenceControlViewController::*action)()) {
    auto button = std::make_shared<UIButton>(Rect{{0, kBarButtonY}, kBarButtonSize});
    button->setTitle(std::string(title), UIControl::normal);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    button->setTitleColor(Palette::rgb(49, 49, 49), UIControl::normal);
    button->setTitleColor(UIColor::white(1), UIControl::highlighted);
    if (const auto background = UIImage::imageNamed("btn_thehost_management.png"))
        button->setBackgroundImage(background->stretchableImageWithLeftCapWidth(10, 10), UIControl::normal);
    // The screen owns the button and the button owns its handler, so a strong pointer here would
    // keep the screen alive for good.
    std::weak_ptr<HVUIAudioConferenceControlViewController> weak =
        std::static_pointer_cast<HVUIAudioConferenceControlViewController>(shared_from_this());
    button->addTarget(
        this,
        [weak, action](UIControl&) {
            // The locked pointer keeps the screen alive until the action returns, even if the
            // action takes it off the navigation stack.
            if (const auto screen = weak.lock()) ((*screen).*action)();
        },
        UIControl::touchUpInside);
    return button;
}

void HVUIAudioConferenceControlViewController::viewDidLoad() {
    std::weak_ptr<HVUIAudioConferenceControlViewController> weak =
        std::static_pointer_cast<HVUIAudioConferenceControlViewController>(shared_from_this());
    // setConference merely stores its argument, so a conference given after loading reaches
    // neither this title nor the table below.
    setTitle(conference_ ? conference_->title.value_or("") : std::string());
    const auto addItem = smallBarButton("添加成员", [weak] {
        if (const auto screen = weak.lock()) screen->addNewMemberIntoConference();
    });
    // smallBarButton has to give a UIButton as its custom view: the result of the cast is used
    // without a test here and in refreshControlPanel.
    addMemberBtn_ = std::dynamic_pointer_cast<UIButton>(addItem->customView());
    addMemberBtn_->setFrame({0, 0, 60, 32});
    addMemberBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(11));
    navigationItem().setRightBarButtonItem(addItem);

    const Size size = view()->bounds().size;
    tableView_ = HVUIAudioConferenceControlTableView::initWithFrame({{0, 0}, size});
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view()->addSubview(tableView_);
    tableView_->setConference(conference_);

    controlPanel_ = std::make_shared<UIImageView>(Rect{0, size.height - kBarHeight, size.width, kBarHeight});
    controlPanel_->setBackgroundColor(UIColor::white(0.9));
    if (const auto background = UIImage::imageNamed("exitmeeting_bg.png"))
        controlPanel_->setImage(background->stretchableImageWithLeftCapWidth(10, 10));
    // The bar stays at the bottom when the view takes its place on the screen after loading.
    controlPanel_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    // An image view takes no touches by default, and its subviews would get none either; without
    // this line the bar's buttons would be dead.
    controlPanel_->setUserInteractionEnabled(true);
    view()->addSubview(controlPanel_);
    callOffMembersBtn_ = barButton("群呼离线成员", &HVUIAudioConferenceControlViewController::callOfflineMembers);
    endConferenceBtn_ = barButton("会议终止", &HVUIAudioConferenceControlViewController::endConference);
    exitConferenceBtn_ = barButton("退出会议", &HVUIAudioConferenceControlViewController::exitConference);
    joinConferenceBtn_ = barButton("加入会议", &HVUIAudioConferenceControlViewController::joinConference);
    createConferenceBtn_ = barButton("创建会议", &HVUIAudioConferenceControlViewController::createConference);
    // Comes after the table, the add button and the five bar buttons are made, because it uses
    // them without testing for null.
    refreshControlPanel();

    request_ = std::make_shared<Request>();
    requestDelegate_ = std::make_shared<HVRequestDelegate>();
    // The cast holds because this delegate is set on request_ alone, which is a conference
    // request.
    requestDelegate_->onRequestResponse = [weak](HVRequest& done) {
        if (const auto screen = weak.lock()) screen->onRequestResponse(static_cast<Request&>(done));
    };
    // A failure is told to the user and the screen stays open, so the action can be tried again.
    requestDelegate_->onRequestError = [](HVRequest& done) { ModalAlert::say(done.stateDesc()); };
    request_->setDelegate(requestDelegate_);

    // These four handlers capture the plain pointer and rely on the destructor to remove them.
    HVNotificationCenter::addObserver(this, [this](const Notification& n) { refreshConference(n); }, Request::kUpdate);
    HVNotificationCenter::addObserver(this, [this](const Notification& n) { refreshConferenceList(n); }, Request::kListUpdate);
    HVNotificationCenter::addObserver(this, [this](const Notification& n) { dealWithConferenceEvent(n); }, Request::kEvent);
    HVNotificationCenter::addObserver(this, [this](const Notification& n) { dealWithConferenceMemberEvent(n); },
                                      Request::kMemberEvent);
}

void HVUIAudioConferenceControlViewController::viewWillAppear(bool) {
    // The request is made in viewDidLoad, so it is tested here along with the conference and its
    // id.
    if (request_ && conference_ && conference_->conId) request_->queryAudioConferenceById(*conference_->conId);
}

// Chooses the bar's buttons anew from the conference's status and the user's own member, and hides
// or shows the add button. It keeps nothing from the last call, so it may be called after any
// change.
void HVUIAudioConferenceControlViewController::refreshControlPanel() {
    if (!controlPanel_) return;
    // The five come off first, so a button that no longer fits the state does not stay beside the
    // new choice.
    for (const auto& button : {callOffMembersBtn_, endConferenceBtn_, exitConferenceBtn_, joinConferenceBtn_,
                               createConferenceBtn_})
        button->removeFromSuperview();
    const Size size = view()->bounds().size;
    controlPanel_->setFrame({0, size.height - kBarHeight, size.width, kBarHeight});
    // The table ends where the bar begins, so its last row is not covered. With a height of 416
    // the table takes 371 and the bar the remaining 45.
    tableView_->setFrame({0, 0, size.width, size.height - kBarHeight});

    // Here -1 stands both for no conference and for a conference without a status.
    const int64_t status = conference_ ? conference_->status.value_or(-1) : -1;
    const auto own = conference_ ? Buz::getSelfConferenceMemberByConId(conference_->conId) : nullptr;
    // A user who is not among the members, or whose moderator flag is missing, counts as an
    // ordinary member.
    const bool moderator = own && own->moderator().value_or(0) == 1;
    std::vector<std::shared_ptr<UIButton>> shown;
    // The order of the tests matters. Ended comes first, so a moderator of an ended conference is
    // offered a new one and not calling or ending. Moderator comes before running, so a moderator
    // gets the pair and neither leave nor join. A user without an own member in a running
    // conference gets join.
    if (status == kEnded)
        shown = {createConferenceBtn_};
    else if (moderator)
        shown = {callOffMembersBtn_, endConferenceBtn_};
    else if (status == kRunning)
        shown = {own && own->status().value_or(0) == kInConference ? exitConferenceBtn_ : joinConferenceBtn_};
    else
        shown = {createConferenceBtn_};
    // At most two buttons may be shown, as kPairX has two places. One button goes to 100, two go
    // to 30 and 170; y and size stay as barButton set them.
    for (size_t i = 0; i < shown.size(); ++i) {
        Rect frame = shown[i]->frame();
        frame.origin.x = shown.size() == 1 ? kSingleX : kPairX[i];
        shown[i]->setFrame(frame);
        controlPanel_->addSubview(shown[i]);
    }
    addMemberBtn_->setHidden(status == kEnded || !moderator);
}

// Opens the chooser with this screen as its delegate; the choice comes back in
// contacterSelectDone.
void HVUIAudioConferenceControlViewController::addNewMemberIntoConference() {
    const auto navigation = navigationController();
    if (!navigation) return;
    ScreenNavigation::current().pushContactChooser(
        *navigation, std::static_pointer_cast<HVUIAudioConferenceControlViewController>(shared_from_this()));
}

void HVUIAudioConferenceControlViewController::contacterSelectDone(
    const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts, UIViewController&, RequestType) {
    std::vector<std::shared_ptr<HVModelAudioConferenceMember>> members;
    // Null contacts and contacts that give no conference member are passed over. If none is left
    // no invitation is sent, but the chooser still closes.
    for (const auto& contact : contacts) {
        if (auto member = contact ? contact->confMember() : nullptr) members.push_back(std::move(member));
    }
    if (conference_ && conference_->conId && !members.empty())
        request_->inviteAudioConferenceMemberWithConId(*conference_->conId, members);
    // The chooser is on top of the stack at this point, so the pop leads back to this panel.
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void HVUIAudioConferenceControlViewController::callOfflineMembers() {
    if (!conference_ || !conference_->conId) return;
    // The stored members are sent as they are, with no choice by state made here.
    request_->inviteAudioConferenceMemberWithConId(*conference_->conId, Buz::getConferenceMembersbyConId(conference_->conId));
}

void HVUIAudioConferenceControlViewController::endConference() {
    std::weak_ptr<HVUIAudioConferenceControlViewController> weak =
        std::static_pointer_cast<HVUIAudioConferenceControlViewController>(shared_from_this());
    // The answer comes later, when the screen may be gone or hold another conference object, so
    // everything is tested again inside the handler.
    UIBlockAlertView::ask("确定结束会议吗？", [weak](bool yes) {
        const auto screen = weak.lock();
        if (yes && screen && screen->conference_ && screen->conference_->conId)
            screen->request_->controlAudioConferenceWithConId(*screen->conference_->conId, "end");
    });
}

// Leaving is a kick of the user's own member. Its answer is one of those that make
// onRequestResponse close the screen.
void HVUIAudioConferenceControlViewController::exitConference() {
    std::weak_ptr<HVUIAudioConferenceControlViewController> weak =
        std::static_pointer_cast<HVUIAudioConferenceControlViewController>(shared_from_this());
    UIBlockAlertView::ask("确定退出会议吗？", [weak](bool yes) {
        const auto screen = weak.lock();
        if (!yes || !screen || !screen->conference_) return;
        // The own member is looked up after the user agrees, so its id is the one stored at that
        // moment. Without a member or an id nothing is sent.
        const auto own = Buz::getSelfConferenceMemberByConId(screen->conference_->conId);
        if (own && own->memberId())
            screen->request_->controlAudioConferenceMemberWithConId(screen->conference_->conId.value_or(0),
                                                                    *own->memberId(), "kick");
    });
}

// Joining plays the conference's tones and sends nothing through request_, so no answer closes the
// screen.
void HVUIAudioConferenceControlViewController::joinConference() {
    if (conference_) ScreenUtils::dialTones(conference_->memberDTMF.value_or(""));
}

// Needs a conference, which its caller tests. The new conference is given no id here.
std::shared_ptr<HVModelAudioConference> HVUIAudioConferenceControlViewController::conferenceAnew() const {
    auto made = std::make_shared<HVModelAudioConference>();
    std::vector<std::shared_ptr<HVModelAudioConferenceMember>> members;
    for (const auto& stored : Buz::getConferenceMembersbyConId(conference_->conId)) {
        // A copy is changed, so the stored members keep their moderator flag and id.
        auto member = std::make_shared<HVModelAudioConferenceMember>(*stored);
        member->setModerator(isOwn(*member) ? 1 : 0);
        // The id belongs to the member's place in the old conference and must not go along into
        // the new one.
        member->setMemberId(std::nullopt);
        members.push_back(std::move(member));
    }
    // One reading of the clock serves both title and start time, so the two agree even around
    // midnight.
    const int64_t now = Clock::current()->wallMillis();
    made->conMemberList = std::move(members);
    made->title = "电话会议(" + monthDay(now) + ")";
    made->type = 0;
    made->payAccount = HVSettings::getInstance()->loginMobileNumber();
    made->qunId = conference_->qunId;
    made->startTime = now;
    return made;
}

void HVUIAudioConferenceControlViewController::createConference() {
    std::weak_ptr<HVUIAudioConferenceControlViewController> weak =
        std::static_pointer_cast<HVUIAudioConferenceControlViewController>(shared_from_this());
    UIBlockAlertView::ask("确定创建会议吗？", [weak](bool yes) {
        const auto screen = weak.lock();
        // The new conference is put together after the yes, so its date, start time and members
        // are those of that moment.
        if (yes && screen && screen->conference_) screen->request_->createAudioConference(screen->conferenceAnew(), 0);
    });
}

// Closes the screen after creating, ending or leaving. Other answers, such as that to an
// invitation, leave it open. The table's rows send their controls through requests of their own,
// so a kick answered here is the user's own leaving.
void HVUIAudioConferenceControlViewController::onRequestResponse(Request& request) {
    const auto operation = request.operation().value_or("");
    const bool left = (request.requestType() == Request::kControl && operation == "end") ||
                      (request.requestType() == Request::kMemberControl && operation == "kick");
    if (!left && request.requestType() != Request::kCreate) return;
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void HVUIAudioConferenceControlViewController::refreshConference(const Notification& notification) {
    const auto conference = notificationField<std::shared_ptr<HVModelAudioConference>>(notification, "conference");
    // A notification may concern any conference; one with another id, or without a conference in
    // it, is passed over.
    if (!conference || !*conference || !conference_ || (*conference)->conId != conference_->conId) return;
    conference_ = *conference;
    refreshControlPanel();
}

// The notification's content is not used: it is just the sign to ask for this conference again.
void HVUIAudioConferenceControlViewController::refreshConferenceList(const Notification&) {
    if (conference_ && conference_->conId) request_->queryAudioConferenceById(*conference_->conId);
}

void HVUIAudioConferenceControlViewController::rereadConference(const Notification& notification) {
    const auto conId = notificationField<int64_t>(notification, "conId");
    // A conference without an id differs from any given number, so it is left alone too.
    if (!conference_ || !conId || conference_->conId != *conId) return;
    // If the store has no such conference the held one stays. The bar is redrawn even then,
    // because the user's own member is read from the store and may have changed.
    if (auto stored = Buz::getConferenceById(*conId)) conference_ = std::move(stored);
    refreshControlPanel();
}

void HVUIAudioConferenceControlViewController::dealWithConferenceEvent(const Notification& notification) {
    rereadConference(notification);
}

void HVUIAudioConferenceControlViewController::dealWithConferenceMemberEvent(const Notification& notification) {
    rereadConference(notification);
}

}  // namespace quenta
