#pragma once

#include <optional>
#include <string>

namespace quenta {

// The conversation the screens show, for the message store below them: a message of the
// conversation shown is stored read. A conversation screen publishes what its navigation stack
// shows when it appears and when it goes; any thread reads it at once, without a turn of the main
// loop. None is shown until a screen publishes one (the command-line client has none).
class ShownConversation {
public:
    // The dialog id shown from now on; none: no conversation.
    static void publish(std::optional<std::string> dialogId);
    static std::optional<std::string> dialogId();
};

}  // namespace quenta
