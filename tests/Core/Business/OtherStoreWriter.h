#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "tests/support/SlowBuildFactor.h"

namespace quenta::test {

// Another writer (a catch-up, say) holding a transaction of the user's main file on a thread of
// its own, from the constructor's return until letGo() or kGivesUp, far longer than any open or
// send takes: a screen that waits for the store returns only after it. Its end is told to
// `record`: "the other writer let go" or "the other writer gave up".
class OtherStoreWriter {
public:
    static constexpr auto kGivesUp = std::chrono::seconds(10) * kSlowBuildFactor;

    explicit OtherStoreWriter(std::function<void(std::string)> record) {
        std::promise<void> open;
        auto opened = open.get_future();
        thread_ = std::thread([record = std::move(record), &open, released = release_.get_future()] {
            HVDatabaseManager::getInstance()->innerDatabase()->inTransaction([&](SQLiteDatabase&, bool&) {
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

}  // namespace quenta::test
