#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterViewDelegate.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderDelegate.h"

namespace quenta {

class HVUIRefreshFooterView;
class PLRRefreshTableHeaderView;
class UITableView;

// The loading states of a list paged by two pull controls. A pull-down (newer entries) shows its
// loading state for kNewerLoadingTime whatever the answer; a pull-up (older entries) until both its
// answer has come and kOlderMinimumTime has passed, and no second pull-up starts meanwhile. The
// list is its table's scroll delegate (a screen that is the delegate itself forwards the events);
// the owner reports every answer of an older page, a refusal too. Main thread only; the pending ends are cancelled when the list goes.
class PullPagedList : public PLRRefreshTableHeaderDelegate,
                      public HVUIRefreshFooterViewDelegate,
                      public UIScrollViewDelegate,
                      public std::enable_shared_from_this<PullPagedList> {
public:
    static constexpr std::chrono::milliseconds kNewerLoadingTime{1500};
    static constexpr std::chrono::milliseconds kOlderMinimumTime{1000};

    struct Texts {
        std::string header;  // the header's normal text; empty: the list has no pull-down
        std::string footerNormal;
        std::string footerPulling;
        std::string footerLoading;
    };
    struct Loads {
        std::function<void()> newer;
        std::function<void()> older;
    };

    // Adds the controls to the table (the header just above its content, the footer just below
    // its visible area, both as large as the table) and becomes its scroll delegate.
    // The table keeps the list (or outlives it, with its owner).
    static std::shared_ptr<PullPagedList> attach(UITableView& table, const Texts& texts, Loads loads);
    PullPagedList(UITableView& table, Loads loads);
    ~PullPagedList() override;

    // Asks for newer entries with the header's loading state.
    void loadNewer();
    // Asks for the page older than the list's last entry, unless one is loading.
    void loadOlder();
    // An answer to the older page, whatever its state.
    void olderAnswered();
    bool newReloading() const { return newReloading_; }
    bool historyReloading() const { return historyReloading_; }
    bool historyDelayReloading() const { return historyDelayReloading_; }

    // Places the footer at the bottom of the rows and the table footer, at least a table's height down.
    void placeFooter();
    // The table's scroll events: to the header while pulled down past the top, else to the footer.
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

    const std::shared_ptr<PLRRefreshTableHeaderView>& header() const { return header_; }
    const std::shared_ptr<HVUIRefreshFooterView>& footer() const { return footer_; }

    void plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView& header) override;
    bool plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView& header) override;
    std::optional<Date> plrRefreshTableHeaderDataSourceLastUpdated(PLRRefreshTableHeaderView& header) override;
    void refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView& footer) override;
    bool refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView& footer) override;
    double tableViewFrameHeight() override;

private:
    void endOlder();

    UITableView& table_;
    Loads loads_;
    std::shared_ptr<PLRRefreshTableHeaderView> header_;
    std::shared_ptr<HVUIRefreshFooterView> footer_;
    bool newReloading_ = false;
    bool historyReloading_ = false;
    bool historyDelayReloading_ = false;
    TimerId newerTimer_ = 0;
    TimerId olderTimer_ = 0;
};

}  // namespace quenta
