#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <cstdlib>
#include <utility>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Business/PushedMessageQueue.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/Business/SynchManager.h"
#include "Core/Network/PacketLimits.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/SQLite/SQLiteDatabase.h"
#include "Platform/Foundation/DataLocations.h"
#include "tests/Core/Business/CatchUpReplies.h"
#include "tests/support/SlowBuildFactor.h"
#include "tests/Core/Business/MessagingFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;
constexpr size_t kMiB = 1024 * 1024;
// AddressSanitizer keeps its own shadow memory and allocator caches resident: about 110 MB beyond
// the plain build's peak in each case here. Its bounds allow that much more; the plain build's stay.
// ThreadSanitizer keeps the shadow of memory the program let go resident for as long as it likes
// (peaks of 340 to 650 MB seen for the same run): its resident size does not tell the program's,
// and the two other builds check the bounds.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kSanitizerResident = 128 * kMiB;
#else
constexpr size_t kSanitizerResident = 0;
#endif
#if defined(__SANITIZE_THREAD__)
constexpr bool kResidentTellsTheProgramsMemory = false;
#else
constexpr bool kResidentTellsTheProgramsMemory = true;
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
    size_t catchUpWith(Bytes gzip) {
        // Held once: a large compressed page costs the test its own size, and the frame sent.
        service.on(4102, [this, gzip = std::make_shared<const Bytes>(std::move(gzip))](
                                 const service::ReceivedFrame& request) {
            service.sendRaw(CatchUpReplies::frame(*gzip, request.packet.seq));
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

    // A small compressed reply that inflates past a bound of its text is read only to that bound,
    // in little memory: what it stored before stays, nothing more is stored, the time to
    // synchronise from stays, a line names the bound, and the start-up goes on. The bounds are
    // smaller than the program's, so that the test reads hundreds of MiB, not gigabytes: the
    // memory a reply takes does not depend on them.
    std::string expectEndsAtABound(Bytes gzip, const char* what) {
        PacketLimits limits;
        limits.maxSpooledKeptText = 32 * kMiB;
        limits.maxSpooledUnkeptText = 512 * kMiB;
        PacketLimits::setCurrent(limits);
        HVSettings::getInstance()->setPrivateSettings("syncMsgTime", 4242);
        testing::internal::CaptureStderr();
        const size_t peak = catchUpWith(std::move(gzip));
        const std::string errors = testing::internal::GetCapturedStderr();
        PacketLimits::setCurrent({});
        EXPECT_EQ(SynchManager::getInstance().runState(), SynchManager::RunState::Failed);
        if (kResidentTellsTheProgramsMemory) {
            EXPECT_LT(peak, 200 * kMiB + kSanitizerResident) << "resident peak " << peak;
        }
        EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings("syncMsgTime"), "4242");
        waitFor([&] { return groupSyncs > 0; }, "the group synchronisation of the start-up");
        std::printf("%s: resident peak %.1f MB\n", what, static_cast<double>(peak) / 1e6);
        return errors;
    }
    static constexpr const char* kUnkeptBoundLine =
            "its reply passed 536,870,912 bytes of text read but not kept (the bound of the text a synchronisation's "
            "reply may cost beyond what it stores): nothing more of it is stored";
};

TEST_F(CatchUpMemoryTest, AWhitespaceBombEndsAtTheBoundOfTextNotKeptInLittleMemory) {
    CatchUpReplies::GzipBuilder bomb;
    bomb.add(CatchUpReplies::kHead);
    bomb.add(std::string(kMiB, ' '), 4096);  // 4 GiB between two tokens
    bomb.add("]}");
    const std::string errors = expectEndsAtABound(bomb.finish(), "4 GiB of whitespace");
    EXPECT_TRUE(storedIds().empty());
    EXPECT_NE(errors.find(kUnkeptBoundLine), std::string::npos) << errors;
}

// Copies of a message stored before are read, not kept: a page of them ends at the same bound.
TEST_F(CatchUpMemoryTest, ADuplicatePageEndsAtTheBoundOfTextNotKeptInLittleMemory) {
    CatchUpReplies::GzipBuilder duplicates;
    duplicates.add(CatchUpReplies::kHead);
    duplicates.add(CatchUpReplies::command(7, CatchUpReplies::distinctText(7), true));
    duplicates.add(CatchUpReplies::command(7, CatchUpReplies::distinctText(7), false), 5999);
    duplicates.add("]}");
    const std::string errors =
            expectEndsAtABound(duplicates.finish(), "6,000 copies of one text of 250,000 bytes under one id");
    EXPECT_EQ(storedIds(), std::vector<int64_t>{7});
    EXPECT_NE(errors.find(kUnkeptBoundLine), std::string::npos) << errors;
}

// 100,000 distinct ids, each with one text at the cap: 35 GB of text once inflated, which would
// all be kept; the page ends at the bound of text kept, the transactions before it kept.
TEST_F(CatchUpMemoryTest, APageOfDistinctIdsEndsAtTheBoundOfTextKeptInLittleMemory) {
    std::string atTheCap(ReceivedMessageCheck::kMaxTextBytes, 'q');
    const std::string base64 = Base64::encode(std::string_view(atTheCap));
    CatchUpReplies::GzipBuilder bomb;
    bomb.add(CatchUpReplies::kHead);
    for (int64_t id = 1; id <= 100'000; ++id) {
        bomb.add(CatchUpReplies::commandHead(id, id == 1));
        bomb.add(base64);
        bomb.add(CatchUpReplies::kCommandTail);
    }
    bomb.add("]}");
    Bytes gzip = bomb.finish();
    std::printf("100,000 distinct ids with a text at the cap: %zu bytes compressed\n", gzip.size());
    const std::string errors = expectEndsAtABound(std::move(gzip), "100,000 distinct ids with a text at the cap");
    const auto stored = storedIds();
    // Whole transactions within the bound: some, never as much as the bound of text kept.
    EXPECT_FALSE(stored.empty());
    EXPECT_LE(stored.size() * ReceivedMessageCheck::kMaxTextBytes, 32 * kMiB);
    for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i], static_cast<int64_t>(i + 1));
    EXPECT_NE(errors.find("its reply passed 33,554,432 bytes of text kept (the bound of the text a synchronisation's "
                          "reply stores): nothing more of it is stored"),
              std::string::npos)
            << errors;
}

