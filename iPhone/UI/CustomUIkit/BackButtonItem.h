#pragma once

#include <functional>
#include <memory>
#include <string>

namespace quenta {

class UIBarButtonItem;

// The screens' own back button: 51 × 32 points, the title ("   返回", or "   取消" where leaving
// discards input) in bold 12 point on "btn_qnReturn_Bg"
// stretched with caps 18 and 15; a touch-up inside runs the action.
std::shared_ptr<UIBarButtonItem> makeBackButtonItem(std::function<void()> action, const std::string& title = "   返回");

}  // namespace quenta
