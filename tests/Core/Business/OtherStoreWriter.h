#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/SQLite/SQLiteDatabase.h"
#include "tests/support/SlowBuildFactor.h"

namespace quenta::test {

// Another writer (a catch-up, a directory download) holding a transaction of a store's file (the
// user's main file unless another is given) on a thread of its own, from the constructor's return
// until letGo() or kGivesUp, far longer than any open, send or tap takes: a screen that waits for
// the store returns only after it. Its end is told to `record`: "the other writer let go" or "the
// other writer gave up".
class OtherStoreWriter {
public:
    static constexpr auto kGivesUp = std::chrono::seconds(10) * kSlowBuildFactor;

    explicit OtherStoreWriter(std::function<void(std::string)> record,
                              std::shared_ptr<HVDatabaseQueue> file = HVDatabaseManager::getInstance()->innerDatabase()) {
        std::promise<void> open;
        auto opened = open.get_future();
        thread_ = std::thread([record = std::move(record), file = std::move(file), &open, released = release_.get_future()] {
            file->inTransaction([&](SQLiteDatabase&, bool&) {
                open.set_value();
                const bool letGo = released.wait_for(kGivesUp) == std::future_status::ready;
                record(letGo ? "the other writer let go" : "the other writer gave up");
            });
        });
        opened.wait();
    }
    ~OtherStoreWriter() {
        if (thread_.joinable()) letGo();
    }
    OtherStoreWriter(const OtherStoreWriter&) = delete;
    OtherStoreWriter& operator=(const OtherStoreWriter&) = delete;

    void letGo() {
        release_.set_value();
        thread_.join();
    }

private:
    std::promise<void> release_;
    std::thread thread_;
};

// Another program's write lock on a store's file (the user's main file unless another is given),
// from its making until release() or its end: the client's writes wait 20 ms for it, then are
// refused.
class OtherProgramLock {
public:
    explicit OtherProgramLock(const std::shared_ptr<HVDatabaseQueue>& file = HVDatabaseManager::getInstance()->innerDatabase())
        : holder_(file->path()) {
        file->setBusyTimeout(std::chrono::milliseconds(20));
        EXPECT_TRUE(holder_.open(SQLiteDatabase::OpenMode::ReadWriteCreate));
        EXPECT_TRUE(holder_.beginTransaction()) << holder_.lastErrorMessage();
    }
    ~OtherProgramLock() { release(); }
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;

    void release() {
        if (holder_.isInTransaction()) holder_.rollback();
    }

private:
    SQLiteDatabase holder_;
};

// What happened, in order, told from any thread: a test notes its own steps beside the writer's end.
class EventLog {
public:
    void operator()(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // The writer's recorder, writing here.
    std::function<void(std::string)> recorder() {
        return [this](std::string event) { (*this)(std::move(event)); };
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

}  // namespace quenta::test
