#pragma once

#include <cstdint>

namespace quenta {

class UIImage;

// A number for a picture that no other picture of this run has, so that a copy made from it for
// drawing can be found again by it and never mistaken for another picture's (one made later at
// the same address included). Pictures come from UIImage's own functions; for any other (a plain
// copy of one) the answer is 0: no number. Any thread.
uint64_t imageIdentity(const UIImage& image);

}  // namespace quenta
