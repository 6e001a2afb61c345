#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVHypertext;
class HVQueryResourceInfoRequest;
class HVUIFileControl;
class HVUIImageControl;
class HVWaitingView;
class UIButton;
class UILabel;
struct HVModelActivity;
struct HVModelActivityRecord;
struct HVPTModelResourceInfo;
struct HVQueryResourceInfoDelegate;
struct HVUIImageControlDelegate;

// The screen of one notice, sign-up activity or vote, opened with nothing but its id. It asks the
// service for the activity, then shows its creator and date, a band of figures (who may answer,
// who did), its text with the attached picture or document, and its options with their counts. The
// user ticks options and confirms (a sign-up activity or a vote of limit 1 takes one option), the
// creator ends a running activity, and the figures open the lists of members who answered. A
// notice with options is a receipt notice: opening it answers it with its first option, once per
// screen. Only announcements naming this screen's activity are taken. Main thread only.
class HVUIActivityDetailController : public UIViewController, public UIAlertViewDelegate {
public:
    HVUIActivityDetailController();
    ~HVUIActivityDetailController() override;

    int64_t activityID() const { return activityID_; }
    // Set before the view loads.
    void setActivityID(int64_t id) { activityID_ = id; }

    void viewDidLoad() override;

    // The service's answers for this screen's activity (others are not passed here).
    void activityQueryResp(const Dictionary& answer);
    void joinActivityResp(const Dictionary& answer);
    void endActivityResp(const Dictionary& answer);
    // Any button of the alert of a failed query or attachment closes the screen.
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

    // An option's check box was tapped (row of the option).
    void checkbtntouch(UIButton& box);
    // The confirm button: sends the ticked options, unless none or too many are ticked.
    void jionActivity();
    // The creator's end button; no question asked.
    void endActivity();
    // The figures band: the list of every member who answered.
    void pushToDetail();

    // What the screen shows.
    const std::shared_ptr<HVModelActivity>& activity() const { return activity_; }
    bool isReadOnly() const { return isReadOnly_; }
    bool noMyQun() const { return noMyQun_; }
    const std::set<int64_t>& selectedSet() const { return selectedSet_; }
    const std::shared_ptr<UITableView>& tableviewData() const { return tableviewData_; }
    const std::shared_ptr<UIButton>& btnOk() const { return btnOk_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    // Parts of the header, made again at every reload; null when the activity does not show them.
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UIButton>& endButton() const { return endButton_; }
    const std::shared_ptr<UILabel>& endedLabel() const { return endedLabel_; }
    const std::shared_ptr<UIButton>& statisticsBand() const { return statisticsBand_; }
    // The band's lines, top first.
    std::vector<std::string> statisticsLines() const;
    const std::shared_ptr<HVUIImageControl>& imgController() const { return imgController_; }
    const std::shared_ptr<HVUIFileControl>& fileControl() const { return fileControl_; }

    // The header's height: creator bar, band room and content with the attachment's allowance.
    double getTitleHeight() const;
    // An option row's height: its text, its picture, at least 45.
    double calOptionRowHeight(int row) const;

    // The navigation title by category and state.
    static std::string titleFor(const HVModelActivity& activity);
    // An option's count text: votes with their share of the members who answered, or sign-ups.
    static std::string countText(const HVModelActivity& activity, size_t option);
    // A notice with at least one option: opening it is the receipt.
    static bool isReceiptNotice(const HVModelActivity& activity);

private:
    // The width an option's text wraps to, in its row and in the row's height.
    static constexpr double kOptionTextWidth = 160;

    void registerObservers();
    void refreshActivityData();
    void refreshViewData();
    void queryAttachment(const std::string& resourceId);
    void resourceInfoArrived(const std::shared_ptr<HVPTModelResourceInfo>& info);
    void resourceInfoFailed(const std::string& text);
    // Alert of a failure that closes the screen.
    void closingAlert(const std::string& text);

    int numberOfSections() const;
    int numberOfRows(int section) const;
    double heightForRow(NSIndexPath indexPath) const;
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    void didSelectRow(NSIndexPath indexPath);

    // The header (`createContentView`) and its three parts.
    std::shared_ptr<UIView> createContentView();
    std::shared_ptr<UIView> creatorBar();
    std::shared_ptr<UIButton> makeStatisticsBand();
    std::shared_ptr<UIView> contentArea(double top, double bottom);
    double attachmentAllowance() const;
    bool isCreator() const;
    int64_t memberCount() const;
    // Pushes the records of the given members.
    void pushRecords(std::map<std::string, std::shared_ptr<HVModelActivityRecord>> records, bool withActivity);

    void imageClick(HVUIImageControl& control);
    void imageSizeChange(HVUIImageControl& control, Size size);

    int64_t activityID_ = 0;
    std::shared_ptr<HVModelActivity> activity_;
    std::shared_ptr<HVHypertext> hyperContent_;
    std::shared_ptr<HVPTModelResourceInfo> resourceInfo_;
    std::shared_ptr<HVQueryResourceInfoRequest> request_;
    std::shared_ptr<HVQueryResourceInfoDelegate> requestDelegate_;
    std::shared_ptr<HVUIImageControl> imgController_;
    std::shared_ptr<HVUIFileControl> fileControl_;
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_;
    bool noMyQun_ = false;
    bool isReadOnly_ = true;
    // The receipt goes out once per screen, even should the stored activity lack the user's record.
    bool receiptSent_ = false;
    std::set<int64_t> selectedSet_;
    std::vector<double> arrRowHeight_;

    std::shared_ptr<UITableView> tableviewData_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<UIButton> btnOk_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UIButton> endButton_;
    std::shared_ptr<UILabel> endedLabel_;
    std::shared_ptr<UIButton> statisticsBand_;
    std::vector<std::shared_ptr<UILabel>> statisticsLabels_;
};

}  // namespace quenta
