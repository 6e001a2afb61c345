/*
 * Draws one conference member and sends the user's control taps to the service. The constructor
 * creates all views once; setConMember fills in the member and lays out the marks after the name,
 * and then setMemberControlPanel or disableControlPanel decides which controls are visible. Taps
 * go through the cell's single request, using the member held at that moment. Apart from a
 * successful kick or hang-up, an answer does not alter the row; a new look comes with the next
 * member set.
 */
#include "iPhone/UI/Documents/HVUIAudioConferenceControlTableViewCell.h"

#include <algorithm>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Model/HVModelAudioConferenceMember.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Documents/ConferenceLooks.h"
#include "iPhone/UI/Documents/HVConferenceMemberControlBtn.h"

namespace quenta {

namespace {
using namespace ConferenceLooks;

constexpr double kNameX = 67;
constexpr double kMarkGap = 5;
// Name and marks must end here, 5 points before the control area.
constexpr double kMarkEnd = HVUIAudioConferenceControlTableViewCell::kControlAreaX - kMarkGap;
constexpr double kButtonY = 14;
constexpr double kMemberButtonHeight = 32;
constexpr double kCallX = 58;
constexpr double kNarrow = 60;
// The width of two narrow buttons, for a kick button that takes the mute button's place as well.
constexpr double kWide = 120;

std::shared_ptr<UILabel> memberLabel(Rect frame, double fontSize, UIColor color) {
    auto made = std::make_shared<UILabel>(frame);
    made->setFont(UIFont::systemFontOfSize(fontSize));
    made->setTextColor(color);
    made->setBackgroundColor(UIColor::white(0, 0));
    return made;
}

// The 1000-point limit is wide enough that the label's current frame does not cut the measured
// text.
double textWidth(const UILabel& label) { return label.sizeThatFits({1000, label.frame().size.height}).width; }
}  // namespace

HVUIAudioConferenceControlTableViewCell::HVUIAudioConferenceControlTableViewCell(const std::string& reuseIdentifier)
    : UITableViewCell(Style::defaultStyle, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::none);
    const auto content = contentView();
    headerPhoto_ = HVUIImageControl::initWithFrameAndImageType({9, 7, 48, 48}, HVUIImageControl::kHeadType);
    content->addSubview(headerPhoto_);
    // The width of 100 is provisional; placeMarks sets it from the text. The marks below likewise
    // start at x 0 and get their place there.
    nameLabel_ = memberLabel({kNameX, 14, 100, 18}, 16, UIColor::white(0));
    content->addSubview(nameLabel_);
    phoneLabel_ = memberLabel({kNameX, 36, 200, 15}, 15, UIColor::white(1.0 / 3));
    content->addSubview(phoneLabel_);

    moderatorMark_ = memberLabel({0, 14, 40, 18}, 12, kOrange);
    moderatorMark_->setText("主持人");
    content->addSubview(moderatorMark_);
    muteMark_ = std::make_shared<UIView>(Rect{0, 14, 36, 18});
    auto muteImage = std::make_shared<UIImageView>(Rect{0, 2, 14, 14});
    muteImage->setImage(UIImage::imageNamed("prohibit_speak"));
    muteMark_->addSubview(muteImage);
    auto muteWord = memberLabel({15, 0, 21, 18}, 10, kOrange);
    muteWord->setText("禁言");
    muteMark_->addSubview(muteWord);
    content->addSubview(muteMark_);
    hangsMark_ = std::make_shared<UIImageView>(Rect{0, 14, 18, 18});
    hangsMark_->setAnimationImages({UIImage::imageNamed("voice0.png"), UIImage::imageNamed("host_apply_speak.png")});
    // One second is a full cycle through both pictures.
    hangsMark_->setAnimationDuration(1.0);
    content->addSubview(hangsMark_);

    // Both control views take the same area, which works because setMemberControlPanel shows at
    // most one of them.
    const Rect area{kControlAreaX, 0, 130, kRowHeight};
    userControlView_ = std::make_shared<UIView>(area);
    handsBtn_ = controlButton({52, kButtonY, 68, kMemberButtonHeight}, &HVUIAudioConferenceControlTableViewCell::handsUp);
    handsBtn_->setTitle("申请发言", UIControl::normal);
    handsBtn_->setTitle("取消申请", UIControl::selected);
    // Only a normal picture is set, so the selected state changes the title and keeps this
    // background.
    handsBtn_->setBackgroundImage(UIImage::imageNamed("btn_apply_speake"), UIControl::normal);
    userControlView_->addSubview(handsBtn_);
    content->addSubview(userControlView_);

