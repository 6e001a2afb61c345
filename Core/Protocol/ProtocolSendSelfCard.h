#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Sends the user's own business card to someone.
class ProtocolSendSelfCard : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 2103;

    ProtocolSendSelfCard();

    int64_t cardID() const { return cardID_; }
    void setCardID(int64_t value) { cardID_ = value; }
    const Text& dest() const { return dest_; }
    void setDest(Text value) { dest_ = std::move(value); }
    const Text& message() const { return message_; }
    void setMessage(Text value) { message_ = std::move(value); }

    // {"sessionId", "cardId", "dest", "message"}; the texts when set.
    void pack() override;

private:
    int64_t cardID_ = 0;
    Text dest_;
    Text message_;
};

}  // namespace quenta
