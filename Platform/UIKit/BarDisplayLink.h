#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

namespace quenta {

// What a bar item (a tab, a navigation item, a bar button) keeps of the bar showing it, so that
// a change of the item lays the bar out and draws it again.
class BarDisplayLink {
public:
    const std::weak_ptr<UIView>& bar() const { return bar_; }
    void setBar(std::weak_ptr<UIView> bar) { bar_ = std::move(bar); }
    void itemChanged() const {
        if (const auto bar = bar_.lock()) {
            bar->setNeedsLayout();
            bar->setNeedsDisplay();
        }
    }

private:
    std::weak_ptr<UIView> bar_;
};

}  // namespace quenta
