#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelAdInfo.h"
#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/HVPTModelClientInfo.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Fetches the advertisement items shown by the client.
class ProtocolQueryAdInfos : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 7106;

    ProtocolQueryAdInfos();

    const Text& loginName() const { return loginName_; }
    void setLoginName(Text value) { loginName_ = std::move(value); }
    const std::shared_ptr<HVPTModelClientInfo>& clientInfo() const { return clientInfo_; }
    void setClientInfo(std::shared_ptr<HVPTModelClientInfo> value) { clientInfo_ = std::move(value); }
    const std::vector<std::shared_ptr<HVModelAdInfo>>& adsArray() const { return adsArray_; }  // "adInfos" of the reply
    void setAdsArray(std::vector<std::shared_ptr<HVModelAdInfo>> value) { adsArray_ = std::move(value); }

    // {"clientInfo", "loginName"}, each when set.
    void pack() override;
    // The status and the entries of "adInfos", whatever the status (empty when absent).
    void parseBody(const nlohmann::json* body) override;

private:
    Text loginName_;
    std::shared_ptr<HVPTModelClientInfo> clientInfo_ = std::make_shared<HVPTModelClientInfo>();
    std::vector<std::shared_ptr<HVModelAdInfo>> adsArray_;
};

}  // namespace quenta
