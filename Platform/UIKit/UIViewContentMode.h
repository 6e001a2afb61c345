#pragma once

namespace quenta {

// How a view's content (an image view's picture) fills its bounds.
enum class UIViewContentMode { scaleToFill, scaleAspectFit, scaleAspectFill, center, top, bottom, left, right, topLeft };

}  // namespace quenta
