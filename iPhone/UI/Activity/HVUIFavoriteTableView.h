#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Activity/HVUIFavoriteView.h"

namespace quenta {

class HVModelFavorite;
class HVUINoDataTipView;
class PullPagedList;
class UIActivityIndicatorView;
class UIButton;
class UIViewController;

// The user's favorites, newest first, 30 at a time: newer ones on a pull-down (put in front),
// older ones on a pull-up (appended). An answer is applied only while the id it echoes is still the
// list's first (newer) or last (older) id, so a stale or repeated answer is never applied twice.
// A removal takes the favorite off at once and puts it back, with the service's text, when the
// service refuses it. In selecting mode each row has a tick box; the ticked ids are kept in the
// order of ticking. Main thread only; observes its answers from construction to destruction.
class HVUIFavoriteTableView : public UITableView {
public:
    static constexpr int64_t kPageSize = 30;
    static constexpr const char* kEmptyTip = "下拉刷新数据\n暂无数据";

    HVUIFavoriteTableView(Rect frame, Style style);
    ~HVUIFavoriteTableView() override;

    const std::vector<std::shared_ptr<HVModelFavorite>>& favoriteArray() const { return favoriteArray_; }
    void setFavoriteArray(std::vector<std::shared_ptr<HVModelFavorite>> favorites) { favoriteArray_ = std::move(favorites); }
    void setOwnerController(std::weak_ptr<UIViewController> owner) { owner_ = std::move(owner); }
    bool canSelected() const { return canSelected_; }
    void setCanSelected(bool selecting) { canSelected_ = selecting; }
    const std::vector<int64_t>& selectedIDArray() const { return selectedIDArray_; }

    // The newest page (the first load).
    void loadFirstPage();
    void refreshFavorite();
    void removeFavorite(int64_t favoriteId);
    void btnCheckClick(UIButton& button);
    void setContentSize(Size size) override;

    void activityQueryNewResp(const Notification& notification);
    void activityQueryPreResp(const Notification& notification);
    void favoriteRemoveResp(const Notification& notification);

    const std::shared_ptr<PullPagedList>& paging() const { return paging_; }
    const std::shared_ptr<HVUINoDataTipView>& tipsView() const { return tipsView_; }
    const std::shared_ptr<UIActivityIndicatorView>& loadingActivity() const { return loadingActivity_; }

private:
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    int64_t firstId() const;
    int64_t lastId() const;
    bool isSelected(int64_t favoriteId) const;

    struct Removed {
        size_t index;
        std::shared_ptr<HVModelFavorite> favorite;
    };

    std::vector<std::shared_ptr<HVModelFavorite>> favoriteArray_;
    std::weak_ptr<UIViewController> owner_;
    bool canSelected_ = false;
    std::vector<int64_t> selectedIDArray_;
    std::map<int64_t, Removed> removing_;
    std::shared_ptr<HVUINoDataTipView> tipsView_;
    std::shared_ptr<UIActivityIndicatorView> loadingActivity_;
    std::shared_ptr<PullPagedList> paging_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> delegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<HVUIFavoriteViewDelegate> favoriteDelegate_ = std::make_shared<HVUIFavoriteViewDelegate>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quenta
