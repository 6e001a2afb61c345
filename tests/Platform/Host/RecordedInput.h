#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Host/HostInput.h"

namespace quenta::test {

// Keeps what the window hands on, each touch with the main loop's time.
struct RecordedInput : HostInput {
    struct Touch {
        TouchPhase phase;
        Point location;
        TimePoint at;
        bool operator==(const Touch&) const = default;
    };

    void touch(TouchPhase phase, Point location) override {
        touches.push_back({phase, location, RunLoop::main().clock().now()});
        if (onTouch) onTouch(touches.back());
    }
    void insertText(const std::string& text) override { texts.push_back(text); }
    void setMarkedText(const std::string& text) override { marked.push_back(text); }
    void deleteBackward() override { ++deletions; }
    void editingKey(EditingKey key, bool extend) override { keys.emplace_back(key, extend); }
    std::optional<TextInput> textInput() const override { return typing; }

    std::vector<Touch> touches;
    std::vector<std::pair<EditingKey, bool>> keys;
    // What textInput() answers: a field at the top-left of the screen unless a test changes it.
    std::optional<TextInput> typing = TextInput{{{10, 20}, {2, 18}}, false};
    std::vector<std::string> texts;
    std::vector<std::string> marked;
    int deletions = 0;
    std::function<void(const Touch&)> onTouch;
};

}  // namespace quenta::test
