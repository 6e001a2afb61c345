/*
 * Uploads files, downloads them into the local cache and queries their descriptions. An upload or
 * download asks the maintainer to bind its connection, and whenBound() then runs the work at once,
 * queues it or fails it; the reply comes back through a MessageManagerDelegate. The description
 * query skips the binding and uses the general MessageManager. Queued work, running downloads and
 * upload listeners each have their own mutex, and callbacks are called after that mutex is
 * released, from a list taken or copied under it.
 */
#include "Core/Network/Resources/ResourceManager.h"

#include <any>

#include <nlohmann/json.hpp>

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ResendTable.h"
#include "Core/Network/Resources/HVUpLoadListenerWeakRef.h"
#include "Core/Network/Resources/ResourceSession.h"
#include "Core/Network/Resources/ShortSessionMaintainer.h"
#include "Core/Network/Resources/SignedInSession.h"
#include "Core/Protocol/ProtocolGetResource.h"
#include "Core/Protocol/ProtocolPostResource.h"
#include "Core/Protocol/QueryResourceInfo.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/ProgramShutdown.h"

namespace quenta {

namespace {

constexpr const char* kDefaultMimeType = "image/png";

// The shared manager and the session it is created with are both guarded by this mutex.
// Function-local statics are built on first use, so they do not depend on the initialisation order
// of other files.
std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<ResourceManager>& sharedInstance() {
    static std::shared_ptr<ResourceManager> instance;
    return instance;
}
std::shared_ptr<ResourceSession>& sharedSession() {
    static std::shared_ptr<ResourceSession> session;
    return session;
}

Error socketError(std::string text) { return Error{ResourceManager::kErrorSocket, 0, std::move(text)}; }

// Callers may pass no callback, so errors go through here rather than straight to onError().
void fail(const ResourceManager::Callback& callBack, const Error& error) {
    if (callBack) callBack->onError(error);
}

// The size the reply announces for the file, when it announces one.
std::optional<uint64_t> announcedSize(const ProtocolBase& packet) {
    // Each missing or mistyped level gives nothing, which the callers take as no size to compare
    // rather than as an error.
    const nlohmann::json* body = packet.body();
    if (!body || !body->is_object()) return std::nullopt;
    auto info = body->find("resourceInfo");
    if (info == body->end() || !info->is_object()) return std::nullopt;
    auto size = info->find("size");
    if (size == info->end() || !size->is_number_integer()) return std::nullopt;
    return size->get<uint64_t>();
}

// Writes a downloaded file into the cache by its type; false when it cannot be stored.
bool storeDownload(ByteView data, const std::string& resID, const std::string& resType,
                   const ProtocolGetResource& reply) {
    // The type decides the place and name of the file: an avatar with the id a1 is stored as a1_96
    // and a message image as a1_200. Any other type, the empty one included, is stored as a
    // document under the name and MIME type from the reply.
    if (resType == ResourceManager::kTypeImage) return CoreUtils::writeToFileWithMsgImgData(data, resID);
    if (resType == ResourceManager::kTypeAvatar) return CoreUtils::writeToFileWithData(data, resID + "_96");
    if (resType == ResourceManager::kTypeMessageImage) return CoreUtils::writeToFileWithData(data, resID + "_200");
    HVResourceInfo info;
    info.setResID(reply.resID() ? reply.resID() : resID);
    info.setResMimeType(reply.mimeType());
    info.setResName(reply.fileName());
    return CoreUtils::writeToDocFileWithData(data, info);
}

}  // namespace

// The session is read only when the manager is created, so setSession() has no effect on a manager
// that already exists.
std::shared_ptr<ResourceManager> ResourceManager::getInstance() {
    std::lock_guard lock(instanceMutex());
    if (!sharedInstance()) {
        sharedInstance() = create(sharedSession());
        // The program's exit: the work that waits for the resource connection fails, so nobody
        // waits for it; the shared manager goes with the services.
        const auto key = &sharedInstance();
        // The hook holds a weak pointer so that it does not keep the manager alive. If the manager
        // has already gone, its destructor has failed the pending work.
        ProgramShutdown::add(ProgramShutdown::Step::CloseConnections, key, [weak = std::weak_ptr(sharedInstance())] {
            if (const auto manager = weak.lock()) manager->failPendingWork();
        });
        ProgramShutdown::add(ProgramShutdown::Step::ReleaseServices, key, [] { resetInstance(); });
        ProcessState::addReset(key, [] { resetInstance(); });
    }
    return sharedInstance();
}

void ResourceManager::setSession(std::shared_ptr<ResourceSession> session) {
    std::lock_guard lock(instanceMutex());
    sharedSession() = std::move(session);
}

void ResourceManager::resetInstance() {
    std::lock_guard lock(instanceMutex());
    sharedInstance().reset();
}

// Creation takes two steps because weak_from_this(), which init() hands out, is empty until a
// shared_ptr owns the object.
std::shared_ptr<ResourceManager> ResourceManager::create(std::shared_ptr<ResourceSession> session) {
    std::shared_ptr<ResourceManager> manager(new ResourceManager(std::move(session)));
    manager->init();
    return manager;
}

ResourceManager::ResourceManager(std::shared_ptr<ResourceSession> session)
    : session_(session ? std::move(session) : std::make_shared<SignedInSession>()) {}

// Requests already written fail as the maintainer closes its connection.
ResourceManager::~ResourceManager() { failPendingWork(); }

// May run twice, at shutdown and again in the destructor; the second run finds only what was added
// in between. Both containers are emptied before anything is failed. A download still waiting for
// the connection is in both of them, and its failure then finds no entry in finishDownload(), so
// its callers are answered once, by the second loop.
void ResourceManager::failPendingWork() {
    std::vector<WaitingWork> waiting;
    {
        std::lock_guard lock(waitingMutex_);
        waiting.swap(waitingQueue_);
    }
    std::map<std::string, std::vector<Callback>> downloads;
    {
        std::lock_guard lock(downloadingMutex_);
        downloads.swap(downloading_);
    }
    const Error closed = socketError(MessageManager::kErrorClosed);
    for (const WaitingWork& item : waiting) item.fail(closed);
    for (const auto& [resID, callbacks] : downloads) {
        for (const Callback& each : callbacks) each->onError(closed);
    }
}

void ResourceManager::init() {
    // The manager owns the maintainer, so a strong reference in this callback would form a cycle
    // and neither would be destroyed.
    maintainer_ = ShortSessionMaintainer::create(session_, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->notifyWaiting();
    });
    // Takes download replies that no longer match a pending request; they arrive in
    // downloadResCallBack().
    maintainer_->manager()->setResourceDownloadHandler(weak_from_this());
}

