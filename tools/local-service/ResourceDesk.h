#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Bytes.h"
#include "tools/local-service/LocalService.h"
#include "tools/local-service/ResourceStore.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The service's resource commands: the bind of a resource connection to a session (3105), either by
// a token over the session key or by the random number (7101, RandomDesk) given on that connection
// encrypted under the session key; uploads (8101, answered 0, or 801 when the id is already stored), downloads
// with the file as the attachment (8102) and the description query (8103, answered 0 or 803).
// Uploads and downloads are served only on a bound connection. The sessions keep the bindings.
// Installs its handlers on a LocalService; they run on the service's run loop.
class ResourceDesk {
public:
    static constexpr int64_t kStateBadToken = 2;
    static constexpr int64_t kStateNotBound = 3;
    static constexpr int64_t kStateNoFile = 4;
    static constexpr int64_t kStateAlreadyStored = 801;
    static constexpr int64_t kStateUnknownResource = 803;
    static constexpr const char* kBadTokenText = "会话验证失败";
    static constexpr const char* kNotBoundText = "连接未绑定会话";
    static constexpr const char* kNoFileText = "无效资源";
    static constexpr const char* kAlreadyStoredText = "资源已存在";
    static constexpr const char* kUnknownResourceText = "资源不存在";

    ResourceDesk(LocalService& service, SessionDesk& sessions);

    ResourceStore& store() { return store_; }
    // Downloads asked for from now on are answered `delay` after they arrive, on the service's run
    // loop (so a test holds them until it moves its clock on); none by default.
    void setDownloadDelay(Duration delay);
    // The connections bound so far (a bind may repeat on a new connection).
    size_t bindCount() const;

private:
    std::vector<ServiceReply> bind(const ReceivedFrame& request);
    // Whether the bind request proves the session key: a token over it, or the random number issued
    // on the request's connection encrypted under it (usable once).
    bool provesKey(const ReceivedFrame& request, const Bytes& key);
    std::vector<ServiceReply> upload(const ReceivedFrame& request);
    std::vector<ServiceReply> download(const ReceivedFrame& request);
    std::vector<ServiceReply> queryInfo(const ReceivedFrame& request);

    SessionDesk& sessions_;
    ResourceStore store_;
    mutable std::mutex mutex_;
    size_t bindCount_ = 0;
    Duration downloadDelay_{};
};

}  // namespace quenta::service
