#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One participant's billed time in one conference. A conference holds one record per participant:
// the record is known by the pair (`conId`, `memberId`).
class HVModelAudioConferenceRecord {
public:
    Number recId;  // "id": the service's own id of the record, absent (or 0) when it gives none
    Number conId;
    Text conNo;
    Number memberId;
    Text phoneNumber;
    Number startTime;
    Number endTime;
    Number duration;
    Text name;
    Number durationMinute;  // billed minutes
    Number amount;          // charge

    // Every key whose field is set.
    nlohmann::json packJsonData() const;
    // Every field from its key, absent when the key is. An argument that is not a JSON object
    // changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
