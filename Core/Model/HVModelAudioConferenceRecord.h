#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One participant's billed time in one conference.
class HVModelAudioConferenceRecord {
public:
    Number recId;  // "id"; see parseJsonData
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
    // Every field from its key, absent when the key is. Without an "id" (or with 0) the record is
    // keyed by the decimal digits of `conId` followed by those of `memberId`, as the stored rows
    // are. An argument that is not a JSON object changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
