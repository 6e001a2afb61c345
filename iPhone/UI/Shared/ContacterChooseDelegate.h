#pragma once

#include <memory>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"

namespace quenta {

class HVUIContacterChooseViewController;

// Who receives the contact chooser's result; it decides what to push or pop next.
class ContacterChooseDelegate {
public:
    // What a choice is for (the chooser's request type); the delegate reads it back.
    enum RequestType { createGroup = 4, massSend = 6, audioConference = 7 };

    virtual ~ContacterChooseDelegate() = default;

    // The chosen contacts, in no defined order. Optional: by default nothing happens.
    virtual void contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& /*contacts*/,
                                     HVUIContacterChooseViewController& /*chooser*/) {}
};

}  // namespace quenta
