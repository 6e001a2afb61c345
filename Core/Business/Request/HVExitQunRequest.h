#pragma once

#include <cstdint>
#include <memory>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

// Leaves a group (9103). After the service's consent the group is deleted locally, and the
// success is delivered whatever that delete reports.
class HVExitQunRequest : public HVRequest {
public:
    // The delete type that announces leaving.
    static constexpr int kDeleteAsLeaving = 0;

    HVExitQunRequest(int64_t qunId, const std::shared_ptr<HVRequestDelegate>& delegate);

    void startAsyn() override;

private:
    const int64_t qunId_;
};

}  // namespace quenta
