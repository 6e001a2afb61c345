#pragma once

#include <functional>
#include <memory>

namespace quenta {

class UIBarButtonItem;

// The screens' own back button: 51 × 32 points, "   返回" in bold 12 point on "btn_qnReturn_Bg"
// stretched with caps 18 and 15; a touch-up inside runs the action.
std::shared_ptr<UIBarButtonItem> makeBackButtonItem(std::function<void()> action);
// The same button titled "   取消", for screens where leaving discards what was typed.
std::shared_ptr<UIBarButtonItem> makeCancelButtonItem(std::function<void()> action);

}  // namespace quenta
