/*
 * Reads the full delivery record of an SMS copy by extending the parsing of its base.
 */
#include "Core/Model/HVModelSmsSendStatus.h"

#include "Core/Model/JsonFields.h"

namespace quenta {

void HVModelSmsSendStatus::parseJsonData(const JsonFields::Json& body) {
    if (!body.is_object()) return;
    // Fills receiver and status, which this method does not read itself; without the call they
    // would keep old values.
    HVModelSimpleSmsSendStatus::parseJsonData(body);
    statusID = JsonFields::int64(body, "id");
    sender = JsonFields::text(body, "sender");
    sendTime = JsonFields::int64(body, "sendTime");
    receiveTime = JsonFields::int64(body, "receiveTime");
    payAccount = JsonFields::text(body, "payAccount");
    type = JsonFields::int64(body, "type");
    qunId = JsonFields::int64(body, "qun_id");
    msgId = JsonFields::int64(body, "message_id");
}

}  // namespace quenta
