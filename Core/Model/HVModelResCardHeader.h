#pragma once

#include "Core/Model/RecordTypes.h"

namespace quenta {

// Ties the head photo of a card to a stored resource.
struct HVModelResCardHeader {
    Number recID;
    Number cardHeaderResID;
    Number cardID;
    Number resID;
    Number mark;
    Number cardType;
    Number cardServerID;
    Text resourceID;
};

}  // namespace quenta
