/*
 * Searches outwards along the superview chain; a matching command without an action is passed
 * over, so an outer view may still take the key.
 */
#include "Platform/UIKit/UIKeyCommand.h"

#include "Platform/UIKit/UIView.h"

namespace quenta {

bool UIKeyCommand::perform(const std::shared_ptr<UIView>& responder, std::string_view input, unsigned modifierFlags) {
    for (auto view = responder; view; view = view->superview()) {
        for (const auto& command : view->keyCommands()) {
            if (command.input != input || command.modifierFlags != modifierFlags || !command.action) continue;
            command.action();
            return true;
        }
    }
    return false;
}

}  // namespace quenta
