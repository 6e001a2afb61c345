#pragma once

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One contact way prepared for display.
struct HVModelContacterCommunicationDetail {
    Text comm;         // the number, address or account
    Number commType;   // its type code
    Text commTypeDes;  // the label of the type
};

}  // namespace quenta
