#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace quenta {

// The shared counter of 16-bit sequence numbers that match replies to requests.
class Sequencer {
public:
    static Sequencer& getInstance();
    // A fresh counter at 0 (tests).
    static void resetInstance();

    // The current number, then counts on (65535 is followed by 0).
    uint16_t getSeq();

private:
    std::mutex mutex_;
    uint16_t seq_ = 0;
};

}  // namespace quenta
