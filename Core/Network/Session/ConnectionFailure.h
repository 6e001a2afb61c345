#pragma once

#include <cstdint>
#include <string>

#include "Platform/Foundation/Error.h"

namespace quenta {

// "HOST:PORT: reason" for a connection to the service that could not be made or was lost with
// `error` (a socket error): refused, a host name that does not resolve, no answer within the connect
// time-out, closed by the service, else the system's own text. Read by people in the session status
// and on quenta-cli's standard error.
std::string describeConnectionFailure(const std::string& host, uint16_t port, const Error& error);

}  // namespace quenta
