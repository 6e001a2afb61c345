/*
 * Sets up the resource tests: a local service, a session pointing at its port and a
 * ResourceManager using that session. Tests switch the session's id, online state and reachability
 * by hand, and recording callbacks collect results on the main loop, where waitFor looks for them.
 * The remaining helpers count received frames, list files and make test data.
 */
#include "tests/Core/Network/Resources/ResourceFixture.h"

#include <filesystem>

#include "Core/Network/Sequencer.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Net/NetworkReachability.h"

namespace quenta::test {

std::optional<std::string> TestSession::currentSessionId() const {
    std::lock_guard lock(mutex_);
    return sessionId_;
}
bool TestSession::isOnline() const {
    std::lock_guard lock(mutex_);
    return online_;
}
namespace {
// Monitors share one Network with the session and register in it under their own address, so a
// single setReachable call reaches each one started.
class TestReachability : public NetworkReachability {
public:
    explicit TestReachability(std::shared_ptr<TestSession::Network> network) : network_(std::move(network)) {}
    // Without this the map would keep an observer for a monitor that is gone. Erasing an absent
    // key does nothing, so an earlier stopNotifier does no harm.
    ~TestReachability() override { stopNotifier(); }
    bool startNotifier(Observer observer) override {
        std::lock_guard lock(network_->mutex);
        network_->observers[this] = std::move(observer);
        return true;
    }
    void stopNotifier() override {
        std::lock_guard lock(network_->mutex);
        network_->observers.erase(this);
    }
    bool isReachable() const override {
        std::lock_guard lock(network_->mutex);
        return network_->reachable;
    }

private:
    const std::shared_ptr<TestSession::Network> network_;
};
}  // namespace

std::unique_ptr<NetworkReachability> TestSession::makeReachabilityMonitor() const {
    return std::make_unique<TestReachability>(network_);
}
void TestSession::setSessionId(std::optional<std::string> id) {
    std::lock_guard lock(mutex_);
    sessionId_ = std::move(id);
}
void TestSession::setOnline(bool on) {
    std::lock_guard lock(mutex_);
    online_ = on;
}
void TestSession::setReachable(bool on) {
    // The observers are copied and called after the lock is released, so one of them may call
    // isReachable or stopNotifier, which take the same lock.
    std::vector<std::function<void(bool)>> observers;
    {
        std::lock_guard lock(network_->mutex);
        network_->reachable = on;
        for (const auto& [monitor, observer] : network_->observers) observers.push_back(observer);
    }
    for (const auto& observer : observers) observer(on);
}
ResourceTest::ResourceTest() {
    // The service and HVSettings get the same key, so both ends agree on it. The port is known
    // only after start, and the manager comes last because it is given the finished session.
    sessions.addSession("session-1", "13912345678", sessionKey);
    session->port = service.start();
    HVSettings::getInstance()->setSessionKey(sessionKey);
    manager = ResourceManager::create(session);
}

ResourceTest::~ResourceTest() {
    // The fixture's members are destroyed only after this body, so the service and session still
    // exist while the manager is released and the queues drain.
    manager.reset();
    Dispatch::drain();
}

std::shared_ptr<MessageManagerDelegate> recordingCallback(const std::shared_ptr<Outcome>& outcome) {
    return std::make_shared<MessageManagerDelegate>(
        outcome,
        [outcome](const Error& error, const std::any&) {
            // The text is built before posting, because the error is only a reference and may be
            // gone when the task runs.
            Dispatch::async_main([outcome, text = error.domain + "/" + error.description] { outcome->events.push_back(text); });
        },
        [outcome](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            // The packet is stored in the same task as its event, so a test that sees "reply" also
            // finds the packet. Progress goes to parts and does not count in waitFor.
            Dispatch::async_main([outcome, packet] {
                outcome->packet = packet;
                outcome->events.push_back("reply");
            });
        },
        [outcome](float percentage, const std::any&) {
            Dispatch::async_main([outcome, percentage] { outcome->parts.push_back(percentage); });
        },
        std::any());
}

// count is the total since the outcome was made, not the number of new events. A failed ASSERT
// leaves only this function; the calling test goes on.
void ResourceTest::waitFor(const std::shared_ptr<Outcome>& outcome, size_t count) {
    ASSERT_TRUE(loop().runUntil([&] { return outcome->events.size() >= count; })) << "outcomes " << count;
}

size_t ResourceTest::framesOf(uint32_t command) const {
    size_t count = 0;
    for (const auto& frame : service.receivedFrames()) count += !frame.heartBeat && frame.packet.command == command;
    return count;
}

std::vector<std::string> ResourceTest::filesInHome() const {
    std::vector<std::string> files;
    // The iteration order is unspecified, so callers cannot rely on the order of the paths.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home())) {
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), home()).string());
    }
    return files;
}

Bytes patterned(size_t size, uint8_t seed) {
    Bytes bytes(size);
    // i * 31 alone repeats every 256 bytes in its low byte; the XOR with i >> 8 makes neighbouring
    // blocks differ. With seed 0, byte 0 is 0 and byte 1 is 31, but byte 256 is 1.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 31 + seed) ^ (i >> 8));
    return bytes;
}

}  // namespace quenta::test
