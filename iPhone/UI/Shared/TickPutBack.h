#pragma once

#include <functional>

namespace quenta {

class UIControl;

// What a tick box shows again when the write its tap queued is refused: the tick as it was before
// the tap, `ticked` being what the tap made of it (nothing once the box is gone).
std::function<void()> tickPutBackOnRefusal(UIControl& box, bool ticked);

}  // namespace quenta
