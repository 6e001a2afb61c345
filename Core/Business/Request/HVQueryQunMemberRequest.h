#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

// Looks members of a group up by mobile (9112) and adds those found to the stored group before the
// delegate hears of the success. A success leaves the state code and text as they were. A refusal
// reaches only the delegate's onRequestError (no toast); a missing session or a transport failure
// is delivered as by every request.
class HVQueryQunMemberRequest : public HVRequest {
public:
    HVQueryQunMemberRequest(std::vector<std::string> mobiles, int64_t qunId,
                            const std::shared_ptr<HVRequestDelegate>& delegate);

    void startAsyn() override;
    void onRequestError() override;

private:
    void onAnswer(const std::shared_ptr<ProtocolBase>& packet);

    const std::vector<std::string> mobiles_;
    const int64_t qunId_;
};

}  // namespace quenta
