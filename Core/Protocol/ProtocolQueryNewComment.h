#pragma once

#include "Core/Protocol/ProtocolQueryPreComment.h"

namespace quenta {

// 12103: an item's newer comments (the reload asks with no "commentId" and count 0); otherwise as
// 12102.
class ProtocolQueryNewComment : public ProtocolQueryPreComment {
public:
    static constexpr uint32_t kCode = 12103;

    ProtocolQueryNewComment() : ProtocolQueryPreComment(kCode) {}
};

}  // namespace quenta
