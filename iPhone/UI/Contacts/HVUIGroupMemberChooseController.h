#pragma once

#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Contacts/GroupMemberChooseChangedDelegate.h"
#include "iPhone/UI/Contacts/HVModelGroupSelect.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

// The members of one group in the chooser: a tap on a row or its head picture chooses or unchooses
// that member and tells the group source at once; "完成" and the back button just pop.
class HVUIGroupMemberChooseController : public UIViewController {
public:
    static constexpr double kRowHeight = 62;
    static constexpr const char* kDoneTitle = "完成";

    HVUIGroupMemberChooseController();

    void setGroupChoose(std::shared_ptr<HVModelGroupSelect> group) { groupChoose_ = std::move(group); }
    void setDelegate(std::weak_ptr<GroupMemberChooseChangedDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    // Chooses or unchooses the member at a row.
    void changeMemberSelect(int row);
    void popBack();

    const std::shared_ptr<UITableView>& memberTableView() const { return memberTableView_; }

private:
    std::shared_ptr<UITableViewCell> cellForRow(int row);
    const std::vector<std::shared_ptr<HVModelUniversalContacter>>& members() const;

    std::shared_ptr<HVModelGroupSelect> groupChoose_;
    std::weak_ptr<GroupMemberChooseChangedDelegate> delegate_;
    std::shared_ptr<UITableView> memberTableView_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<HVUIImageControlDelegate> imageDelegate_ = std::make_shared<HVUIImageControlDelegate>();
};

}  // namespace quenta
