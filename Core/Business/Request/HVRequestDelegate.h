#pragma once

#include <functional>

namespace quenta {

class HVRequest;

// Who hears the outcome of a request, on the main loop. Every operation is optional: one left
// empty is one this delegate does not answer. A request never keeps its delegate alive.
struct HVRequestDelegate {
    // The operation succeeded.
    std::function<void(HVRequest& request)> onRequestResponse;
    // The operation failed; the request's stateCode() and stateDesc() tell why. Without it the
    // request shows its state text as a toast.
    std::function<void(HVRequest& request)> onRequestError;
    // An upload advanced: a fraction from 0.0 to 1.0.
    std::function<void(float fraction)> onProgress;
};

}  // namespace quenta
