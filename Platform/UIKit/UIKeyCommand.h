#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quenta {

class UIView;

// A key of a hardware keyboard that a responder takes as a command instead of as typing (Return to
// send, say). The host offers a key first to the first responder's commands, then to those of each
// view it lies in, outwards; the first command whose input and modifiers match exactly performs.
// A view offers its commands through UIView::keyCommands(), asked at each key, so it offers a
// command only while it may perform it.
struct UIKeyCommand {
    enum ModifierFlags : unsigned { none = 0, shift = 1u << 0 };
    static constexpr std::string_view inputReturn = "\r";
    static constexpr std::string_view inputEscape = "\x1b";

    std::string input;
    unsigned modifierFlags = none;
    std::function<void()> action;

    // Performs the matching command nearest `responder`; false when there is none (the key types).
    static bool perform(const std::shared_ptr<UIView>& responder, std::string_view input, unsigned modifierFlags);
};

}  // namespace quenta
