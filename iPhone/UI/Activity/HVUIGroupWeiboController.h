#pragma once

#include <memory>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVModelMessageGroup;
class HVUIGroupFileListTableView;
class HVUIWeiboNoticeTableView;
class HVUIWeiboTableView;
class UIButton;
class UILabel;
class UISegmentedControl;

// The home of a microblog group (mode 11): the group's name as the title, the segments "对话" (the
// posts), "文件" (the group's files), "公告" (its notices and other activities) and "设置" (opens the
// settings and falls back to "对话"), a refresh button for the posts and a button to write a post.
// Opening it makes its group the open one. Main thread only.
class HVUIGroupWeiboController : public UIViewController {
public:
    enum Segment { kPosts = 0, kFiles = 1, kNotices = 2, kSettings = 3 };

    HVUIGroupWeiboController();
    ~HVUIGroupWeiboController() override;

    const std::shared_ptr<HVModelMessageGroup>& msgGroup() const { return msgGroup_; }
    void setMsgGroup(const std::shared_ptr<HVModelMessageGroup>& group) { msgGroup_ = group; }

    void viewDidLoad() override;
    void refreshWeibo();
    void pushToCreateWeiboController();
    void segmentedChange();
    void backToRootViewController();
    void refreshWeiboQun(const Notification& notification);

    const std::shared_ptr<UISegmentedControl>& groupSegment() const { return groupSegment_; }
    const std::shared_ptr<HVUIWeiboTableView>& dataTableView() const { return dataTableView_; }
    const std::shared_ptr<HVUIGroupFileListTableView>& fileListTableView() const { return fileListTableView_; }
    const std::shared_ptr<HVUIWeiboNoticeTableView>& noticeTableView() const { return noticeTableView_; }
    const std::shared_ptr<UIButton>& btnRefresh() const { return btnRefresh_; }
    const std::shared_ptr<UIButton>& btnCreate() const { return btnCreate_; }
    const std::shared_ptr<UILabel>& titleNameLabel() const { return titleNameLabel_; }

private:
    void buildBarButtons();
    void buildSegments();
    void show(Segment segment);

    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    std::shared_ptr<UISegmentedControl> groupSegment_;
    std::shared_ptr<UIView> toolbar_;
    std::shared_ptr<HVUIWeiboTableView> dataTableView_;
    std::shared_ptr<HVUIGroupFileListTableView> fileListTableView_;
    std::shared_ptr<HVUIWeiboNoticeTableView> noticeTableView_;
    std::shared_ptr<UIButton> btnRefresh_;
    std::shared_ptr<UIButton> btnCreate_;
    std::shared_ptr<UILabel> titleNameLabel_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quenta
