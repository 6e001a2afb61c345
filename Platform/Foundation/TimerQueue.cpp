/*
 * Keeps each timer in a numbered slot and orders the pending ones through a heap of small entries
 * that name their slots. Each slot records its place in the heap, which lets cancel() go straight
 * there. popDue() takes the earliest timer out of the heap but leaves its slot taken while the
 * caller runs the task. finishFiring() must then follow for each timer popped, as it alone queues
 * that slot again or frees it.
 */
#include "Platform/Foundation/TimerQueue.h"

namespace quenta {

namespace {
TimerId makeId(uint32_t slot, uint32_t generation) {
    // The slot is stored plus one so that no id is 0: slot 0 of generation 0 gives 1, and slot 2
    // of generation 1 gives 0x100000003.
    return (static_cast<uint64_t>(generation) << 32) | (static_cast<uint64_t>(slot) + 1);
}
}  // namespace

TimerQueue::Slot* TimerQueue::find(TimerId id) {
    return const_cast<Slot*>(static_cast<const TimerQueue*>(this)->find(id));
}

const TimerQueue::Slot* TimerQueue::find(TimerId id) const {
    const uint64_t low = id & 0xffffffffu;
    if (low == 0 || low > slots_.size()) return nullptr;
    const Slot& slot = slots_[low - 1];
    // A freed slot has moved on to a new generation, so an old id does not reach the timer that
    // took the slot over.
    if (!slot.active || slot.generation != static_cast<uint32_t>(id >> 32)) return nullptr;
    return &slot;
}

TimerId TimerQueue::schedule(TimePoint deadline, Duration repeatInterval, Task task) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.deadline = deadline;
    slot.repeatInterval = repeatInterval;
    slot.task = std::move(task);
    slot.active = true;
    push(index);
    return makeId(index, slot.generation);
}

std::optional<TimerQueue::Task> TimerQueue::cancel(TimerId id) {
    Slot* slot = find(id);
    if (!slot) return std::nullopt;
    const uint32_t index = static_cast<uint32_t>((id & 0xffffffffu) - 1);
    if (slot->heapIndex >= 0) {
        removeAt(static_cast<size_t>(slot->heapIndex));
        return release(index);
    }
    // Firing right now: finishFiring() sees the inactive slot and frees it.
    slot->active = false;
    // An empty task still tells the caller that the timer was found, unlike nullopt. Only a
    // repeating timer gets here, since popDue() makes a one-shot inactive before its task runs.
    return Task{};
}

bool TimerQueue::contains(TimerId id) const { return find(id) != nullptr; }

std::optional<TimePoint> TimerQueue::nextDeadline() const {
    if (heap_.empty()) return std::nullopt;
    return heap_.front().deadline;
}

std::optional<TimerQueue::Due> TimerQueue::popDue(TimePoint now) {
    if (heap_.empty() || heap_.front().deadline > now) return std::nullopt;
    const uint32_t index = heap_.front().slot;
    removeAt(0);
    Slot& slot = slots_[index];
    Due due{makeId(index, slot.generation), slot.deadline, {}};
    if (slot.repeatInterval > Duration::zero()) {
        due.task = slot.task;  // the slot keeps its task for the next round
    } else {
        due.task = std::move(slot.task);
        slot.active = false;
    }
    return due;
}

TimerQueue::Task TimerQueue::finishFiring(Due&& fired) {
    const uint32_t index = static_cast<uint32_t>((fired.id & 0xffffffffu) - 1);
    Slot& slot = slots_[index];
    // A slot of another generation, or one already back in the heap, is not this firing's to
    // finish.
    if (slot.generation != static_cast<uint32_t>(fired.id >> 32) || slot.heapIndex >= 0) return {};
    if (slot.active && slot.repeatInterval > Duration::zero()) {
        // Counts from the planned deadline, not from now, so late callbacks add no drift: due at
        // 100, repeating every 10 and finished at 103, it is next due at 110.
        slot.deadline = fired.deadline + slot.repeatInterval;
        push(index);
        return {};
    }
    return release(index);
}

void TimerQueue::push(uint32_t slotIndex) {
    Slot& slot = slots_[slotIndex];
    // A fresh number on each push puts a repeating timer behind those already waiting for the same
    // deadline.
    slot.order = nextOrder_++;
    heap_.push_back({slot.deadline, slot.order, slotIndex});
    slot.heapIndex = static_cast<int32_t>(heap_.size() - 1);
    siftUp(heap_.size() - 1);
}

void TimerQueue::removeAt(size_t heapIndex) {
    slots_[heap_[heapIndex].slot].heapIndex = -1;
    const Entry last = heap_.back();
    heap_.pop_back();
    // The removed entry was itself the last one, so there is no gap to fill.
    if (heapIndex == heap_.size()) return;
    place(heapIndex, last);
    // The last entry may come from another branch and be earlier than its new parent. With
    // deadlines 1, 10, 2, 11, 12, 3, 4, removing 11 puts 4 below 10, and it has to move up.
    if (heapIndex > 0 && earlier(last, heap_[(heapIndex - 1) / 2])) {
        siftUp(heapIndex);
    } else {
        siftDown(heapIndex);
    }
}

void TimerQueue::place(size_t index, const Entry& entry) {
    heap_[index] = entry;
    slots_[entry.slot].heapIndex = static_cast<int32_t>(index);
}

void TimerQueue::siftUp(size_t index) {
    const Entry entry = heap_[index];
    while (index > 0) {
        const size_t parent = (index - 1) / 2;
        if (!earlier(entry, heap_[parent])) break;
        place(index, heap_[parent]);
        index = parent;
    }
    place(index, entry);
}

void TimerQueue::siftDown(size_t index) {
    const Entry entry = heap_[index];
    const size_t count = heap_.size();
    while (true) {
        size_t child = 2 * index + 1;
        if (child >= count) break;
        if (child + 1 < count && earlier(heap_[child + 1], heap_[child])) ++child;
        if (!earlier(heap_[child], entry)) break;
        place(index, heap_[child]);
        index = child;
    }
    place(index, entry);
}

TimerQueue::Task TimerQueue::release(uint32_t slotIndex) {
    Slot& slot = slots_[slotIndex];
    Task task = std::move(slot.task);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    slot.task = nullptr;
    slot.active = false;
    slot.heapIndex = -1;
    ++slot.generation;
    freeSlots_.push_back(slotIndex);
    return task;
}

}  // namespace quenta
