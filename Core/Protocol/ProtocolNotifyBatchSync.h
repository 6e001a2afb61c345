#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push: orders one synchronisation, chosen by `syncType` (1 contacts, 3 messages, 4 own card, 5 head photo, 6
// conversation groups; other types order none).
class ProtocolNotifyBatchSync : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 4201;

    ProtocolNotifyBatchSync();

    int32_t syncType() const { return syncType_; }  // "synchType"
    void setSyncType(int32_t value) { syncType_ = value; }

    // The acknowledgement of the push (never sent by the client).
    void pack() override;
    // "synchType".
    void parseBody(const nlohmann::json* body) override;

private:
    int32_t syncType_ = 0;
};

}  // namespace quenta
