#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {

// One entry of a top pop-up menu. A toggle entry also has the title and icon its button shows
// while selected. The action runs with the entry's button as sender; it must not keep its target
// alive (capture the target weakly).
struct MenuItem {
    std::string title;
    std::shared_ptr<UIImage> icon;
    std::optional<std::string> stateTitle;
    std::shared_ptr<UIImage> stateIcon;
    UIControl::Action action;
};

}  // namespace quenta
