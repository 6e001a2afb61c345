#pragma once

#include "Core/Network/ProtocolBase.h"

namespace quenta {

// The heart-beat that keeps the main connection alive: four zero bytes, no header, no body. It
// awaits no reply and is written directly, never entered among the pending requests.
class ProtocolHeartBeat : public ProtocolBase {
public:
    // packingData() becomes the heart-beat frame.
    void pack() override;
    // A heart-beat carries nothing to read.
    void parse(Bytes frame) override;
};

}  // namespace quenta