    moderatorControlView_ = std::make_shared<UIView>(area);
    kickBtn_ = controlButton({0, kButtonY, kNarrow, kMemberButtonHeight}, &HVUIAudioConferenceControlTableViewCell::kickMember);
    muteBtn_ = controlButton({kNarrow, kButtonY, kNarrow, kMemberButtonHeight}, &HVUIAudioConferenceControlTableViewCell::muteMember);
    muteBtn_->setTitle("禁言", UIControl::normal);
    muteBtn_->setTitle("发言", UIControl::selected);
    muteBtn_->setBackgroundImage(UIImage::imageNamed("btn_host_nospeake_down"), UIControl::normal);
    muteBtn_->setBackgroundImage(UIImage::imageNamed("btn_host_nospeake"), UIControl::selected);
    // This spans 58 to 120 and overlaps the kick and mute buttons. The panel shows it only outside
    // the conference and those two only inside it.
    callBtn_ = controlButton({kCallX, kButtonY, 62, kMemberButtonHeight}, &HVUIAudioConferenceControlTableViewCell::callStatusChange);
    callBtn_->setTitle("呼入", UIControl::normal);
    callBtn_->setTitle("挂断", UIControl::selected);
    callBtn_->setBackgroundImage(UIImage::imageNamed("btn_host_call"), UIControl::normal);
    callBtn_->setBackgroundImage(UIImage::imageNamed("btn_host_hangup_phone"), UIControl::selected);
    for (const auto& button : {kickBtn_, muteBtn_, callBtn_}) moderatorControlView_->addSubview(button);
    content->addSubview(moderatorControlView_);

    // The width comes to 58 - 5 = 53, so the right-aligned text ends 5 points before the call
    // button.
    statusLabel_ = memberLabel({kControlAreaX, 0, kControlAreaX + kCallX - kMarkGap - kControlAreaX, kRowHeight}, 12, kOrange);
    statusLabel_->setTextAlignment(UITextAlignment::right);
    // Longer status texts shrink to fit the 53 points.
    statusLabel_->setAdjustsFontSizeToFitWidth(true);
    content->addSubview(statusLabel_);

    request_ = std::make_shared<HVAudioConferenceRequest>();
    request_->setShowRequestingAlert(true);
    requestDelegate_ = std::make_shared<HVRequestDelegate>();
    // The cast holds because this delegate is attached only to the cell's own request_, which is
    // created as that type.
    requestDelegate_->onRequestResponse = [this](HVRequest& done) { answered(static_cast<HVAudioConferenceRequest&>(done)); };
    requestDelegate_->onRequestError = [](HVRequest& done) { ModalAlert::say(done.stateDesc()); };
    request_->setDelegate(requestDelegate_);
}

// The answer callback holds a plain pointer to the cell, so it is detached here in case the
// request outlives the cell.
HVUIAudioConferenceControlTableViewCell::~HVUIAudioConferenceControlTableViewCell() { request_->setDelegate(nullptr); }

std::shared_ptr<HVConferenceMemberControlBtn> HVUIAudioConferenceControlTableViewCell::controlButton(
    Rect frame, void (HVUIAudioConferenceControlTableViewCell::*action)()) {
    auto button = std::make_shared<HVConferenceMemberControlBtn>(frame);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(11));
    button->setTitleColor(UIColor::white(0), UIControl::normal);
    // The pictures carry no icon at their left, so the title is centred on the whole button.
    button->setTitleEdgeInsets({8, 0, 8, 0});
    // The method is run on the cell at the time of the tap, so after reuse a button acts on the
    // member now shown, not on the one it was first used for.
    button->addTarget(this, [this, action](UIControl&) { (this->*action)(); }, UIControl::touchUpInside);
    return button;
}

