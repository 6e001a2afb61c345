/*
 * Reads the group members listed under a key, then sets the caller's group on each, after parsing
 * so that it has the last word.
 */
#include "Core/Protocol/BodyReading.h"

namespace quenta::BodyReading {

std::vector<std::shared_ptr<HVModelMessageGroupMember>> groupMembers(const Json& body, std::string_view key,
                                                                     int64_t groupId) {
    auto members = WireFields::models<HVModelMessageGroupMember>(body, key);
    for (const auto& member : members) member->setGroupID(groupId);
    return members;
}

}  // namespace quenta::BodyReading
