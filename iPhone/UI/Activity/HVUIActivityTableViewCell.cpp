#include "iPhone/UI/Activity/HVUIActivityTableViewCell.h"

#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"

namespace quenta {

namespace {
constexpr int kThumbnailImageType = 3;
}

HVUIActivityTableViewCell::HVUIActivityTableViewCell() : UITableViewCell(Style::defaultStyle, kReuseIdentifier) {
    // The option tables are grouped: the row's white is the group's fill, inset from the table's
    // edges like the text above it. A white background of the cell's own ran to both edges.
    setSelectionStyle(SelectionStyle::none);
    optTittle_ = ActivityViews::label({10, 0, 50, 45}, "", UIFont::systemFontOfSize(14), UIColor::white(0.7));
    contentView()->addSubview(optTittle_);
    optImage_ = HVUIImageControl::initWithFrameAndImageType({0, 0, kThumbnailSide, kThumbnailSide}, kThumbnailImageType);
    optImage_->setHidden(true);
    contentView()->addSubview(optImage_);
}

void HVUIActivityTableViewCell::setInputText(std::shared_ptr<HVUIActivityRichTextView> editor) {
    // Only this cell's own editor goes: the one it showed before may show in another row by now.
    for (const auto& view : std::vector<std::shared_ptr<UIView>>(contentView()->subviews())) {
        if (dynamic_cast<HVUIActivityRichTextView*>(view.get())) view->removeFromSuperview();
    }
    inputText_ = std::move(editor);
    if (inputText_) contentView()->addSubview(inputText_);
}

}  // namespace quenta
