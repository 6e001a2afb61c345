/*
 * Brings up a messaging client against the local service and drives it the way the conversation
 * screens do. The constructor replaces the process-wide managers and hooks the notification
 * centre, so announcements end up in one ordered list or in two counters. Sending helpers share
 * one message builder, then store the message and hand it to the send road. The waiting helpers
 * compare those counters and drain the background work, so a test reads the store only once it is
 * quiet. The destructor undoes the global installations.
 */
#include "tests/Core/Business/MessagingFixture.h"

#include <chrono>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizationStartup.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/UserMessageManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Resources/ResourceSession.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/RunLoop.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/RecordingToastPresenter.h"
#include "Platform/Foundation/Base64.h"

namespace quenta::test {

MessagingFixture::MessagingFixture()
    : resources(service, desk) {
    desk.addAccount(kPeer, kPeerPassword);
    HVServiceInit::install();
    HVDatabaseManager::resetInstance();
    HVDatabaseManager::getInstance();  // the user's file is open before any screen, as sign-in leaves it
    // The session goes in before the manager is reset, so the next manager made finds the local
    // service's port. The destructor goes the other way round: manager first, then session.
    ResourceManager::setSession(std::make_shared<LocalResourceSession>(service.port()));
    ResourceManager::resetInstance();
    HVServiceInit::getInstance()->setCanSync(true);
    ToastPresenter::install(toasts_);
    for (const char* name : {HVUserMessageBuzManager::kCurrentMessage, HVUserMessageBuzManager::kHistoryMessage}) {
        // The address of recorded_ is the observer's identity for every registration here, which
        // lets the destructor drop them all with one call.
        HVNotificationCenter::addObserver(
            &recorded_,
            [this](const Notification& n) {
                const auto found = n.userInfo().find("dialogid");
                // A notification without a dialog is recorded with "-", so a line has two parts
                // either way, such as the name followed by 13900000002. The cast throws if the
                // entry holds anything but a std::string.
                record(n.name() + " " + (found == n.userInfo().end() ? "-" : std::any_cast<std::string>(found->second)));
            },
            name);
    }
    for (const char* name : {HVMessageGroupBuzManager::kMsgGroupList, HVMessageGroupBuzManager::kMsgGroupMessageCountChanged}) {
        HVNotificationCenter::addObserver(&recorded_, [this](const Notification& n) { record(n.name()); }, name);
    }
    HVNotificationCenter::addObserver(&recorded_, [this](const Notification&) { ++groupSyncs; },
                                      HVMessageGroupBuzManager::kSyncGroupEnd);
    HVNotificationCenter::addObserver(&recorded_, [this](const Notification&) { ++firstImports; },
                                      HVOrganizationStartup::kHomeBranchDownloaded);
}

// The order matters: a lock taken while the start-up is still writing would have those writes
// refused after their short wait. The import counter proves that the import was announced, and the
// settling then drains what it queued. The lock lasts as long as the returned pointer.
std::unique_ptr<MessagingFixture::StoreLock> MessagingFixture::lockStoreWhenIdle() {
    waitFor([&] { return firstImports > 0; }, "the directory's first import");
    settleBackgroundWork();
    return std::make_unique<StoreLock>();
}

MessagingFixture::~MessagingFixture() {
    // The observers capture this, so they go before the members they write to.
    HVNotificationCenter::removeObserver(&recorded_);
    ToastPresenter::install(nullptr);
    HVServiceInit::resetInstance();
    ResourceManager::resetInstance();
    ResourceManager::setSession(nullptr);
    // These settings are static and would outlive the fixture, reaching the next test.
    HVSettings::setPrivateSettingsStorage(nullptr);
    HVDatabaseManager::setLoginMobileSource({});
}

void MessagingFixture::settleBackgroundWork() {
    // Bounded as the base's settling is: a layout held by a test costs a second, not a hang.
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        SessionFixture::settleBackgroundWork();
        // A round counts as quiet only if the layout queue is empty and the main loop then had
        // nothing to run. If runPending() ran something, that work may have queued more, so
        // another round follows. After the last round the method returns without failing the test.
        if (HVUserMessageBuzManager::defaultDialogMsgCache().waitUntilLaidOut(std::chrono::milliseconds(10)) &&
            RunLoop::main().runPending() == 0)
            return;
    }
}

// Shares its mutex with recorded(), which returns a copy, so a test can inspect the list while
// announcements keep arriving.
void MessagingFixture::record(std::string line) {
    std::lock_guard lock(mutex_);
    recorded_.push_back(std::move(line));
}

std::vector<std::string> MessagingFixture::recorded() const {
    std::lock_guard lock(mutex_);
    return recorded_;
}

std::vector<std::string> MessagingFixture::toasts() const {
    std::vector<std::string> texts;
    for (const auto& toast : toasts_->toasts()) texts.push_back(toast.text);
    return texts;
}

