/*
 * Lays out a comment's row once, at construction, from the screen's width, and keeps the comment
 * table's content from shrinking below its bounds. The row's labels start empty and are reached
 * through the accessors.
 */
#include "iPhone/UI/Activity/HVUICommentTableViewCell.h"

#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Shared/HVHypertextView.h"

namespace quenta {

HVUICommentTableViewCell::HVUICommentTableViewCell(std::string reuseIdentifier)
    : UITableViewCell(Style::defaultStyle, std::move(reuseIdentifier)) {
    setSelectionStyle(SelectionStyle::none);
    const double width = UIScreen::mainScreen().bounds().size.width;
    header_ = HVUIImageControl::initWithFrameAndImageType({10, 10, 36, 36}, HVUIImageControl::kHeadType);
    contentView()->addSubview(header_);
    memberName_ = ActivityViews::label({50, 5, 160, 20}, "", UIFont::systemFontOfSize(16), UIColor::white(0));
    contentView()->addSubview(memberName_);
    // On a screen 320 wide the text is 250 wide and ends at 300, which leaves 20 at the right.
    commentContent_ = std::make_shared<HVHypertextView>(Rect{50, 30, width - kTextInset, 30});
    contentView()->addSubview(commentContent_);
    commentDate_ = ActivityViews::label({width - 110, 10, 100, 15}, "", UIFont::systemFontOfSize(12), UIColor::gray());
    commentDate_->setTextAlignment(UITextAlignment::right);
    contentView()->addSubview(commentDate_);
}

// A content 300 high in bounds 416 high takes the whole size of the bounds, width included.
void HVUICommetTableView::setContentSize(Size size) {
    UITableView::setContentSize(size.height < bounds().size.height ? bounds().size : size);
}

}  // namespace quenta
