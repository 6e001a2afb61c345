#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIColor.h"

namespace quenta::UIBarButtonItem_Tint {

// A bar button in the given tint: a momentary one-segment control titled `title` whose tap runs
// `action` (which must not keep its target alive).
std::shared_ptr<UIBarButtonItem> barButtonItemWithTint(const UIColor& tint, const std::string& title,
                                                       std::function<void()> action);

}  // namespace quenta::UIBarButtonItem_Tint
