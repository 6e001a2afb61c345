#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/ContacterChooseDelegate.h"

namespace quenta {

class HVAudioConferenceRequest;
class HVModelAudioConference;
class HVModelAudioConferenceMember;
class HVUIAudioConferenceControlTableView;
class Notification;
class UIButton;
class UIImageView;
struct HVRequestDelegate;

// The control panel of one telephone conference: the member table and, in a bar at the bottom,
// what the user may do with the whole conference: a moderator calls the members off line again,
// adds members or ends it; a member on line leaves, one off line joins by dialling; anyone may
// create an ended or waiting conference anew with the same members. The panel asks the service for
// the conference each time it appears and redraws from the store on the conference notifications.
// It leaves by itself after ending, leaving and creating anew. Main thread only.
class HVUIAudioConferenceControlViewController : public UIViewController, public ContacterChooseDelegate {
public:
    static constexpr double kBarHeight = 45;

    HVUIAudioConferenceControlViewController();
    ~HVUIAudioConferenceControlViewController() override;

    const std::shared_ptr<HVModelAudioConference>& conference() const { return conference_; }
    void setConference(std::shared_ptr<HVModelAudioConference> conference) { conference_ = std::move(conference); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The bar's buttons for the conference's status and the user's own member.
    void refreshControlPanel();

    void addNewMemberIntoConference();
    void callOfflineMembers();
    void endConference();
    void exitConference();
    void joinConference();
    void createConference();
    void contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                             UIViewController& chooser, RequestType request) override;

    void refreshConference(const Notification& notification);
    void refreshConferenceList(const Notification& notification);
    void dealWithConferenceEvent(const Notification& notification);
    void dealWithConferenceMemberEvent(const Notification& notification);

    const std::shared_ptr<HVUIAudioConferenceControlTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIImageView>& controlPanel() const { return controlPanel_; }
    const std::shared_ptr<UIButton>& addMemberBtn() const { return addMemberBtn_; }
    const std::shared_ptr<HVAudioConferenceRequest>& request() const { return request_; }

private:
    std::shared_ptr<UIButton> barButton(const char* title, void (HVUIAudioConferenceControlViewController::*action)());
    void rereadConference(const Notification& notification);
    void onRequestResponse(HVAudioConferenceRequest& request);
    // The conference made anew from this one: the same members, the user its only moderator.
    std::shared_ptr<HVModelAudioConference> conferenceAnew() const;

    std::shared_ptr<HVModelAudioConference> conference_;
    std::shared_ptr<HVUIAudioConferenceControlTableView> tableView_;
    std::shared_ptr<UIImageView> controlPanel_;
    std::shared_ptr<UIButton> callOffMembersBtn_;
    std::shared_ptr<UIButton> endConferenceBtn_;
    std::shared_ptr<UIButton> exitConferenceBtn_;
    std::shared_ptr<UIButton> joinConferenceBtn_;
    std::shared_ptr<UIButton> createConferenceBtn_;
    std::shared_ptr<UIButton> addMemberBtn_;
    std::shared_ptr<HVAudioConferenceRequest> request_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
};

}  // namespace quenta
