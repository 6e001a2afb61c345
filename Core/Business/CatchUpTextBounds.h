#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Model/HVModelMessage.h"
#include "Core/Network/PacketLimits.h"

namespace quenta {

// The text of one message synchronisation's reply against its two hostile-input bounds
// (PacketLimits): the text its messages keep, and the text read beyond that. The store counts
// what waits to be stored and what it stored; the reader asks, as it reads, whether the text read
// beyond what is kept passed its bound. A message that waits counts as kept until its
// transaction ends: then it was stored, or was a copy of one stored before and was read only.
// Used by one thread at a time: the one that reads the reply, and the write queue it waits for
// while a transaction of the reply is stored.
class CatchUpTextBounds {
public:
    explicit CatchUpTextBounds(const PacketLimits& limits = PacketLimits::current());

    // The text of a message as stored: its strings that have columns.
    static uint64_t storedSize(const HVModelMessage& message);

    // A message of `size` bytes waits for its transaction.
    void waiting(uint64_t size) { waiting_ += size; }
    // A waiting message was stored; false once the text kept passes its bound (named by passed()).
    [[nodiscard]] bool stored(uint64_t size);
    // The transaction of the waiting messages ended.
    void transactionEnded() { waiting_ = 0; }
    // `textRead` bytes of the reply have been read; true (named by passed()) once what was read
    // beyond the text kept, or waiting, passes its bound.
    [[nodiscard]] bool readPastBound(uint64_t textRead);
    // The bound passed, as a failure's reason; none while within both.
    const std::optional<std::string>& passed() const { return passed_; }

private:
    uint64_t maxKept_;
    uint64_t maxUnkept_;
    uint64_t kept_ = 0;
    uint64_t waiting_ = 0;
    std::optional<std::string> passed_;
};

}  // namespace quenta
