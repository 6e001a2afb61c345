#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class UIPickerView;
class UITableView;
struct UIPickerViewDataSource;
struct UIPickerViewDelegate;
struct UITableViewDataSource;
struct UITableViewDelegate;

// Who takes the chosen reward.
class HVUIStartSurveyRewardDelegate {
public:
    virtual ~HVUIStartSurveyRewardDelegate() = default;
    virtual void commitReward(int64_t groupCoins) = 0;
};

// The reward of a survey in group coins per answered question: 10 to 100 in steps of 10, 10 at
// first. The one row opens a wheel from the bottom; "确定" in the bar hands the amount to the
// composer and closes, "   返回" closes without a word. Main thread only.
class HVUIStartSurveyRewardController : public UIViewController {
public:
    static constexpr double kPanelHeight = 260;
    static constexpr int kSteps = 10;

    explicit HVUIStartSurveyRewardController(std::weak_ptr<HVUIStartSurveyRewardDelegate> delegate);

    void viewDidLoad() override;

    int64_t value() const { return value_; }
    const std::string& unit() const { return unit_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIView>& pickerView() const { return pickerView_; }
    const std::shared_ptr<UIPickerView>& picker() const { return picker_; }
    // The row's amount text, "每题%d%@".
    std::string amountText() const;

    // The row: the wheel rises.
    void openPicker();
    // The wheel's "确定": its amount is taken; "取消": the amount stays.
    void selectReward();
    void cancelSelect();
    // The bar's "确定": the composer gets the amount; then the screen closes.
    void submitReward();
    void backToDetailViewController();

private:
    void movePanel(bool up, std::function<void()> done = {});

    std::weak_ptr<HVUIStartSurveyRewardDelegate> delegate_;
    int64_t value_ = 10;
    std::string unit_ = "群币";
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIView> pickerView_;
    std::shared_ptr<UIPickerView> picker_;
    std::shared_ptr<UITableViewDataSource> dataSource_;
    std::shared_ptr<UITableViewDelegate> tableDelegate_;
    std::shared_ptr<UIPickerViewDataSource> pickerSource_;
    std::shared_ptr<UIPickerViewDelegate> pickerDelegate_;
};

}  // namespace quenta
