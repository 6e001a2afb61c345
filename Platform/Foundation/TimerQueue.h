#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/Foundation/Clock.h"

namespace quenta {

// Identifies one scheduled timer; 0 is "no timer". An id is never reused, so cancelling a timer
// that has fired or was cancelled already is a harmless no-op.
using TimerId = uint64_t;

// Pending timers ordered by deadline, ties in scheduling order. An indexed binary heap: schedule,
// cancel and pop are O(log n), and cancel needs no search. Not thread-safe: the run loop locks it.
class TimerQueue {
public:
    using Task = std::function<void()>;

    TimerId schedule(TimePoint deadline, Duration repeatInterval, Task task);
    // Answers none when no such timer is pending or firing, else the task it held (empty while it
    // fires). Tasks leave the queue rather than die in it, so the caller can let their captures go
    // after unlocking: a capture's destructor may call back into the loop.
    std::optional<Task> cancel(TimerId id);
    bool contains(TimerId id) const;
    std::optional<TimePoint> nextDeadline() const;
    size_t size() const { return heap_.size(); }

    // Removes the earliest timer due at or before `now`. A repeating timer stays reserved under the
    // same id until finishFiring() puts it back (or learns it was cancelled from its own callback).
    struct Due {
        TimerId id;
        TimePoint deadline;
        Task task;
    };
    std::optional<Due> popDue(TimePoint now);
    // Puts a repeating timer back, or frees the timer's slot and hands back what it still held.
    Task finishFiring(Due&& fired);

private:
    struct Slot {
        TimePoint deadline{};
        uint64_t order = 0;
        Duration repeatInterval{};
        Task task;
        uint32_t generation = 0;
        int32_t heapIndex = -1;  // -1 while firing or free
        bool active = false;
    };
    struct Entry {
        TimePoint deadline;
        uint64_t order;
        uint32_t slot;
    };

    static bool earlier(const Entry& a, const Entry& b) {
        return a.deadline < b.deadline || (a.deadline == b.deadline && a.order < b.order);
    }
    Slot* find(TimerId id);
    const Slot* find(TimerId id) const;
    void push(uint32_t slotIndex);
    void removeAt(size_t heapIndex);
    void siftUp(size_t index);
    void siftDown(size_t index);
    void place(size_t index, const Entry& entry);
    Task release(uint32_t slotIndex);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Entry> heap_;
    uint64_t nextOrder_ = 0;
};

}  // namespace quenta
