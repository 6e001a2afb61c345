#pragma once

#include <cstdint>
#include <string>

#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in until the screen is built: the detail of a group member. Records "dialogID" and the member's "member" (login
// name).
class HVUIGroupMemberController : public StandInViewController {
public:
    HVUIGroupMemberController();
    void setDialogID(const std::string& dialogID) { record("dialogID", dialogID); }
    void setMember(const std::string& loginName) { record("member", loginName); }
};

}  // namespace quenta
