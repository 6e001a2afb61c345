#pragma once

#include <memory>

#include "Core/Model/HVModelMessageGroup.h"
#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in for the home screen of a microblog group: records the group's id ("msgGroup").
class HVUIGroupWeiboController : public StandInViewController {
public:
    HVUIGroupWeiboController();

    void setMsgGroup(const std::shared_ptr<HVModelMessageGroup>& group);
};

}  // namespace quenta
