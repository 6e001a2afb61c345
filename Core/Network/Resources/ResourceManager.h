#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/Network/PushHandler.h"
#include "Core/Utils/HVResourceInfo.h"
#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

class MessageManagerDelegate;
class NSUploadResourceListener;
class ProtocolBase;
class ResourceSession;
class ShortSessionMaintainer;

// Moves files: uploads (8101) and downloads (8102) on the resource connection, the stored
// description query (8103) on the main connection. Work that arrives before the resource
// connection is bound waits for the bind (at most 30 s); concurrent downloads of one resource are
// joined into one request; downloads are written into the resource cache by type.
//
// Callbacks are delegate records: onError with an Error, onResponse with the reply packet (the
// parsed QueryResourceInfo for the description query), onPart with download progress. Every
// request gets exactly one outcome, also when the manager goes away first (kErrorClosed). Callers
// may come from any thread and never wait for the main loop; callbacks and listeners are called
// with no lock held, so they may start or stop transfers.
class ResourceManager : public std::enable_shared_from_this<ResourceManager>, public ResourceDownloadHandler {
public:
    using Callback = std::shared_ptr<MessageManagerDelegate>;

    static constexpr size_t kMaxUploadSize = 20 * 1024 * 1024;
    // Download types: full picture, 200-pixel copy, 96-pixel copy; any other text is a document.
    static constexpr const char* kTypeImage = "1";
    static constexpr const char* kTypeMessageImage = "2";
    static constexpr const char* kTypeAvatar = "0";
    static constexpr const char* kErrorSocket = "socket";
    static constexpr const char* kErrorTimeout = "timeout";
    static constexpr const char* kErrorNullSession = "null sessionid";
    static constexpr const char* kErrorBadFile = "文件不完整";
    static constexpr const char* kErrorStoreFailed = "文件保存失败";

    // The shared manager (created on first use) over the session given to setSession(), else over
    // the signed-in session of the main connection.
    static std::shared_ptr<ResourceManager> getInstance();
    static void setSession(std::shared_ptr<ResourceSession> session);
    static void resetInstance();
    // A manager over `session`; none: the signed-in session of the main connection.
    static std::shared_ptr<ResourceManager> create(std::shared_ptr<ResourceSession> session);
    // Fails the work still waiting for the bind and the downloads still running.
    ~ResourceManager() override;
    // Fails, with kErrorClosed, the work waiting for the bind and the downloads running, with no
    // lock held (the program's exit: nobody is left waiting for them).
    void failPendingWork();

    // Upload: refused without an id or bytes ("upLoadImg" / "无效资源") and above kMaxUploadSize
    // ("上传文件" / "文件大小超过限制(20M)"); otherwise sent once the connection is bound.
    void uploadImgWithData(Bytes data, const HVResourceInfo& info, Callback callBack = nullptr);
    void postResourceWithData(Bytes data, const HVResourceInfo& info, Callback callBack);

    // Download by id and type (none: a document); joined with a running download of the id.
    void getImgWithResID(const std::string& resID, std::optional<std::string> resType, Callback callBack = nullptr);
    void getRessourceWithResID(const std::string& resID, const std::string& resType, Callback callBack);
    bool isInDownloading(const std::string& resID) const;

    // The stored description of a resource, on the main connection.
    void getResouceInfo(const std::string& resID, Callback callBack);

    void registerUploadingListener(const std::string& resID, std::shared_ptr<NSUploadResourceListener> listener);
    void unregisterUploadingListener(const std::string& resID, const std::shared_ptr<NSUploadResourceListener>& listener);

    // Runs the work waiting for the bind at this moment, on the high-priority global queue.
    void notifyWaiting();
    // A download reply that matched no pending request: stored as the full picture of its id.
    void downloadResCallBack(const std::shared_ptr<ProtocolBase>& packet) override;

    const std::shared_ptr<ShortSessionMaintainer>& maintainer() const { return maintainer_; }

private:
    // Work waiting for the bind, and how it fails.
    struct WaitingWork {
        std::function<void()> work;
        std::function<void(const Error&)> fail;
    };

    explicit ResourceManager(std::shared_ptr<ResourceSession> session);
    void init();
    // Asks the main loop to make sure the connection is bound, without waiting for it.
    void bindOnMain();
    // Runs `work` now when bound, queues it while the main session is online (failing it with
    // "timeout" when still unbound on waking), else fails it at once.
    void whenBound(std::function<void()> work, std::function<void(const Error&)> fail);
    void onSendPart(float percentage, const std::string& resID);
    void onDownloadReply(const std::shared_ptr<ProtocolBase>& packet, const std::string& resID,
                         const std::string& resType, const Callback& callBack);
    // Hands the outcome of a download to every callback joined on it.
    void finishDownload(const std::string& resID, const std::function<void(const Callback&)>& answer);
    void onReceivePart(float percentage, const std::string& resID);

    const std::shared_ptr<ResourceSession> session_;
    std::shared_ptr<ShortSessionMaintainer> maintainer_;
    std::mutex waitingMutex_;
    std::vector<WaitingWork> waitingQueue_;
    mutable std::mutex downloadingMutex_;
    std::map<std::string, std::vector<Callback>> downloading_;
    std::mutex uploadingMutex_;
    std::map<std::string, std::vector<std::shared_ptr<NSUploadResourceListener>>> uploading_;
};

}  // namespace quenta
