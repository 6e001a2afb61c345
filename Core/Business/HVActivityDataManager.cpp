/*
 * Puts activity reads and writes on the database's activity store, which is fetched anew for each
 * operation. Reads go straight through, while writes check their argument and then run inside
 * HVBuzTransaction.
 */
#include "Core/Business/HVActivityDataManager.h"

#include "Core/Business/HVBuzTransaction.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

namespace {
HVActivityDatabase activityStore() { return HVDatabaseManager::getInstance()->getActivityDatabase(); }
}  // namespace

HVActivityDataManager::Activity HVActivityDataManager::getActivityByID(int64_t activityId) const {
    return activityStore().getActivityById(activityId);
}

HVActivityDataManager::Activities HVActivityDataManager::getAllActivity(const Number& groupId) const {
    return activityStore().getAllActivity(groupId);
}

HVActivityDataManager::Activities HVActivityDataManager::getAllActivity() const { return activityStore().getAllActivity(); }

void HVActivityDataManager::addActivity(const Activity& activity) const {
    // An activity without an id is dropped before a transaction is opened.
    if (!activity || !activity->activityID) return;
    HVBuzTransaction::run([&] { activityStore().addActivity(activity); });
}

void HVActivityDataManager::removeActivityByGroupID(const Number& groupId) const {
    if (!groupId) return;
    const auto activities = activityStore();
    // The ids are collected first, so the loop walks a fixed list while rows are deleted. All
    // removals share one transaction: a group with three activities costs one, not three.
    const auto ids = activities.getAllActivityIDs(groupId);
    HVBuzTransaction::run([&] {
        for (const int64_t id : ids) activities.removeActivity(id);
    });
}

void HVActivityDataManager::removeActivity(const Number& activityId) const {
    if (!activityId) return;
    HVBuzTransaction::run([&] { activityStore().removeActivity(activityId); });
}

}  // namespace quenta
