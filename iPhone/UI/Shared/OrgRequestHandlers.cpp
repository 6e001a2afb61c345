/*
 * Turns a request's delegate callbacks into blocks on the main queue that call the screen's two
 * handlers. An instance must already be owned by a shared_ptr when makeRequest runs, otherwise
 * weak_from_this is empty and the request gets no delegate.
 */
#include "iPhone/UI/Shared/OrgRequestHandlers.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

OrgRequestHandlers::OrgRequestHandlers(Response response, Failure failure)
    : response_(std::move(response)), failure_(std::move(failure)) {}

std::shared_ptr<HVOrganizationRequest> OrgRequestHandlers::makeRequest() {
    auto request = std::make_shared<HVOrganizationRequest>();
    request->setDelegate(weak_from_this());
    return request;
}

void OrgRequestHandlers::orgRequestOnOrganizationResponse(HVOrganizationRequest& request, nlohmann::json result) {
    // The block holds the request strongly, so the reference given to the handler stays valid, but
    // holds this object only weakly. An empty handler is skipped.
    Dispatch::async_main([weak = weak_from_this(), asked = request.shared_from_this(), result = std::move(result)] {
        if (const auto self = weak.lock(); self && self->response_) self->response_(*asked, result);
    });
}

void OrgRequestHandlers::orgRequestOnOrganizationError(HVOrganizationRequest& request,
                                                       const std::optional<std::string>& error) {
    // A missing error text reaches the handler as "".
    Dispatch::async_main([weak = weak_from_this(), asked = request.shared_from_this(), text = error.value_or("")] {
        if (const auto self = weak.lock(); self && self->failure_) self->failure_(*asked, text);
    });
}

}  // namespace quenta
