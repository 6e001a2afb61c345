#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "iPhone/UI/CustomUIkit/RQMessageControllerDataSource.h"
#include "iPhone/UI/CustomUIkit/RQSearchTextFieldInternal.h"

namespace quenta {

class UIScrollView;

// A search field that shows a table of results under itself while editing and can darken the
// screen meanwhile. The data source runs the search and fills the table; without one the field
// is a plain text field. Its platform delegate is its own RQSearchTextFieldInternal, which hands
// the calls on to the delegate set here (an RQSearchTextFieldDelegate also hears the chosen row).
// Set the delegate and the text through this class, not through UITextField.
class RQSearchTextField : public UITextField {
public:
    static constexpr double kResultRowHeight = 44;
    static constexpr double kDarkScreenAnimationDuration = 0.3;

    explicit RQSearchTextField(Rect frame = {});

    std::shared_ptr<UITextFieldDelegate> delegate() const { return internal_->delegate(); }
    void setDelegate(std::weak_ptr<UITextFieldDelegate> delegate) { internal_->setDelegate(std::move(delegate)); }
    const std::shared_ptr<RQMessageControllerDataSource>& dataSource() const { return dataSource_; }
    void setDataSource(std::shared_ptr<RQMessageControllerDataSource> dataSource);
    bool searchesAutomatically() const { return searchesAutomatically_; }
    // On: the keyboard's return key reads done and is always enabled; off: it reads search and is
    // enabled only while there is text.
    void setSearchesAutomatically(bool searchesAutomatically);
    bool showsDarkScreen = false;
    bool hasText() const { return !text().empty(); }
    // The text trimmed of white space.
    std::string searchText() const;
    // Sets the text and, when searching automatically, searches for a non-empty one.
    void setText(std::string text);

    // With a data source: runs its search, then reloadTable.
    void search();
    // Shows the results when the data source has any rows in section 0, else hides them.
    void reloadTable();
    void showSearchResults(bool show);
    void showDarkScreen(bool show);
    // The nearest scroll view among the field and its ancestors; else the first ancestor taller
    // than kTallAncestorHeight; else the superview.
    std::shared_ptr<UIView> superviewForSearchResults() const;
    static constexpr double kTallAncestorHeight = 150;
    // Just under the field across that view, down to the keyboard (when with keyboard).
    Rect rectForSearchResults(bool withKeyboard) const;
    // Leaves the field; with a data source also empties it.
    void doneAction();

    // Made on first use.
    const std::shared_ptr<UITableView>& tableView();
    const std::shared_ptr<UIButton>& screenView();

private:
    void didBeginEditing();
    void didEndEditing();
    bool hasResults();
    std::shared_ptr<UIScrollView> enclosingScrollView() const;
    void didSelectRow(NSIndexPath indexPath);

    std::shared_ptr<RQSearchTextFieldInternal> internal_ = std::make_shared<RQSearchTextFieldInternal>(*this);
    std::shared_ptr<RQMessageControllerDataSource> dataSource_;
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> screenView_;
    bool searchesAutomatically_ = true;
};

}  // namespace quenta
