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

// Uploads a file with its description; the file bytes travel as the attachment of the packet. A reply with
// `stateCode` 0 or 801 is a success.
class ProtocolPostResource : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 8101;

    ProtocolPostResource();

    const Text& fileName() const { return fileName_; }
    void setFileName(Text value) { fileName_ = std::move(value); }
    const Text& mimeType() const { return mimeType_; }
    void setMimeType(Text value) { mimeType_ = std::move(value); }
    const Text& resID() const { return resID_; }  // "resourceId"
    void setResID(Text value) { resID_ = std::move(value); }
    const std::optional<Bytes>& resData() const { return resData_; }  // the file bytes
    void setResData(std::optional<Bytes> value) { resData_ = std::move(value); }
    const std::shared_ptr<HVPTModelResourceInfo>& resInfo() const { return resInfo_; }  // "resourceInfo" of the reply
    void setResInfo(std::shared_ptr<HVPTModelResourceInfo> value) { resInfo_ = std::move(value); }

    // The state code of a file the service already holds, a success like 0.
    static constexpr uint32_t kStateAlreadyStored = 801;

    // {"sessionId", "fileName" (when set), "mimeType", "resourceId"} and the file bytes. "sessionId", "mimeType"
    // and "resourceId" are required: without one nothing is packed and the error names it. The file bytes move
    // into the attachment: `resData` is empty afterwards.
    [[nodiscard]] std::optional<Error> packFailure();
    // The status and "resourceInfo" (an empty description when absent).
    void parseBody(const nlohmann::json* body) override;

private:
    // packFailure(), for a caller that holds the message as a plain packet.
    void pack() override;

    Text fileName_;
    Text mimeType_;
    Text resID_;
    std::optional<Bytes> resData_;
    std::shared_ptr<HVPTModelResourceInfo> resInfo_ = std::make_shared<HVPTModelResourceInfo>();
};

}  // namespace quenta
