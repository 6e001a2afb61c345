#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolCardMessageBase.h"

namespace quenta {

// Answers an invitation to exchange business cards.
class ProtocolExchangeCardReply : public ProtocolCardMessageBase {
public:
    static constexpr uint32_t kCode = 2102;

    ProtocolExchangeCardReply();

    int64_t cardID() const { return cardID_; }
    void setCardID(int64_t value) { cardID_ = value; }
    int64_t contactID() const { return contactID_; }
    void setContactID(int64_t value) { contactID_ = value; }
    int64_t exchangeInvitedID() const { return exchangeInvitedID_; }  // "exchageInviteId"
    void setExchangeInvitedID(int64_t value) { exchangeInvitedID_ = value; }
    uint32_t replyCode() const { return replyCode_; }
    void setReplyCode(uint32_t value) { replyCode_ = value; }

    // {"sessionId", "cardId", "contactId", "exchageInviteId" (the service's spelling), "replyCode", "dest",
    // "message"}; the texts when set.
    void pack() override;

private:
    int64_t cardID_ = 0;
    int64_t contactID_ = 0;
    int64_t exchangeInvitedID_ = 0;
    uint32_t replyCode_ = 0;
};

}  // namespace quenta
