#pragma once

namespace quenta {

// Makes sure the process has the Qt application that fonts and painting need: creates one (never
// destroyed; it lasts as long as the process) when there is none yet, and lets UIImage read GIF
// pictures through Qt. Main thread only.
void ensureGuiApplication();

}  // namespace quenta
