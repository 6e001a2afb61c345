#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Sends a contact's business card to someone.
class ProtocolSendContactCard : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 2104;

    ProtocolSendContactCard();

    int64_t contactID() const { return contactID_; }
    void setContactID(int64_t value) { contactID_ = value; }
    const Text& dest() const { return dest_; }
    void setDest(Text value) { dest_ = std::move(value); }
    const Text& message() const { return message_; }
    void setMessage(Text value) { message_ = std::move(value); }

    // {"sessionId", "contactId", "dest", "message"}; the texts when set.
    void pack() override;

private:
    int64_t contactID_ = 0;
    Text dest_;
    Text message_;
};

}  // namespace quenta
