#pragma once

#include <memory>

#include "Core/Model/HVModelContactCard.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// The user's own business card. It travels on the wire as a business card of type 1.
struct HVModelMySelfCard {
    Number cardID;
    Number serverID;
    Number userID;
    Text alias;
    Text firstName;
    Text lastName;
    Number headerPhotoType;
    Text headerPhotoResID;
    Number sex;
    Text sign;
    Text company;
    Text position;
    Text district;
    Text remark;
    Number birthday;
    Number mark;  // 2: changes not yet sent to the service
    Text school;
    Text grade;
    HVModelContactCard::WayList contactWayList;

    // The card's fields (its photo as the head photo) and the same way objects; `mark` stays unset.
    static std::shared_ptr<HVModelMySelfCard> commonCardToMySelfCard(const std::shared_ptr<HVModelContactCard>& card);
    // A card of type 1 with the own card's fields and the same way objects; `mark` is not taken.
    static std::shared_ptr<HVModelContactCard> mySelfCardToCommonCard(const std::shared_ptr<HVModelMySelfCard>& own);
};

}  // namespace quenta
