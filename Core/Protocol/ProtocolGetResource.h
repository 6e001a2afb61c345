#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Downloads a file or one of its picture copies; the bytes come as the attachment of the reply packet.
class ProtocolGetResource : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 8102;

    ProtocolGetResource();

    const Text& resID() const { return resID_; }  // "resourceId"
    void setResID(Text value) { resID_ = std::move(value); }
    // Absent or "1" full picture, "2" 200-pixel copy, "0" 96-pixel copy, else a file
    const Text& resType() const { return resType_; }
    void setResType(Text value) { resType_ = std::move(value); }
    const Text& fileName() const { return fileName_; }
    void setFileName(Text value) { fileName_ = std::move(value); }
    const Text& mimeType() const { return mimeType_; }
    void setMimeType(Text value) { mimeType_ = std::move(value); }
    const std::optional<Bytes>& resData() const { return resData_; }  // the attachment, by parse()
    void setResData(std::optional<Bytes> value) { resData_ = std::move(value); }

    // The "resourceId" asked for: the id with "_200" or "_96" for the picture copies.
    std::string requestedResourceId() const;

    // The status and the attachment into `resData` ("resourceInfo" is not read).
    void parse(Bytes frame) override;

    // {"sessionId", "resourceId"}; `sessionID` and `resID` are required: without one nothing is packed and the
    // error names it.
    [[nodiscard]] std::optional<Error> packFailure();
    // The status and, from "resourceInfo", "resourceId", "mimeType" and "fileName" (each absent when missing).
    void parseBody(const nlohmann::json* body) override;

private:
    // packFailure(), for a caller that holds the message as a plain packet.
    void pack() override;

    Text resID_;
    Text resType_;
    Text fileName_;
    Text mimeType_;
    std::optional<Bytes> resData_;
};

}  // namespace quenta
