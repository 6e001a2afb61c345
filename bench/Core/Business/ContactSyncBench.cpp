// The contact business manager against raw SQLite on the signed-in user's file, both sides
// alternately in the same run (the "ratio" counter holds the figure and "goal" the bound):
//  - one synchronisation batch of 500 new contacts (each with a server card and a local card of
//    one mobile way) applied in one transaction, cache refreshed after it, against raw prepared
//    inserts of the same rows in one transaction (goal: at most 2 times the raw inserts);
//  - the cache reloaded with 5,000 contacts and sorted by name, against reading the same rows raw
//    and a std::sort by collation keys computed once per name (goal: at most 2 times).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/Business/HVBuzTransaction.h"
#include "Core/Business/HVContactBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/HalvoCompare.h"
#include "bench/Core/Business/BenchSupport.h"

namespace quenta {
namespace {

constexpr int kBatch = 500;
constexpr int kReloaded = 5000;
constexpr const char* kContactInsert =
    "insert into contact (ab_person_id,exchange_time,server_id,self_card_id,user_id,mark,is_readed,update_time) "
    "values (?,?,?,?,?,?,?,?)";
constexpr const char* kCardInsert =
    "insert into contact_card (contact_id,alias,type,create_time,firstname,first_synch_time,head_photo_type,is_readed,"
    "modify_time,server_id,sex,sign,source,surname,birthday,user_id,company,position,district,remark,photo_res_id,"
    "school,grade) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* kWayInsert =
    "insert into contact_way (card_id,contact_type, binding_type,reg_type, name, server_id,value) values (?,?,?,?,?,?,?)";

std::string nameOf(int n) { return "联系人 " + std::to_string(n * 7919 % 100000); }
std::string mobileOf(int n) { return std::to_string(13800000000LL + n); }

std::shared_ptr<HVModelContact> contactOf(int n) {
    auto contact = std::make_shared<HVModelContact>();
    contact->setActivedCard(HVModelContactCard::cardWithMobile(mobileOf(n), nameOf(n)));
    contact->setInActivedCard(HVModelContactCard::cardWithMobile(mobileOf(n), nameOf(n)));
    return contact;
}

HVContactBuzManager::Commands makeCommands() {
    HVContactBuzManager::Commands commands;
    for (int n = 0; n < kBatch; ++n) {
        auto command = std::make_shared<HVPTModelSyncContactCmd>();
        command->serverRecID = 1'000'000 + n;
        command->contact = contactOf(n);
        commands.push_back(command);
    }
    return commands;
}

struct Home : BenchHome {
    Home() : BenchHome("quenta-bench-contact-sync") {}
};

// The signed-in user's file as the database manager opens it.
void signIn() {
    HVSettingsDatabaseStorage::install();
    HVSettings::getInstance()->setLoginMobileNumber("13900000001");
    HVDatabaseManager::resetInstance();
}

void clearContacts() {
    HVDatabaseManager::getInstance()->innerDatabase()->updateDatabase([](SQLiteDatabase& db) {
        db.executeUpdate("delete from contact");
        db.executeUpdate("delete from contact_card");
        db.executeUpdate("delete from contact_way");
    });
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The rows the manager writes for one new contact: the contact, its two cards and their ways.
void insertRaw(sqlite3* db, sqlite3_stmt* contact, sqlite3_stmt* card, sqlite3_stmt* way, int n) {
    sqlite3_bind_null(contact, 1);
    sqlite3_bind_null(contact, 2);
    sqlite3_bind_int64(contact, 3, 1'000'000 + n);
    sqlite3_bind_null(contact, 4);
    sqlite3_bind_null(contact, 5);
    sqlite3_bind_int64(contact, 6, -1);
    sqlite3_bind_int64(contact, 7, 0);
    sqlite3_bind_int64(contact, 8, 1'700'000'000'000);
    sqlite3_step(contact);
    sqlite3_reset(contact);
    const int64_t contactId = sqlite3_last_insert_rowid(db);
    for (int type = 0; type < 2; ++type) {
        for (int i = 1; i <= 23; ++i) sqlite3_bind_null(card, i);
        sqlite3_bind_int64(card, 1, contactId);
        bindText(card, 2, nameOf(n));
        sqlite3_bind_int64(card, 3, type);
        sqlite3_bind_int64(card, 4, 1'700'000'000'000);
        sqlite3_bind_int64(card, 9, 1'700'000'000'000);
        sqlite3_step(card);
        sqlite3_reset(card);
        const int64_t cardId = sqlite3_last_insert_rowid(db);
        sqlite3_bind_int64(way, 1, cardId);
        sqlite3_bind_int64(way, 2, 1);
        sqlite3_bind_int64(way, 3, 0);
        sqlite3_bind_int64(way, 4, 0);
        bindText(way, 5, "手机");
        sqlite3_bind_null(way, 6);
        bindText(way, 7, mobileOf(n));
        sqlite3_step(way);
        sqlite3_reset(way);
    }
}

// A raw connection to the signed-in user's file, opened as the store opens its own.
struct RawFile {
    explicit RawFile(const std::filesystem::path& file) : db(openLikeTheStore(file)) {
        sqlite3_prepare_v2(db, kContactInsert, -1, &contact, nullptr);
        sqlite3_prepare_v2(db, kCardInsert, -1, &card, nullptr);
        sqlite3_prepare_v2(db, kWayInsert, -1, &way, nullptr);
    }
    ~RawFile() {
        for (sqlite3_stmt* statement : {contact, card, way}) sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    bool insert(int count) {
        sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr);
        for (int n = 0; n < count; ++n) insertRaw(db, contact, card, way, n);
        return sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* contact = nullptr;
    sqlite3_stmt* card = nullptr;
    sqlite3_stmt* way = nullptr;
};

std::filesystem::path userFile() { return HVDatabaseManager::getInstance()->innerDatabase()->path(); }

// Each side from empty tables; the time reported is the manager's.
void BM_SyncBatchAgainstRawInserts(benchmark::State& state) {
    Home home;
    signIn();
    RawFile raw(userFile());
    double system = 0;
    double baseline = 0;
    for (auto _ : state) {
        clearContacts();
        baseline += secondsOf([&] { return raw.insert(kBatch); }, state);
        clearContacts();
        HVContactBuzManager::resetCache();
        const auto commands = makeCommands();
        const double seconds =
                secondsOf([&] { return HVContactBuzManager().processSyncContactCmdArray(commands, false, 1); }, state);
        system += seconds;
        state.SetIterationTime(seconds);
    }
    reportAgainstRaw(state, system, baseline, 2);
    HVDatabaseManager::resetInstance();
}
BENCHMARK(BM_SyncBatchAgainstRawInserts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// One row of a raw read: every column as its number or text (none for NULL).
struct RawRow {
    std::vector<std::optional<int64_t>> numbers;
    std::vector<std::optional<std::string>> texts;
};

std::vector<RawRow> readAll(sqlite3_stmt* statement) {
    std::vector<RawRow> rows;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        RawRow row;
        row.numbers.resize(static_cast<size_t>(columns));
        row.texts.resize(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            const int type = sqlite3_column_type(statement, i);
            if (type == SQLITE_INTEGER) row.numbers[static_cast<size_t>(i)] = sqlite3_column_int64(statement, i);
            if (type == SQLITE_TEXT) {
                row.texts[static_cast<size_t>(i)] = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
}

// The rows the store wrote, read raw and sorted, against the manager's reload; the time reported
// is the manager's.
void BM_ReloadAgainstRawReadAndSort(benchmark::State& state) {
    Home home;
    signIn();
    HVBuzTransaction::run([] {
        const HVContacterDataManager data;
        for (int n = 0; n < kReloaded; ++n) {
            auto contact = contactOf(n);
            contact->setMark(-1);
            data.insertContact(*contact);
        }
    });
    RawFile file(userFile());
    // The store's own statements: every column of the contacts, cards and ways.
    sqlite3_stmt* contacts = nullptr;
    sqlite3_stmt* cards = nullptr;
    sqlite3_stmt* ways = nullptr;
    sqlite3_prepare_v2(file.db,
                       "select id,exchange_time,server_id,ab_person_id,user_id,self_card_id,mark,is_readed,update_time "
                       "from contact where mark!=1",
                       -1, &contacts, nullptr);
    sqlite3_prepare_v2(file.db,
                       "select id,contact_id,alias,type,create_time,firstname,first_synch_time,head_photo_type,is_readed,"
                       "modify_time,server_id,sex,sign,source,surname,birthday,user_id,company,position,district,remark,"
                       "photo_res_id,school,grade from contact_card",
                       -1, &cards, nullptr);
    sqlite3_prepare_v2(file.db, "select name,id,card_id,contact_type,binding_type,reg_type,server_id,value from contact_way",
                       -1, &ways, nullptr);
    const auto readAndSortRaw = [&] {
        const auto contactRows = readAll(contacts);
        const auto cardRows = readAll(cards);
        const auto wayRows = readAll(ways);
        std::map<int64_t, std::string> names;  // contact id -> the alias of its card
        for (const auto& card : cardRows) names[card.numbers[1].value_or(0)] = card.texts[2].value_or("");
        std::vector<std::pair<std::string, int64_t>> keyed;
        keyed.reserve(contactRows.size());
        for (const auto& contact : contactRows) {
            const int64_t id = contact.numbers[0].value_or(0);
            keyed.emplace_back(HalvoCompare::standardSortKey(names[id]), id);
        }
        std::sort(keyed.begin(), keyed.end());
        benchmark::DoNotOptimize(keyed.data());
        benchmark::DoNotOptimize(wayRows.data());
        return keyed.size() == static_cast<size_t>(kReloaded);
    };
    double system = 0;
    double baseline = 0;
    for (auto _ : state) {
        baseline += secondsOf(readAndSortRaw, state);
        const double seconds = secondsOf(
                [] {
                    HVContactBuzManager::resetCache();  // the reload reads the rows, as the raw side does
                    const auto contacts = HVContactBuzManager().getAllContact();
                    return contacts && contacts->size() == static_cast<size_t>(kReloaded);
                },
                state);
        system += seconds;
        state.SetIterationTime(seconds);
    }
    reportAgainstRaw(state, system, baseline, 2);
    for (sqlite3_stmt* statement : {contacts, cards, ways}) sqlite3_finalize(statement);
}
BENCHMARK(BM_ReloadAgainstRawReadAndSort)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
}  // namespace quenta
