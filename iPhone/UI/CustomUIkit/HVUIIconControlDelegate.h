#pragma once

namespace quenta {

class HVUIIconControl;

// Who hears a tap on an icon.
class HVUIIconControlDelegate {
public:
    virtual ~HVUIIconControlDelegate() = default;

    virtual void iconClick(HVUIIconControl& control) = 0;
};

}  // namespace quenta
