#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace quenta {

// The shared counter of 16-bit sequence numbers that match replies to requests. The sender
// (MessageManager::sendMessage) is the one that takes them, one per request sent.
class Sequencer {
public:
    static Sequencer& getInstance();
    // A fresh counter whose next number is `next` (tests).
    static void resetInstance(uint16_t next = 0);

    // The current number, then counts on (65535 is followed by 0).
    uint16_t getSeq();

private:
    std::mutex mutex_;
    uint16_t seq_ = 0;
};

}  // namespace quenta
