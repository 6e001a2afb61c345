#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolCardMessageBase.h"

namespace quenta {

// Invites a user to exchange business cards. The invitation always goes out as one by mobile.
class ProtocolExchangeCardInvite : public ProtocolCardMessageBase {
public:
    static constexpr uint32_t kCode = 2101;

    ProtocolExchangeCardInvite();

    int64_t cardID() const { return cardID_; }
    void setCardID(int64_t value) { cardID_ = value; }
    int64_t userID() const { return userID_; }
    void setUserID(int64_t value) { userID_ = value; }
    int64_t contactID() const { return contactID_; }
    void setContactID(int64_t value) { contactID_ = value; }
    uint32_t invitedByMobile() const { return invitedByMobile_; }  // 1 once packed
    void setInvitedByMobile(uint32_t value) { invitedByMobile_ = value; }

    // {"sessionId" (when set), "cardId", "userId", "contactId" (when not 0), "dest" and "message" (when set),
    // "invitedByMobile": 1}.
    void pack() override;

private:
    int64_t cardID_ = 0;
    int64_t userID_ = 0;
    int64_t contactID_ = 0;
    uint32_t invitedByMobile_ = 0;
};

}  // namespace quenta
