#pragma once

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One stored resource file.
struct HVModelResource {
    Number resID;
    Text fileName;
    Text resourceID;
    Number mark;
};

}  // namespace quenta
