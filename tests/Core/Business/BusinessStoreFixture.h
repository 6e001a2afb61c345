#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "tests/support/TestEnvironment.h"

namespace quenta::test {

// The signed-in user's main file in the test's data folder, the settings store keeping its
// private settings there, empty group caches and no open group. The group announcements posted are
// recorded in order as "NAME" or "NAME key=value,...".
class BusinessStoreFixture : public ManualClockTest {
protected:
    static constexpr const char* kMobile = "13900000001";

    BusinessStoreFixture();
    ~BusinessStoreFixture() override;

    static std::shared_ptr<HVModelMessageGroup> group(int64_t id, const std::string& name,
                                                      const std::vector<std::string>& memberMobiles = {});
    static std::shared_ptr<HVModelMessageGroupMember> member(int64_t groupId, const std::string& loginName,
                                                             const std::string& name = "");
    // Ids of the stored groups (ascending) and of the cached groups (in the cache's order).
    std::vector<int64_t> storedGroupIds() const;
    std::vector<int64_t> cachedGroupIds() const;
    // Every write of the group's row (insert, update, delete) fails from now on.
    void refuseWritesOfGroup(int64_t groupId);
    // Runs one statement on the main file, as a test's own change behind the managers' backs
    // (a trigger refusing writes, say).
    static void executeOnStore(const std::string& sql);
    // Stores a message of the group sent at `date`.
    void storeMessage(int64_t groupId, int64_t date, bool read = true);

    HVMessageGroupBuzManager manager;
    std::vector<std::string> posts;
};

}  // namespace quenta::test
