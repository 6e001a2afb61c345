#pragma once

#include <memory>

namespace quenta {

class HVModelMessageGroup;

// Who hears that the group creation screen has made its group.
class ConversationGroupCreateDelegate {
public:
    virtual ~ConversationGroupCreateDelegate() = default;

    virtual void onConversationGroupCreateFinish(const std::shared_ptr<HVModelMessageGroup>& group) = 0;
};

}  // namespace quenta
