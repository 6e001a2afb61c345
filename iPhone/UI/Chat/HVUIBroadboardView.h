#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UITableView.h"

namespace quenta {

class HVUINoDataTipView;
class HVWaitingView;
class UIViewController;
struct HVModelActivity;

// The board of one group's notices, sign-up activities, votes and surveys inside the group
// conversation: the stored ones, newest first, fetched from the service the first time there are
// none; those the user has not answered are marked pale yellow. A tapped survey opens its answering
// page (and asks the host to refresh the marks when it comes back), any other kind its detail.
// Main thread only.
class HVUIBroadboardView : public UITableView {
public:
    static constexpr double kRowHeight = 62;

    HVUIBroadboardView(Rect frame, Style style);
    ~HVUIBroadboardView() override;

    const std::vector<std::shared_ptr<HVModelActivity>>& activityArray() const { return activityArray_; }
    void setGroupID(int64_t groupId) { groupId_ = groupId; }
    int64_t groupID() const { return groupId_; }
    void setOwnerController(std::weak_ptr<UIViewController> owner) { owner_ = std::move(owner); }
    // Shows the rows when there are any, otherwise asks the service for the group's activities.
    void refreshContent();
    // Any answer of the newer-activities query: the stored rows of this group are read again.
    void activityQueryNewResp();
    bool needRefreshWhenAppear() const { return needRefreshWhenAppear_; }
    void setNeedRefreshWhenAppear(bool need) { needRefreshWhenAppear_ = need; }
    const std::optional<std::set<int64_t>>& noJoinActivityIdSet() const { return noJoin_; }
    void setNoJoinActivityIdSet(std::optional<std::set<int64_t>> ids) { noJoin_ = std::move(ids); }
    // Never smaller than the board, so the list always bounces.
    void setContentSize(Size size) override;

    const std::shared_ptr<HVUINoDataTipView>& tipsView() const { return tipsView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    // The row's kind word and main text, and whether it is marked.
    struct RowLook {
        std::string kind;
        std::string text;
        bool marked = false;
    };
    RowLook lookOfRow(int row) const;

private:
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    void didSelectRow(NSIndexPath indexPath);

    std::vector<std::shared_ptr<HVModelActivity>> activityArray_;
    int64_t groupId_ = 0;
    std::weak_ptr<UIViewController> owner_;
    bool needRefreshWhenAppear_ = false;
    std::optional<std::set<int64_t>> noJoin_;
    std::shared_ptr<HVUINoDataTipView> tipsView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> delegate_ = std::make_shared<UITableViewDelegate>();
    // Keeps the notification handler from reaching a board that is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quenta