void ResourceManager::bindOnMain() {
    // The block shares ownership of the maintainer, which therefore exists when the main loop
    // reaches it even if the manager has gone by then.
    Dispatch::async_main([maintainer = maintainer_] { maintainer->bindSession(); });
}

// Exactly one of the two functions is called, or both are queued as a pair. Online and bound, the
// work runs on the calling thread; online and not yet bound, it waits for notifyWaiting(). Offline
// no bind is waited for: the work runs if the connection is still bound and fails at once
// otherwise.
void ResourceManager::whenBound(std::function<void()> work, std::function<void(const Error&)> failWith) {
    if (session_->isOnline()) {
        {
            // Checked again under the lock that a wake-up takes: a bind that ends after this check
            // wakes the work queued here.
            std::lock_guard lock(waitingMutex_);
            if (!maintainer_->isBinded()) {
                waitingQueue_.push_back({std::move(work), std::move(failWith)});
                return;
            }
        }
        work();
        return;
    }
    if (maintainer_->isBinded()) {
        work();
    } else {
        failWith(socketError(kErrorTimeout));
    }
}

void ResourceManager::notifyWaiting() {
    // A wake-up belongs to the work waiting when it comes: work queued later waits for the end of
    // its own bind attempt, even when this wake-up's work runs after it was queued.
    std::vector<WaitingWork> waiting;
    {
        std::lock_guard lock(waitingMutex_);
        waiting.swap(waitingQueue_);
    }
    if (waiting.empty()) return;
    // The work runs on a global queue rather than on the thread that reported the bind. It holds
    // the maintainer and not the manager, so each item must cope with a manager that is gone.
    Dispatch::globalQueue().async([maintainer = maintainer_, waiting = std::move(waiting)] {
        for (const WaitingWork& item : waiting) {
            // Asked again for each item, since the connection may be lost while earlier items run.
            // The wake-up itself does not say whether the bind succeeded.
            if (maintainer->isBinded()) {
                item.work();
            } else {
                item.fail(socketError(kErrorTimeout));
            }
        }
    });
}

