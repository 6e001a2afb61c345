#pragma once

#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

namespace quenta {

class HVHypertextView;
class HVUIImageControl;
class UILabel;

// The row of one comment: the author's head picture and name, the text and the date; x positions
// follow the screen's width W (the text is W - 70 wide). No selection highlight.
class HVUICommentTableViewCell : public UITableViewCell {
public:
    static constexpr double kTextInset = 70;

    explicit HVUICommentTableViewCell(std::string reuseIdentifier);

    const std::shared_ptr<HVUIImageControl>& header() const { return header_; }
    const std::shared_ptr<UILabel>& memberName() const { return memberName_; }
    const std::shared_ptr<HVHypertextView>& commentContent() const { return commentContent_; }
    const std::shared_ptr<UILabel>& commentDate() const { return commentDate_; }

private:
    std::shared_ptr<HVUIImageControl> header_;
    std::shared_ptr<UILabel> memberName_;
    std::shared_ptr<HVHypertextView> commentContent_;
    std::shared_ptr<UILabel> commentDate_;
};

// The table of a post's comments: its content is never smaller than its bounds.
class HVUICommetTableView : public UITableView {
public:
    using UITableView::UITableView;
    void setContentSize(Size size) override;
};

}  // namespace quenta
