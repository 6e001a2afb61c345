#pragma once

namespace quenta {

// Where lines of text stand between the left and right edges of their box.
enum class NSTextAlignment { left, center, right };

}  // namespace quenta
