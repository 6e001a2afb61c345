#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

class HVModelMessage;
class HVModelMessageGroup;
class HVUINoDataTipView;
class PullPagedList;
class UIImageView;
class UILabel;
class UIViewController;

// The row of a group message that stands for a notice, activity, vote or survey: its kind icon,
// the sender's name, the text and the date.
class HVUIWeiboNoticeTableViewCell : public UITableViewCell {
public:
    explicit HVUIWeiboNoticeTableViewCell(std::string reuseIdentifier);
    // The icon of category 1 to 4; any other value leaves it as it is.
    void setIconWithType(int64_t category);

    const std::shared_ptr<UIImageView>& icon() const { return icon_; }
    const std::shared_ptr<UILabel>& author() const { return author_; }
    const std::shared_ptr<UILabel>& content() const { return content_; }
    const std::shared_ptr<UILabel>& date() const { return date_; }

private:
    std::shared_ptr<UIImageView> icon_;
    std::shared_ptr<UILabel> author_;
    std::shared_ptr<UILabel> content_;
    std::shared_ptr<UILabel> date_;
};

// The microblog group's notices, activities, votes and surveys: every message of the group's dialog
// whose category is not 0, read from the open-dialog cache, the newest on top; a pull-up pages older
// messages in (from the store, else the service). It redraws on the announcements of new and older
// messages of its own dialog, and only while its group is the open one. A tap opens the activity's
// detail, or a survey's answering page. Main thread only; observes from construction to destruction.
class HVUIWeiboNoticeTableView : public UITableView {
public:
    static constexpr double kRowHeight = 62;

    HVUIWeiboNoticeTableView(Rect frame, Style style);
    ~HVUIWeiboNoticeTableView() override;

    const std::vector<std::shared_ptr<HVModelMessage>>& noticeList() const { return noticeList_; }
    void setMsgGroup(std::shared_ptr<HVModelMessageGroup> group) { msgGroup_ = std::move(group); }
    void setOwnerController(std::weak_ptr<UIViewController> owner) { owner_ = std::move(owner); }

    void refreshNotice();
    void getMoreNotice();
    void refreshNotices(const Notification& notification);
    void historyNoticeResp(const Notification& notification);
    void setContentSize(Size size) override;

    const std::shared_ptr<PullPagedList>& paging() const { return paging_; }
    const std::shared_ptr<HVUINoDataTipView>& tipsView() const { return tipsView_; }

private:
    bool isOwnDialog(const Notification& notification) const;
    void appendMessageToArray(const std::shared_ptr<HVModelMessage>& message);
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    void didSelectRow(NSIndexPath indexPath);

    std::vector<std::shared_ptr<HVModelMessage>> noticeList_;
    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    std::weak_ptr<UIViewController> owner_;
    std::shared_ptr<HVUINoDataTipView> tipsView_;
    std::shared_ptr<PullPagedList> paging_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> delegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quenta
