#pragma once

#include "Core/Protocol/ProtocolActivityById.h"

namespace quenta {

// 10103: ends an activity; the reply carries the ended activity.
class ProtocolEndActivity : public ProtocolActivityById {
public:
    static constexpr uint32_t kCode = 10103;

    ProtocolEndActivity() : ProtocolActivityById(kCode) {}
};

}  // namespace quenta