// A reply within the bounds is stored transaction by transaction: 200 distinct texts, and a text
// repeated 1,000 times under one id (250 MB of copies), which is stored once and never held whole.
TEST_F(CatchUpMemoryTest, DistinctTextsAndAThousandCopiesOfOneInOneReplyAreStoredInLittleMemory) {
    CatchUpReplies::GzipBuilder reply;
    reply.add(CatchUpReplies::kHead);
    std::vector<int64_t> expected;
    for (int64_t id = 1; id <= 200; ++id) {
        reply.add(CatchUpReplies::command(id, CatchUpReplies::distinctText(id), id == 1));
        expected.push_back(id);
    }
    reply.add(CatchUpReplies::command(5000, CatchUpReplies::distinctText(5000), false), 1000);
    expected.push_back(5000);
    reply.add("]}");
    const size_t peak = catchUpWith(reply.finish());
    EXPECT_EQ(SynchManager::getInstance().runState(), SynchManager::RunState::Stored);
    EXPECT_EQ(storedIds(), expected);
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings("syncMsgTime"), "900000");
    if (kResidentTellsTheProgramsMemory) {
        EXPECT_LT(peak, 150 * kMiB + kSanitizerResident) << "resident peak " << peak;
    }
    std::printf("200 texts of 250,000 bytes and one repeated 1,000 times: resident peak %.1f MB\n",
                static_cast<double>(peak) / 1e6);
}

