#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelDocument.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// 13102: the page of the user's documents older than a known one.
class ProtocolQueryPreDocuments : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 13102;

    ProtocolQueryPreDocuments();

    std::optional<int64_t> documentID;  // "documentId": the oldest shown; 0 for the first page
    std::optional<int64_t> count;       // page size
    // Reply, read only when the state code is 0 ("documents").
    std::optional<std::vector<std::shared_ptr<HVModelDocument>>> docList;

    // {"sessionId", "documentId", "count"}, each when set.
    void pack() override;
    // An absent "stateDesc" reads as "".
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
