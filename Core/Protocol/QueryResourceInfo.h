#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/HVPTModelResourceInfo.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Asks for the stored description of a file without downloading it.
class QueryResourceInfo : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 8103;

    QueryResourceInfo();

    const Text& resID() const { return resID_; }  // "resourceId"
    void setResID(Text value) { resID_ = std::move(value); }
    const std::shared_ptr<HVPTModelResourceInfo>& resInfo() const { return resInfo_; }  // "resourceInfo" of the reply
    void setResInfo(std::shared_ptr<HVPTModelResourceInfo> value) { resInfo_ = std::move(value); }

    // {"sessionId", "resourceId"}; both are required: without one nothing is packed and the error names it.
    [[nodiscard]] std::optional<Error> packFailure();
    // The status and "resourceInfo" (an empty description when absent).
    void parseBody(const nlohmann::json* body) override;

private:
    // packFailure(), for a caller that holds the message as a plain packet.
    void pack() override;

    Text resID_;
    std::shared_ptr<HVPTModelResourceInfo> resInfo_ = std::make_shared<HVPTModelResourceInfo>();
};

}  // namespace quenta
