#include "Core/Protocol/ProtocolGetTransServers.h"

namespace quenta {

ProtocolGetTransServers::ProtocolGetTransServers() : ProtocolSessionBase(kCode, PackageHeader::kActionRequest) {}

std::optional<Error> ProtocolGetTransServers::packRequest() { return packResourceRequest(resID_); }

void ProtocolGetTransServers::pack() { (void)packRequest(); }

}  // namespace quenta