void HVUIAudioConferenceControlTableViewCell::setConMember(const std::shared_ptr<HVModelAudioConferenceMember>& member,
                                                           Number qunId) {
    // A null member leaves the previous one in place, and the same object is taken as already
    // shown.
    if (!member || member == conMember_) return;
    conMember_ = member;
    std::string photo = member->photoResId().value_or("");
    // In a group conference the photo comes from the group's member with this phone number. If
    // there is none the photo is empty; the conference member's own photo is not used.
    if (qunId) {
        const auto inGroup = HVMessageGroupBuzManager().getMemberByMobile(member->phoneNumber(), qunId);
        photo = inGroup ? inGroup->photoResId().value_or("") : std::string();
    }
    headerPhoto_->setResourceID(photo);
    nameLabel_->setText(member->name().value_or(""));
    phoneLabel_->setText(member->phoneNumber().value_or(""));
    setMemberStatus(member->status().value_or(0));
    muteBtn_->setSelected(member->muteStatus().value_or(0) != 0);
    handsBtn_->setSelected(member->hangs().value_or(0) != 0);
    // Comes last because it measures the name text set above.
    placeMarks();
}

// Puts the marks right after the name, and if they run past kMarkEnd, sets them from the right
// edge and gives the name what is left.
void HVUIAudioConferenceControlTableViewCell::placeMarks() {
    const auto& member = *conMember_;
    const bool moderator = member.moderator().value_or(0) == 1;
    // A moderator gets no mute or raised-hand mark, so the row has either the moderator mark alone
    // or up to two others.
    const bool muted = !moderator && member.muteStatus().value_or(0) != 0;
    const bool hands = !moderator && member.hangs().value_or(0) != 0;
    moderatorMark_->setHidden(!moderator);
    muteMark_->setHidden(!muted);
    hangsMark_->setHidden(!hands);
    if (hands)
        hangsMark_->startAnimating();
    else
        hangsMark_->stopAnimating();

    std::vector<std::pair<std::shared_ptr<UIView>, double>> marks;  // each with its gap before it
    if (moderator) marks.emplace_back(moderatorMark_, kMarkGap);
    if (muted) marks.emplace_back(muteMark_, kMarkGap);
    if (hands) marks.emplace_back(hangsMark_, muted ? 2.0 : kMarkGap);

    Rect name = nameLabel_->frame();
    // Measured afresh from the text, since an earlier member may have left the label shortened.
    name.size.width = std::min(textWidth(*nameLabel_), kMarkEnd - kNameX);
    double x = kNameX + name.size.width;
    // A name 80 points wide ends at 67 + 80 = 147; the mute mark then takes 152 to 188 and, after
    // a gap of 2, the hand 190 to 208.
    for (const auto& [mark, gap] : marks) {
        Rect frame = mark->frame();
        frame.origin.x = x + gap;
        mark->setFrame(frame);
        x = frame.maxX();
    }
    if (!marks.empty() && x > kMarkEnd) {  // move the marks left and shorten the name
        double end = kMarkEnd;
        // Runs from the last mark to the first, with 5 points before each. With mute and hand both
        // shown they use 36 + 18 + 2 * 5 = 64 points, and the name gets the rest between kNameX
        // and kMarkEnd.
        for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
            Rect frame = it->first->frame();
            frame.origin.x = end - frame.size.width;
            it->first->setFrame(frame);
            end = frame.origin.x - kMarkGap;
        }
        // Keeps the width from going negative when the marks leave no room for the name.
        name.size.width = std::max(0.0, end - kNameX);
    }
    nameLabel_->setFrame(name);
}

void HVUIAudioConferenceControlTableViewCell::setMemberStatus(int64_t status) {
    switch (status) {
    // A missing status arrives as 0 and reads as offline.
    case 0:
    case kOffline:
        statusLabel_->setText("离线");
        break;
    case kBeingCalled:
        statusLabel_->setText("正在呼叫…");
        break;
    case kInConference:
        statusLabel_->setText("");
        break;
    case kCallFailed:
        statusLabel_->setText("呼叫失败");
        break;
    case kHangingUp:
        statusLabel_->setText("挂断中…");
        break;
    default:
        // An unknown status leaves both the text and the call button as they were.
        return;
    }
    // Selected means there is a call to end, so callStatusChange sends a hang-up instead of an
    // invitation.
    callBtn_->setSelected(status == kBeingCalled || status == kHangingUp);
}

