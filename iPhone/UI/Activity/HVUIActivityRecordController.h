#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVModelMessageGroup;
class HVWaitingView;
class UIButton;
struct HVModelActivityRecord;

// The members of a group in connection with one activity: those who answered it (all, or those who
// chose one option) or those who have not answered yet. From the first the user opens the second;
// from the second the service reminds them (with a hint that SMS reminders are paid by the user,
// in groups that send them, until the user asks not to see it again). Either list starts a new
// group with the members shown, unless the group hides its members' numbers from the user. Main
// thread only.
class HVUIActivityRecordController : public UIViewController, public UIAlertViewDelegate {
public:
    using Records = std::map<std::string, std::shared_ptr<HVModelActivityRecord>>;
    static constexpr int kAnswered = 0;
    static constexpr int kNotAnswered = 1;
    // The hint's bit; a set bit in kHideHintsKey means "以后不再提示" was ticked.
    static constexpr int64_t kSmsCostHint = 64;
    static constexpr const char* kHideHintsKey = "hide_notice_switch_alert";

    HVUIActivityRecordController();
    ~HVUIActivityRecordController() override;

    void setType(int type) { type_ = type; }
    int type() const { return type_; }
    void setDictRecord(Records records) { dictRecord_ = std::move(records); }
    const Records& dictRecord() const { return dictRecord_; }
    void setGroupID(int64_t id) { groupID_ = id; }
    int64_t groupID() const { return groupID_; }
    void setActivityID(std::optional<int64_t> id) { activityID_ = id; }
    const std::optional<int64_t>& activityID() const { return activityID_; }
    void setCategory(int64_t category) { category_ = category; }

    void viewDidLoad() override;

    // The list of members who have not answered.
    void checkNotJoinMember();
    // Asks the service to remind them, after the hint where it applies.
    void remind();
    // A new group with the members shown, the user left out.
    void createGroup();
    void remindActivityResp(const Dictionary& answer);
    // The hint's only button sends the reminder.
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;
    // The hint's "以后不再提示" box.
    void btnNoShowClick(UIButton& box);

    const std::shared_ptr<UITableView>& recordTableView() const { return recordTableView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    // Footer buttons; null when not shown.
    const std::shared_ptr<UIButton>& listButton() const { return listButton_; }
    const std::shared_ptr<UIButton>& groupButton() const { return groupButton_; }
    // Numbers are shown and groups made only when the group shows them or the user manages it.
    bool numbersShown() const;

private:
    void sendReminder();
    void showAlert(const std::string& text, int64_t tag);
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    std::string titleFor(const char* answered, const char* waiting, const char* receipts) const;

    int type_ = kAnswered;
    Records dictRecord_;
    int64_t groupID_ = 0;
    std::optional<int64_t> activityID_;
    int64_t category_ = 0;
    std::vector<std::shared_ptr<HVModelActivityRecord>> arrRecord_;
    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    bool isManager_ = false;
    std::shared_ptr<UITableView> recordTableView_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UIButton> listButton_;
    std::shared_ptr<UIButton> groupButton_;
};

}  // namespace quenta
