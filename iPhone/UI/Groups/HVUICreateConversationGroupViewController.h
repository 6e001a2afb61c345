#pragma once

#include <memory>
#include <vector>

#include "Core/Model/HVModelUniversalContacter.h"
#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built: creates a group (mode 3) or a mass-send list (mode 2) with
// the preselected members. Records "arrDefault" (the members' mobiles, comma-separated) and
// "groupMode".
class HVUICreateConversationGroupViewController : public StandInViewController {
public:
    HVUICreateConversationGroupViewController();

    const std::vector<std::shared_ptr<HVModelUniversalContacter>>& arrDefault() const { return arrDefault_; }
    void setArrDefault(std::vector<std::shared_ptr<HVModelUniversalContacter>> contacts);
    void setGroupMode(int mode);

private:
    std::vector<std::shared_ptr<HVModelUniversalContacter>> arrDefault_;
};

}  // namespace quenta
