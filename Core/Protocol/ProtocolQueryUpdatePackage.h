#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/HVPTModelClientInfo.h"
#include "Core/Protocol/HVPTModelUpdatePackageInfo.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Asks whether a newer client package exists; an update is available on a reply with `stateCode` 0 and
// `needUpdate` 1.
class ProtocolQueryUpdatePackage : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 7102;

    ProtocolQueryUpdatePackage();

    const std::shared_ptr<HVPTModelClientInfo>& clientInfo() const { return clientInfo_; }
    void setClientInfo(std::shared_ptr<HVPTModelClientInfo> value) { clientInfo_ = std::move(value); }
    const Text& loginName() const { return loginName_; }
    void setLoginName(Text value) { loginName_ = std::move(value); }
    uint32_t needUpdate() const { return needUpdate_; }  // 1: a newer package exists
    void setNeedUpdate(uint32_t value) { needUpdate_ = value; }
    const std::shared_ptr<HVPTModelUpdatePackageInfo>& updatePackageInfo() const { return updatePackageInfo_; }
    void setUpdatePackageInfo(std::shared_ptr<HVPTModelUpdatePackageInfo> value) {
        updatePackageInfo_ = std::move(value);
    }

    // The value of "edition", the same in every request.
    static constexpr int32_t kEdition = 1;

    // {"clientInfo", "loginName" (each when set), "edition": 1}.
    void pack() override;
    // The status, "needUpdate" and "updatePackageInfo" (an empty description when absent).
    void parseBody(const nlohmann::json* body) override;

private:
    std::shared_ptr<HVPTModelClientInfo> clientInfo_ = std::make_shared<HVPTModelClientInfo>();
    Text loginName_;
    uint32_t needUpdate_ = 0;
    std::shared_ptr<HVPTModelUpdatePackageInfo> updatePackageInfo_ = std::make_shared<HVPTModelUpdatePackageInfo>();
};

}  // namespace quenta
