#pragma once

#include <functional>
#include <memory>

#include "Core/Business/RequestSending.h"
#include "Core/Utils/HVResourceInfo.h"

namespace quenta {

// Shares a local file as one of the user's documents: asks whether the service already stores the
// file's resource; when it does not (803) uploads the cached file over the resource connection;
// then sends the document's creation (13101). Exactly one of onCreated and onFailure runs, on a
// background queue.
namespace DocumentSharing {
// The failure of the creation step without a session.
constexpr const char* kNoSessionText = "网络异常";
constexpr int64_t kStateStored = 0;
constexpr int64_t kStateNotStored = 803;

struct Steps {
    // Runs before the upload starts (to register a progress listener); may be empty.
    std::function<void()> beforeUpload;
    // The creation's answer (it carries a body and the creation's command), whatever its code.
    RequestSending::Answer onCreated;
    // A failed check, upload or creation. A check answered with another code than the two above
    // fails with its text ("未知错误" when it has none).
    RequestSending::Failure onFailure;
    // Held until the outcome.
    std::shared_ptr<void> keep;
};

void share(const HVResourceInfo& info, Steps steps);
}  // namespace DocumentSharing

}  // namespace quenta
