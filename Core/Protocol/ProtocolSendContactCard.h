#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Protocol/ProtocolCardMessageBase.h"

namespace quenta {

// Sends a contact's business card to someone.
class ProtocolSendContactCard : public ProtocolCardMessageBase {
public:
    static constexpr uint32_t kCode = 2104;

    ProtocolSendContactCard();

    int64_t contactID() const { return contactID_; }
    void setContactID(int64_t value) { contactID_ = value; }

    // {"sessionId", "contactId", "dest", "message"}; the texts when set.
    void pack() override;

private:
    int64_t contactID_ = 0;
};

}  // namespace quenta
