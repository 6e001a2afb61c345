#pragma once

#include <string>

namespace quenta {

// A transition run on a view's layer: its kind (such as "pageCurl" or "flipFromLeft"), the edge it
// starts from (such as "fromRight"; empty when it has none) and its duration in seconds. Headless
// it is recorded on the layer and the new content shows at once.
struct LayerTransition {
    std::string type;
    std::string subtype;
    double duration = 0;
    bool operator==(const LayerTransition&) const = default;
};

}  // namespace quenta
