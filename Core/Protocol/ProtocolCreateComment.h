#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Core/Model/HVModelComment.h"
#include "Core/Protocol/ProtocolCommentBase.h"

namespace quenta {

// 12101: comments on an item.
class ProtocolCreateComment : public ProtocolCommentBase {
public:
    static constexpr uint32_t kCode = 12101;

    ProtocolCreateComment();

    std::optional<int64_t> sourceId;
    std::optional<int64_t> sourceCategory;
    std::optional<std::string> content;
    // Reply, read only when the state code is 0, from "Comment" (upper-case C, never "comment").
    std::shared_ptr<HVModelComment> comment;

    // {"sessionId", "sourceId", "sourceCategory", "content"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
