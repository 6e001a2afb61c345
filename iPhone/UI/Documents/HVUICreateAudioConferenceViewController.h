#pragma once

#include <memory>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"
#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built: creates a telephone conference with the preset members.
// Records "arrDefault" (the members' mobiles, comma-separated).
class HVUICreateAudioConferenceViewController : public StandInViewController {
public:
    HVUICreateAudioConferenceViewController();

    const std::vector<std::shared_ptr<HVModelUniversalContacter>>& arrDefault() const { return arrDefault_; }
    void setArrDefault(std::vector<std::shared_ptr<HVModelUniversalContacter>> contacts);

private:
    std::vector<std::shared_ptr<HVModelUniversalContacter>> arrDefault_;
};

}  // namespace quenta
