/*
 * Publishes an activity and takes the created one from the reply. packFailure() checks the
 * required values, then merges the activity's own keys into the body; pack() does the same but
 * discards the error.
 */
#include "Core/Protocol/ProtocolCreateActivity.h"

#include <nlohmann/json.hpp>

#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolCreateActivity::ProtocolCreateActivity() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

std::optional<Error> ProtocolCreateActivity::packFailure() {
    if (auto error = missingValue({{"sessionId", &sessionID()}})) return error;
    if (!notifyAll) return Error{kPackErrorDomain, -1, "The request has no value for \"notifyAll\"."};
    nlohmann::json body = {{"sessionId", *sessionID()}};
    if (activity) body.update(activity->packJsonData());
    // Written after the merge, so this value wins if the activity's dictionary also has
    // "notifyAll".
    body["notifyAll"] = *notifyAll;
    packBody(std::move(body));
    return std::nullopt;
}

void ProtocolCreateActivity::pack() { (void)packFailure(); }

void ProtocolCreateActivity::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const auto& reply = WireFields::objectOrEmpty(body);
    // Success replaces the request's activity with the one in the reply; a failure leaves the
    // request's in place.
    if (stateCode() == 0) activity = BodyReading::record<HVModelActivity>(reply, "activity");
}

}  // namespace quenta
