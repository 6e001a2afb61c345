#include "Platform/Foundation/ScreenWrites.h"

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/ProcessState.h"

namespace quenta::ScreenWrites {

namespace {
// How long a test's end waits for the screens' writes it queued.
constexpr std::chrono::seconds kSettle{30};

SerialQueue& writes() {
    // Never destroyed: the program's end runs what it holds (ProgramShutdown).
    static SerialQueue* const queue = new SerialQueue("screen-writes");
    return *queue;
}
}  // namespace

void queue(std::function<void()> write) {
    SerialQueue& queue = writes();
    // The newest reset: between two tests the writes queued land before what they reach is let go.
    ProcessState::addReset(&queue, [&queue] { queue.waitUntilIdle(kSettle); });
    queue.async(std::move(write));
}

bool waitUntilWritten(std::chrono::milliseconds limit) { return writes().waitUntilIdle(limit); }

}  // namespace quenta::ScreenWrites
