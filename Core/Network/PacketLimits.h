#pragma once

#include <cstddef>
#include <cstdint>

namespace quenta {

// Upper bounds on what the network may make the client allocate. A frame whose size field, or a
// body whose size (plain, or once inflated), is above its bound is skipped and the connection
// kept. The reply of a request that accepts it (the message synchronisation) goes to a temporary
// file instead, whatever its size, and is parsed from there piece by piece.
struct PacketLimits {
    // Hostile-input bounds of a reply kept in a temporary file (the message synchronisation's),
    // plain or once inflated; a reply past either is read no further and nothing more of it is
    // stored. The text its messages keep, as stored: 2,000 texts at the cap of what is kept
    // (256 KiB; about 700 MB as the wire's Base64) fit with room to spare. The text read beyond
    // that (the reply's syntax and Base64, whitespace, values of keys not read, strings over the
    // cap, copies of a message stored before): larger, so that a string over the cap costs only
    // itself up to gigabytes (a plain body holds less than 4 GiB), while a reply that only
    // pretends to be large (a small compressed one that inflates without end) ends after this much.
    static constexpr uint64_t kMaxSpooledKeptText = uint64_t{640} * 1024 * 1024;
    static constexpr uint64_t kMaxSpooledUnkeptText = uint64_t{4} * 1024 * 1024 * 1024;

    size_t maxFrameSize = 64 * 1024 * 1024;
    size_t maxInflatedBodySize = 16 * 1024 * 1024;
    // Received bytes not yet handed to their handlers, a frame still incomplete aside (it has its
    // own bound above): the connection stops reading while they reach this bound.
    size_t maxUndeliveredSize = 4 * 1024 * 1024;
    uint64_t maxSpooledKeptText = kMaxSpooledKeptText;
    uint64_t maxSpooledUnkeptText = kMaxSpooledUnkeptText;

    // The limits in force for every connection (the defaults above until set).
    static PacketLimits current();
    static void setCurrent(const PacketLimits& limits);
};

}  // namespace quenta
