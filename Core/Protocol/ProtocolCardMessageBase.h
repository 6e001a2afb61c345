#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// The base of the requests that offer or send a business card to someone: whom it goes to and a
// message with it, both written after the command's own keys when set.
class ProtocolCardMessageBase : public ProtocolSessionBase {
public:
    const Text& dest() const { return dest_; }
    void setDest(Text value) { dest_ = std::move(value); }
    const Text& message() const { return message_; }
    void setMessage(Text value) { message_ = std::move(value); }

protected:
    explicit ProtocolCardMessageBase(uint32_t code);
    // Adds "dest" and "message", each when set.
    void addDestAndMessage(nlohmann::json& body) const;

private:
    Text dest_;
    Text message_;
};

}  // namespace quenta
