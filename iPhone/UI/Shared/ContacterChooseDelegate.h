#pragma once

#include <memory>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"

namespace quenta {

class HVUIContacterChooseViewController;

// Who receives the contact chooser's result; it decides what to push or pop next.
class ContacterChooseDelegate {
public:
    virtual ~ContacterChooseDelegate() = default;

    // The chosen contacts, in no defined order. Optional: by default nothing happens.
    virtual void contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& /*contacts*/,
                                     HVUIContacterChooseViewController& /*chooser*/) {}
};

}  // namespace quenta
