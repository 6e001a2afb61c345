#pragma once

// The parts every synchronisation command shares: its head {"action", "clientRecId",
// "serverRecId"} and its record. Include only from .cpp files (it pulls in the JSON library).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "Core/Protocol/WireFields.h"

namespace quenta::SyncCommandFields {

// {"action", "clientRecId" (only when a client id is given), "serverRecId"}.
inline WireFields::Json head(int32_t action, std::optional<int64_t> clientRecID, int64_t serverRecID) {
    WireFields::Json body = WireFields::Json::object();
    body["action"] = action;
    if (clientRecID) body["clientRecId"] = *clientRecID;
    body["serverRecId"] = serverRecID;
    return body;
}

// Fills the record from the object under `key` (in place when there is one). A command whose key
// is missing or holds no object carries no record: the record becomes null, so that nobody applies
// an empty record in its place.
template <class Record>
void readRecord(const WireFields::Json& body, std::string_view key, std::shared_ptr<Record>& record) {
    const WireFields::Json& value = WireFields::memberOrNull(body, key);
    if (!value.is_object()) {
        record.reset();
        return;
    }
    if (!record) record = std::make_shared<Record>();
    record->parseJsonData(value);
}

}  // namespace quenta::SyncCommandFields
