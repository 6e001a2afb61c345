#pragma once

#include <memory>

namespace quenta {

class ProtocolBase;

// Receives the pushes of the service (packets with msgAction 1) that arrive on one connection, on
// the high-priority global queue. Implemented by the connection's push dispatcher.
class PushHandler {
public:
    virtual ~PushHandler() = default;
    virtual void dispatchMessage(const std::shared_ptr<ProtocolBase>& packet) = 0;
};

// Receives replies of the resource download command (8102) that match no pending request, on the
// high-priority global queue. Implemented by the resource manager.
class ResourceDownloadHandler {
public:
    virtual ~ResourceDownloadHandler() = default;
    virtual void downloadResCallBack(const std::shared_ptr<ProtocolBase>& packet) = 0;
};

}  // namespace quenta
