/*
 * Hands out 16-bit sequence numbers from one process-wide counter; the mutex gives concurrent
 * callers different numbers until the counter wraps. The static registration creates the counter
 * at start-up and resets it to 0 with the process state.
 */
#include "Core/Network/Sequencer.h"

#include "Platform/Foundation/ProcessState.h"

namespace quenta {

Sequencer& Sequencer::getInstance() {
    static Sequencer instance;
    return instance;
}

namespace {
const ProcessState::Registration sequencerRegistration{&Sequencer::getInstance(), [] { Sequencer::resetInstance(); }};
}  // namespace

void Sequencer::resetInstance(uint16_t next) {
    Sequencer& instance = getInstance();
    std::lock_guard lock(instance.mutex_);
    instance.seq_ = next;
}

uint16_t Sequencer::getSeq() {
    std::lock_guard lock(mutex_);
    return seq_++;
}

}  // namespace quenta
