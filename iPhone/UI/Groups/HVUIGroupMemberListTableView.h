#pragma once

#include <memory>
#include <set>
#include <vector>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Platform/UIKit/UITableView.h"

namespace quenta {

class Notification;
class HVUIGroupMemberListDelegate;

// Stand-in until the member list is built: the members of the open group, one row each with the
// name (or login name), a check button per row while the owner chooses members, and deletion by
// swipe while member editing is on (the removal goes to the service; its answer comes as
// "HVNOTIFY_MSGGROUP_REMOVEMEMBER" to the owner).
class HVUIGroupMemberListTableView : public UITableView {
public:
    using Member = std::shared_ptr<HVModelMessageGroupMember>;
    static constexpr double kRowHeight = 50;

    HVUIGroupMemberListTableView(Rect frame, std::weak_ptr<HVUIGroupMemberListDelegate> owner);

    void setSearchModeOffset(double offset) { searchModeOffset_ = offset; }
    double searchModeOffset() const { return searchModeOffset_; }
    // The open group's members, in the group's order.
    const std::vector<Member>& arrOrgMember() const { return members_; }
    const std::vector<Member>& membersMuArray() const { return members_; }
    std::set<Member>& selectedMemberSet() { return selected_; }
    bool membersEditing() const { return editing_; }
    void setMembersEdit(bool editing);
    // Reads the members again and redraws.
    void refreshData();
    void refreshMember(const Notification& notification);

private:
    std::shared_ptr<UITableViewCell> cellFor(int row);
    void removeMember(int row);

    std::weak_ptr<HVUIGroupMemberListDelegate> owner_;
    double searchModeOffset_ = 0;
    bool editing_ = false;
    std::vector<Member> members_;
    std::set<Member> selected_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> look_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
