/*
 * Holds the values of one feedback message, set by the caller before pack() gathers them into the
 * body. No session is needed, since sessionID() is not part of that body.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/HVPTModelClientInfo.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Sends the user's feedback text; the reply is not read.
class ProtocolSubmitFeedback : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 7103;

    ProtocolSubmitFeedback();

    const std::shared_ptr<HVPTModelClientInfo>& clientInfo() const { return clientInfo_; }
    // Shares the record with the caller; pack() writes its contents as they are at that time.
    void setClientInfo(std::shared_ptr<HVPTModelClientInfo> value) { clientInfo_ = std::move(value); }
    const Text& loginName() const { return loginName_; }
    void setLoginName(Text value) { loginName_ = std::move(value); }
    const Text& content() const { return content_; }
    void setContent(Text value) { content_ = std::move(value); }

    // {"clientInfo", "loginName", "content"}, each when set.
    void pack() override;

private:
    // Present from construction, so callers can fill it in place.
    std::shared_ptr<HVPTModelClientInfo> clientInfo_ = std::make_shared<HVPTModelClientInfo>();
    Text loginName_;
    Text content_;
};

}  // namespace quenta
