#pragma once

#include <cstddef>

namespace quenta {

// Upper bounds on what the network may make the client allocate. A frame whose size field, or a
// body whose size (plain, or once inflated), is above its bound is skipped and the connection
// kept. The reply of a request that accepts it (the message synchronisation) goes to a temporary
// file instead, whatever its size, and is parsed from there piece by piece.
struct PacketLimits {
    size_t maxFrameSize = 64 * 1024 * 1024;
    size_t maxInflatedBodySize = 16 * 1024 * 1024;
    // Received bytes not yet handed to their handlers, a frame still incomplete aside (it has its
    // own bound above): the connection stops reading while they reach this bound.
    size_t maxUndeliveredSize = 4 * 1024 * 1024;

    // The limits in force for every connection (the defaults above until set).
    static PacketLimits current();
    static void setCurrent(const PacketLimits& limits);
};

}  // namespace quenta
