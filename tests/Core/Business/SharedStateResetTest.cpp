/*
 * Checks that resetting the process state clears what a test left in process-wide objects. Each
 * test puts something in place, calls ProcessState::resetAll() in mid-test and then compares:
 * object lifetimes through weak pointers, installed values through their getters, and a
 * store-backed cache through a count of its loads. The order matters, because a first value read
 * after the reset proves something only if the state had been moved away from it before.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "Core/Business/HVServiceInit.h"
#include "Core/Business/StoreBackedCache.h"
#include "Core/Business/HVSyncSelfCardRequest.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/HVModelLookups.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/Sequencer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/DeviceFacts.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/ProcessState.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

// What a test leaves in the shared objects is gone once the test environment has reset the
// process, as it does at the end of every test: the next test meets new objects and first values.
class SharedStateResetTest : public test::ManualClockTest {};

TEST_F(SharedStateResetTest, NoSharedObjectOfAFinishedTestSurvivesTheReset) {
    const struct {
        const char* name;
        std::function<std::weak_ptr<const void>()> made;
    } objects[] = {
        {"settings", [] { return std::weak_ptr<const void>(HVSettings::getInstance()); }},
        {"database", [] { return std::weak_ptr<const void>(HVDatabaseManager::getInstance()); }},
        {"connection", [] { return std::weak_ptr<const void>(MessageManager::getInstance()); }},
        {"session", [] { return std::weak_ptr<const void>(SessionManager::getInstance()); }},
        {"start-up", [] { return std::weak_ptr<const void>(HVServiceInit::getInstance()); }},
        {"contact synchronisation", [] { return std::weak_ptr<const void>(HVServiceSyncManager::getInstance()); }},
        {"own card synchronisation", [] { return std::weak_ptr<const void>(HVSyncSelfCardRequest::getInstance()); }},
    };
    // Weak pointers keep nothing alive, so expired() turns true once the last shared owner has let
    // go. Shared pointers here would themselves hold the objects over the reset.
    std::vector<std::weak_ptr<const void>> made;
    for (const auto& object : objects) made.push_back(object.made());

    ProcessState::resetAll();

    for (size_t i = 0; i < made.size(); ++i) EXPECT_TRUE(made[i].expired()) << objects[i].name;
}

TEST_F(SharedStateResetTest, ValuesATestInstalledAreBackToTheirFirstOnes) {
    DeviceFacts facts = DeviceFacts::thisMachine();
    facts.timeZone = "Pacific/Chatham";
    DeviceFacts::setCurrent(facts);
    // Takes one number, so that the 0 expected below shows a restarted sequence and not the next
    // number of a running one.
    Sequencer::getInstance().getSeq();
    HVSettings::getInstance()->setDeviceToken({1, 2, 3});  // kept by the settings' own reset()
    HVServiceInit::getInstance()->provide<ContactServices>(std::make_shared<ContactServices>());
    HVServiceInit::install();  // the stored look-ups answer a contact for any mobile number
    // A contact must be found before the reset, or the empty answer expected after it would prove
    // nothing.
    ASSERT_TRUE(HVModelLookups::current()->getContactByMobile("13900000002"));

    ProcessState::resetAll();

    EXPECT_EQ(DeviceFacts::current().timeZone, DeviceFacts::thisMachine().timeZone);
    EXPECT_EQ(Sequencer::getInstance().getSeq(), 0);
    EXPECT_TRUE(HVSettings::getInstance()->deviceToken().empty());
    EXPECT_FALSE(HVServiceInit::getInstance()->provided<ContactServices>());
    EXPECT_FALSE(HVModelLookups::current()->getContactByMobile("13900000002")) << "the look-ups answer nothing";
}

TEST_F(SharedStateResetTest, AStoreBackedCacheReadsTheStoreAtItsFirstUseAfterTheReset) {
    int loads = 0;
    // Each load leaves one row holding its running number, so the content tells which read filled
    // the cache: {1} at first, {2} after the reload, {3} after the reset.
    StoreBackedCache<std::vector<int>> cache([&](std::vector<int>& rows) { rows.assign(1, ++loads); });
    EXPECT_EQ(loads, 0) << "made without reading";

    std::vector<int>& first = cache.get();
    EXPECT_EQ(cache.get(), std::vector<int>{1}) << "read once while loaded";
    cache.reload();
    EXPECT_EQ(cache.get(), std::vector<int>{2}) << "a reload reads at once";

    ProcessState::resetAll();
    EXPECT_EQ(loads, 2) << "unloading reads nothing";
    EXPECT_EQ(cache.get(), std::vector<int>{3}) << "the next use reads again";
    // The address was taken at the first load; two more loads have filled the same vector since.
    EXPECT_EQ(&cache.get(), &first) << "references handed out stay valid";
}

}  // namespace
}  // namespace quenta
