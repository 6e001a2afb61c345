/*
 * Packs the zero-filled heart-beat and ignores any frame handed back.
 */
#include "Core/Protocol/ProtocolHeartBeat.h"

namespace quenta {

void ProtocolHeartBeat::pack() {
    // The empty check keeps a repeated pack() from writing the zeros again.
    if (packingData().empty()) packUInt32(0);
}

void ProtocolHeartBeat::parse(Bytes) {}

}  // namespace quenta
