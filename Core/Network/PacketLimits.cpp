#include "Core/Network/PacketLimits.h"

#include <atomic>

namespace quenta {

namespace {
std::atomic<size_t> maxFrame{PacketLimits{}.maxFrameSize};
std::atomic<size_t> maxInflated{PacketLimits{}.maxInflatedBodySize};
std::atomic<size_t> maxUndelivered{PacketLimits{}.maxUndeliveredSize};
std::atomic<uint64_t> maxSpooled{PacketLimits{}.maxSpooledBodySize};
}  // namespace

PacketLimits PacketLimits::current() { 
    return {maxFrame.load(), maxInflated.load(), maxUndelivered.load(), maxSpooled.load()};
}

void PacketLimits::setCurrent(const PacketLimits& limits) {
    maxFrame = limits.maxFrameSize;
    maxInflated = limits.maxInflatedBodySize;
    maxUndelivered = limits.maxUndeliveredSize;
    maxSpooled = limits.maxSpooledBodySize;
}

}  // namespace quenta
