#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

namespace quenta {

// The map's panel of place categories: eight buttons, four per row, each with its caption under
// it; a button hands its caption, which is also the keyword searched, to the action.
class MapCategoryPanel : public UIView {
public:
    struct Category {
        const char* caption;
        const char* image;
    };
    static const std::vector<Category>& categories();

    // Made with make(): its buttons join it once it is shared.
    static std::shared_ptr<MapCategoryPanel> make(Rect frame, std::function<void(const std::string& caption)> chosen);
    explicit MapCategoryPanel(Rect frame) : UIView(frame) {}
};

}  // namespace quenta
