#pragma once

#include <memory>
#include <string>

#include "Core/Model/HVModelContactCard.h"
#include "Core/Model/HVModelContactWay.h"

namespace quenta::test {

// A contact way of a type with its label and value, registration and binding.
inline std::shared_ptr<HVModelContactWay> way(int64_t type, std::string label, std::string value,
                                              Number regType = {}, Number bound = {}) {
    auto made = std::make_shared<HVModelContactWay>();
    made->setType(type);
    made->setName(std::move(label));
    made->setValue(std::move(value));
    made->setRegType(regType);
    made->setBindingType(bound);
    return made;
}

// A card with an alias, the service's id and its ways.
inline std::shared_ptr<HVModelContactCard> card(Text alias, Number serverID = {}, HVModelContactCard::WayList ways = {}) {
    auto made = std::make_shared<HVModelContactCard>();
    made->setAlias(std::move(alias));
    made->setServerID(serverID);
    made->setContactWayList(std::move(ways));
    return made;
}

}  // namespace quenta::test
