#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Core/Model/HVModelDocument.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 13101: registers a file already stored on the service as one of the user's documents.
class ProtocolCreateDocument : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 13101;

    ProtocolCreateDocument();

    std::optional<std::string> resourceId;  // the stored file
    std::optional<std::string> mimeType;
    std::optional<std::string> documentName;
    std::optional<std::string> descr;  // description
    // Reply, read whatever the state code, only when the reply carries "document".
    std::shared_ptr<HVModelDocument> document;

    // {"sessionId", "resourceId", "documentName", "mimeType", "descr"}, each when set.
    void pack() override;
    // An absent "stateDesc" reads as "".
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
