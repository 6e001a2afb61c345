#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

template <class Value>
class CursorCache;

// The source of a row cache's rows: up to `size` consecutive rows from row `first` of one ordered
// result (element i is row first + i); fewer, or none, when the result ends. Called from the
// reading thread on a miss and from the cache's queue when it prefetches, possibly at once.
template <class Value>
class HVCursorCacheDelegate {
public:
    virtual ~HVCursorCacheDelegate() = default;
    virtual std::vector<Value> cursorCache(CursorCache<Value>& cache, int32_t first, int32_t size) = 0;
};

// A moving window over the rows of one long ordered result, so that a table can read any row by
// index without a query per row. The rows live in a ring of slots addressed by row index (the
// slot of row r is r AND mask); a slot holds a row's value with the row's index, or nothing. A
// read that misses loads a window of half the ring around the row on the reader's thread. Each
// answered read makes sure the quarter-window behind the row and the one ahead of it are present
// or on their way: when an edge row of one is absent and no load holds it, that quarter is
// registered as a load at once and loaded on the cache's serial queue. A reader keeping pace with
// the prefetch therefore finds its next rows held or being loaded: a read of a row whose load is
// running waits for that load instead of querying the same rows again, and a read of a row whose
// load is still queued runs that load itself. A queued load begins only once the loads readers
// were running have ended, and the queue's thread runs at background priority, so a reader never
// waits for a prefetch that started after it or that took its processor.
//
// Threads: readers on any thread; every slot read and replacement, the list of loads and the swap
// of the ring by resetWithCapcity happen under one short lock, so a reader sees a whole entry of
// the ring it masked with. reset must not be called from the cache's queue nor from the delegate.
template <class Value>
class CursorCache : public std::enable_shared_from_this<CursorCache<Value>> {
public:
    static constexpr int32_t kMinimumSlots = 64;
    static constexpr int32_t kMaximumSlots = 65536;

    // The ring size for a capacity: 64 doubled while below the capacity and below 65,536.
    static int32_t ringSizeFor(int32_t capacity) {
        int32_t size = kMinimumSlots;
        while (size < capacity && size < kMaximumSlots) size *= 2;
        return size;
    }

    static std::shared_ptr<CursorCache> initWithCapacity(int32_t capacity) {
        return std::shared_ptr<CursorCache>(new CursorCache(capacity));
    }

    // A check that ran while the owner let the cache go ends it on the queue's own thread, which
    // cannot wait for itself: the queue is then let go on a thread of its own (the pools may
    // already be closed at the program's exit).
    ~CursorCache() {
        if (cursorQueue_->isCurrent()) std::thread([queue = std::move(cursorQueue_)] {}).detach();
    }

    // The delegate is not retained; the owner clears it before letting the cache go.
    void setDelegate(std::weak_ptr<HVCursorCacheDelegate<Value>> delegate) {
        std::lock_guard lock(mutex_);
        delegate_ = std::move(delegate);
    }

    // Empties every slot behind the checks already queued, then sets the total.
    void reset(int32_t total) {
        cursorQueue_->sync([this] {
            std::lock_guard lock(mutex_);
            std::fill(slots_.begin(), slots_.end(), Entry{});
        });
        totalSize_.store(total);
    }

    // On the main queue: a new empty ring for the capacity; the total stays.
    void resetWithCapcity(int32_t capacity) {
        std::weak_ptr<CursorCache> weak = this->weak_from_this();
        Dispatch::async_main([weak, capacity] {
            if (const auto cache = weak.lock()) {
                std::lock_guard lock(cache->mutex_);
                cache->slots_.assign(static_cast<size_t>(ringSizeFor(capacity)), Entry{});
            }
        });
    }

    int32_t getTotalSize() const { return totalSize_.load(); }
    int32_t ringSize() const {
        std::lock_guard lock(mutex_);
        return static_cast<int32_t>(slots_.size());
    }

