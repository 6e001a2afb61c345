#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Has the service send an SMS check code to a mobile; the reply carries the code.
class ProtocolSendCheckCodeSMS : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 1101;

    ProtocolSendCheckCodeSMS();

    const Text& mobile() const { return mobile_; }
    void setMobile(Text value) { mobile_ = std::move(value); }
    const Text& resultCode() const { return resultCode_; }  // "result": the check code sent
    void setResultCode(Text value) { resultCode_ = std::move(value); }

    // {"mobile"} when set.
    void pack() override;
    // The status and "result".
    void parseBody(const nlohmann::json* body) override;

private:
    Text mobile_;
    Text resultCode_;
};

}  // namespace quenta
