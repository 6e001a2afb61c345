#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelComment.h"
#include "Core/Protocol/ProtocolCommentBase.h"

namespace quenta {

// 12102: the page of an item's comments older than a known one.
class ProtocolQueryPreComment : public ProtocolCommentBase {
public:
    static constexpr uint32_t kCode = 12102;

    ProtocolQueryPreComment();

    std::optional<int64_t> commentId;  // the oldest shown; 0 when none
    std::optional<int64_t> count;      // page size
    std::optional<int64_t> sourceId;
    std::optional<int64_t> sourceCategory;
    // Reply, read only when the state code is 0 ("comments").
    std::optional<std::vector<std::shared_ptr<HVModelComment>>> arrResult;

    // {"sessionId", "commentId", "sourceId", "sourceCategory", "count"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;

protected:
    explicit ProtocolQueryPreComment(uint32_t code);
};

}  // namespace quenta
