#pragma once

#include <cstddef>
#include <cstdint>

namespace quenta {

// Upper bounds on what the network may make the client allocate. A frame whose size field, or a
// body whose size (plain, or once inflated), is above its bound is skipped and the connection
// kept. The reply of a request that accepts it (the message synchronisation) goes to a temporary
// file instead, whatever its size, and is parsed from there piece by piece.
struct PacketLimits {
    // The most text a reply kept in a temporary file may hold, plain or once inflated: a reply
    // that passes it is read no further and nothing of it is applied. The service's own pages
    // stop at 12 MiB of messages; a service that does not page still fits some 1,500 texts at the
    // cap of what is kept (256 KiB, a third more as Base64) in one reply, while reading a reply
    // that only pretends to be large (a small compressed one that inflates to gigabytes) ends
    // after this much text.
    static constexpr uint64_t kMaxSpooledBodySize = uint64_t{512} * 1024 * 1024;

    size_t maxFrameSize = 64 * 1024 * 1024;
    size_t maxInflatedBodySize = 16 * 1024 * 1024;
    // Received bytes not yet handed to their handlers, a frame still incomplete aside (it has its
    // own bound above): the connection stops reading while they reach this bound.
    size_t maxUndeliveredSize = 4 * 1024 * 1024;
    uint64_t maxSpooledBodySize = kMaxSpooledBodySize;

    // The limits in force for every connection (the defaults above until set).
    static PacketLimits current();
    static void setCurrent(const PacketLimits& limits);
};

}  // namespace quenta
