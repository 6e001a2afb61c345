#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push: orders a full contact synchronisation.
class ProtocolNotifySetContactSynchFlag : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 2205;

    ProtocolNotifySetContactSynchFlag();

    uint32_t contactSynchFlag() const { return contactSynchFlag_; }
    void setContactSynchFlag(uint32_t value) { contactSynchFlag_ = value; }

    // The acknowledgement of the push (never sent by the client).
    void pack() override;
    // "contactSynchFlag".
    void parseBody(const nlohmann::json* body) override;

private:
    uint32_t contactSynchFlag_ = 0;
};

}  // namespace quenta
