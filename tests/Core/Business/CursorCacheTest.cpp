/*
 * Checks which rows a CursorCache asks its delegate for and which values its reads return. The
 * delegates answer ten times the row number and record their loads, so a test can compare both the
 * answer and the exact windows fetched. With a ring of 64, a miss loads 16 rows on either side of
 * the row, and a read also prefetches a block of 16 when the row 16 ahead or behind is absent.
 * Fixture tests release prefetches by hand through Dispatch::drain(), while the thread tests let
 * them run concurrently and use gates to fix the order.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Business/CursorCache.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

// Rows of a result of `rows` rows whose value is ten times the index, recording each load.
class RecordingRows : public HVCursorCacheDelegate<int64_t> {
public:
    // A negative `answers` means no limit; zero or more caps how many rows each load returns, to
    // imitate a source that answers short.
    explicit RecordingRows(int32_t rows, int32_t answers = -1) : rows_(rows), answers_(answers) {}

    std::vector<int64_t> cursorCache(CursorCache<int64_t>&, int32_t first, int32_t size) override {
        {
            // The lock covers just the record of loads, since the values come from constants and
            // loads may arrive from several threads.
            std::lock_guard lock(mutex_);
            loads_.emplace_back(first, size);
        }
        std::vector<int64_t> values;
        // With 1000 rows and a cap of 5, a load of 17 rows from 0 stops at row 5 and returns five
        // values. A load starting past the last row returns an empty vector.
        const int32_t last = answers_ >= 0 ? std::min(rows_, first + answers_) : rows_;
        for (int32_t row = first; row < first + size && row < last; ++row) values.push_back(row * 10);
        return values;
    }
    // The loads since the last call, as (first row, number of rows).
    std::vector<std::pair<int32_t, int32_t>> takeLoads() {
        std::lock_guard lock(mutex_);
        // Taking the list also empties it, so a later check sees just the loads made after this
        // call.
        return std::exchange(loads_, {});
    }

private:
    const int32_t rows_;
    const int32_t answers_;
    std::mutex mutex_;
    std::vector<std::pair<int32_t, int32_t>> loads_;
};

using Loads = std::vector<std::pair<int32_t, int32_t>>;

// Prefetch checks wait for Dispatch::drain(), so each test sees exactly what every read loads.
class CursorCacheTest : public test::ManualClockTest {
protected:
    CursorCacheTest() { Dispatch::setDeterministic(true); }
    ~CursorCacheTest() override {
        // Drain before leaving deterministic mode, so prefetches a test left queued run here and
        // do not reach the next test.
        Dispatch::drain();
        Dispatch::setDeterministic(false);
    }

    // The total is set last because reset() empties the ring; each test starts with no row held
    // and the delegate in place.
    std::shared_ptr<CursorCache<int64_t>> cacheOver(std::shared_ptr<RecordingRows> rows, int32_t capacity, int32_t total) {
        auto cache = CursorCache<int64_t>::initWithCapacity(capacity);
        cache->setDelegate(rows);
        cache->reset(total);
        return cache;
    }
};

TEST_F(CursorCacheTest, TheRingIsAPowerOfTwoFrom64To65536) {
    // Capacities are rounded up to a power of two and then held within the limits: 1025 becomes
    // 2048, -5 is raised to 64 and 100000 is cut to 65536.
    const std::map<int32_t, int32_t> ringFor{{-5, 64},    {0, 64},       {10, 64},      {64, 64},        {100, 128},
                                             {256, 256}, {1024, 1024}, {1025, 2048}, {32769, 65536}, {100000, 65536}};
    for (const auto& [capacity, ring] : ringFor) {
        EXPECT_EQ(CursorCache<int64_t>::ringSizeFor(capacity), ring) << capacity;
        EXPECT_EQ(CursorCache<int64_t>::initWithCapacity(capacity)->ringSize(), ring) << capacity;
    }
}

TEST_F(CursorCacheTest, RowsOutsideTheTotalAreNoneWithoutAQuery) {
    // The delegate could answer 100 rows, so an empty result for row 10 comes from the total of 10
    // and not from a lack of data.
    auto rows = std::make_shared<RecordingRows>(100);
    auto cache = CursorCache<int64_t>::initWithCapacity(64);
    cache->setDelegate(rows);
    EXPECT_FALSE(cache->objectAtRow(0));  // before the first reset the total is 0
    cache->reset(10);
    EXPECT_FALSE(cache->objectAtRow(10));
    EXPECT_FALSE(cache->objectAtRow(-1));
    // Run whatever is queued first, or a prefetch wrongly started by these reads would go
    // unnoticed.
    Dispatch::drain();
    EXPECT_TRUE(rows->takeLoads().empty());
}

TEST_F(CursorCacheTest, AMissLoadsHalfARingAroundTheRowAndHitsPrefetchAQuarterAhead) {
    auto rows = std::make_shared<RecordingRows>(1000);
    auto cache = cacheOver(rows, 64, 1000);
    EXPECT_EQ(cache->objectAtRow(500), 5000);
    // The window is 500 - 16 = 484 through 500 + 16 = 516, which is 33 rows with the row itself in
    // the middle.
    EXPECT_EQ(rows->takeLoads(), (Loads{{484, 33}}));
    Dispatch::drain();
    EXPECT_TRUE(rows->takeLoads().empty());  // rows 484 and 516 are present

    EXPECT_EQ(cache->objectAtRow(501), 5010);
    EXPECT_TRUE(rows->takeLoads().empty());
    Dispatch::drain();
    // Row 501 + 16 = 517 is the first one absent, so the block starts there and runs ahead to 532.
    EXPECT_EQ(rows->takeLoads(), (Loads{{517, 16}}));

    EXPECT_EQ(cache->objectAtRow(484), 4840);
    Dispatch::drain();
    // Behind row 484 the check looks at 484 - 16 = 468, which is absent; the block ends there, so
    // it starts at 453.
    EXPECT_EQ(rows->takeLoads(), (Loads{{453, 16}}));
}

TEST_F(CursorCacheTest, AReaderAheadOfAQueuedPrefetchRunsItOnceItself) {
    auto rows = std::make_shared<RecordingRows>(1000);
    auto cache = cacheOver(rows, 64, 1000);
    EXPECT_EQ(cache->objectAtRow(500), 5000);
    EXPECT_EQ(cache->objectAtRow(501), 5010);  // the quarter from 517 is queued
    rows->takeLoads();
    // A forward walk finds each row held or queued: it runs the queued quarters itself, each once,
    // and never loads a window around a row.
    for (int32_t row = 502; row < 600; ++row) EXPECT_EQ(cache->objectAtRow(row), row * 10);
    Dispatch::drain();
    Loads quarters;
    // Reading row 501 asks for 517, reading 517 asks for 533, and so on. The last new block comes
    // from row 597, which needs 613, giving seven blocks without a gap or a repeat.
    for (int32_t first = 517; first <= 613; first += 16) quarters.emplace_back(first, 16);
    EXPECT_EQ(rows->takeLoads(), quarters);
}

TEST_F(CursorCacheTest, PrefetchNearTheEdgesLoadsOnlyTheRowsThatExist) {
    auto rows = std::make_shared<RecordingRows>(100);
    auto cache = cacheOver(rows, 64, 100);
    // Holding rows 28 to 60 makes row 28 a hit at the edge of the window, so the read itself loads
    // nothing and just the prefetch is recorded.
    cache->fillWindow(28, 33);
    rows->takeLoads();
    EXPECT_EQ(cache->objectAtRow(28), 280);
    Dispatch::drain();
    // The block ending at row 28 - 16 = 12 would start at -3; cut at 0 it has 13 rows.
    EXPECT_EQ(rows->takeLoads(), (Loads{{0, 13}}));
    EXPECT_EQ(cache->objectAtRow(0), 0);
    Dispatch::drain();
    rows->takeLoads();

    auto end = cacheOver(rows, 64, 100);
    end->fillWindow(79, 17);
    rows->takeLoads();
    EXPECT_EQ(end->objectAtRow(95), 950);
    Dispatch::drain();
    // Row 95 + 16 = 111 lies past the total, so the check falls on the last row, 99, and the block
    // from there is one row long.
    EXPECT_EQ(rows->takeLoads(), (Loads{{99, 1}}));
}

TEST_F(CursorCacheTest, RowsSharingASlotNeverAnswerEachOther) {
    auto rows = std::make_shared<RecordingRows>(1000);
    auto cache = cacheOver(rows, 64, 1000);
    // Rows 0 and 64 are one ring length apart. The second read loads rows 0 to 16 over the slots
    // of 64 to 80, so the third must notice that its slot now holds another row and load again.
    EXPECT_EQ(cache->objectAtRow(64), 640);
    EXPECT_EQ(cache->objectAtRow(0), 0);
    EXPECT_EQ(cache->objectAtRow(64), 640);
}

TEST_F(CursorCacheTest, AShortAnswerLeavesTheRestNoneAndAResetEmptiesTheRing) {
    auto rows = std::make_shared<RecordingRows>(1000, 5);
    auto cache = cacheOver(rows, 64, 1000);
    EXPECT_EQ(cache->objectAtRow(0), 0);
    // Row 7 is within the total, but the load around it returns rows 0 to 4, so it has to come
    // back as none and not as a neighbour's value.
    EXPECT_FALSE(cache->objectAtRow(7));

    auto full = std::make_shared<RecordingRows>(1000);
    cache->setDelegate(full);
    EXPECT_EQ(cache->objectAtRow(3), 30);
    full->takeLoads();
    cache->reset(500);
    EXPECT_EQ(cache->objectAtRow(3), 30);
    // The load proves that reset() dropped row 3, which was readable a moment before. Its window
    // is cut at 0 and ends at 3 + 16 = 19, hence 20 rows.
    EXPECT_EQ(full->takeLoads(), (Loads{{0, 20}}));
    cache->setDelegate({});
    cache->reset(500);
    // With the ring emptied and no delegate to fill it, a row within the total is none.
    EXPECT_FALSE(cache->objectAtRow(3));
}

// Rows whose loads from `gated` on wait until opened, telling when one has begun.
class GatedRows : public RecordingRows {
public:
    GatedRows(int32_t rows, int32_t gated) : RecordingRows(rows), gated_(gated) {}

    std::vector<int64_t> cursorCache(CursorCache<int64_t>& cache, int32_t first, int32_t size) override {
        if (first >= gated_) {
            // This mutex belongs to the gate and is separate from the one in RecordingRows.
            // Waiting releases it so that open() can take it, and it is free again before the base
            // class records the load.
            std::unique_lock lock(mutex_);
            begun_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return open_; });
        }
        return RecordingRows::cursorCache(cache, first, size);
    }
    void waitUntilBegun() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return begun_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    const int32_t gated_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool begun_ = false;
    bool open_ = false;
};

TEST(CursorCacheThreadsTest, AReaderOfARowBeingPrefetchedWaitsForItInsteadOfLoadingAgain) {
    auto rows = std::make_shared<GatedRows>(1000, 517);
    auto cache = CursorCache<int64_t>::initWithCapacity(64);
    cache->setDelegate(rows);
    cache->reset(1000);
    EXPECT_EQ(cache->objectAtRow(500), 5000);
    EXPECT_EQ(cache->objectAtRow(501), 5010);  // the quarter from 517 starts on the cache's queue
    // The prefetch of rows 517 to 532 is now under way and held at the gate, so the reader below
    // asks for a row that is neither absent nor ready.
    rows->waitUntilBegun();
    std::optional<int64_t> read;
    std::promise<void> reading;
    std::thread reader([&] {
        reading.set_value();
        read = cache->objectAtRow(520);
    });
    // The promise shows that the thread has started, not how far its read has got. Whether the
    // gate opens before or during the read, block 517 must be loaded once.
    reading.get_future().wait();
    rows->open();
    reader.join();
    EXPECT_EQ(read, 5200);
    cache->reset(1000);  // waits for the prefetch still queued
    const Loads loads = rows->takeLoads();
    EXPECT_EQ(std::count(loads.begin(), loads.end(), std::pair<int32_t, int32_t>{517, 16}), 1);
    EXPECT_EQ(loads.front(), (std::pair<int32_t, int32_t>{484, 33}));
    // The three loads are the window from 484, the block from 517 and the one from 520 + 16 = 536.
    EXPECT_EQ(loads.size(), 3u) << "the reader's read prefetches the quarter from 536";
}

// Rows that record when each load begins and ends; the load from `gated` waits until opened.
class OrderRecordingRows : public HVCursorCacheDelegate<int64_t> {
public:
    explicit OrderRecordingRows(int32_t gated) : gated_(gated) {}

    std::vector<int64_t> cursorCache(CursorCache<int64_t>&, int32_t first, int32_t size) override {
        std::unique_lock lock(mutex_);
        events_.push_back("begin " + std::to_string(first));
        changed_.notify_all();
        // Waiting gives up the mutex, so other loads can begin and end while the gated one is
        // held. Unlike GatedRows, just the load starting exactly at this row is stopped.
        if (first == gated_) changed_.wait(lock, [&] { return open_; });
        events_.push_back("end " + std::to_string(first));
        std::vector<int64_t> values;
        for (int32_t row = first; row < first + size; ++row) values.push_back(row * 10);
        return values;
    }
    // Whether the load from `first` began within `limit`.
    bool waitForBegin(int32_t first, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return began(first); });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    bool began(int32_t first) const {
        return std::find(events_.begin(), events_.end(), "begin " + std::to_string(first)) != events_.end();
    }
    const int32_t gated_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
    bool open_ = false;
};

// The loads share one database connection in the program: a prefetch begun while a reader loads
// would make that reader wait for rows it does not need yet.
TEST(CursorCacheThreadsTest, APrefetchBeginsOnlyOnceTheReadersLoadHasEnded) {
    auto rows = std::make_shared<OrderRecordingRows>(484);
    auto cache = CursorCache<int64_t>::initWithCapacity(64);
    cache->setDelegate(rows);
    cache->reset(1000);
    std::optional<int64_t> farRead;
    std::thread farReader([&] { farRead = cache->objectAtRow(500); });  // a miss: rows 484 to 516, held shut
    // The far load must be in progress before the reads below, otherwise the prefetch would have
    // nothing to wait for.
    ASSERT_TRUE(rows->waitForBegin(484, std::chrono::seconds(10)));
    EXPECT_EQ(cache->objectAtRow(100), 1000);  // a miss: rows 84 to 116
    EXPECT_EQ(cache->objectAtRow(101), 1010);  // queues the quarter from 117
    // A prefetch that did not wait would begin within microseconds.
    EXPECT_FALSE(rows->waitForBegin(117, std::chrono::milliseconds(100)));
    rows->open();
    farReader.join();
    EXPECT_EQ(farRead, 5000);
    cache->reset(1000);  // waits for the prefetch still queued
    const auto events = rows->events();
    const auto at = [&](const std::string& event) { return std::find(events.begin(), events.end(), event) - events.begin(); };
    EXPECT_LT(at("end 484"), at("begin 117"));
    // A missing event is found at events.size(), which would satisfy the check above too; this one
    // proves that the prefetch did begin.
    EXPECT_LT(at("begin 117"), static_cast<long>(events.size()));
}

TEST(CursorCacheThreadsTest, TwentyReadersAndThePrefetchAlwaysAnswerTheRowAsked) {
    auto rows = std::make_shared<RecordingRows>(10000);
    // A ring of 1024 is far smaller than what twenty scattered readers need, so they keep
    // overwriting each other's rows.
    auto cache = CursorCache<int64_t>::initWithCapacity(1024);
    cache->setDelegate(rows);
    cache->reset(10000);
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 20; ++t) {
        readers.emplace_back([&, t] {
            // Seeding with the thread's number repeats the same rows in each run, though the
            // interleaving of the threads still varies.
            std::mt19937 random(static_cast<uint32_t>(t));
            int32_t row = static_cast<int32_t>(random() % 10000);
            for (int i = 0; i < 2000; ++i) {
                // Each reader jumps to a random row every 100 reads and walks forward in between,
                // which mixes misses with prefetched hits. The walk stays on row 9999 once it gets
                // there.
                row = (i % 100 == 0) ? static_cast<int32_t>(random() % 10000) : std::min(9999, row + 1);
                const auto value = cache->objectAtRow(row);
                if (!value || *value != row * 10) ++wrong;
            }
        });
    }
    for (auto& reader : readers) reader.join();
    cache->reset(0);  // waits for the prefetch still queued
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace quenta
