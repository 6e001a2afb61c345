#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "Core/Model/HVModelMessage.h"
#include "Core/Model/RecordTypes.h"
#include "Platform/Foundation/DataLocations.h"

namespace quenta {

// An unread one-to-one text from `peer` as a push delivers it: number `n` of a run, with a server
// id and a time of its own.
inline std::shared_ptr<HVModelMessage> receivedText(const std::string& peer, int64_t n, std::string text) {
    auto message = std::make_shared<HVModelMessage>();
    message->messageType = 1;
    message->address = peer;
    message->dialogId = message->address;
    message->serverID = 9'000'000'000'000 + n;
    message->date = 1'700'000'000'000 + n;
    message->flags = 2;
    message->readed = 0;
    message->state = 0;
    message->contentType = 0;
    message->category = 0;
    message->msgText = std::move(text);
    return message;
}

// A data folder of the benchmark's own in the temporary folder, removed at the end.
class BenchHome {
public:
    explicit BenchHome(const std::string& name) : path_(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        DataLocations::setHome(path_);
    }
    ~BenchHome() {
        DataLocations::setHome({});
        std::filesystem::remove_all(path_);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
inline int64_t statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::strtoll(line.c_str() + key.size() + 1, nullptr, 10);
    }
    return 0;
}

// A raw connection to a store's file with the settings the database queue gives its write
// connection (write-ahead log, "synchronous = NORMAL"), so that a raw baseline commits as the store
// does and not at SQLite's default "synchronous = FULL".
inline sqlite3* openLikeTheStore(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    return db;
}

// Binds a record's value, or NULL when it is absent. Not named `bind`: for a non-const optional,
// argument-dependent lookup would pick std::bind instead, which binds nothing.
inline void bindOrNull(sqlite3_stmt* statement, int index, const Text& text) {
    if (text) {
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

// Seconds of wall time one side of a comparison takes; a side that fails ends the benchmark with
// an error.
inline double secondsOf(const std::function<bool()>& work, benchmark::State& state) {
    const auto start = std::chrono::steady_clock::now();
    if (!work()) state.SkipWithError("not stored");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The counters of a comparison of the system against a raw baseline run alternately, the total
// seconds of each side: their mean milliseconds, their ratio and its goal (at most).
inline void reportAgainstRaw(benchmark::State& state, double system, double baseline, double goal) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["system_ms"] = system / iterations * 1000;
    state.counters["raw_ms"] = baseline / iterations * 1000;
    state.counters["ratio"] = system / baseline;
    state.counters["goal"] = goal;
}

inline void bindOrNull(sqlite3_stmt* statement, int index, const Number& number) {
    if (number) {
        sqlite3_bind_int64(statement, index, *number);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

// The columns a received one-to-one message fills in "message_personal", for raw inserts that stand
// beside the store in a benchmark.
constexpr const char* kRawPersonalMessageInsert =
        "insert into message_personal (address ,group_id ,date ,text,content_type,message_type,message_category,"
        "attach_res_id,attach_name,flags ,send_state ,readed,server_id,refId,mimetype) values "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// Binds the message to a prepared kRawPersonalMessageInsert, runs it and resets it.
inline void insertRawPersonalMessage(sqlite3_stmt* insert, const HVModelMessage& m) {
    bindOrNull(insert, 1, m.address);
    bindOrNull(insert, 2, m.groupID);
    bindOrNull(insert, 3, m.date);
    bindOrNull(insert, 4, m.msgText);
    bindOrNull(insert, 5, m.contentType);
    bindOrNull(insert, 6, m.messageType);
    bindOrNull(insert, 7, m.category);
    bindOrNull(insert, 8, m.attachResID);
    bindOrNull(insert, 9, m.attachmentName);
    bindOrNull(insert, 10, m.flags);
    bindOrNull(insert, 11, m.state);
    bindOrNull(insert, 12, m.readed);
    bindOrNull(insert, 13, m.serverID);
    bindOrNull(insert, 14, m.refId);
    bindOrNull(insert, 15, m.mimeType);
    sqlite3_step(insert);
    sqlite3_reset(insert);
}

}  // namespace quenta
