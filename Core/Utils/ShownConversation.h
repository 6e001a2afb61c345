#pragma once

#include <functional>

namespace quenta {

// Whether a conversation of one kind is open on the screens, for the message store below them (a
// message of an open conversation is read at once). The screens install the reader of their
// navigation stack (ScreenUtils::isInChat); with none installed, as in the command-line client, no
// conversation is open. Read on the main thread.
class ShownConversation {
public:
    // `single`: a one-to-one conversation; otherwise a group's.
    using Reader = std::function<bool(bool single)>;

    // Replaces the reader; an empty one stands for no screens.
    static void install(Reader reader);
    static bool isOpen(bool single);
};

}  // namespace quenta
