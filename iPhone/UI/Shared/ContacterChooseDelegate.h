#pragma once

#include <memory>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"

namespace quenta {

class UIViewController;

// Who receives the contact chooser's result; it decides what to push or pop next.
class ContacterChooseDelegate {
public:
    // What a choice is for (the chooser's request type), given back with the choice.
    enum RequestType { plainChoice = 0, createGroup = 4, massSend = 6, audioConference = 7 };

    virtual ~ContacterChooseDelegate() = default;

    // The chosen contacts, in no defined order, with the chooser as a screen (to lay a waiting panel
    // on it) and what the choice was asked for. Optional: by default nothing happens.
    virtual void contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& /*contacts*/,
                                     UIViewController& /*chooser*/, RequestType /*request*/) {}
};

}  // namespace quenta
