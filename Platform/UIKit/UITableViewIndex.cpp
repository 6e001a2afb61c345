/*
 * Shows a vertical strip of title buttons and reports the position of a tapped one through a
 * callback. setTitles rebuilds the buttons, and the layout it requests spreads them down the
 * strip.
 */
#include "Platform/UIKit/UITableViewIndex.h"

#include <algorithm>

#include "Platform/UIKit/UIImage.h"

namespace quenta {

UITableViewIndex::UITableViewIndex(std::function<void(int index)> tapped) : tapped_(std::move(tapped)) {
    setBackgroundColor(std::nullopt);
}

void UITableViewIndex::setTitles(std::vector<std::string> titles) {
    // Unchanged titles keep their buttons, which makes repeated calls cheap.
    if (titles == titles_) return;
    for (const auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    titles_ = std::move(titles);
    for (size_t i = 0; i < titles_.size(); ++i) {
        auto button = std::make_shared<UIButton>();
        if (titles_[i] == kSearch) {
            button->setImage(UIImage::imageNamed("search.png"), UIControl::normal);
        } else {
            button->setTitle(titles_[i], UIControl::normal);
            button->setTitleColor(UIColor::white(0.3), UIControl::normal);
            button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(11));
        }
        // The position is captured by value; it stays right because new titles replace all the
        // buttons.
        button->addTarget(this, [this, i](UIControl&) {
            if (tapped_) tapped_(static_cast<int>(i));
        }, UIControl::touchUpInside);
        addSubview(button);
        buttons_.push_back(std::move(button));
    }
    setNeedsLayout();
}

std::shared_ptr<UIButton> UITableViewIndex::buttonAt(size_t index) const {
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

void UITableViewIndex::layoutSubviews() {
    // Also keeps the division below from a count of zero.
    if (buttons_.empty()) return;
    // Titles are spread evenly down the strip, at most 16 points apart, centred vertically.
    const double height = bounds().size.height;
    // In a height of 400, 5 titles are 16 apart and start at 160; 40 titles shrink to 10 each and
    // start at 0.
    const double step = std::min(16.0, height / static_cast<double>(buttons_.size()));
    double y = (height - step * static_cast<double>(buttons_.size())) / 2;
    for (const auto& button : buttons_) {
        button->setFrame({0, y, kWidth, step});
        y += step;
    }
}

}  // namespace quenta
