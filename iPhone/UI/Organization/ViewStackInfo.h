#pragma once

#include "Core/Model/RecordTypes.h"
#include "Platform/UIKit/Geometry.h"

namespace quenta {

// A place the organisation browser left when it went down a branch: the node shown and the
// scroll offset at that moment.
struct ViewStackInfo {
    Number structId;
    Point offset;
};

}  // namespace quenta