    // The row's value, or none for a row outside 0 to total - 1 or one the delegate does not give.
    // A miss answers the row from the window it loaded, even when a reader on another thread has
    // already put another row into its slot.
    std::optional<Value> objectAtRow(int32_t row) {
        if (row < 0 || row >= getTotalSize()) return std::nullopt;
        std::optional<Value> value = heldOrLoadedValue(row);
        if (!value) {
            const int32_t quarter = ringSize() / 4;
            const int32_t first = std::max(0, row - quarter);
            const int32_t last = std::min(row + quarter, getTotalSize() - 1);
            std::vector<Value> window = load(first, last - first + 1);
            if (static_cast<size_t>(row - first) >= window.size()) return std::nullopt;
            value = std::move(window[static_cast<size_t>(row - first)]);
        }
        prefetchAround(row);
        return value;
    }

    // The row's value when its slot holds it, without loading or prefetching: a delegate asked for
    // the rows after a row it gave reads that row here to go on from it.
    std::optional<Value> cachedRow(int32_t row) const {
        std::lock_guard lock(mutex_);
        return slotValue(row);
    }

    // Asks the delegate for `size` rows from `first` and stores what it answers.
    void fillWindow(int32_t first, int32_t size) { load(first, size); }

    // Registers `size` rows from `first` as a load and runs it on the cache's queue: a reader of
    // one of those rows meanwhile waits for it, or runs it when it has not begun.
    void prefetchWindow(int32_t first, int32_t size) {
        if (size <= 0) return;
        uint64_t id = 0;
        {
            std::lock_guard lock(mutex_);
            id = addLoad(first, size, false);
        }
        queueLoads({id});
    }

private:
    struct Entry {
        int32_t row = -1;
        std::optional<Value> value;
    };

    // Rows asked of the delegate and not yet stored; `running` once a thread has begun asking.
    struct Load {
        uint64_t id = 0;
        int32_t first = 0;
        int32_t size = 0;
        bool running = false;
        bool byReader = false;  // begun on a reader's thread
        bool covers(int32_t row) const { return row >= first && row < first + size; }
    };

    // A reader holding the database while a prefetch waits for it would wait for itself: after this
    // long it loads its row on its own.
    static constexpr std::chrono::seconds kLongestWaitForALoad{2};

    explicit CursorCache(int32_t capacity)
        : slots_(static_cast<size_t>(ringSizeFor(capacity))),
          cursorQueue_(std::make_shared<SerialQueue>("CursorCache", SerialQueue::Priority::Background)) {}

    // The held value of the row, after the load that holds it, if any: a running one is waited
    // for, a queued one is run here.
    std::optional<Value> heldOrLoadedValue(int32_t row) {
        std::unique_lock lock(mutex_);
        if (auto held = slotValue(row)) return held;
        Load* pending = loadHolding(row);
        if (!pending) return std::nullopt;
        if (!pending->running) {
            pending->running = true;
            pending->byReader = true;
            const Load begun = *pending;
            lock.unlock();
            runLoad(begun);
            lock.lock();
        } else {
            loaded_.wait_for(lock, kLongestWaitForALoad, [&] { return !loadHolding(row); });
        }
        return slotValue(row);
    }

    // The prefetch for a row just read: the quarter-window behind the row when its lower edge is
    // absent, then the one ahead when its upper edge is absent, each unless a load holds that edge.
    void prefetchAround(int32_t row) {
        std::vector<uint64_t> queued;
        {
            std::lock_guard lock(mutex_);
            const int32_t quarter = static_cast<int32_t>(slots_.size()) / 4;
            const int32_t total = getTotalSize();
            const int32_t low = std::max(0, row - quarter);
            if (low < total && !holdsOrLoads(low)) {
                const int32_t first = std::max(0, low - quarter + 1);
                queued.push_back(addLoad(first, low - first + 1, false));
            }
            const int32_t high = std::min(row + quarter, total - 1);
            if (high >= 0 && !holdsOrLoads(high)) {
                queued.push_back(addLoad(high, std::min(high + quarter - 1, total - 1) - high + 1, false));
            }
        }
        queueLoads(queued);
    }

