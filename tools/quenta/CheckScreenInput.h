#pragma once

#include <string>

#include "Platform/Host/HostInput.h"
#include "tests/support/PlatformCheckScreen.h"

namespace quenta::app {

// The window's input on the platform check screen: typing (and the input method's composition,
// in brackets) fills the text line; a tap on the button asks whether to show the overlay, and a
// tap on an alert's button answers it.
class CheckScreenInput final : public HostInput {
public:
    explicit CheckScreenInput(test::PlatformCheckScreen& screen) : screen_(screen) {}

    void touch(TouchPhase phase, Point location) override;
    void insertText(const std::string& text) override;
    void setMarkedText(const std::string& text) override;
    void deleteBackward() override;

private:
    void show();

    test::PlatformCheckScreen& screen_;
    std::string typed_;
    std::string marked_;
};

}  // namespace quenta::app
