#pragma once

namespace quenta {

class ContacterView;

// The contacts tab root as its hosted views see it: a view asks for its current title to be shown.
class HVUIContactListController {
public:
    virtual ~HVUIContactListController() = default;
    virtual void updateViewTitle(ContacterView& view) = 0;
};

}  // namespace quenta