    void queueLoads(const std::vector<uint64_t>& queued) {
        for (const uint64_t id : queued) {
            cursorQueue_->async([weak = this->weak_from_this(), id] {
                if (const auto cache = weak.lock()) cache->runQueuedLoad(id);
            });
        }
    }

    // On the queue: the load, unless a reader has already begun it. It begins once the loads
    // readers are running have ended: the loads share one database connection, and a reader waiting
    // behind a prefetch would wait for rows it does not need yet.
    void runQueuedLoad(uint64_t id) {
        Load begun;
        {
            std::unique_lock lock(mutex_);
            std::vector<uint64_t> readersLoads;
            for (const Load& load : loads_) {
                if (load.running && load.byReader) readersLoads.push_back(load.id);
            }
            loaded_.wait_for(lock, kLongestWaitForALoad, [&] {
                return std::none_of(readersLoads.begin(), readersLoads.end(), [&](uint64_t running) { return loadWithId(running); });
            });
            Load* pending = loadWithId(id);
            if (!pending || pending->running) return;
            pending->running = true;
            begun = *pending;
        }
        runLoad(begun);
    }

    // The rows the delegate answers, also stored in their slots.
    std::vector<Value> load(int32_t first, int32_t size) {
        Load begun;
        {
            std::lock_guard lock(mutex_);
            addLoad(first, size, true);
            loads_.back().byReader = true;
            begun = loads_.back();
        }
        return runLoad(begun);
    }

    // Asks the delegate for the rows of a load this thread has begun, stores them, and ends the
    // load for those waiting on it.
    std::vector<Value> runLoad(const Load& begun) {
        std::shared_ptr<HVCursorCacheDelegate<Value>> delegate;
        {
            std::lock_guard lock(mutex_);
            delegate = delegate_.lock();
        }
        const int32_t first = begun.first;
        const int32_t size = begun.size;
        std::vector<Value> rows;
        if (delegate && size > 0) rows = delegate->cursorCache(*this, first, size);
        if (rows.size() > static_cast<size_t>(std::max(size, 0))) rows.resize(static_cast<size_t>(size));
        {
            std::lock_guard lock(mutex_);
            const size_t mask = slots_.size() - 1;
            for (size_t i = 0; i < rows.size(); ++i) {
                const int32_t row = first + static_cast<int32_t>(i);
                slots_[static_cast<size_t>(row) & mask] = Entry{row, rows[i]};
            }
            std::erase_if(loads_, [&](const Load& load) { return load.id == begun.id; });
        }
        loaded_.notify_all();
        return rows;
    }

    // Under the lock.
    std::optional<Value> slotValue(int32_t row) const {
        const Entry& entry = slots_[static_cast<size_t>(row) & (slots_.size() - 1)];
        return entry.row == row ? entry.value : std::nullopt;
    }
    bool holds(int32_t row) const { return slots_[static_cast<size_t>(row) & (slots_.size() - 1)].row == row; }
    Load* loadWithId(uint64_t id) {
        const auto found = std::find_if(loads_.begin(), loads_.end(), [id](const Load& load) { return load.id == id; });
        return found == loads_.end() ? nullptr : &*found;
    }
    Load* loadHolding(int32_t row) {
        const auto found = std::find_if(loads_.begin(), loads_.end(), [row](const Load& load) { return load.covers(row); });
        return found == loads_.end() ? nullptr : &*found;
    }
    bool holdsOrLoads(int32_t row) { return holds(row) || loadHolding(row); }
    uint64_t addLoad(int32_t first, int32_t size, bool running) {
        loads_.push_back(Load{++lastLoadId_, first, size, running});
        return lastLoadId_;
    }

    mutable std::mutex mutex_;  // the ring, the loads and the delegate
    std::condition_variable loaded_;
    std::vector<Entry> slots_;
    std::vector<Load> loads_;
    uint64_t lastLoadId_ = 0;
    std::atomic<int32_t> totalSize_{0};
    std::weak_ptr<HVCursorCacheDelegate<Value>> delegate_;
    std::shared_ptr<SerialQueue> cursorQueue_;  // last: its thread ends before the ring goes
};

}  // namespace quenta
