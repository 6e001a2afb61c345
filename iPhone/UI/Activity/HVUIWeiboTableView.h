#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Activity/HVUIWeiboView.h"

namespace quenta {

class HVModelMessage;
class HVModelMessageGroup;
class HVUINoDataTipView;
class PullPagedList;
class UIViewController;

// The posts of the open microblog group, newest first: the newest 30 on a pull-down or the home's
// refresh button (they replace the list), the 30 before the last one on a pull-up (appended), and
// the newest again when a post or an activity has been created. A tapped post opens its comments,
// an activity its detail, a survey its answering page. Answers about another group's dialog are
// ignored. Main thread only; observes its answers from construction to destruction.
class HVUIWeiboTableView : public UITableView {
public:
    static constexpr int32_t kPageSize = 30;
    static constexpr const char* kEmptyTip = "下拉刷新数据\n暂无数据";

    HVUIWeiboTableView(Rect frame, Style style);
    ~HVUIWeiboTableView() override;

    const std::vector<std::shared_ptr<HVModelMessage>>& weiboArray() const { return weiboArray_; }
    // Replaces the posts and redraws.
    void setWeiboArray(std::vector<std::shared_ptr<HVModelMessage>> posts);
    const std::shared_ptr<HVModelMessageGroup>& msgGroup() const { return msgGroup_; }
    void setMsgGroup(std::shared_ptr<HVModelMessageGroup> group) { msgGroup_ = std::move(group); }
    void setOwnerController(std::weak_ptr<UIViewController> owner) { owner_ = std::move(owner); }

    void refreshWeibo();
    void getNewWeibo();
    void getMoreWeibo();
    // Never smaller than the list, so it always bounces.
    void setContentSize(Size size) override;

    void weiboQueryNewResp(const Notification& notification);
    void weiboQueryPreResp(const Notification& notification);
    void createWeiboResponds(const Notification& notification);

    const std::shared_ptr<PullPagedList>& paging() const { return paging_; }
    const std::shared_ptr<HVUINoDataTipView>& tipsView() const { return tipsView_; }

private:
    void build();
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    void didSelectRow(NSIndexPath indexPath);
    // Whether the answer is about this list's group.
    bool isOwnAnswer(const Notification& notification) const;

    std::vector<std::shared_ptr<HVModelMessage>> weiboArray_;
    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    std::weak_ptr<UIViewController> owner_;
    std::shared_ptr<HVUINoDataTipView> tipsView_;
    std::shared_ptr<PullPagedList> paging_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> delegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<HVUIWeiboViewDelegate> postDelegate_ = std::make_shared<HVUIWeiboViewDelegate>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quenta
