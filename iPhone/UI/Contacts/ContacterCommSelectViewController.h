#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// The list from which the user picks the label (and with it the type code) of one contact-way
// row: one row per label, none checked at first. A tap checks the row, tells the observer its
// index and pops the list; leaving by the back button tells nothing.
class ContacterCommSelectViewController : public UIViewController {
public:
    explicit ContacterCommSelectViewController(std::vector<std::string> labels);

    void viewDidLoad() override;

    const std::vector<std::string>& commTypeArray() const { return commTypeArray_; }
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndexObserver(std::function<void(int)> observer) { observer_ = std::move(observer); }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

private:
    void didSelect(UITableView& table, NSIndexPath indexPath);

    std::vector<std::string> commTypeArray_;
    int selectedIndex_ = -1;
    std::function<void(int)> observer_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
