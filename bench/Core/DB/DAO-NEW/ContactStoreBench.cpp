// The contact store's synchronisation read against the bare SQLite API in the same run: a page of
// 500 contacts to send, each with an active and a local card of two ways, out of 10,000 (goal:
// within 2 times the raw API running the same three statements: the contacts, their cards, the
// cards' ways).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Core/DB/DAO-NEW/HVContacterDatabase.h"
#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"

namespace quenta {
namespace {

// Times the loading of one page of contacts with their cards and ways, through HVContacterDatabase
// and through hand-written statements. Both benchmarks read the same file, which AddressBook
// builds on first use; whichever runs first triggers the build before its timed loop starts. The
// raw version collects the contact ids from its first statement and hands them as a JSON array to
// the card and way statements. Each side checks that it got a full page, so a short read is
// reported as an error instead of as a fast result.
constexpr int kContacts = 10'000;
constexpr int kPage = 500;

// A main file with the contact store's indexes and kContacts contacts waiting to be sent, built
// once with the raw API in one transaction.
class AddressBook {
public:
    // The function-local static is built on the first call and destroyed at program exit, which is
    // when the folder is removed.
    static AddressBook& shared() {
        static AddressBook book;
        return book;
    }
    ~AddressBook() { std::filesystem::remove_all(folder_); }
    const std::shared_ptr<HVDatabaseQueue>& queue() const { return queue_; }
    std::filesystem::path file() const { return folder_ / "Halvo18.db"; }

private:
    AddressBook() : folder_(std::filesystem::temp_directory_path() / "quenta-bench-contacts") {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The queue has to come first: the raw connection below opens without SQLITE_OPEN_CREATE,
        // so the file must already exist, and the inserts need its tables.
        queue_ = HVDbHelper("Halvo18.db", HVDbSchema::kVersion, folder_).getDataBase();
        HVContacterDatabase::createIndexes(*queue_);
        sqlite3* db = nullptr;
        sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // One transaction covers 10,000 contacts, 20,000 cards and 40,000 ways; without it each of
        // these 70,000 inserts would be a commit of its own.
        sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr);
        for (int n = 0; n < kContacts; ++n) {
            const std::string contact = std::to_string(n + 1);
            sqlite3_exec(db, ("insert into contact (id, mark, update_time) values (" + contact + ", 0, 1)").c_str(),
                         nullptr, nullptr, nullptr);
            for (int type : {1, 0}) {
                // Gives each card a unique id that the ways can refer to: contact 1 (n = 0) gets
                // cards 2 and 1, contact 2 gets cards 4 and 3, and the last contact gets 20000 and
                // 19999.
                const std::string card = std::to_string(2 * n + type + 1);
                sqlite3_exec(db,
                             ("insert into contact_card (id, contact_id, type, firstname, surname, company, sign) "
                              "values (" + card + ", " + contact + ", " + std::to_string(type) +
                              ", 'San', 'Zhang', 'Example Ltd', 'a sign of some length')")
                                     .c_str(),
                             nullptr, nullptr, nullptr);
                for (int way = 0; way < 2; ++way) {
                    // The sum keeps the values distinct and equally long: n = 0 gives 10000000 to
                    // 10000003 after the prefix, and n = 9999 ends at 10039999, still eight
                    // digits.
                    sqlite3_exec(db,
                                 ("insert into contact_way (card_id, contact_type, binding_type, reg_type, value) "
                                  "values (" + card + ", 1, 0, 0, '139" + std::to_string(10'000'000 + 4 * n + 2 * type + way) +
                                  "')")
                                         .c_str(),
                                 nullptr, nullptr, nullptr);
                }
            }
        }
        sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    std::filesystem::path folder_;
    std::shared_ptr<HVDatabaseQueue> queue_;
};

void BM_SyncPageThroughStore(benchmark::State& state) {
    HVContacterDatabase store(AddressBook::shared().queue());
    for (auto _ : state) {
        const auto commands = store.findContactWillSyncListWithCount(kPage, false);
        // The size test stands first, so back() is not reached on an empty list. Looking into the
        // last contact's card also shows that the ways were loaded, not only the contacts.
        if (commands.size() != kPage || commands.back()->contact->activedCard()->contactWayList().size() != 2) {
            state.SkipWithError("not a full page");
        }
        benchmark::DoNotOptimize(commands.data());
    }
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_SyncPageThroughStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same three statements on a raw connection, the rows kept as plain values.
void BM_SyncPageThroughRawAPI(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(AddressBook::shared().file().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* contacts = nullptr;
    sqlite3_stmt* cards = nullptr;
    sqlite3_stmt* ways = nullptr;
    // The three statements are prepared once, outside the loop, so the raw time covers binding,
    // stepping and copying but no SQL parsing.
    sqlite3_prepare_v2(db,
                       "select id,exchange_time,server_id,ab_person_id,user_id,self_card_id,mark,is_readed,"
                       "update_time from contact where mark>? and id>? order by id limit 0,?",
                       -1, &contacts, nullptr);
    sqlite3_prepare_v2(db,
                       "select id,contact_id,alias,type,create_time,firstname,first_synch_time,head_photo_type,"
                       "is_readed,modify_time,server_id,sex,sign,source,surname,birthday,user_id,company,position,"
                       "district,remark,photo_res_id,school,grade from contact_card where contact_id in (select "
                       "value from json_each(?)) order by id",
                       -1, &cards, nullptr);
    sqlite3_prepare_v2(db,
                       "select name,id,card_id,contact_type,binding_type,reg_type,server_id,value from contact_way "
                       "where card_id in (select id from contact_card where contact_id in (select value from "
                       "json_each(?))) order by id",
                       -1, &ways, nullptr);
    // Copies the text, because SQLite's pointer is valid only until the statement moves on. The
    // length is asked for after the text, so it counts the bytes of the converted value; NULL
    // becomes an empty string.
    const auto text = [](sqlite3_stmt* statement, int column) {
        const auto* value = sqlite3_column_text(statement, column);
        return value ? std::string(reinterpret_cast<const char*>(value), sqlite3_column_bytes(statement, column))
                     : std::string();
    };
    for (auto _ : state) {
        sqlite3_bind_int64(contacts, 1, -1);
        // With mark above -1 and id above the smallest integer, the filters let the contacts
        // through from the start, so the page holds ids 1 to 500.
        sqlite3_bind_int64(contacts, 2, INT64_MIN);
        sqlite3_bind_int64(contacts, 3, kPage);
        std::vector<int64_t> page;
        std::string ids = "[";
        while (sqlite3_step(contacts) == SQLITE_ROW) {
            page.push_back(sqlite3_column_int64(contacts, 0));
            // A length above 1 means an id already follows the bracket, so a comma is due: "["
            // becomes "[1", then "[1,2".
            ids += (ids.size() > 1 ? "," : "") + std::to_string(page.back());
        }
        ids += "]";
        // A statement must be reset before its parameters can be bound again in the next
        // iteration.
        sqlite3_reset(contacts);
        std::map<std::pair<int64_t, int64_t>, std::vector<std::string>> cardRows;
        // SQLITE_STATIC makes SQLite read ids in place, so the string must stay alive and
        // unchanged while the cards and ways are stepped. It is rebuilt in each iteration, and the
        // new one is bound before the next step.
        sqlite3_bind_text(cards, 1, ids.data(), static_cast<int>(ids.size()), SQLITE_STATIC);
        while (sqlite3_step(cards) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int column = 0; column < 24; ++column) row.push_back(text(cards, column));
            // Columns 1 and 3 are contact_id and type, so a contact's two cards get separate keys.
            // The loop bound of 24 above must match the select list.
            cardRows.emplace(std::pair{sqlite3_column_int64(cards, 1), sqlite3_column_int64(cards, 3)}, std::move(row));
        }
        sqlite3_reset(cards);
        std::unordered_map<int64_t, std::vector<std::vector<std::string>>> wayRows;
        sqlite3_bind_text(ways, 1, ids.data(), static_cast<int>(ids.size()), SQLITE_STATIC);
        while (sqlite3_step(ways) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int column = 0; column < 8; ++column) row.push_back(text(ways, column));
            wayRows[sqlite3_column_int64(ways, 2)].push_back(std::move(row));
        }
        sqlite3_reset(ways);
        // wayRows is keyed by card id, so its size counts cards that have ways: 1,000 for the
        // page, although 2,000 way rows were read.
        if (page.size() != kPage || cardRows.size() != 2 * kPage || wayRows.size() != 2 * kPage) {
            state.SkipWithError("not a full page");
        }
        benchmark::DoNotOptimize(cardRows);
    }
    sqlite3_finalize(contacts);
    sqlite3_finalize(cards);
    sqlite3_finalize(ways);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_SyncPageThroughRawAPI)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quenta
