#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "Core/Business/Request/HVRequest.h"

namespace quenta {

class HVModelContactCard;

// Fetches a user's card by mobile (2109); on success card() is the card (none when the answer has
// none); a refusal leaves it none.
class HVQueryCardRequest : public HVRequest {
public:
    HVQueryCardRequest(std::string mobile, const std::shared_ptr<HVRequestDelegate>& delegate);

    void startAsyn() override;
    std::shared_ptr<HVModelContactCard> card() const;

private:
    const std::string mobile_;
    mutable std::mutex cardMutex_;
    std::shared_ptr<HVModelContactCard> card_;
};

}  // namespace quenta
