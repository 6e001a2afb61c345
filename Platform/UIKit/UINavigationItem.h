#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/BarDisplayLink.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// What a controller shows in the navigation bar while it is on top: its title or a title view,
// the buttons on either side, and the back button the next controller shows to return to it.
class UINavigationItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string title) {
        title_ = std::move(title);
        display_.itemChanged();
    }
    const std::shared_ptr<UIView>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<UIView> view) {
        titleView_ = std::move(view);
        display_.itemChanged();
    }
    const std::shared_ptr<UIBarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item) { setButton(left_, std::move(item)); }
    const std::shared_ptr<UIBarButtonItem>& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item) { setButton(right_, std::move(item)); }
    // Shown by the controller pushed over this one; none: a back button titled with this title.
    const std::shared_ptr<UIBarButtonItem>& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item) { setButton(back_, std::move(item)); }
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides) {
        hidesBackButton_ = hides;
        display_.itemChanged();
    }

    // The bar showing the item (and its buttons), drawn again when they change.
    void setShownIn(const std::weak_ptr<UIView>& bar) {
        display_.setBar(bar);
        for (const auto* button : {&left_, &right_, &back_}) {
            if (*button) (*button)->setShownIn(bar);
        }
    }

private:
    void setButton(std::shared_ptr<UIBarButtonItem>& slot, std::shared_ptr<UIBarButtonItem> item) {
        slot = std::move(item);
        if (slot) slot->setShownIn(display_.bar());
        display_.itemChanged();
    }

    std::string title_;
    std::shared_ptr<UIView> titleView_;
    std::shared_ptr<UIBarButtonItem> left_;
    std::shared_ptr<UIBarButtonItem> right_;
    std::shared_ptr<UIBarButtonItem> back_;
    bool hidesBackButton_ = false;
    BarDisplayLink display_;
};

}  // namespace quenta
