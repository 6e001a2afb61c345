#pragma once

#include <memory>
#include <string_view>

#include "Platform/Graphics/TextLayout.h"

namespace quenta {

// The layouts of the texts measured and drawn lately, so that a text shown frame after frame (and
// measured by its label before each drawing) is shaped once rather than every time. Kept for the
// main thread only, for the most recent kCapacity texts; other threads get a new layout each time.
namespace TextLayoutCache {

inline constexpr size_t kCapacity = 1024;

std::shared_ptr<const TextLayout> layout(std::string_view text, const UIFont& font, Size constraint,
                                         UILineBreakMode mode, double scale);

}  // namespace TextLayoutCache

}  // namespace quenta
