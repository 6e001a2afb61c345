#pragma once

#include <memory>
#include <string>

#include "Core/Business/Request/UpdateConverGroupRequest.h"

namespace quenta {

// A group settings change that may carry a new group picture: the picture is stored in the
// resource cache under a new resource id (a 480-pixel copy under the id, a 96-pixel copy under
// "<id>_96"), the record takes the id, the 480-pixel copy is uploaded, and only once the service
// has it (answer 0 or 801) is the group update sent. A refused upload fails with its text and
// sends no update; bytes that are no picture fail with "无效资源".
class HVConverGroupUpdateRequest : public UpdateConverGroupRequest {
public:
    static constexpr double kUploadSide = 480;
    static constexpr double kHeadSide = 96;

    using UpdateConverGroupRequest::UpdateConverGroupRequest;

    void startAsyn() override;
};

}  // namespace quenta
