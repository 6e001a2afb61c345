#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Business/SynchManager.h"
#include "Core/Network/PacketLimits.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/SQLite/SQLiteDatabase.h"
#include "Platform/Foundation/DataLocations.h"
#include "tests/Core/Business/CatchUpReplies.h"
#include "tests/support/SlowBuildFactor.h"
#include "tests/Core/Business/MessagingFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
constexpr size_t kMiB = 1024 * 1024;
// A sanitizer build keeps its own shadow memory and allocator caches resident: about 110 MB beyond
// the plain build's peak in each case here. Its bounds allow that much more; the plain build's stay.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kSanitizerResident = 128 * kMiB;
#else
constexpr size_t kSanitizerResident = 0;
#endif

// The resident memory of this program: its peak since the last reset, which starts from what is
// resident now (freed heap given back first).
void resetResidentPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}
size_t residentPeak() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
    }
    return 0;
}

// The catch-up against the local service, its replies built by the test: what a reply costs in
// resident memory while it is read and stored.
class CatchUpMemoryTest : public MessagingFixture {
protected:
    CatchUpMemoryTest() { SynchManager::getInstance().reset(); }
    ~CatchUpMemoryTest() override { SynchManager::getInstance().reset(); }

    // Answers the message synchronisation with a frame of `gzip`, signs in, and waits for the
    // synchronisation to end; the resident peak meanwhile.
    size_t catchUpWith(const Bytes& gzip) {
        service.on(4102, [this, gzip](const service::ReceivedFrame& request) {
            service.sendRaw(CatchUpReplies::frame(gzip, request.packet.seq));
            return std::vector<service::ServiceReply>{};
        });
        resetResidentPeak();
        // Reading hundreds of MiB posts nothing to the main loop for a while; a sanitizer slows
        // that reading by more than its usual factor.
        loop().setIdleGuard(std::chrono::seconds(30) * test::kSlowBuildFactor * test::kSlowBuildFactor);
        signIn();
        waitFor([] { return SynchManager::getInstance().runState() != SynchManager::RunState::Waiting; },
                "the end of the message synchronisation");
        settleBackgroundWork();
        return residentPeak();
    }
    std::vector<int64_t> storedIds() const {
        SQLiteDatabase file(DataLocations::documents() / kMobile / "Halvo18.db");
        std::vector<int64_t> ids;
        if (!file.open(SQLiteDatabase::OpenMode::ReadOnly)) return ids;
        auto rows = file.executeQuery("select server_id from message_personal order by id");
        while (rows.next()) ids.push_back(rows.longForColumn(0));
        return ids;
    }

    // A small compressed reply that inflates past the bound of a spooled reply is read only to
    // the bound, in little memory: nothing is stored, the time to synchronise from stays, a line
    // names the bound, and the start-up goes on.
    void expectEndsAtTheBound(const Bytes& gzip, const char* what) {
        ASSERT_LT(gzip.size(), 5 * kMiB);
        HVSettings::getInstance()->setPrivateSettings("syncMsgTime", 4242);
        testing::internal::CaptureStderr();
        const size_t peak = catchUpWith(gzip);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(SynchManager::getInstance().runState(), SynchManager::RunState::Failed);
        EXPECT_LT(peak, 200 * kMiB + kSanitizerResident) << "resident peak " << peak;
        EXPECT_TRUE(storedIds().empty());
        EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings("syncMsgTime"), "4242");
        EXPECT_NE(errors.find("its reply passed 536,870,912 bytes of text (the bound of a reply kept in a temporary "
                              "file): nothing of it is stored"),
                  std::string::npos)
                << errors;
        waitFor([&] { return groupSyncs > 0; }, "the group synchronisation of the start-up");
        std::printf("%s: resident peak %.1f MB\n", what, static_cast<double>(peak) / 1e6);
    }
};

TEST_F(CatchUpMemoryTest, AWhitespaceBombEndsAtTheBoundInLittleMemory) {
    CatchUpReplies::GzipBuilder bomb;
    bomb.add(CatchUpReplies::kHead);
    bomb.add(std::string(kMiB, ' '), 4096);  // 4 GiB between two tokens
    bomb.add("]}");
    expectEndsAtTheBound(bomb.finish(), "4 GiB of whitespace");
}

TEST_F(CatchUpMemoryTest, ADuplicatePageEndsAtTheBoundInLittleMemory) {
    CatchUpReplies::GzipBuilder duplicates;
    duplicates.add(CatchUpReplies::kHead);
    duplicates.add(CatchUpReplies::command(7, CatchUpReplies::distinctText(7), true));
    duplicates.add(CatchUpReplies::command(7, CatchUpReplies::distinctText(7), false), 5999);
    duplicates.add("]}");
    expectEndsAtTheBound(duplicates.finish(), "6,000 copies of one text of 250,000 bytes under one id");
}

// A reply within the bound is stored message by message: a thousand distinct texts at the cap,
// and a text repeated under one id, which is stored and held once.
TEST_F(CatchUpMemoryTest, AThousandTextsAtTheCapInOneReplyAreStoredInLittleMemory) {
    CatchUpReplies::GzipBuilder reply;
    reply.add(CatchUpReplies::kHead);
    std::vector<int64_t> expected;
    for (int64_t id = 1; id <= 1000; ++id) {
        reply.add(CatchUpReplies::command(id, CatchUpReplies::distinctText(id), id == 1));
        expected.push_back(id);
    }
    reply.add(CatchUpReplies::command(5000, CatchUpReplies::distinctText(5000), false), 300);
    expected.push_back(5000);
    reply.add("]}");
    const size_t peak = catchUpWith(reply.finish());
    EXPECT_EQ(SynchManager::getInstance().runState(), SynchManager::RunState::Stored);
    EXPECT_EQ(storedIds(), expected);
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings("syncMsgTime"), "900000");
    EXPECT_LT(peak, 150 * kMiB + kSanitizerResident) << "resident peak " << peak;
    std::printf("1,000 texts of 250,000 bytes and one repeated 300 times: resident peak %.1f MB\n",
                static_cast<double>(peak) / 1e6);
}

}  // namespace
}  // namespace quenta::test
