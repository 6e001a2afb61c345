/*
 * Converts the receiver and delivery state of one SMS copy to and from a JSON body.
 */
#include "Core/Model/HVModelSimpleSmsSendStatus.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"

namespace quenta {

using JsonFields::Json;

Json HVModelSimpleSmsSendStatus::packJsonData() const {
    Json body = Json::object();
    BodyFields::put(body, "receiver", receiver);
    BodyFields::put(body, "status", status);
    return body;
}

void HVModelSimpleSmsSendStatus::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    // Both fields are overwritten, so a body with only "status" clears an earlier receiver.
    receiver = JsonFields::text(body, "receiver");
    status = JsonFields::int64(body, "status");
}

}  // namespace quenta