// 1,000 texts of 250,000 bytes pushed while another connection locks the user's file: what is kept
// for the file stays within its bound, the texts let go past it are brought again by the message
// synchronisation that starts once the file takes writes, and every text is stored once.
TEST_F(CatchUpMemoryTest, AThousandBigTextsPushedDuringALockStayWithinTheBoundAndAreEachStoredAfterIt) {
    constexpr int64_t kTexts = 1000;
    const auto timeOf = [](int64_t id) { return 1000 + id; };
    std::atomic<bool> released{false};
    std::atomic<int64_t> catchUpAskedFrom{-1};
    // The synchronisation answers with the pushed texts since the time asked from once the lock
    // has gone, with nothing before.
    service.on(4102, [&](const service::ReceivedFrame& request) {
        const int64_t last = request.packet.body.value("lastSynchTime", int64_t{0});
        CatchUpReplies::GzipBuilder reply;
        reply.add(R"({"stateCode":0,"stateDesc":"","serverSynchTime":)" +
                  std::to_string(released ? timeOf(kTexts) : last) + R"(,"synchUserMessageCmds":[)");
        bool first = true;
        for (int64_t id = 1; released && id <= kTexts; ++id) {
            if (timeOf(id) <= last) continue;
            reply.add(CatchUpReplies::command(id, CatchUpReplies::distinctText(id), first));
            first = false;
        }
        reply.add("]}");
        if (released) catchUpAskedFrom = last;
        service.sendRaw(CatchUpReplies::frame(reply.finish(), request.packet.seq));
        return std::vector<service::ServiceReply>{};
    });
    signIn();
    waitFor([&] { return framesOf(4102) == 1; }, "the start-up synchronisation");
    const auto lock = lockStoreWhenIdle();

    testing::internal::CaptureStderr();
    resetResidentPeak();
    for (int64_t id = 1; id <= kTexts; ++id) {
        service.push(service::MessageDesk::kNotifyMessage,
                     {{"userMessage",
                       {{"messageType", 1}, {"dialogId", "13900000002"}, {"id", id}, {"sendTime", timeOf(id)},
                        {"beenRead", 0}, {"message", CatchUpReplies::distinctText(id)},
                        {"contactInfos", {{{"value", "13900000002"}}}}}},
                      {"mute", 0}});
    }
    // Read after every push: the synchronisation it orders is asked for once they were.
    service.push(service::MessageDesk::kOrderSync, {{"synchType", 3}});
    waitFor([&] { return framesOf(4102) == 2; }, "the synchronisation ordered after the pushes");
    settleBackgroundWork();
    const size_t peak = residentPeak();
    EXPECT_TRUE(storedIds().empty());
    released = true;
    lock->release();

    loop().setIdleGuard(std::chrono::seconds(30) * test::kSlowBuildFactor);
    advance(PushedMessageQueue::kRetryInterval);
    waitFor([&] { return storedIds().size() == kTexts; }, "every text stored");
    settleBackgroundWork();
    const std::string errors = testing::internal::GetCapturedStderr();
    std::vector<int64_t> expected(kTexts);
    std::iota(expected.begin(), expected.end(), 1);
    auto stored = storedIds();
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);
    // Some were let go: the synchronisation asked from before them.
    EXPECT_EQ(catchUpAskedFrom, 0);
    EXPECT_EQ(HVSettings::getInstance()->getPrivateSettings("syncMsgTime"), std::to_string(timeOf(kTexts)));
    EXPECT_NE(errors.find("bytes kept in memory are let go"), std::string::npos) << errors;
    if (kResidentTellsTheProgramsMemory) {
        EXPECT_LT(peak, PushedMessageQueue::kMostKeptText + 100 * kMiB + kSanitizerResident) << "resident peak " << peak;
    }
    std::printf("1,000 texts of 250,000 bytes pushed during a lock: resident peak %.1f MB\n",
                static_cast<double>(peak) / 1e6);
}

}  // namespace
}  // namespace quenta::test