// Uploads ---------------------------------------------------------------------------------------

void ResourceManager::uploadImgWithData(Bytes data, const HVResourceInfo& info, Callback callBack) {
    if (!info.resID() || info.resID()->empty() || data.empty()) {
        fail(callBack, Error{"upLoadImg", 0, "无效资源"});
        return;
    }
    // A file of exactly kMaxUploadSize bytes is accepted.
    if (data.size() > kMaxUploadSize) {
        fail(callBack, Error{"上传文件", 0, "文件大小超过限制(20M)"});
        return;
    }
    bindOnMain();
    // std::function needs a copyable lambda, and sharing the buffer keeps each copy from
    // duplicating the file. The work moves the bytes out, so it can run only once.
    auto shared = std::make_shared<Bytes>(std::move(data));
    whenBound(
        [weak = weak_from_this(), shared, info, callBack] {
            if (auto self = weak.lock()) {
                self->postResourceWithData(std::move(*shared), info, callBack);
            } else {
                // After notifyWaiting() has taken the work from the queue, the destructor can no
                // longer fail it, so the work answers its caller itself.
                fail(callBack, socketError(MessageManager::kErrorClosed));
            }
        },
        [callBack](const Error& error) { fail(callBack, error); });
}

void ResourceManager::postResourceWithData(Bytes data, const HVResourceInfo& info, Callback callBack) {
    // The identifier is read here, when the work runs, and not when the upload was asked for,
    // because the session may have changed while the work waited.
    const std::optional<std::string> sessionId = session_->currentSessionId();
    if (!sessionId) {
        fail(callBack, socketError(kErrorNullSession));
        return;
    }
    const std::string resID = info.resID().value_or("");
    auto message = std::make_shared<ProtocolPostResource>();
    message->setSessionID(sessionId);
    message->setResData(std::move(data));
    message->setResID(resID);
    message->setMimeType(info.resMimeType() && !info.resMimeType()->empty() ? *info.resMimeType() : kDefaultMimeType);
    message->setFileName(info.resName());
    if (auto error = message->packFailure()) {
        fail(callBack, *error);
        return;
    }
    // The time allowed grows with the packet: under 400 KiB it is 120 s, while a packet of 1 MiB
    // holds 5 whole parts of 200 KiB and gets 600 s.
    const ResendTable table = ResendTables::upload(message->packedLength());
    std::weak_ptr<ResourceManager> weak = weak_from_this();
    auto delegate = std::make_shared<MessageManagerDelegate>(
        nullptr, [callBack](const Error& error, const std::any&) { fail(callBack, error); },
        [callBack](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            ProtocolPostResource reply;
            reply.parseBody(packet->body());
            // A file the service already has counts as uploaded, so repeating an upload ends in
            // success.
            if (reply.stateCode() == 0 || reply.stateCode() == ProtocolPostResource::kStateAlreadyStored) {
                if (callBack) callBack->onResponse(packet);
            } else {
                fail(callBack, socketError(reply.stateDesc().value_or("")));
            }
        },
        [weak, resID](float percentage, const std::any&) {
            if (auto self = weak.lock()) self->onSendPart(percentage, resID);
        },
        std::any());
    maintainer_->sendMessage(std::move(message), table, std::move(delegate));
}

void ResourceManager::onSendPart(float percentage, const std::string& resID) {
    // Reported before the listeners are looked up, so the maintainer hears of progress even when
    // nobody listens to this upload.
    maintainer_->onReceiveData();
    std::vector<std::shared_ptr<NSUploadResourceListener>> listeners;
    {
        std::lock_guard lock(uploadingMutex_);
        auto found = uploading_.find(resID);
        if (found == uploading_.end()) return;
        // The copied pointers keep the listeners alive during the calls and let a listener
        // unregister itself from onProgress() without waiting on a lock already held.
        listeners = found->second;
    }
    // The fraction is cut off, not rounded: 99.7 is reported as 99.
    for (const auto& listener : listeners) listener->onProgress(static_cast<int>(percentage));
}

