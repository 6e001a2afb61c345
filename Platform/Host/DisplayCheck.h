#pragma once

#include <optional>
#include <string>

namespace quenta::DisplayCheck {

// Why the window cannot be shown, none when it can, asked before Qt starts (Qt would abort the
// program on each): no desktop named; a Wayland desktop without Qt's Wayland platform installed,
// or whose socket does not answer, and no X display to fall back on; an X display that does not
// open. A Qt platform chosen by hand ($QT_QPA_PLATFORM) is left to Qt.
std::optional<std::string> problem();

}  // namespace quenta::DisplayCheck
