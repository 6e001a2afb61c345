#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UITableViewDataSource.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVAudioConferenceRequest;
class HVModelAudioConference;
class HVModelAudioConferenceRecord;
class Notification;
class UIBarButtonItem;
class UILabel;
class UITableView;
struct HVRequestDelegate;

// The call records of one conference: who took part with which number for how many minutes, and
// the conference's total minutes and charge. The conference and its records are asked for each
// time the screen appears; the labels change when records arrive. While the conference has not
// ended, a bar button opens its control panel. Main thread only.
class HVUIAudioConferenceRecordViewController : public UIViewController {
public:
    using Record = std::shared_ptr<HVModelAudioConferenceRecord>;

    HVUIAudioConferenceRecordViewController();
    ~HVUIAudioConferenceRecordViewController() override;

    const std::shared_ptr<HVModelAudioConference>& conference() const { return conference_; }
    void setConference(std::shared_ptr<HVModelAudioConference> conference) { conference_ = std::move(conference); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void refreshConference();
    int getTotalDuration() const;
    int getTotalAmount() const;
    void goToControlPanel();

    const std::vector<Record>& recordList() const { return recordList_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<UILabel>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<UILabel>& amountLabel() const { return amountLabel_; }
    const std::shared_ptr<UIBarButtonItem>& controlItem() const { return controlItem_; }

private:
    void queryRecords();
    // The conference stored under the shown id, when the notification names it.
    void reread();
    void refreshConferenceRecord(const Notification& notification);
    std::shared_ptr<UITableViewCell> recordCell(const Record& record);

    std::shared_ptr<HVModelAudioConference> conference_;
    std::vector<Record> recordList_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UIView> footerView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> timeLabel_;
    std::shared_ptr<UILabel> statusLabel_;
    std::shared_ptr<UILabel> amountLabel_;
    std::shared_ptr<UIBarButtonItem> controlItem_;
    std::shared_ptr<HVAudioConferenceRequest> conRequest_;
    std::shared_ptr<HVAudioConferenceRequest> request_;
    std::shared_ptr<HVRequestDelegate> conDelegate_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> look_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
