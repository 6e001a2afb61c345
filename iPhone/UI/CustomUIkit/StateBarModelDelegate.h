#pragma once

namespace quenta {

// Who closes the offline state bar.
class StateBarModelDelegate {
public:
    virtual ~StateBarModelDelegate() = default;

    virtual void StateClose() = 0;
};

}  // namespace quenta
