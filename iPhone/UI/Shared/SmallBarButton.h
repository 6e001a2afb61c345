#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/UIBarButtonItem.h"

namespace quenta {

// The 51 by 32 bar button of the choosers ("完成", "确定"): a bold 12-point title on the stretched
// picture "btn_qnFont_Bg", running the action on touch-up.
std::shared_ptr<UIBarButtonItem> smallBarButton(const std::string& title, std::function<void()> action);

}  // namespace quenta
