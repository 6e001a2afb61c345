#include "Core/Business/SynchManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "Core/Business/CatchUpTextBounds.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/Business/RequestSending.h"
#include "Core/Business/RunCaps.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/SpooledFrame.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Protocol/ProtocolSyncUserMessage.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/ProgramShutdown.h"
#include "Platform/Foundation/StderrReport.h"

namespace quenta {

namespace {
// Where an answer is read and stored: off the task that delivers the chunk it arrived in, so that
// the other answers of that chunk (the groups, the directory, the contacts, the cards) are handled
// while it stores. Never destroyed: the program's end runs what it holds (ProgramShutdown), and an
// answer being applied then stops reading.
const std::shared_ptr<SerialQueue>& catchUpQueue() {
    static const auto* const queue = new std::shared_ptr<SerialQueue>(std::make_shared<SerialQueue>("sync.messages"));
    return *queue;
}

int64_t storedSyncTime() {
    return std::strtoll(HVSettings::getInstance()->getPrivateSettings(HVServiceInit::kSyncMsgTimeKey).c_str(), nullptr,
                        10);
}
}  // namespace

SynchManager& SynchManager::getInstance() {
    static SynchManager instance;
    return instance;
}

void SynchManager::reset() {
    std::lock_guard lock(mutex_);
    connection_ = 0;
    ++serial_;
    running_ = again_ = capped_ = false;
    runMessages_ = 0;
    lastEnded_ = RunState::Waiting;
    localFailure_.reset();
    stopped_ = false;
}

void SynchManager::followConnection() {
    const uint64_t connection = SessionMaintainer::getInstance()->connectionNumber();
    if (connection == connection_) return;
    // The answer of a synchronisation of an earlier connection is ignored: this run asks again.
    connection_ = connection;
    ++serial_;
    running_ = again_ = capped_ = false;
    runMessages_ = 0;
    lastEnded_ = RunState::Waiting;
    localFailure_.reset();
}

bool SynchManager::endAtCap() {
    const size_t cap = RunCaps::current().messagesPerSyncRun;
    if (runMessages_ < cap) return false;
    capped_ = true;
    lastEnded_ = RunState::Capped;
    StderrReport::line("message synchronisation stopped: the service asked for more than " + std::to_string(cap) +
                       " messages in one run (the cap of messages per synchronisation run)");
    return true;
}

void SynchManager::syncUserMsgWithLastSyncTime(int64_t lastSyncTime) {
    uint64_t serial = 0;
    bool endedAtCap = false;
    {
        std::lock_guard lock(mutex_);
        followConnection();
        if (running_) {
            again_ = true;
            return;
        }
        if (capped_) return;
        endedAtCap = endAtCap();
        if (!endedAtCap) {
            running_ = true;
            serial = ++serial_;
        }
    }
    if (endedAtCap) {
        HVNotificationCenter::postNotificationName(kRunStateChanged);
        return;
    }
    // The caller read its time before this order was taken: a synchronisation that ended since
    // may have stored a later one, and asking from the earlier time would fetch its page again.
    if (!send(std::max(lastSyncTime, storedSyncTime()), serial)) finished(serial, {});
}

bool SynchManager::send(int64_t lastSyncTime, uint64_t serial) {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return false;
    auto request = std::make_shared<ProtocolSyncUserMessage>();
    request->setSessionID(sessionId);
    request->setLastSyncTime(lastSyncTime);
    if (request->packFailure()) return false;
    RequestSending::send(
        std::move(request),
        [serial](const std::shared_ptr<ProtocolBase>& packet) {
            SynchManager& self = getInstance();
            {
                std::lock_guard lock(self.mutex_);
                if (serial != self.serial_) return;
            }
            self.applying_ = true;
            Applied applied = self.syncUserMsgCallBack(packet);
            self.applying_ = false;
            self.finished(serial, std::move(applied));
        },
        [serial](const Error& error) {
            const bool here = error.code == MessageManager::kCodeUnkept;
            getInstance().finished(serial, {std::nullopt, here ? std::optional(error.description) : std::nullopt});
        },
        nullptr, ResendTables::kDefault, catchUpQueue());
    return true;
}

SynchManager::Applied SynchManager::syncUserMsgCallBack(const std::shared_ptr<ProtocolBase>& packet) {
    if (!RequestSending::isAnswerOf(packet, ProtocolSyncUserMessage::kCode)) return {};
    const auto& spooled = packet->spooledFrame();
    // Without an object there is no answer, not an answer without messages: the time stays.
    if (!spooled && (!packet->body() || !packet->body()->is_object())) return {};
    ProtocolSyncUserMessage reply;
    size_t commands = 0;
    CatchUpTextBounds bounds;
    const bool stored = HVUserMessageBuzManager().processSyncUserMessages(
            [&](const HVUserMessageBuzManager::SyncCommandSink& store) -> std::optional<int64_t> {
                bool storing = true;
                const auto each = [&](const HVPTModelSyncUserMsgCmd& command) {
                    ++commands;
                    storing = storing && store(command);
                };
                if (spooled) {
                    // Over the size limits: read from its file, the strings longer than any text
                    // kept left out, within the bounds of its text.
                    const auto reading = reply.parseSpooledReply(
                            *spooled, ReceivedMessageCheck::kMaxWireStringLength,
                            [&](uint64_t textRead) { return !storing || bounds.readPastBound(textRead) || stopping(); },
                            each);
                    if (reading != ProtocolSyncUserMessage::SpooledReading::read) return std::nullopt;
                } else {
                    reply.parseBody(packet->body());
                    if (reply.stateCode() != 0) return std::nullopt;
                    for (const auto& command : reply.syncUserMsgCmdResArray()) {
                        if (!storing || stopping()) return std::nullopt;
                        if (command) each(*command);
                    }
                }
                if (!storing || reply.stateCode() != 0) return std::nullopt;
                return reply.serverSyncTime();
            },
            bounds);
    if (stored) return {commands, std::nullopt};
    if (const auto& passed = bounds.passed()) {
        StderrReport::line("message synchronisation: " + *passed +
                           ": nothing more of it is stored, the time to synchronise from stays");
        return {std::nullopt, passed};
    }
    return {};
}

bool SynchManager::stopping() const { return stopped_ || ProgramShutdown::hasBegun(); }

void SynchManager::stop() { stopped_ = true; }

bool SynchManager::applying() { return applying_; }

std::optional<std::string> SynchManager::localFailure() {
    std::lock_guard lock(mutex_);
    return localFailure_;
}

SynchManager::RunState SynchManager::runState() {
    std::lock_guard lock(mutex_);
    followConnection();
    return running_ ? RunState::Waiting : lastEnded_;
}

void SynchManager::finished(uint64_t serial, Applied applied) {
    uint64_t next = 0;
    {
        std::lock_guard lock(mutex_);
        if (serial != serial_ || !running_) return;
        running_ = false;
        const std::optional<size_t> stored = applied.stored;
        localFailure_ = std::move(applied.localFailure);
        const bool again = std::exchange(again_, false);
        // A failure ends the run's chain: the next order or sign-in asks again.
        lastEnded_ = !stored ? RunState::Failed : *stored > 0 ? RunState::Stored : RunState::CaughtUp;
        if (stored) runMessages_ += *stored;
        if (stored && again && !endAtCap()) {
            running_ = true;
            next = ++serial_;
        }
    }
    HVNotificationCenter::postNotificationName(kRunStateChanged);
    if (next != 0 && !send(storedSyncTime(), next)) finished(next, {});
}

}  // namespace quenta
