#pragma once

// Reading records out of reply and push bodies, beside the values of WireFields. A value of the
// wrong type reads as nothing, never as an exception.
// Include only from .cpp files (it pulls in the JSON library).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/JsonFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta::BodyReading {

using Json = nlohmann::json;

// Fills `record` (made first when there is none) from the object under `key`; a missing key or
// another value leaves it as it was.
template <class Record>
void fill(std::shared_ptr<Record>& record, const Json& body, std::string_view key) {
    if (!record) record = std::make_shared<Record>();
    if (const Json* value = JsonFields::object(body, key)) record->parseJsonData(*value);
}

// A new record filled from the object under `key`: a record with nothing filled in when the key is
// missing or not an object.
template <class Record>
std::shared_ptr<Record> record(const Json& body, std::string_view key) {
    std::shared_ptr<Record> made;
    fill(made, body, key);
    return made;
}

// The members under `key`, each carrying `groupId` as its group, whatever the member's own body says.
std::vector<std::shared_ptr<HVModelMessageGroupMember>> groupMembers(const Json& body, std::string_view key,
                                                                     int64_t groupId);

}  // namespace quenta::BodyReading
