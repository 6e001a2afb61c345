#pragma once

#include <memory>

#include "Core/Business/Request/HVRequestDelegate.h"

namespace quenta {

class HVRequest;

namespace RequestDelegates {
// A request delegate that hands both outcomes to the screen's onRequestResponse and onRequestError.
// The screen keeps it while it wants to hear the request; letting it go detaches the screen.
template <class Screen>
std::shared_ptr<HVRequestDelegate> forwardingTo(Screen& screen) {
    auto delegate = std::make_shared<HVRequestDelegate>();
    delegate->onRequestResponse = [&screen](HVRequest& request) { screen.onRequestResponse(request); };
    delegate->onRequestError = [&screen](HVRequest& request) { screen.onRequestError(request); };
    return delegate;
}
}  // namespace RequestDelegates

}  // namespace quenta
