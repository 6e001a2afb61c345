#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelContactWay.h"
#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/HVPTModelPhotoInfo.h"

namespace quenta {

// A business card as the contact synchronisation carries it.
struct HVPTModelCard {
    int64_t ID = 0;      // "id"
    int64_t userID = 0;  // "userId"
    int32_t cardType = 0;
    Text name;
    Text englishName;  // "englishName": written, never read
    Number birthday;
    int32_t photoType = 0;  // not carried
    std::shared_ptr<HVPTModelPhotoInfo> photoInfo = std::make_shared<HVPTModelPhotoInfo>();
    Text photoDataBase64;         // not carried
    int64_t photoUpdateTime = 0;  // not carried
    Text sign;
    Text district;
    std::vector<std::shared_ptr<HVModelContactWay>> contactWays;
    Text company;
    Text position;
    int32_t status = 0;
    int64_t createSyncTime = 0;  // "firstSynchTime": read, never written
    int64_t updateSyncTime = 0;  // "synchTime": read, never written
    Text remark;
    int32_t sex = 0;
    Text school;
    Text grade;

    // Every number, every text and the photo reference that are set, and "contactWays" always.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
