#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Business/HVOrganizationRequest.h"

namespace quenta {

// The delegate an organisation screen gives its requests: both answers are handed to the main
// queue before the screen's handler runs, so a handler may touch views. The screen owns this object
// and the requests hold it weakly, so answers that arrive after the screen went are dropped.
class OrgRequestHandlers : public HVOrganizationRequestDelegate, public std::enable_shared_from_this<OrgRequestHandlers> {
public:
    using Response = std::function<void(HVOrganizationRequest&, const nlohmann::json& result)>;
    using Failure = std::function<void(HVOrganizationRequest&, const std::string& text)>;

    OrgRequestHandlers(Response response, Failure failure);

    // A new request that reports here.
    std::shared_ptr<HVOrganizationRequest> makeRequest();

    void orgRequestOnOrganizationResponse(HVOrganizationRequest& request, nlohmann::json result) override;
    void orgRequestOnOrganizationError(HVOrganizationRequest& request, const std::optional<std::string>& error) override;

private:
    Response response_;
    Failure failure_;
};

}  // namespace quenta
