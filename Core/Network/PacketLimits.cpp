/*
 * Holds the process-wide packet limits in one atomic per value, starting from the defaults of
 * PacketLimits.
 */
#include "Core/Network/PacketLimits.h"

#include <atomic>

namespace quenta {

namespace {
std::atomic<size_t> maxFrame{PacketLimits{}.maxFrameSize};
std::atomic<size_t> maxInflated{PacketLimits{}.maxInflatedBodySize};
std::atomic<size_t> maxUndelivered{PacketLimits{}.maxUndeliveredSize};
std::atomic<uint64_t> maxSpooledKept{PacketLimits{}.maxSpooledKeptText};
std::atomic<uint64_t> maxSpooledUnkept{PacketLimits{}.maxSpooledUnkeptText};
}  // namespace

// Values are matched to fields by position, and each is loaded separately, so together they are no
// single snapshot while setCurrent() runs.
PacketLimits PacketLimits::current() {
    return {maxFrame.load(), maxInflated.load(), maxUndelivered.load(), maxSpooledKept.load(), maxSpooledUnkept.load()};
}

// PackageDecoder calls current() at each size check, so new limits apply from its next check.
void PacketLimits::setCurrent(const PacketLimits& limits) {
    maxFrame = limits.maxFrameSize;
    maxInflated = limits.maxInflatedBodySize;
    maxUndelivered = limits.maxUndeliveredSize;
    maxSpooledKept = limits.maxSpooledKeptText;
    maxSpooledUnkept = limits.maxSpooledUnkeptText;
}

}  // namespace quenta
