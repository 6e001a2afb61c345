#pragma once

#include <memory>
#include <optional>

#include "Core/Model/RecordTypes.h"
#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

class HVAudioConferenceRequest;
class HVConferenceMemberControlBtn;
class HVModelAudioConferenceMember;
class HVUIImageControl;
class UIImageView;
class UILabel;
struct HVRequestDelegate;

// One member of a conference on the control panel: photo, name, number, the marks of a moderator,
// a silenced member and a raised hand, the member's state, and the controls the user may use on
// the member (a moderator calls, hangs up, kicks and silences; a silenced member asks to speak).
// A tap sends the control through the row's own request and changes nothing on the row: the look
// follows the stored member when the change comes back. Main thread only.
class HVUIAudioConferenceControlTableViewCell : public UITableViewCell {
public:
    static constexpr double kRowHeight = 60;
    static constexpr double kControlAreaX = 190;

    explicit HVUIAudioConferenceControlTableViewCell(const std::string& reuseIdentifier);
    ~HVUIAudioConferenceControlTableViewCell() override;

    // The photo comes from the group member of the same number when a group is given. The same
    // member object given again changes nothing.
    void setConMember(const std::shared_ptr<HVModelAudioConferenceMember>& member, Number qunId);
    // The state text and the call button's look; an unknown state leaves the row as it was.
    void setMemberStatus(int64_t status);
    void setMemberControlPanel(bool isModerator, bool isSelf);
    // An ended conference: no control and no state on the row.
    void disableControlPanel();

    void handsUp();
    void kickMember();
    void muteMember();
    void callStatusChange();

    const std::shared_ptr<HVModelAudioConferenceMember>& conMember() const { return conMember_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<UILabel>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<UILabel>& moderatorMark() const { return moderatorMark_; }
    const std::shared_ptr<UIView>& muteMark() const { return muteMark_; }
    const std::shared_ptr<UIImageView>& hangsMark() const { return hangsMark_; }
    const std::shared_ptr<UIView>& userControlView() const { return userControlView_; }
    const std::shared_ptr<UIView>& moderatorControlView() const { return moderatorControlView_; }
    const std::shared_ptr<HVConferenceMemberControlBtn>& handsBtn() const { return handsBtn_; }
    const std::shared_ptr<HVConferenceMemberControlBtn>& kickBtn() const { return kickBtn_; }
    const std::shared_ptr<HVConferenceMemberControlBtn>& muteBtn() const { return muteBtn_; }
    const std::shared_ptr<HVConferenceMemberControlBtn>& callBtn() const { return callBtn_; }
    const std::shared_ptr<HVAudioConferenceRequest>& request() const { return request_; }

private:
    std::shared_ptr<HVConferenceMemberControlBtn> controlButton(Rect frame, void (HVUIAudioConferenceControlTableViewCell::*action)());
    void sendMemberControl(const char* code);
    void placeMarks();
    void answered(HVAudioConferenceRequest& request);

    std::shared_ptr<HVModelAudioConferenceMember> conMember_;
    std::shared_ptr<HVUIImageControl> headerPhoto_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> phoneLabel_;
    std::shared_ptr<UILabel> moderatorMark_;
    std::shared_ptr<UIView> muteMark_;
    std::shared_ptr<UIImageView> hangsMark_;
    std::shared_ptr<UIView> userControlView_;
    std::shared_ptr<UIView> moderatorControlView_;
    std::shared_ptr<HVConferenceMemberControlBtn> handsBtn_;
    std::shared_ptr<HVConferenceMemberControlBtn> kickBtn_;
    std::shared_ptr<HVConferenceMemberControlBtn> muteBtn_;
    std::shared_ptr<HVConferenceMemberControlBtn> callBtn_;
    std::shared_ptr<UILabel> statusLabel_;
    std::shared_ptr<HVAudioConferenceRequest> request_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
};

}  // namespace quenta
