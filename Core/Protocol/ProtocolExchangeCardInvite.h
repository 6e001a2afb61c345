#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Invites a user to exchange business cards. The invitation always goes out as one by mobile.
class ProtocolExchangeCardInvite : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 2101;

    ProtocolExchangeCardInvite();

    int64_t cardID() const { return cardID_; }
    void setCardID(int64_t value) { cardID_ = value; }
    int64_t userID() const { return userID_; }
    void setUserID(int64_t value) { userID_ = value; }
    int64_t contactID() const { return contactID_; }
    void setContactID(int64_t value) { contactID_ = value; }
    const Text& dest() const { return dest_; }
    void setDest(Text value) { dest_ = std::move(value); }
    const Text& message() const { return message_; }
    void setMessage(Text value) { message_ = std::move(value); }
    uint32_t invitedByMobile() const { return invitedByMobile_; }  // 1 once packed
    void setInvitedByMobile(uint32_t value) { invitedByMobile_ = value; }

    // {"sessionId" (when set), "cardId", "userId", "contactId" (when not 0), "dest" and "message" (when set),
    // "invitedByMobile": 1}.
    void pack() override;

private:
    int64_t cardID_ = 0;
    int64_t userID_ = 0;
    int64_t contactID_ = 0;
    Text dest_;
    Text message_;
    uint32_t invitedByMobile_ = 0;
};

}  // namespace quenta
