#pragma once

#include <memory>

namespace quenta {

class HVModelMessageGroup;
class UIButton;

// What the member list of a group conversation asks of the screen that embeds it.
class HVUIGroupMemberListDelegate {
public:
    virtual ~HVUIGroupMemberListDelegate() = default;
    virtual std::shared_ptr<HVModelMessageGroup> msgGroup() const = 0;
    virtual void startWaiting() = 0;
    virtual void stopWaiting() = 0;
    // Members are being chosen (check buttons shown).
    virtual bool isMultipleSelectMode() const = 0;
    // A check button was tapped; its tag is the member's index.
    virtual void selectGroupMember(UIButton& button) = 0;
    virtual void enterSearchMode() = 0;
    virtual void exitSearchMode() = 0;
};

}  // namespace quenta