void ResourceManager::registerUploadingListener(const std::string& resID,
                                                std::shared_ptr<NSUploadResourceListener> listener) {
    std::lock_guard lock(uploadingMutex_);
    // A listener registered twice for one file is called twice for each step; unregistering it
    // once removes both entries.
    uploading_[resID].push_back(std::move(listener));
}

void ResourceManager::unregisterUploadingListener(const std::string& resID,
                                                  const std::shared_ptr<NSUploadResourceListener>& listener) {
    std::lock_guard lock(uploadingMutex_);
    auto found = uploading_.find(resID);
    if (found == uploading_.end()) return;
    std::erase(found->second, listener);
    // The empty list is removed too, so the map keeps no entry for files nobody listens to.
    if (found->second.empty()) uploading_.erase(found);
}

// Downloads -------------------------------------------------------------------------------------

void ResourceManager::getImgWithResID(const std::string& resID, std::optional<std::string> resType, Callback callBack) {
    if (resID.empty()) {
        fail(callBack, Error{"getImg", 0, "无效资源id"});
        return;
    }
    const std::string type = resType.value_or("");
    bindOnMain();
    {
        std::lock_guard lock(downloadingMutex_);
        // Must be read before the next line, where the index operator creates the entry and would
        // make every download look as if it were running.
        const bool running = downloading_.count(resID) > 0;
        auto& waiting = downloading_[resID];
        // Only real callbacks are stored, so the loops over this list need no null test. A call
        // without a callback still creates the entry and fetches the file.
        if (callBack) waiting.push_back(callBack);
        if (running) return;
    }
    std::weak_ptr<ResourceManager> weak = weak_from_this();
    // One delegate stands for all the callers: its error and response go through finishDownload()
    // and its progress through onReceivePart(), which pass them to whoever has joined by then.
    auto joined = std::make_shared<MessageManagerDelegate>(
        nullptr,
        [weak, resID](const Error& error, const std::any&) {
            if (auto self = weak.lock()) self->finishDownload(resID, [&](const Callback& each) { each->onError(error); });
        },
        [weak, resID](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            if (auto self = weak.lock())
                self->finishDownload(resID, [&](const Callback& each) { each->onResponse(packet); });
        },
        [weak, resID](float percentage, const std::any&) {
            if (auto self = weak.lock()) self->onReceivePart(percentage, resID);
        },
        std::any());
    whenBound(
        [weak, resID, type, joined] {
            // Nothing is reported when the manager is gone, because its destructor has already
            // failed everyone in downloading_.
            if (auto self = weak.lock()) self->getRessourceWithResID(resID, type, joined);
        },
        [joined](const Error& error) { joined->onError(error); });
}

// Each way out must answer the callback. It is what takes the file out of downloading_, and a path
// that stayed silent would leave later calls waiting on a finished download.
void ResourceManager::getRessourceWithResID(const std::string& resID, const std::string& resType, Callback callBack) {
    const std::optional<std::string> sessionId = session_->currentSessionId();
    if (!sessionId) {
        fail(callBack, socketError(kErrorNullSession));
        return;
    }
    auto message = std::make_shared<ProtocolGetResource>();
    message->setSessionID(sessionId);
    message->setResID(resID);
    message->setResType(resType);
    if (auto error = message->packFailure()) {
        fail(callBack, *error);
        return;
    }
    std::weak_ptr<ResourceManager> weak = weak_from_this();
    auto delegate = std::make_shared<MessageManagerDelegate>(
        nullptr, [callBack](const Error& error, const std::any&) { fail(callBack, error); },
        [weak, resID, resType, callBack](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            if (auto self = weak.lock()) {
                self->onDownloadReply(packet, resID, resType, callBack);
            } else {
                fail(callBack, socketError(MessageManager::kErrorClosed));
            }
        },
        [callBack](float percentage, const std::any&) {
            if (callBack) callBack->onPart(percentage);
        },
        std::any());
    maintainer_->sendMessage(std::move(message), ResendTables::kDownload, std::move(delegate));
}

