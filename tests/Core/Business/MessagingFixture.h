#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Utils/RecordingToastPresenter.h"
#include "Platform/Foundation/Bytes.h"
#include "Platform/SQLite/SQLiteDatabase.h"
#include "tests/Core/Business/OtherStoreWriter.h"
#include "tests/Core/Network/Session/SessionFixture.h"
#include "tools/local-service/GroupDesk.h"
#include "tools/local-service/MessageDesk.h"
#include "tools/local-service/ResourceDesk.h"

namespace quenta::test {

// The client with its business services signed in as kMobile against the local service with its
// session, resource, group and message desks, and a second account (kPeer) to talk to. The
// announcements of messages ("NAME dialog") and of conversations ("NAME"), and the toasts, are
// recorded in order.
class MessagingFixture : public SessionFixture {
protected:
    static constexpr const char* kPeer = "13900000002";
    static constexpr const char* kPeerPassword = "peer-secret";
    static constexpr const char* kThird = "13900000003";

    MessagingFixture();
    ~MessagingFixture() override;

    // The background work settled, the open conversation's layout queue included: it announces the
    // page a conversation screen opens on once the page's newest message is laid out.
    void settleBackgroundWork();

    enum class Attachment { none, picture, file, voice };
    // A message of the signed-in user to `dialogId` as the conversation screens make it: stored
    // (sending, read) through the user-message manager, with its attachment in the resource cache,
    // then handed to the send road.
    std::shared_ptr<HVModelMessage> send(const std::string& dialogId, const std::string& text,
                                         Attachment attachment = Attachment::none);
    // A text of the signed-in user to `dialogId` sent as the conversation screens send it: shown
    // at once, stored without waiting (HVUserMessageBuzManager::storeOwnMessage), then handed to
    // the send road.
    std::shared_ptr<HVModelMessage> sendFromScreen(const std::string& dialogId, const std::string& text);
    // Another connection's write lock on the user's file.
    using StoreLock = OtherProgramLock;
    // Locks the user's file once the start-up's writes have ended (the directory's first import
    // marked, the background work settled).
    std::unique_ptr<StoreLock> lockStoreWhenIdle();
    // The stored message of that local id and kind.
    std::shared_ptr<HVModelMessage> stored(const std::shared_ptr<HVModelMessage>& message) const;
    // Signs the client out and in again as `mobile`, waiting for the start-up synchronisation.
    void switchTo(const std::string& mobile, const std::string& password);
    // The messages stored with a peer, oldest first.
    std::vector<std::shared_ptr<HVModelMessage>> storedWith(const std::string& mobile) const;
    std::vector<std::string> recorded() const;
    std::vector<std::string> toasts() const;
    // What the service answers for a message of kPeer to the signed-in user, and the message.
    nlohmann::json peerMessage(const std::string& text, const std::string& dialogId = kMobile) const;

    service::ResourceDesk resources;
    service::GroupDesk groups{service, desk};
    service::MessageDesk messages{service, desk, groups};
    HVUserMessageBuzManager userMessages;
    std::atomic<int> groupSyncs{0};
    std::atomic<int> firstImports{0};

private:
    void record(std::string line);
    // A message of the signed-in user to `dialogId`, being sent, as the screens make it.
    std::shared_ptr<HVModelMessage> ownMessage(const std::string& dialogId, const std::string& text) const;
    mutable std::mutex mutex_;
    std::vector<std::string> recorded_;
    std::shared_ptr<RecordingToastPresenter> toasts_ = std::make_shared<RecordingToastPresenter>();
};

}  // namespace quenta::test
