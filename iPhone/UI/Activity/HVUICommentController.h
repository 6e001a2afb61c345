#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Activity/HVUICommentData.h"
#include "iPhone/UI/Activity/HVUIWeiboView.h"

namespace quenta {

class HVModelMessage;
class HVUICommetTableView;
class PullPagedList;

// One post with its comments: the post as the table's header, the comments below in the order the
// service sends them, 24 at a time. A pull-down asks for the newest comments and replaces the list
// with them (an empty answer keeps it); a pull-up appends the next older page. "发表评论" opens the
// comment composer, and a created comment reloads the newest. Answers about another source are
// ignored. Main thread only; observes its answers from its view's building to its end.
class HVUICommentController : public UIViewController {
public:
    static constexpr int64_t kPageSize = 24;
    // The source category of a microblog post's comments.
    static constexpr int64_t kPostCategory = 6;

    static std::shared_ptr<HVUICommentController> initWithSource(std::shared_ptr<HVModelMessage> source, int64_t groupId);
    HVUICommentController(std::shared_ptr<HVModelMessage> source, int64_t groupId);
    ~HVUICommentController() override;

    const std::shared_ptr<HVModelMessage>& source() const { return source_; }
    int64_t sourceId() const { return sourceId_; }
    int64_t sourcesCategory() const { return sourcesCategory_; }
    const std::vector<std::shared_ptr<HVUICommentData>>& commentList() const { return commentList_; }
    const std::shared_ptr<HVUICommetTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<PullPagedList>& paging() const { return paging_; }

    void viewDidLoad() override;
    void startComment();
    void getMoreComments();
    // The newest comments, with the pull-down's loading state.
    void reloadNewest();

    void refreshHistoryComment(const Notification& notification);
    void refreshNewComment(const Notification& notification);
    void createCommentResponds(const Notification& notification);

private:
    bool isOwnAnswer(const Notification& notification) const;
    std::vector<std::shared_ptr<HVUICommentData>> rowsOf(const Notification& notification) const;
    void refreshComment();
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);

    std::shared_ptr<HVModelMessage> source_;
    int64_t groupId_ = 0;
    int64_t sourceId_ = 0;
    int64_t sourcesCategory_ = 0;
    std::vector<std::shared_ptr<HVUICommentData>> commentList_;
    std::shared_ptr<HVUICommetTableView> tableView_;
    std::shared_ptr<PullPagedList> paging_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<HVUIWeiboViewDelegate> postDelegate_ = std::make_shared<HVUIWeiboViewDelegate>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quenta
