#pragma once

#include <memory>
#include <vector>

#include "Core/Model/RecordTypes.h"
#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UITableViewDataSource.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterViewDelegate.h"
#include "iPhone/UI/Documents/DocumentRowCell.h"

namespace quenta {

class HVAudioConferenceRequest;
class HVModelAudioConference;
class HVUINoDataTipView;
class HVUIRefreshFooterView;
class Notification;
class UIViewController;
struct HVRequestDelegate;

// The rows of a conference list. Type 0: the conferences of a group in progress (a tap opens the
// control panel); type 1: all conferences of a group; type 2: the user's own, newest first, 24 at a
// time with older pages pulled up from the service (a tap opens the records). Conference updates
// of the listed group replace their row or add one at the end; every page the service answers is
// merged where its first conference stands. Main thread only.
class HVUIAudioConferenceListTableView : public HVUIMyDocumentTableView,
                                         public UIScrollViewDelegate,
                                         public HVUIRefreshFooterViewDelegate {
public:
    using Conference = std::shared_ptr<HVModelAudioConference>;
    enum Type { kInProgressOfGroup = 0, kAllOfGroup = 1, kOwn = 2 };
    static constexpr int32_t kPageSize = 24;
    static constexpr double kRowHeight = 60;
    static constexpr double kLeastLoadingSeconds = 2.0;

    static std::shared_ptr<HVUIAudioConferenceListTableView> initWithFrame(Rect frame, int type, Number qunId,
                                                                           std::weak_ptr<UIViewController> ownController);
    HVUIAudioConferenceListTableView(Rect frame, int type, Number qunId);
    ~HVUIAudioConferenceListTableView() override;

    std::vector<Conference> getCurrentAudioConferenceList() const;
    const std::vector<Conference>& conferenceList() const { return conferenceList_; }
    const Number& qunId() const { return qunId_; }
    int type() const { return type_; }
    const std::shared_ptr<HVUIRefreshFooterView>& refreshFooterView() const { return refreshFooterView_; }
    const std::shared_ptr<HVUINoDataTipView>& tipView() const { return tipView_; }

    void refreshConference(const Notification& notification);
    void dealWithConferenceEvent(const Notification& notification);
    void addConferencePreList(const Notification& notification);

    void refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView& footer) override;
    bool refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView& footer) override;
    double tableViewFrameHeight() override { return bounds().size.height; }
    void doneLoadingTableViewData();
    void changeButtonPosition();
    void setContentSize(Size size) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

private:
    void build(std::weak_ptr<UIViewController> ownController);
    void select(NSIndexPath path);
    void merge(const Conference& conference);
    void answered();
    void finishLoadingWhenDone();

    std::weak_ptr<UIViewController> ownController_;
    int type_;
    Number qunId_;
    std::vector<Conference> conferenceList_;
    std::shared_ptr<HVAudioConferenceRequest> request_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
    std::shared_ptr<HVUIRefreshFooterView> refreshFooterView_;
    std::shared_ptr<HVUINoDataTipView> tipView_;
    bool historyReloading_ = false;
    bool historyDelayReloading_ = false;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> look_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
