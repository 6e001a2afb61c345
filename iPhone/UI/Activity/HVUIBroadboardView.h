#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Platform/UIKit/UITableView.h"

namespace quenta {

class UIViewController;

// Stand-in until the board is built: the group's notices, activities, votes and surveys, with
// those not joined yet marked. Records what the screen gave it and how often it was asked to
// refresh.
class HVUIBroadboardView : public UITableView {
public:
    HVUIBroadboardView(Rect frame, Style style);

    void setActivityArray(std::vector<int64_t> activities) { activities_ = std::move(activities); }
    void setGroupID(int64_t groupId) { groupId_ = groupId; }
    int64_t groupID() const { return groupId_; }
    void setOwnerController(std::weak_ptr<UIViewController> owner) { owner_ = std::move(owner); }
    // Shows the list when it has rows, otherwise asks the service for the newest activities.
    void refreshContent() { ++refreshes_; }
    int refreshes() const { return refreshes_; }
    bool needRefreshWhenAppear() const { return needRefreshWhenAppear_; }
    void setNeedRefreshWhenAppear(bool need) { needRefreshWhenAppear_ = need; }
    const std::optional<std::set<int64_t>>& noJoinActivityIdSet() const { return noJoin_; }
    void setNoJoinActivityIdSet(std::optional<std::set<int64_t>> ids) { noJoin_ = std::move(ids); }

private:
    std::vector<int64_t> activities_;
    int64_t groupId_ = 0;
    std::weak_ptr<UIViewController> owner_;
    int refreshes_ = 0;
    bool needRefreshWhenAppear_ = false;
    std::optional<std::set<int64_t>> noJoin_;
};

}  // namespace quenta
