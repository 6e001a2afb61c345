#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Net/SocketAddress.h"

namespace quenta {

class AsyncSocket;

// Receives the events of an AsyncSocket, on the main run loop, in the order they happened.
class AsyncSocketDelegate {
public:
    virtual ~AsyncSocketDelegate() = default;

    virtual void socketDidConnect(const std::shared_ptr<AsyncSocket>& socket, const SocketAddress& remote) = 0;
    // One chunk of received bytes, as the connection delivered it.
    virtual void socketDidReadData(const std::shared_ptr<AsyncSocket>& socket, Bytes data) = 0;
    // `length` more bytes of the write queued with `tag` have gone out.
    virtual void socketDidWriteData(const std::shared_ptr<AsyncSocket>& socket, size_t length, long tag) = 0;
    // The socket is closed: no error after disconnect(), else why the connect failed or the
    // connection ended (the code is always above 0).
    virtual void socketDidDisconnect(const std::shared_ptr<AsyncSocket>& socket, const std::optional<Error>& error) = 0;
};

}  // namespace quenta