std::shared_ptr<HVModelMessage> MessagingFixture::ownMessage(const std::string& dialogId, const std::string& text) const {
    auto message = std::make_shared<HVModelMessage>();
    const DialogId dialog = DialogId::parse(dialogId).value();
    const bool group = dialog.isGroup();
    const std::string self = HVSettings::getInstance()->loginMobileNumber();
    message->setKind(group ? MessageKind::group : MessageKind::personal);
    message->dialogId = dialogId;
    // In a group the address is the sender's own number and the group goes into groupID; in a
    // personal dialog it is the other side. A message to 13900000002 therefore has that number as
    // both dialogId and address.
    message->address = group ? self : dialogId;
    if (group) message->groupID = dialog.groupId();
    message->flags = 1;
    message->state = 1;
    message->readed = 1;
    message->msgText = text;
    message->contentType = 0;
    return message;
}

std::shared_ptr<HVModelMessage> MessagingFixture::sendFromScreen(const std::string& dialogId, const std::string& text) {
    auto message = ownMessage(dialogId, text);
    // The send starts from the callback, not after the call, because storing does not block. The
    // message may thus be returned before it is in the file.
    userMessages.storeOwnMessage(message, [](const std::shared_ptr<HVModelMessage>& sending) {
        UserMessageManager::getInstance().sendInstantMsg(sending);
    });
    return message;
}

std::shared_ptr<HVModelMessage> MessagingFixture::send(const std::string& dialogId, const std::string& text,
                                                       Attachment attachment) {
    auto message = ownMessage(dialogId, text);
    message->contentType = attachment == Attachment::none ? 0 : 1;
    if (attachment != Attachment::none) {
        HVResourceInfo info;
        info.setResID(CoreUtils::getUUID());
        // The fresh id ties the message to its cached bytes: the same value is set here and used
        // for the write below.
        message->attachResID = info.resID();
        if (attachment == Attachment::picture) {
            message->mimeType = "image/png";
            message->attachmentName = "photo.png";
            const Bytes png = {0x89, 'P', 'N', 'G', 1, 2, 3};
            CoreUtils::writeToFileWithMsgImgData(png, *info.resID());
        } else {
            const bool voice = attachment == Attachment::voice;
            message->mimeType = voice ? "voice" : "application/pdf";
            // For voice the message's name carries the extra ",3", while the cached resource is
            // named plain "hello.amr". The two differ on purpose of the code below, so a
            // comparison of names must allow for it.
            message->attachmentName = voice ? "hello.amr,3" : "plan.pdf";
            info.setResMimeType(message->mimeType);
            info.setResName(voice ? "hello.amr" : "plan.pdf");
            const std::string content = voice ? "#!AMR\nvoice" : "%PDF-1.4 plan";
            CoreUtils::writeToDocFileWithData(ByteView(reinterpret_cast<const uint8_t*>(content.data()), content.size()),
                                              info);
        }
    }
    // By now the attachment is in the cache and the message is stored, so the send road finds
    // both. Unlike sendFromScreen(), this runs the steps one after another in the caller.
    userMessages.addMessage(message, 1);
    UserMessageManager::getInstance().sendInstantMsg(message);
    return message;
}

std::shared_ptr<HVModelMessage> MessagingFixture::stored(const std::shared_ptr<HVModelMessage>& message) const {
    return userMessages.getMessageByID(message->msgID, message->kind());
}

void MessagingFixture::switchTo(const std::string& mobile, const std::string& password) {
    const auto init = HVServiceInit::getInstance();
    init->switchUser();
    // Read after the old user has left and before the new sign-in, so only a later synchronisation
    // satisfies the wait: with a count of 1 here, it needs 2. A failed login returns from this
    // method at once, without stopping the calling test.
    const int syncsBefore = groupSyncs;
    ASSERT_TRUE(HVSettings::getInstance()->loginWithName(mobile, password));
    SessionMaintainer::getInstance()->connectAndLogin();
    waitFor([&] { return init->hasAfterLogin() && groupSyncs > syncsBefore; }, "the sign-in and its synchronisation");
    settleBackgroundWork();
}

std::vector<std::shared_ptr<HVModelMessage>> MessagingFixture::storedWith(const std::string& mobile) const {
    auto page = HVDatabaseManager::getInstance()->getPersonalMessageDatabase().getHistory({}, mobile);
    // The history page comes newest first; reversing it gives the order in which the messages were
    // exchanged.
    std::reverse(page.begin(), page.end());
    return page;
}

// The "Qun-" prefix alone decides between type 2 and type 1. The text travels as Base64, so "hi"
// becomes "aGk=".
nlohmann::json MessagingFixture::peerMessage(const std::string& text, const std::string& dialogId) const {
    return {{"messageType", dialogId.starts_with("Qun-") ? 2 : 1},
            {"dialogId", dialogId},
            {"message", Base64::encode(std::string_view(text))},
            {"contentType", 0}};
}

}  // namespace quenta::test
