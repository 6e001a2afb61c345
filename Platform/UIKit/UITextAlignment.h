#pragma once

namespace quenta {

enum class UITextAlignment { left, center, right };

}  // namespace quenta
