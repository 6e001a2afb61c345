/*
 * Captures the box weakly through its own shared ownership, so a waiting undo never keeps the box
 * alive.
 */
#include "iPhone/UI/Shared/TickPutBack.h"

#include "Platform/UIKit/UIControl.h"

namespace quenta {

std::function<void()> tickPutBackOnRefusal(UIControl& box, bool ticked) {
    return [shown = std::weak_ptr<UIView>(box.shared_from_this()), ticked] {
        if (const auto view = shown.lock()) static_cast<UIControl&>(*view).setSelected(!ticked);
    };
}

}  // namespace quenta
