/*
 * Packs a request from the session id and a resource id.
 */
#include "Core/Protocol/ProtocolGetTransServers.h"

namespace quenta {

ProtocolGetTransServers::ProtocolGetTransServers() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

std::optional<Error> ProtocolGetTransServers::packFailure() { return packResourceRequest(resID_); }

// The void override cannot report an error, so a missing id shows only through packFailure().
void ProtocolGetTransServers::pack() { (void)packFailure(); }

}  // namespace quenta
