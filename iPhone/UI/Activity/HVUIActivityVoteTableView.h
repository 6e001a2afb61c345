#pragma once

#include <functional>

#include "iPhone/UI/Activity/HVUIActivityTableView.h"

namespace quenta {

class UIButton;
class UILabel;
class UIPickerView;
struct UIPickerViewDataSource;
struct UIPickerViewDelegate;

// The vote's table. The first add on an empty vote gives two options; a vote sent with fewer than
// two options goes with "赞" and "踩" instead, as its footer tells the user. The vote limit
// ("最多可选%d项") follows the options: removals lower it to their count, one option forces 1.
// Outside groups that copy every member by SMS the toolbar gets the "匿名" box: a ticked box
// sends the vote anonymous (overt 0), an unticked one open (overt 1), after a hint that members
// will see the voters, shown until the user asks not to see it again. The limit button raises a
// chooser of "%d项" (one row per option) from the bottom of the screen on top; "确定" takes the row.
class HVUIActivityVoteTableView : public HVUIActivityTableView {
public:
    static constexpr double kChooserHeight = 260;

    // 1 once "以后不再提示" is ticked under the anonymity hint.
    static constexpr const char* kHideAnonymityHintKey = "hide_anonymity_switch_alert";

    HVUIActivityVoteTableView(Rect frame, int64_t qunId);
    // A survey's choice question.
    HVUIActivityVoteTableView(Rect frame, std::shared_ptr<HVModelActivity> activity);
    ~HVUIActivityVoteTableView() override;

    int minNumOfOptions() const override { return 2; }
    std::optional<std::string> editTextPlaceholder() const override { return "请输入投票正文"; }
    std::shared_ptr<UIView> editFooterOfTableView() override;
    std::shared_ptr<UIView> customToolbarButtom() override;
    int addOptions() override;
    // As addOptions, but an empty vote gets "赞" and "踩".
    int addOptionsForce();
    void removeOptionAtRow(int row) override;
    void setVoteLimit(int64_t limit) override;
    void submitActivity() override;
    std::optional<std::string> activityValid() override;

    // The "匿名" box was tapped.
    void setAnonymity();
    // Shows the add hint or the limit button by the number of options.
    void footerViewChange();
    // The limit button: the screen on top leaves editing and the chooser rises over its bottom,
    // on the current limit.
    void changeVoteMode();
    // The chooser's "确定": the limit is the chosen row's; the chooser sinks and goes.
    void selectVotingMode();
    // The chooser (a bar and the wheel), made with the footer; on a screen only while raised.
    const std::shared_ptr<UIView>& pickerView() const { return pickerView_; }
    const std::shared_ptr<UIPickerView>& votingModePicker() const { return votingModePicker_; }

    const std::shared_ptr<UILabel>& votingLabel() const { return votingLabel_; }
    const std::shared_ptr<UIButton>& votingBtn() const { return votingBtn_; }
    const std::shared_ptr<UIButton>& footerViewTips() const { return footerViewTips_; }
    const std::shared_ptr<UIButton>& anonymityBtn() const { return anonymityBtn_; }
    // What the add button and the hint ask of the composer: to add options (and their rows).
    void setAddOptionsAction(std::function<void()> action) { addOptionsAction_ = std::move(action); }

protected:
    // The survey's choice question has no SMS tip.
    virtual bool showsSmsTip() const { return true; }

private:
    void refreshVotingMode();
    // Replaces a list of fewer than two options by "赞" and "踩".
    void ensureTwoOptions();
    void showAnonymityHint();
    void makeChooser(double width);

    std::shared_ptr<UILabel> votingLabel_;
    std::shared_ptr<UIButton> votingBtn_;
    std::shared_ptr<UIButton> footerViewTips_;
    std::shared_ptr<UIButton> anonymityBtn_;
    std::function<void()> addOptionsAction_;
    std::shared_ptr<UIView> pickerView_;
    std::shared_ptr<UIPickerView> votingModePicker_;
    std::shared_ptr<UIPickerViewDataSource> pickerSource_;
    std::shared_ptr<UIPickerViewDelegate> pickerDelegate_;
};

}  // namespace quenta
