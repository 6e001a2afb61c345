#pragma once

#include <cstdint>

#include "Core/DB/DAO-NEW/HVActivityDatabase.h"

namespace quenta {

// The groups' activities as the business services read and write them. Writes run in a
// transaction of their own (joined when called inside another); none or an absent id is ignored.
class HVActivityDataManager {
public:
    using Activity = std::shared_ptr<HVModelActivity>;
    using Activities = HVActivityDatabase::ActivityList;

    Activity getActivityByID(int64_t activityId) const;
    Activities getAllActivity(const Number& groupId) const;
    Activities getAllActivity() const;

    void addActivity(const Activity& activity) const;
    void removeActivityByGroupID(const Number& groupId) const;
    void removeActivity(const Number& activityId) const;
};

}  // namespace quenta
