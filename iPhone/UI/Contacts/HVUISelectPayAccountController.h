#pragma once

#include <memory>
#include <optional>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/HVUISelectableAccount.h"

namespace quenta {

// Told when the chosen pay account is shown: after "确定" (its write queued), and again when the
// store refuses it.
class HVSelectPayAccountDelegate {
public:
    virtual ~HVSelectPayAccountDelegate() = default;
    virtual void refreshPayAccount() = 0;
};

// "选择账户": the owner's pay-account list with a checkmark on the chosen one. A tap moves the
// checkmark only; "确定" marks the checked account (the first when none is) as the default,
// stores the whole list (HVUISelectableAccount::store), tells the owner and goes back; a refused
// write puts the marks back, says kStoreFailedText and tells the owner again. The back button
// changes and stores nothing.
class HVUISelectPayAccountController : public UIViewController {
public:
    using Accounts = std::shared_ptr<HVUISelectableAccount::List>;
    static constexpr const char* kTitle = "选择账户";
    static constexpr const char* kStoreFailedText = "保存失败，请稍后再试";

    HVUISelectPayAccountController();

    // The owner's list itself: confirm changes its marks in place.
    void setPayAccountArray(Accounts accounts);
    const Accounts& payAccountArray() const { return payAccountArray_; }
    void setDelegate(std::weak_ptr<HVSelectPayAccountDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void popBack();

    const std::optional<int>& lastIndexPath() const { return lastIndexPath_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

private:
    size_t count() const { return payAccountArray_ ? payAccountArray_->size() : 0; }
    std::shared_ptr<UITableViewCell> cellForRow(int row);
    void didSelectRow(UITableView& table, NSIndexPath path);
    static void showChosen(UITableViewCell& cell, bool chosen);

    Accounts payAccountArray_;
    std::optional<int> lastIndexPath_;
    std::weak_ptr<HVSelectPayAccountDelegate> delegate_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
