#pragma once

#include "Core/Business/LaterServices.h"

namespace quenta {

// The own card for the business services: the shared own-card synchronisation.
class SelfCardServices : public OwnCardServices {
public:
    void syncMySelfCardReq() override;
    void syncCardHeaderReq() override;
};

}  // namespace quenta
