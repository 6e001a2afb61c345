#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

// The plain labels of the group screens: a text in a font and colour over a clear background.
std::shared_ptr<UILabel> groupLabel(Rect frame, const std::string& text, UIFont font, UIColor colour);

}  // namespace quenta
