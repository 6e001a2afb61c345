#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Business/Request/HVRequest.h"
#include "Core/Utils/RecordingToastPresenter.h"
#include "tests/Core/Network/Session/SessionFixture.h"
#include "tools/local-service/GroupArchiveDesk.h"
#include "tools/local-service/GroupDesk.h"
#include "tools/local-service/ResourceDesk.h"

namespace quenta::test {

// What a request's delegate heard, in order, on the main loop: "response" or "error", each with the
// request's state code and text at that moment.
struct HeardOutcome {
    std::string operation;
    int32_t stateCode = 0;
    std::string stateDesc;
    bool operator==(const HeardOutcome&) const = default;
};

// A user signed in to the local service with the business services installed (its main file open,
// empty caches), the service's group desks, and a recording toast presenter.
class SignedInRequestFixture : public SessionFixture {
protected:
    SignedInRequestFixture();
    ~SignedInRequestFixture() override;

    // A delegate that records into `heard`.
    std::shared_ptr<HVRequestDelegate> recordingDelegate();
    // Starts the request (startAsyn(), or `start`) with a recording delegate, lets it go, and waits
    // for its one outcome (and for the work still on its way, so a second outcome would show).
    std::vector<HeardOutcome> runToOutcome(const std::shared_ptr<HVRequest>& request,
                                           const std::function<void()>& start = {});
    // The group that `owner` made in the service, with the members given, stored and cached here
    // through the group synchronisation; each member is named "m<mobile>" unless a name is given.
    int64_t sharedGroup(const std::vector<std::string>& otherMembers);
    int64_t sharedGroupNamed(const std::vector<std::pair<std::string, std::string>>& otherMembersAndNames);

    std::vector<HeardOutcome> heard;
    std::shared_ptr<RecordingToastPresenter> toasts = std::make_shared<RecordingToastPresenter>();
    service::ResourceDesk resources{
        service, desk};
    service::GroupDesk groups{service, desk};
    service::GroupArchiveDesk archive{service, desk, groups};

private:
    std::shared_ptr<HVRequestDelegate> delegate_;
};

}  // namespace quenta::test
