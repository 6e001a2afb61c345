#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolCardMessageBase.h"

namespace quenta {

// Sends the user's own business card to someone.
class ProtocolSendSelfCard : public ProtocolCardMessageBase {
public:
    static constexpr uint32_t kCode = 2103;

    ProtocolSendSelfCard();

    int64_t cardID() const { return cardID_; }
    void setCardID(int64_t value) { cardID_ = value; }

    // {"sessionId", "cardId", "dest", "message"}; the texts when set.
    void pack() override;

private:
    int64_t cardID_ = 0;
};

}  // namespace quenta
