#include <string>

#include <gtest/gtest.h>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/ReceivedName.h"
#include "tests/Core/Business/MessagingFixture.h"

namespace quenta::test {
namespace {

std::string repeated(const char* character, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += character;
    return text;
}

class LongReceivedNameTest : public MessagingFixture {};

// A group of the service named with 6 MiB, one of its members too: the store keeps each cut at the
// cap, at a character boundary.
TEST_F(LongReceivedNameTest, AGroupAndAMemberNamedWithSixMegabytesAreStoredCutAtTheCap) {
    constexpr size_t kCharacters = 2 * 1024 * 1024;  // three bytes each
    const int64_t id = groups.createGroup(kMobile, repeated("群", kCharacters),
                                          {{{"loginName", kPeer}, {"name", repeated("名", kCharacters)}}});
    testing::internal::CaptureStderr();
    signIn();
    HVMessageGroupBuzManager manager;
    waitFor([&] { return manager.getMemberByMobile(std::string(kPeer), id) != nullptr; }, "the group and its member");
    settleBackgroundWork();
    const std::string errors = testing::internal::GetCapturedStderr();

    HVMessageGroupBuzManager::resetCache();
    const auto store = HVDatabaseManager::getInstance();
    const auto stored = store->getMessageGroupDatabase().loadRawMessageGroupList();
    ASSERT_EQ(stored.size(), 1u);
    constexpr size_t kKept = ReceivedName::kMaxBytes / 3;
    EXPECT_EQ(stored[0]->converGroupName(), repeated("群", kKept));
    EXPECT_EQ(store->getMsgGroupMemberDatabase().getMemberByMobile(std::string(kPeer), id)->name(), repeated("名", kKept));
    EXPECT_NE(errors.find("the name of group " + std::to_string(id) + " has 6,291,456 bytes"), std::string::npos) << errors;
    EXPECT_NE(errors.find(std::string("the name of group member ") + kPeer + " has 6,291,456 bytes"), std::string::npos)
        << errors;
}

}  // namespace
}  // namespace quenta::test
