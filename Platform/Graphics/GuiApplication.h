#pragma once

namespace quenta {

// Makes sure the process has the Qt application that fonts and painting need: creates one (kept
// until the process ends) when there is none yet. Main thread only.
void ensureGuiApplication();

}  // namespace quenta
