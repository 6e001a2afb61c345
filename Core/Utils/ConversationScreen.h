#pragma once

namespace quenta {

// Implemented by the screens that show one conversation, so that helpers below the screens can
// tell, from a navigation stack, whether a conversation is open and of which kind.
class ConversationScreen {
public:
    virtual ~ConversationScreen() = default;
    // True for a one-to-one conversation, false for a group's.
    virtual bool isSingleConversation() const = 0;
};

}  // namespace quenta
