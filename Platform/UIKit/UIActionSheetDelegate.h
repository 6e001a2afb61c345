#pragma once

#include <cstdint>

namespace quenta {

class UIActionSheet;

// Told which button of an action sheet a person pressed, and when the sheet has gone.
class UIActionSheetDelegate {
public:
    virtual ~UIActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(UIActionSheet& /*sheet*/, int32_t /*index*/) {}
    virtual void didDismissWithButtonIndex(UIActionSheet& /*sheet*/, int32_t /*index*/) {}
};

}  // namespace quenta
