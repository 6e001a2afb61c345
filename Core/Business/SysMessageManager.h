#pragma once

namespace quenta {

// The request for system messages (6101), sent without waiting for its answer; nothing without a
// session.
class SysMessageManager {
public:
    static SysMessageManager& getInstance();

    void getSysMsg();
};

}  // namespace quenta
