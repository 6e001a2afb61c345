#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

#include "Core/Network/MessageManager.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/Session/MessageDispatcher.h"
#include "Core/Network/Session/PushServices.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "tests/Core/Network/Session/SessionFixture.h"

namespace quenta {
namespace {

// Records each business operation as one line; wakes the main loop for every call.
class RecordingPushServices : public PushServices {
public:
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::optional<int64_t> maxSysMessageID;

    void updateContactWayRegTagWithMobileArray(const std::vector<std::string>& mobiles) override {
        std::string line = "regTag";
        for (const auto& mobile : mobiles) line += " " + mobile;
        record(line);
    }
    void syncContactReq() override { record("syncContact"); }
    void syncUserMsgWithLastSyncTime(int64_t time) override { record("syncUserMsg " + std::to_string(time)); }
    void syncMySelfCardReq() override { record("syncMySelfCard"); }
    void syncCardHeaderReq() override { record("syncCardHeader"); }
    void syncConversationGroups() override { record("syncGroups"); }
    std::optional<int64_t> getMaxSysMessageID() override { return maxSysMessageID; }
    void queryNewSysMessages(std::optional<int64_t> maxID, int count, std::function<void(int)> onResponse) override {
        record("querySysMessages " + (maxID ? std::to_string(*maxID) : std::string("none")) + " " + std::to_string(count));
        onResponse(1);
    }
    void notifyAudioConEvent(const std::shared_ptr<ProtocolBase>& packet) override {
        record("audioConEvent " + std::to_string(packet->getProtocolType()));
    }
    void notifyAudioConMemberEvent(const std::shared_ptr<ProtocolBase>& packet) override {
        record("audioConMemberEvent " + std::to_string(packet->getProtocolType()));
    }

private:
    void record(std::string line) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(line));
        }
        RunLoop::main().post([] {});
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// The dispatcher, counting the pushes it has finished with (handled or dropped).
class CountingPushHandler : public PushHandler {
public:
    explicit CountingPushHandler(std::shared_ptr<PushHandler> inner) : inner_(std::move(inner)) {}
    void dispatchMessage(const std::shared_ptr<ProtocolBase>& packet) override {
        inner_->dispatchMessage(packet);
        ++finished;
        RunLoop::main().post([] {});
    }
    std::atomic<size_t> finished{0};

private:
    std::shared_ptr<PushHandler> inner_;
};

class MessageDispatcherTest : public test::SessionFixture {
protected:
    MessageDispatcherTest() {
        MessageManager::getInstance()->setDispatcher(counter);
        HVNotificationCenter::addObserver(
            &refreshes, [this](const Notification& n) { refreshes.push_back(n.name()); },
            MessageDispatcher::kSystemMessageRefresh);
        HVNotificationCenter::addObserver(
            &refreshes, [this](const Notification& n) { refreshes.push_back(n.name()); },
            MessageDispatcher::kMessageGroupList);
    }
    ~MessageDispatcherTest() override { HVNotificationCenter::removeObserver(&refreshes); }

    // Pushes each and returns the operations called once the dispatcher has finished with them.
    std::vector<std::string> deliver(const std::vector<std::pair<uint32_t, nlohmann::json>>& pushes) {
        const size_t callsBefore = pushServices->calls().size();
        const size_t finishedBefore = counter->finished;
        for (const auto& [code, body] : pushes) service.push(code, body);
        waitFor([&] { return counter->finished == finishedBefore + pushes.size(); }, "the pushes");
        auto calls = pushServices->calls();
        calls.erase(calls.begin(), calls.begin() + static_cast<long>(callsBefore));
        return calls;
    }

    std::shared_ptr<RecordingPushServices> pushServices = std::make_shared<RecordingPushServices>();
    std::shared_ptr<CountingPushHandler> counter =
        std::make_shared<CountingPushHandler>(std::make_shared<MessageDispatcher>(services, pushServices));
    std::vector<std::string> refreshes;
};

TEST_F(MessageDispatcherTest, PushesBeforeTheAfterSignInWorkAreDropped) {
    service.on(3106, service::Script::silent());
    SessionMaintainer::getInstance()->connect();
    waitFor([&] { return signInAttempts().size() == 1; }, "the sign-in attempt");
    EXPECT_TRUE(deliver({{2205, nlohmann::json::object()}, {4201, {{"synchType", 1}}}}).empty());
    // Once the after-sign-in work has run, the same pushes are handled; the dropped ones stay lost.
    services->afterLoginDone = true;
    EXPECT_EQ(deliver({{4201, {{"synchType", 1}}}}), (std::vector<std::string>{"syncContact"}));
}

TEST_F(MessageDispatcherTest, EachCodeReachesItsOperationWithItsArguments) {
    signIn();
    struct Case {
        uint32_t code;
        nlohmann::json body;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {2204, {{"registeredMobiles", {"13800000001", "13800000002"}}}, {"regTag 13800000001 13800000002", "syncContact"}},
        {2204, {{"registeredMobiles", nlohmann::json::array()}, {"deregisteredMobiles", {"13800000003"}}}, {"regTag", "syncContact"}},
        {2204, {{"registeredMobiles", nlohmann::json::array()}}, {}},
        {2205, nlohmann::json::object(), {"syncContact"}},
        {4201, {{"synchType", 1}}, {"syncContact"}},
        {4201, {{"synchType", 2}}, {}},
        {4201, {{"synchType", 3}}, {"syncUserMsg 0"}},
        {4201, {{"synchType", 4}}, {"syncMySelfCard"}},
        {4201, {{"synchType", 6}}, {"syncGroups"}},
        {6201, {{"sysMessages", {{{"id", 5}}, {{"id", 6}}}}}, {"querySysMessages none 2"}},
        {15201, {{"anything", 1}}, {"audioConEvent 15201"}},
        {15202, nlohmann::json::object(), {"audioConMemberEvent 15202"}},
        {2201, nlohmann::json::object(), {}},
        {2202, nlohmann::json::object(), {}},
        {2203, nlohmann::json::object(), {}},
        {31999, nlohmann::json::object(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(deliver({{c.code, c.body}}), c.calls);
    }
    pushServices->maxSysMessageID = 77;
    EXPECT_EQ(deliver({{6201, {{"sysMessages", nlohmann::json::array()}}}}),
              (std::vector<std::string>{"querySysMessages 77 100"}));
    waitFor([&] { return refreshes.size() == 4; }, "the refresh announcements");
    EXPECT_EQ(refreshes[0], MessageDispatcher::kSystemMessageRefresh);
    EXPECT_EQ(refreshes[1], MessageDispatcher::kMessageGroupList);
}

}  // namespace
}  // namespace quenta