// Sets the visibility of both control views and the status label on each path, so a reused cell
// recovers from disableControlPanel. It reads conMember_, which must be set first.
void HVUIAudioConferenceControlTableViewCell::setMemberControlPanel(bool isModerator, bool isSelf) {
    const bool inConference = conMember_ && conMember_->status().value_or(0) == kInConference;
    moderatorControlView_->setHidden(!isModerator);
    if (!isModerator) {
        statusLabel_->setHidden(false);
        const bool silenced = conMember_ && conMember_->muteStatus().value_or(0) != 0;
        // Asking to speak is offered only in the user's own row, while they are in the conference
        // and muted.
        userControlView_->setHidden(!(isSelf && inConference && silenced));
        return;
    }
    userControlView_->setHidden(true);
    // Inside the conference the kick and mute buttons cover the label's place, so it gives way to
    // them.
    statusLabel_->setHidden(inConference);
    callBtn_->setHidden(inConference);
    kickBtn_->setHidden(!inConference);
    muteBtn_->setHidden(!inConference || isSelf);
    Rect kick = kickBtn_->frame();
    // In the moderator's own row the mute button is hidden and this one covers 0 to 120 instead of
    // 0 to 60.
    kick.size.width = isSelf ? kWide : kNarrow;
    kickBtn_->setFrame(kick);
    if (isSelf) {
        kickBtn_->setTitle("溜出去一会儿", UIControl::normal);
        // The picture must fill the double width, so it is stretched beyond its left 20 points.
        kickBtn_->setBackgroundImage(UIImage::imageNamed("btn_host_hangup_phone")->stretchableImageWithLeftCapWidth(20, 0),
                                     UIControl::normal);
    } else {
        // Title and picture are set again here because a reused cell may still carry the wide look
        // of the moderator's own row.
        kickBtn_->setTitle("踢出", UIControl::normal);
        kickBtn_->setBackgroundImage(UIImage::imageNamed("btn_host_out_meeting"), UIControl::normal);
    }
}

// Used for an ended conference: the status text goes too, leaving photo, name, phone and marks.
void HVUIAudioConferenceControlTableViewCell::disableControlPanel() {
    moderatorControlView_->setHidden(true);
    userControlView_->setHidden(true);
    statusLabel_->setHidden(true);
}

// Sends one control code for the shown member, with a missing id passed as 0. The button is not
// switched here.
void HVUIAudioConferenceControlTableViewCell::sendMemberControl(const char* code) {
    if (!conMember_) return;
    request_->controlAudioConferenceMemberWithConId(conMember_->conId().value_or(0), conMember_->memberId().value_or(0),
                                                    code);
}

// The selected look stands for a hand already raised, so a tap then takes it down.
void HVUIAudioConferenceControlTableViewCell::handsUp() { sendMemberControl(handsBtn_->isSelected() ? "handsDown" : "handsUp"); }

void HVUIAudioConferenceControlTableViewCell::kickMember() { sendMemberControl("kick"); }

void HVUIAudioConferenceControlTableViewCell::muteMember() { sendMemberControl(muteBtn_->isSelected() ? "unmute" : "mute"); }

// A selected button hangs up; otherwise the member is invited again, in a list of one.
void HVUIAudioConferenceControlTableViewCell::callStatusChange() {
    if (!conMember_) return;
    if (callBtn_->isSelected()) {
        sendMemberControl("hangup");
        return;
    }
    request_->inviteAudioConferenceMemberWithConId(conMember_->conId().value_or(0), {conMember_});
}

void HVUIAudioConferenceControlTableViewCell::answered(HVAudioConferenceRequest& request) {
    const auto operation = request.operation().value_or("");
    // Answers to an invitation, mute or raised hand change nothing here; only kick and hang-up go
    // on.
    if (request.requestType() != HVAudioConferenceRequest::kMemberControl || (operation != "kick" && operation != "hangup"))
        return;
    // The status is written into the member object as well as the label, so a later
    // setMemberControlPanel sees the member as hanging up and no longer in the conference.
    if (conMember_) conMember_->setStatus(kHangingUp);
    setMemberStatus(kHangingUp);
}

}  // namespace quenta
