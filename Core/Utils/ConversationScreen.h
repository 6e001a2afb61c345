#pragma once

#include <optional>
#include <string>

namespace quenta {

// Implemented by the screens that show one conversation, so that helpers below the screens can
// tell, from a navigation stack, which conversation is shown.
class ConversationScreen {
public:
    virtual ~ConversationScreen() = default;
    // The dialog id of the conversation (the peer's mobile, or "Qun-" and the group id); none
    // before the screen has its conversation.
    virtual std::optional<std::string> conversationDialogId() const = 0;
};

}  // namespace quenta
