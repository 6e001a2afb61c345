/*
 * Gives the activity query its command code and inherits the rest of its behaviour from
 * ProtocolActivityById.
 */
#pragma once

#include "Core/Protocol/ProtocolActivityById.h"

namespace quenta {

// 10104: reads one activity.
class ProtocolQueryActivity : public ProtocolActivityById {
public:
    static constexpr uint32_t kCode = 10104;

    ProtocolQueryActivity() : ProtocolActivityById(kCode) {}
};

}  // namespace quenta
