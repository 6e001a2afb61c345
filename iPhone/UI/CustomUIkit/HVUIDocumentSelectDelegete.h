#pragma once

#include "Core/Model/HVModelDocument.h"

namespace quenta {

// Hears the document the user chose in the document chooser.
class HVUIDocumentSelectDelegete {
public:
    virtual ~HVUIDocumentSelectDelegete() = default;
    virtual void addFile(const HVModelDocument& document) = 0;
};

}  // namespace quenta