// The file is stored before the response is passed on, so callers find it in the cache when they
// are called.
void ResourceManager::onDownloadReply(const std::shared_ptr<ProtocolBase>& packet, const std::string& resID,
                                      const std::string& resType, const Callback& callBack) {
    ProtocolGetResource reply;
    reply.parseBody(packet->body());
    const std::optional<ByteView> attachment = packet->attachDataRes();
    if (reply.stateCode() != 0) {
        fail(callBack, socketError(reply.stateDesc().value_or("")));
        return;
    }
    const std::optional<uint64_t> announced = announcedSize(*packet);
    // With 5000 bytes announced and 4096 received the download fails and nothing is stored.
    // Without an announced size, an attachment of whatever length is accepted.
    if (!attachment || (announced && *announced != attachment->size())) {
        fail(callBack, socketError(kErrorBadFile));
        return;
    }
    if (!storeDownload(*attachment, resID, resType, reply)) {
        fail(callBack, socketError(kErrorStoreFailed));
        return;
    }
    if (callBack) callBack->onResponse(packet);
}

// The entry is removed before the callbacks run, so a callback that asks for the same file again
// starts a new download. If the entry is already gone, as after failPendingWork(), nobody is
// answered a second time.
void ResourceManager::finishDownload(const std::string& resID, const std::function<void(const Callback&)>& answer) {
    std::vector<Callback> waiting;
    {
        std::lock_guard lock(downloadingMutex_);
        auto found = downloading_.find(resID);
        if (found == downloading_.end()) return;
        waiting = std::move(found->second);
        downloading_.erase(found);
    }
    for (const auto& each : waiting) answer(each);
}

void ResourceManager::onReceivePart(float percentage, const std::string& resID) {
    std::vector<Callback> joined;
    {
        std::lock_guard lock(downloadingMutex_);
        auto found = downloading_.find(resID);
        if (found == downloading_.end()) return;
        // Copied rather than moved, because the download goes on and the same callers still need
        // its final answer.
        joined = found->second;
    }
    for (const auto& each : joined) each->onPart(percentage);
}

// Also true while the request is still waiting for the connection, since the entry is made before
// anything is sent.
bool ResourceManager::isInDownloading(const std::string& resID) const {
    std::lock_guard lock(downloadingMutex_);
    return downloading_.count(resID) > 0;
}

// With no request to match, the type asked for is unknown, so the file is stored the way message
// images are. Failed, incomplete or unnamed replies are dropped, and no callback is told either
// way.
void ResourceManager::downloadResCallBack(const std::shared_ptr<ProtocolBase>& packet) {
    ProtocolGetResource reply;
    reply.parseBody(packet->body());
    const std::optional<ByteView> attachment = packet->attachDataRes();
    if (reply.stateCode() != 0 || !reply.resID() || !attachment) return;
    const std::optional<uint64_t> announced = announcedSize(*packet);
    if (announced && *announced != attachment->size()) return;
    CoreUtils::writeToFileWithMsgImgData(*attachment, *reply.resID());
}

// Description query -----------------------------------------------------------------------------

void ResourceManager::getResouceInfo(const std::string& resID, Callback callBack) {
    const std::optional<std::string> sessionId = session_->currentSessionId();
    if (!sessionId) {
        fail(callBack, socketError(kErrorNullSession));
        return;
    }
    auto message = std::make_shared<QueryResourceInfo>();
    message->setResID(resID);
    message->setSessionID(sessionId);
    if (auto error = message->packFailure()) {
        fail(callBack, *error);
        return;
    }
    auto delegate = std::make_shared<MessageManagerDelegate>(
        nullptr, [callBack](const Error& error, const std::any&) { fail(callBack, error); },
        [callBack](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            // The caller gets the parsed reply object and not the packet. The status is not
            // examined here, so a reply that reports a failure also arrives through onResponse().
            auto reply = std::make_shared<QueryResourceInfo>();
            reply->parseBody(packet->body());
            if (callBack) callBack->onResponse(reply);
        },
        std::any());
    // Sent without bindOnMain() or whenBound(), so the query neither waits for the resource
    // connection nor is failed by failPendingWork().
    MessageManager::getInstance()->sendMessage(std::move(message), ResendTables::kDefault, std::move(delegate));
}

}  // namespace quenta
