/*
 * Turns a socket error into one readable line by choosing a fixed text for the known codes and
 * keeping the error's own description otherwise.
 */
#include "Core/Network/Session/ConnectionFailure.h"

#include <cerrno>

#include "Core/Network/MessageManager.h"
#include "Platform/Net/AsyncSocket.h"

namespace quenta {

namespace {
std::string reasonOf(const Error& error) {
    switch (error.code) {
        case ECONNREFUSED: return "connection refused";
        case AsyncSocket::kHostNotFound: return "host name not resolvable (" + error.description + ")";
        case AsyncSocket::kConnectTimedOut:
            return "no answer within " + std::to_string(MessageManager::kConnectTimeout.count()) + " s";
        case AsyncSocket::kClosedByPeer: return "connection closed by the service";
        default: return error.description;
    }
}
}  // namespace

// For example, host "h", port 80 and ECONNREFUSED give "h:80: connection refused".
std::string describeConnectionFailure(const std::string& host, uint16_t port, const Error& error) {
    return host + ":" + std::to_string(port) + ": " + reasonOf(error);
}

}  // namespace quenta
