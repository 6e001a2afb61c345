#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Push: the result of an exchange of cards with people nearby.
class ProtocolNotifyExchangeByLocationResult : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 2203;

    ProtocolNotifyExchangeByLocationResult();

    uint32_t result() const { return result_; }
    void setResult(uint32_t value) { result_ = value; }

    // The acknowledgement of the push (never sent by the client).
    void pack() override;
    // "result".
    void parseBody(const nlohmann::json* body) override;

private:
    uint32_t result_ = 0;
};

}  // namespace quenta
