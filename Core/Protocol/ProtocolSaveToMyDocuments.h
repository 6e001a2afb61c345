#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Core/Model/HVModelDocument.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 13104: keeps a file someone shared among the user's documents.
class ProtocolSaveToMyDocuments : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 13104;

    ProtocolSaveToMyDocuments();

    std::optional<std::string> resourceId;
    std::optional<std::string> documentName;
    // Reply, read whatever the state code, only when the reply carries "document".
    std::shared_ptr<HVModelDocument> document;

    // {"sessionId", "resourceId", "documentName"}, each when set.
    void pack() override;
    // An absent "stateDesc" reads as "".
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
