// The group message store against the bare SQLite API in the same run:
// - 100,000 messages stored through the store one by one, each in its own business transaction of
//   the database manager, and in one batch (goal: the batch at least 0.5 times the rate of raw
//   prepared inserts into the same table, with the same indexes). One by one at SQLite's default
//   sync level takes about a minute: every commit waits for the disk.
// - a page of 25 of a conversation of 1,000,000 messages, at the newest end and in the middle
//   (goal: within 3 times the same statements on the raw API), and the unread count of that
//   conversation; none of these statements may scan the table (their plans are printed and
//   checked).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Core/DB/DAO-NEW/HVMessageHistory.h"
#include "Core/DB/DAO-NEW/HVMessageStoreIndexes.h"
#include "Core/DB/DAO-NEW/HVMsgGroupMessageDatabase.h"
#include "Platform/Foundation/DataLocations.h"

namespace quenta {
namespace {

constexpr int kInserts = 100'000;
constexpr int kConversation = 1'000'000;
constexpr int64_t kGroup = 9'000'000'001;
constexpr int64_t kFirstDate = 1'700'000'000'000;
constexpr const char* kInsert =
        "insert into message (address ,group_id ,date ,text,content_type,message_type,message_category,attach_res_id,"
        "attach_name,flags ,send_state ,readed,server_id,refId,mimetype) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// Three messages to a second, so pages cross ties in time.
int64_t dateOf(int64_t n) { return kFirstDate + (n / 3) * 1000; }

HVModelMessage messageNumber(int64_t n) {
    HVModelMessage message;
    message.address = "13800" + std::to_string(100000 + n % 50);
    message.groupID = kGroup;
    message.date = dateOf(n);
    message.msgText = "message number " + std::to_string(n) + " of the benchmark conversation";
    message.contentType = 0;
    message.messageType = 2;
    message.category = 0;
    message.flags = 2;
    message.state = 0;
    message.readed = n % 1000 == 0 ? 0 : 1;
    message.serverID = 1'000'000'000'000 + n;
    message.refId = 0;
    return message;
}

const std::vector<HVModelMessage>& insertedMessages() {
    static const std::vector<HVModelMessage> messages = [] {
        std::vector<HVModelMessage> made;
        made.reserve(kInserts);
        for (int n = 0; n < kInserts; ++n) made.push_back(messageNumber(n));
        return made;
    }();
    return messages;
}

class Folder {
public:
    explicit Folder(const char* name) : path_(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A main file as the database manager opens it: schema and the stores' indexes.
std::shared_ptr<HVDatabaseQueue> openMainFile(const std::filesystem::path& folder) {
    std::shared_ptr<HVDatabaseQueue> queue = HVDbHelper("Halvo18.db", HVDbSchema::kVersion, folder).getDataBase();
    HVMessageStoreIndexes::createIndexes(*queue);
    return queue;
}

sqlite3* openRaw(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    return db;
}

void bindText(sqlite3_stmt* statement, int index, const Text& text) {
    if (text) {
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

void bindNumber(sqlite3_stmt* statement, int index, const Number& number) {
    if (number) {
        sqlite3_bind_int64(statement, index, *number);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

void rawInsert(sqlite3_stmt* insert, const HVModelMessage& m) {
    bindText(insert, 1, m.address);
    bindNumber(insert, 2, m.groupID);
    bindNumber(insert, 3, m.date);
    bindText(insert, 4, m.msgText);
    bindNumber(insert, 5, m.contentType);
    bindNumber(insert, 6, m.messageType);
    bindNumber(insert, 7, m.category);
    bindText(insert, 8, m.attachResID);
    bindText(insert, 9, m.attachmentName);
    bindNumber(insert, 10, m.flags);
    bindNumber(insert, 11, m.state);
    bindNumber(insert, 12, m.readed);
    bindNumber(insert, 13, m.serverID);
    bindNumber(insert, 14, m.refId);
    bindText(insert, 15, m.mimeType);
    sqlite3_step(insert);
    sqlite3_reset(insert);
}

void emptyMessages(const std::shared_ptr<HVDatabaseQueue>& queue) {
    queue->updateDatabase([](SQLiteDatabase& db) { db.executeUpdate("delete from message"); });
}

// With an argument of 0 the file has only the schema's indexes, to show what the stores' indexes
// cost; the goal compares with 1, the same table as the store writes.
void BM_InsertRawPrepared(benchmark::State& state) {
    Folder folder("quenta-bench-raw-insert");
    const auto queue = state.range(0) ? openMainFile(folder.path())
                                      : HVDbHelper("Halvo18.db", HVDbSchema::kVersion, folder.path()).getDataBase();
    insertedMessages();
    sqlite3* db = openRaw(folder.path() / "Halvo18.db");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "delete from message", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr);
        for (const HVModelMessage& message : insertedMessages()) rawInsert(insert, message);
        if (sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
        }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_InsertRawPrepared)->ArgName("storeIndexes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Through the database manager on the signed-in user's file, as the business services store.
class SignedIn {
public:
    SignedIn() : home_("quenta-bench-manager") {
        DataLocations::setHome(home_.path());
        HVDatabaseManager::setLoginMobileSource([] { return std::string("13800000001"); });
        HVDatabaseManager::resetInstance();
    }
    ~SignedIn() {
        HVDatabaseManager::resetInstance();
        HVDatabaseManager::setLoginMobileSource({});
        DataLocations::setHome({});
    }
    HVDatabaseManager& manager() { return *HVDatabaseManager::getInstance(); }

private:
    Folder home_;
};

void BM_InsertThroughStoreInOneBatch(benchmark::State& state) {
    SignedIn user;
    std::vector<HVModelMessage> messages = insertedMessages();
    for (auto _ : state) {
        state.PauseTiming();
        emptyMessages(user.manager().innerDatabase());
        for (HVModelMessage& message : messages) message.msgID.reset();
        state.ResumeTiming();
        const bool committed = user.manager().inTransactionCatchException([&] {
            for (HVModelMessage& message : messages) user.manager().getMsgGroupMessageDatabase().insertMessage(message);
        });
        if (!committed || !messages.back().msgID) state.SkipWithError("not stored");
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_InsertThroughStoreInOneBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the database queue opens the file ("synchronous = NORMAL": the write-ahead log is synced at
// checkpoints only); with an argument of 0 switched to SQLite's default "synchronous = FULL", where
// each commit waits for the disk, to show what the queue's setting saves. The synced case stores a
// tenth of the messages: a disk sync per message makes the whole set take minutes.
void BM_InsertThroughStoreOneByOne(benchmark::State& state) {
    SignedIn user;
    const bool synced = !state.range(0);
    if (synced) {
        user.manager().innerDatabase()->updateDatabase(
                [](SQLiteDatabase& db) { db.executeUpdate("PRAGMA synchronous = FULL"); });
    }
    const auto& all = insertedMessages();
    std::vector<HVModelMessage> messages(all.begin(), all.begin() + (synced ? kInserts / 10 : kInserts));
    for (auto _ : state) {
        state.PauseTiming();
        emptyMessages(user.manager().innerDatabase());
        state.ResumeTiming();
        for (HVModelMessage& message : messages) {
            const bool committed = user.manager().inTransactionCatchException(
                    [&] { user.manager().getMsgGroupMessageDatabase().insertMessage(message); });
            if (!committed) state.SkipWithError("not stored");
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(messages.size()));
}
BENCHMARK(BM_InsertThroughStoreOneByOne)
        ->ArgName("synchronousNormal")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);

// One conversation of a million messages, built once with the raw API in one transaction.
class Conversation {
public:
    static Conversation& shared() {
        static Conversation conversation;
        return conversation;
    }
    const std::shared_ptr<HVDatabaseQueue>& queue() const { return queue_; }
    std::filesystem::path file() const { return folder_.path() / "Halvo18.db"; }
    // Whether a statement of the page benchmarks scans the table or sorts the conversation.
    bool scans() const { return scans_; }

private:
    Conversation() : folder_("quenta-bench-conversation") {
        queue_ = openMainFile(folder_.path());
        sqlite3* db = openRaw(file());
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr);
        sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr);
        for (int64_t n = 0; n < kConversation; ++n) rawInsert(insert, messageNumber(n));
        sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr);
        sqlite3_finalize(insert);
        sqlite3_close(db);
        scans_ = printPlans();
    }

    // Prints the plan of every statement the benchmark reads with; answers whether one of them
    // scans the table or sorts the conversation.
    bool printPlans() {
        bool scans = false;
        const HVMessageHistory pages("message", "group_id");
        // Each with its values: the plan does not depend on them.
        const std::vector<std::pair<std::string, int>> statements{
                {pages.newestStatement(), 2},
                {pages.afterStatement(), 3},
                {"select id from message where server_id=? limit 1", 1},
                {"select count(*) from message where group_id = ? and readed=0", 1},
        };
        queue_->queryInDatabase([&](SQLiteDatabase& db) {
            for (const auto& [statement, values] : statements) {
                std::fprintf(stderr, "plan of %s\n", statement.c_str());
                const std::string explain = "EXPLAIN QUERY PLAN " + statement;
                SQLiteResultSet plan = values == 1   ? db.executeQuery(explain, 1)
                                       : values == 2 ? db.executeQuery(explain, 1, 25)
                                                     : db.executeQuery(explain, 1, 1, 25);
                while (plan.next()) {
                    const std::string step = plan.stringForColumn("detail");
                    std::fprintf(stderr, "    %s\n", step.c_str());
                    if (step.starts_with("SCAN") || step.find("TEMP B-TREE") != std::string::npos) scans = true;
                }
            }
        });
        return scans;
    }

    Folder folder_;
    std::shared_ptr<HVDatabaseQueue> queue_;
    bool scans_ = false;
};

// The middle of the conversation: the cursor is the local id of message 500,000 (the rows were
// inserted in order into an empty table, from id 1).
constexpr int64_t kMiddleCursor = kConversation / 2 + 1;

void BM_PageThroughStore(benchmark::State& state) {
    Conversation& conversation = Conversation::shared();
    if (conversation.scans()) state.SkipWithError("a statement scans the table");
    HVMsgGroupMessageDatabase store(conversation.queue());
    const Number cursor = state.range(0) ? Number(kMiddleCursor) : Number(0);
    for (auto _ : state) {
        const auto page = store.getMoreLocalMessages(cursor, kGroup);
        if (page.size() != 25) state.SkipWithError("not a full page");
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(BM_PageThroughStore)->ArgName("middle")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

struct RawRow {
    int64_t id, groupId, date, flags, readed, state, contentType, messageType, category, serverId, refId;
    std::string address, text, attachResId, attachName, mimeType;
};

std::string rawText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, column))
                : std::string();
}

// The same statements as the store, on a raw connection of the same file.
void BM_PageThroughRawAPI(benchmark::State& state) {
    Conversation& conversation = Conversation::shared();
    sqlite3* db = nullptr;
    sqlite3_open_v2(conversation.file().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const HVMessageHistory pages("message", "group_id");
    sqlite3_stmt* first = nullptr;
    sqlite3_stmt* after = nullptr;
    sqlite3_prepare_v2(db, pages.newestStatement().c_str(), -1, &first, nullptr);
    sqlite3_prepare_v2(db, pages.afterStatement().c_str(), -1, &after, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* page = first;
        if (state.range(0)) {
            page = after;
            sqlite3_bind_int64(page, 1, kMiddleCursor);
            sqlite3_bind_int64(page, 2, kGroup);
            sqlite3_bind_int64(page, 3, 25);
        } else {
            sqlite3_bind_int64(page, 1, kGroup);
            sqlite3_bind_int64(page, 2, 25);
        }
        std::vector<RawRow> rows;
        while (sqlite3_step(page) == SQLITE_ROW) {
            rows.push_back({sqlite3_column_int64(page, 0), sqlite3_column_int64(page, 2),
                            sqlite3_column_int64(page, 3), sqlite3_column_int64(page, 12),
                            sqlite3_column_int64(page, 14), sqlite3_column_int64(page, 13),
                            sqlite3_column_int64(page, 6), sqlite3_column_int64(page, 7),
                            sqlite3_column_int64(page, 8), sqlite3_column_int64(page, 15),
                            sqlite3_column_int64(page, 16), rawText(page, 1), rawText(page, 4), rawText(page, 9),
                            rawText(page, 10), rawText(page, 11)});
        }
        sqlite3_reset(page);
        if (rows.size() != 25) state.SkipWithError("not a full page");
        benchmark::DoNotOptimize(rows.data());
    }
    sqlite3_finalize(first);
    sqlite3_finalize(after);
    sqlite3_close(db);
}
BENCHMARK(BM_PageThroughRawAPI)->ArgName("middle")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_UnreadCountThroughStore(benchmark::State& state) {
    Conversation& conversation = Conversation::shared();
    HVMsgGroupMessageDatabase store(conversation.queue());
    for (auto _ : state) {
        if (store.getUnreadMessageCount(kGroup) != kConversation / 1000) state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_UnreadCountThroughStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace quenta
