#pragma once

#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/HVMoreTable.h"

namespace quenta {

class UILabel;

class UISwitch;

// "提醒设置": switches for the new-message sound and vibration, and whether the platform delivers
// the service's notifications (changed only in the platform's own settings). Every value is read
// from the user defaults when its cell is built and written back at each switch change.
class HVMessageSettings : public UIViewController {
public:
    static constexpr int kSoundSwitchTag = 100;
    static constexpr int kShakeSwitchTag = 200;
    static constexpr int kNotificationLabelTag = 300;

    HVMessageSettings();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidUnload() override;

    // Both switches' action: stores the switch's state under its key.
    void EnableSwitchPressed(UISwitch& sender);

    const std::shared_ptr<UITableView>& detailTableView() const { return detailTableView_; }

private:
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    std::shared_ptr<UIView> footerView(int section);
    // The help text under the second section, as high as its lines need.
    static std::shared_ptr<UILabel> footerNote();

    std::shared_ptr<UITableView> detailTableView_;
    HVMoreSections tableData_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
