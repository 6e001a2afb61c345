#pragma once

#include <memory>
#include <set>
#include <vector>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Contacts/GroupMemberChooseChangedDelegate.h"
#include "iPhone/UI/Contacts/HVModelGroupSelect.h"
#include "iPhone/UI/Shared/ChooseContacterView.h"

namespace quenta {

// "群组", the chooser's group source: one row per group the user may take people from (a group
// that hides its members' numbers only for its managers). A row's check button chooses every
// current member of the group, or unchooses them all once all are chosen; a tap on the row opens
// the group's member chooser. Every chosen member is one record of its group: the same person
// chosen in two groups counts twice. The groups are read once, when the source is made; a group's
// members at its first use. Main thread only.
class HVUIGroupChooseView : public UITableView, public ChooseContacterView, public GroupMemberChooseChangedDelegate {
public:
    static constexpr const char* kTitle = "群组";
    static constexpr double kRowHeight = 44;

    // The owner is the chooser: told to recount after every change; its navigation controller
    // shows the member chooser.
    static std::shared_ptr<HVUIGroupChooseView> initWithFrame(Rect frame, const std::shared_ptr<UIViewController>& owner);

    std::shared_ptr<UIView> contacterView() override { return shared_from_this(); }
    std::optional<std::string> nameOfSelectContacterView() const override { return kTitle; }
    std::vector<std::shared_ptr<HVModelUniversalContacter>> getSelectContacters() override;
    int32_t getSelectContacterCount() const override { return static_cast<int32_t>(selectedContactSet_.size()); }
    void onGroupMemberChooseChanged(const std::shared_ptr<HVModelUniversalContacter>& member, bool add) override;

    // The check button's action for the group at a row.
    void selectGroup(int row);
    // A row's tap: pushes the group's member chooser.
    void openGroup(int row);

    const std::vector<std::shared_ptr<HVModelGroupSelect>>& arrHVGroup() const { return arrHVGroup_; }
    // The check button of a row on screen; none when the row is not shown.
    std::shared_ptr<UIButton> checkButtonAtRow(int row) const;

private:
    explicit HVUIGroupChooseView(Rect frame);
    void initQunData();
    std::shared_ptr<UITableViewCell> cellForRow(int row);
    void tellOwner() const;

    std::weak_ptr<UIViewController> ownController_;
    std::vector<std::shared_ptr<HVModelGroupSelect>> arrHVGroup_;
    std::set<std::shared_ptr<HVModelUniversalContacter>> selectedContactSet_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
