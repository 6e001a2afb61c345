#pragma once

#include <cstdint>
#include <optional>

#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 13103: deletes one of the user's documents. The reply is the state only.
class ProtocolDeleteDocument : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 13103;

    ProtocolDeleteDocument();

    std::optional<int64_t> documentID;  // "documentId"

    // {"sessionId", "documentId"}, each when set.
    void pack() override;
    // An absent "stateDesc" reads as "".
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
