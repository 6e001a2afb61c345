#pragma once

#include <memory>
#include <vector>

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewDataSource.h"

namespace quenta {

class HVConferenceStatusLabel;
class HVModelAudioConference;
class HVModelAudioConferenceMember;
class Notification;
class UIViewController;

// The members of one conference under its status line, as the store holds them. While the
// conference runs a 1-second timer on the main loop moves the minutes on; every fresh copy of the
// conference restarts it, so the minutes rest on the stored running time. A member event redraws
// that member's row only. Main thread only.
class HVUIAudioConferenceControlTableView : public UITableView {
public:
    using Member = std::shared_ptr<HVModelAudioConferenceMember>;
    static constexpr double kHeaderHeight = 40;

    static std::shared_ptr<HVUIAudioConferenceControlTableView> initWithFrame(Rect frame);
    explicit HVUIAudioConferenceControlTableView(Rect frame);
    ~HVUIAudioConferenceControlTableView() override;

    const std::shared_ptr<HVModelAudioConference>& conference() const { return conference_; }
    // Another conference object: shown, its members read.
    void setConference(const std::shared_ptr<HVModelAudioConference>& conference);
    const std::vector<Member>& memberList() const { return memberList_; }
    // Members with status 3.
    int onlineMemberCount() const;
    bool isModerator() const { return isModerator_; }
    void refreshMemberList();

    const std::shared_ptr<HVConferenceStatusLabel>& headerLabel() const { return headerLabel_; }
    TimerId elapseTimer() const { return elapseTimer_; }

    void refreshConference(const Notification& notification);
    void refreshConferenceList(const Notification& notification);
    void dealWithConferenceEvent(const Notification& notification);
    void dealWithConferenceMemberEvent(const Notification& notification);

private:
    void build();
    // Takes the stored conference again and restarts the minute timer.
    void reread(const std::shared_ptr<HVModelAudioConference>& conference);
    void restartTimer();
    std::shared_ptr<UITableViewCell> cellAt(NSIndexPath path);
    bool isShown(const Notification& notification) const;

    std::shared_ptr<HVConferenceStatusLabel> headerLabel_;
    std::vector<Member> memberList_;
    bool isModerator_ = false;
    TimerId elapseTimer_ = 0;
    std::shared_ptr<HVModelAudioConference> conference_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> look_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
