#pragma once

#include <memory>
#include <vector>

#include "Core/Model/HVModelOrganizationMember.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"

namespace quenta {

// The kept members ("常用"): the copies the member card kept, in the order they were kept, read
// anew each time the screen appears. Each row shows the kept name and picture and, as its detail,
// the member's current branch with the kept position; a tap opens the card of the kept copy.
// Main thread only.
class HVUIOrgMemberKeepedViewController : public UIViewController {
public:
    static constexpr const char* kTitle = "常用";
    static constexpr double kRowHeight = 68;

    HVUIOrgMemberKeepedViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::vector<std::shared_ptr<HVModelOrganizationMember>>& keepedMembers() const { return keepedMembers_; }
    // The detail line: the name of the member's current branch, with "-" and the position when
    // there is one; empty when the member has no branch in the directory now.
    static std::string detailText(const HVModelOrganizationMember& member);

    const std::shared_ptr<UITableView>& membersView() const { return membersView_; }
    const std::shared_ptr<HVUINoDataTipView>& noMemberView() const { return noMemberView_; }

private:
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    void didSelectRow(UITableView& table, NSIndexPath indexPath);

    std::vector<std::shared_ptr<HVModelOrganizationMember>> keepedMembers_;
    std::shared_ptr<UITableView> membersView_;
    std::shared_ptr<HVUINoDataTipView> noMemberView_;
    std::shared_ptr<UITableViewDataSource> rows_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> rowsDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
